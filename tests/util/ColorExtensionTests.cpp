/*
 * Checks the helpers that set a colour from a text or from numbers and write it as hex digits. A
 * text that cannot be read leaves the colour alone and logs an error, which the tests collect with
 * TakeErrors.
 */
#include "support/Testing.h"
#include "util/ColorExtension.h"

using Engine::Color;
using testing::ElementsAre;
using XFramework::Extension::ColorExtension;

namespace {

TEST(ColorExtension, ReadsHtmlTextsAndLogsOneThatItCannotRead) {
    const struct {
        const char* text;
        Color expected;
    } cases[] = {
        {"#FF0000", {1, 0, 0, 1}},
        {"#00ff0080", {0, 1, 0, 128 / 255.0f}},
        {"#fff", {1, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}},
    };
    for (const auto& [text, expected] : cases) {
        // The start differs from all expected colours, also in alpha, so a text without alpha
        // digits has to set alpha to 1.
        Color color = Color::black().WithAlpha(0.25f);
        ColorExtension::SetValue(color, text);
        EXPECT_EQ(color, expected) << text;
    }
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre());

    const Color grey{0.5f, 0.5f, 0.5f, 0.5f};
    Color kept = grey;
    for (const char* text : {"FF0000", "#12345", "#GG0000", ""}) ColorExtension::SetValue(kept, text);
    EXPECT_EQ(kept, grey);
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre("html string FF0000 parse to color failed.", "html string #12345 parse to color failed.",
                            "html string #GG0000 parse to color failed.", "html string  parse to color failed."));
}

TEST(ColorExtension, WritesHexTextsAndSetsTheColourThatItIsGiven) {
    Color color;
    // Whole numbers run from 0 to 255: 51 becomes 33 in hex, and 102 becomes 66, an alpha of 0.4.
    ColorExtension::SetValue(color, 255, 0, 51, 102);
    EXPECT_EQ(ColorExtension::ToHtmlStringRGBA(color), "FF003366");
    EXPECT_EQ(ColorExtension::ToHtmlStringRGB(color), "FF0033");
    // Three numbers leave the alpha as it was, hence the 66 at the end.
    ColorExtension::SetValue(color, 0, 255, 0);
    EXPECT_EQ(ColorExtension::ToHtmlStringRGBA(color), "00FF0066");
    ColorExtension::SetValue(color, 0.5f, 0.25f, 1.0f);
    EXPECT_EQ(color, (Color{0.5f, 0.25f, 1, 0.4f}));
    // The f suffix selects the overload that takes parts from 0 to 1.
    ColorExtension::SetValue(color, 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(color, Color::black());
    ColorExtension::Copy(color, Color::white());
    EXPECT_EQ(color, Color::white());
}

}  // namespace
