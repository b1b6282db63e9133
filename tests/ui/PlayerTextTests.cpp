#include <random>

#include "engine/ui/UiFixture.h"
#include "ui/EmojiText.h"
#include "ui/HyperlinkTexts.h"

using namespace Engine;

namespace {

/// A megabyte of what a player might type into a chat line: tags nested deep and never closed, tags cut off,
/// brackets without end, emoji keys and bytes that are no UTF-8.
std::string BrokenMarkup() {
    static constexpr std::string_view pieces[] = {
        "<b>",
        "<i>",
        "<color=#ff0000>",
        "<size=40>",
        "<a href=x>",
        "</a>",
        "</b>",
        "</color>",
        "<color=",
        "<a href",
        "<",
        ">",
        "<<>>",
        "</",
        "[smile]",
        "[",
        "]",
        "[[[",
        "]]]",
        "[smile",
        "中文",
        "\xe4\xb8",
        "\xff\xfe",
        "\xc0\x80",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        " ",
        "\n",
        "word",
        "<a href=<a href=>>",
        "<quad",
        "&lt;",
    };
    std::mt19937 random(11);
    std::string text;
    while (text.size() < (1 << 20)) text += pieces[random() % std::size(pieces)];
    return text;
}

class PlayerText : public Testing::UiTest {};

// Each kind of text that shows what players write lays such a text out.
TEST_F(PlayerText, AMegabyteOfBrokenMarkupIsLaidOutByEveryKindOfTextWithoutACrash) {
    XFramework::UI::EmojiText::Init("id\tkey\tname\tx\ty\tsize\n1\t[smile]\tsmile\t0\t0\t0.5\n");
    const std::string markup = BrokenMarkup() + "</b></i> the end";
    std::vector<Text*> texts{&Add<Text>("plain", {-250, -400, 500, 800}),
                             &Add<XFramework::UI::EmojiText>("emoji", {-250, -400, 500, 800}),
                             &Add<XFramework::UI::LinkImageText>("links", {-250, -400, 500, 800}),
                             &Add<TextHyperlink>("hyperlinks", {-250, -400, 500, 800})};
    for (Text* text : texts) {
        text->SetFontSize(12);
        text->SetText(markup);
    }
    Testing::StepFrames();
    Testing::TakeLog();
    for (Text* text : texts) {
        EXPECT_FALSE(text->glyphs().empty()) << text->sceneObject().name();
        EXPECT_FALSE(text->mesh().vertices.empty()) << text->sceneObject().name();
    }
}

}  // namespace
