#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

/// How many pixels of the picture's part hold ink.
int InkIn(const Texture& picture, const Rect& uv) {
    int ink = 0;
    for (int y = int(uv.y * picture.height()); y < int(uv.yMax() * picture.height()); ++y)
        for (int x = int(uv.x * picture.width()); x < int(uv.xMax() * picture.width()); ++x)
            ink += picture.GetPixel(x, y).a > 0.5f;
    return ink;
}

class Texts : public Testing::UiTest {
protected:
    Texts() {
        text.SetFontSize(20);
        text.SetRichText(true);
    }

    /// The text of each line, as the glyphs show it.
    std::vector<std::string> Lines() {
        Testing::StepFrames();
        std::vector<std::string> lines;
        const std::string& source = text.text();
        for (const TextGenerator::Glyph& glyph : text.glyphs()) {
            if (glyph.line >= lines.size()) lines.resize(glyph.line + 1);
            size_t end = glyph.source + 1;
            while (end < source.size() && (static_cast<unsigned char>(source[end]) & 0xC0) == 0x80) ++end;
            lines[glyph.line] += source.substr(glyph.source, end - glyph.source);
        }
        return lines;
    }

    Rect InkOf(uint32_t line) const {
        Vector2 min(1e9f), max(-1e9f);
        for (const TextGenerator::Glyph& glyph : text.glyphs()) {
            if (glyph.line != line) continue;
            min = glm::min(min, glyph.rect.min());
            max = glm::max(max, glyph.rect.max());
        }
        return Rect::Between(min, max);
    }

    Text& text = Add<Text>("text", {0, 0, 200, 300});
};

TEST_F(Texts, LatinWrapsByWordsAndChineseByCharacters) {
    // About ten Latin letters of size 20 fit on a line of 200.
    text.SetText("The quick brown fox jumps over the lazy dog");
    const std::vector<std::string> latin = Lines();
    ASSERT_GT(latin.size(), 2u);
    std::string joined;
    for (const std::string& line : latin) joined += line;
    EXPECT_EQ(joined, "Thequickbrownfoxjumpsoverthelazydog");
    for (uint32_t line = 0; line < latin.size(); ++line) EXPECT_LE(InkOf(line).xMax(), 200) << line;
    for (const std::string_view word : {"quick", "brown", "jumps", "over", "lazy"}) {
        EXPECT_TRUE(
            std::ranges::any_of(latin, [&](const std::string& line) { return line.find(word) != std::string::npos; }))
            << word << " was split";
    }

    // Ten Chinese characters of size 20 fill a line of 200; a comma never begins one, so it takes the character
    // before it along.
    text.SetText("我们一起去看看外面的世界然后回家");
    EXPECT_THAT(Lines(), ElementsAre("我们一起去看看外面的", "世界然后回家"));
    text.SetText("一二三四五六七八九十，好");
    EXPECT_THAT(Lines(), ElementsAre("一二三四五六七八九", "十，好"));

    // A word longer than the line is cut where it overflows; a line feed always breaks.
    text.SetText("Pneumonoultramicroscopicsilicovolcanoconiosis\nok");
    const std::vector<std::string> cut = Lines();
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.back(), "ok");
    std::string word;
    for (size_t line = 0; line + 1 < cut.size(); ++line) word += cut[line];
    EXPECT_EQ(word, "Pneumonoultramicroscopicsilicovolcanoconiosis");
}

TEST_F(Texts, AlignmentPlacesEachLineInTheRectangle) {
    text.SetText("wide line here\nnarrow");
    const struct {
        Alignment alignment;
        float spareBefore;
    } cases[] = {{Alignment::UpperLeft, 0}, {Alignment::MiddleCenter, 0.5f}, {Alignment::LowerRight, 1}};
    for (const auto& [alignment, share] : cases) {
        text.SetAlignment(alignment);
        Testing::StepFrames();
        for (const uint32_t line : {0u, 1u}) {
            const Rect ink = InkOf(line);
            const float spare = 200 - ink.width;
            EXPECT_NEAR(ink.x, spare * share, 3) << int(alignment) << " line " << line;
        }
        const float top = InkOf(0).yMax();
        const float bottom = InkOf(1).y;
        const float spare = 300 - (top - bottom);
        EXPECT_NEAR(300 - top, spare * share, 8) << int(alignment);
    }
}

TEST_F(Texts, BlanksTakeRoomExceptWhereALineWraps) {
    // A blank that ends the text is part of what the label shows: centred, it moves the ink left by half its width.
    text.SetAlignment(Alignment::MiddleCenter);
    text.SetText("ab");
    Testing::StepFrames();
    const Rect bare = InkOf(0);
    const float bareWidth = text.preferredWidth();
    text.SetText("ab ");
    Testing::StepFrames();
    const float blank = text.preferredWidth() - bareWidth;
    EXPECT_GT(blank, 2);
    EXPECT_NEAR(InkOf(0).x, bare.x - blank / 2, 1);
    // The same before a line feed.
    text.SetText("ab \nab");
    Testing::StepFrames();
    EXPECT_NEAR(InkOf(0).x, bare.x - blank / 2, 1);

    // Where a line wraps, its blanks take no room: aligned right, the line ends on its last letter.
    text.SetAlignment(Alignment::UpperRight);
    text.SetText("wrapping    words that overflow");
    ASSERT_GT(Lines().size(), 1u);
    EXPECT_NEAR(InkOf(0).xMax(), 200, 3);
}

TEST_F(Texts, RichTextTagsStyleTheirCharactersAndVanish) {
    text.SetText("a<color=#FF0000>b<b>c</b></color><size=40>d</size><i>e</i>");
    Testing::StepFrames();
    const std::vector<TextGenerator::Glyph>& glyphs = text.glyphs();
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(glyphs[0].color, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(glyphs[1].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(glyphs[2].color, (Color32{255, 0, 0, 255}));
    EXPECT_GT(glyphs[3].rect.height, 1.5f * glyphs[0].rect.height);

    // Bold and italic letters are drawn wider than plain ones of the same size.
    text.SetText("cc<b>c</b>e<i>e</i>");
    Testing::StepFrames();
    ASSERT_EQ(text.glyphs().size(), 5u);
    EXPECT_GT(text.glyphs()[2].rect.width, text.glyphs()[1].rect.width);
    EXPECT_GT(text.glyphs()[4].rect.width, text.glyphs()[3].rect.width);

    // Tags without a partner, unknown tags, and every tag with rich text off, are shown as written.
    for (const auto& [source, rich, shown] : {std::tuple{"<b>x", true, 4u},
                                              {"x</i>", true, 5u},
                                              {"<u>x</u>", true, 8u},
                                              {"<color=nope>x</color>", true, 21u},
                                              {"<b>x</b>", false, 8u}}) {
        text.SetRichText(rich);
        text.SetText(source);
        Testing::StepFrames();
        EXPECT_EQ(text.glyphs().size(), shown) << source;
    }
}

TEST_F(Texts, BestFitTakesTheLargestSizeThatFits) {
    text.SetText("Best fit shrinks a long text until every word of it is in the box");
    text.SetMinSize(8);
    text.SetMaxSize(60);
    text.SetBestFit(true);
    Testing::StepFrames();
    std::vector<Rect> fitted;
    for (const TextGenerator::Glyph& glyph : text.glyphs()) fitted.push_back(glyph.rect);

    // The chosen size is the one that lays the text out alike; it fits, and the next larger one does not.
    text.SetBestFit(false);
    int chosen = 0;
    for (int size = 60; size >= 8 && chosen == 0; --size) {
        text.SetFontSize(size);
        Testing::StepFrames();
        std::vector<Rect> fixed;
        for (const TextGenerator::Glyph& glyph : text.glyphs()) fixed.push_back(glyph.rect);
        if (fixed == fitted) chosen = size;
    }
    ASSERT_GT(chosen, 8);
    ASSERT_LT(chosen, 60);
    TextGenerator generator;
    generator.SetText(text.text(), true);
    TextSettings settings{.fontSize = chosen, .rect = text.rectTransform().rect()};
    EXPECT_TRUE(generator.Fits(settings));
    settings.fontSize = chosen + 1;
    EXPECT_FALSE(generator.Fits(settings));

    // Nothing fits at the smallest size: that is taken, and what does not fit is left out.
    text.SetText(std::string(2000, 'x'));
    text.SetBestFit(true);
    Testing::StepFrames();
    EXPECT_LT(text.glyphs().size(), 2000u);
    EXPECT_LE(text.glyphs().front().rect.height, 8);
}

TEST_F(Texts, PreferredSizesFollowTheTextAndTheWidth) {
    text.SetText("one two three four five six");
    const float oneLine = text.preferredWidth();
    EXPECT_GT(oneLine, 200);
    text.SetText("one");
    EXPECT_LT(text.preferredWidth(), oneLine / 4);

    text.SetText("one two three four five six");
    const float wrapped = text.preferredHeight();
    text.SetWrap(false);
    EXPECT_NEAR(text.preferredHeight(), wrapped / 2, 0.01f);
    text.SetText("");
    EXPECT_EQ(text.preferredWidth(), 0);
    EXPECT_EQ(text.preferredHeight(), 0);
}

TEST_F(Texts, GlyphsShareTheFontsPicture) {
    text.SetText("Hello 世界");
    Testing::StepFrames();
    ASSERT_EQ(text.glyphs().size(), 7u);
    const Texture& atlas = Font::standard().texture();
    EXPECT_EQ(text.mainTexture(), &atlas);
    // Each glyph's place in the picture holds ink.
    for (const TextGenerator::Glyph& glyph : text.glyphs()) EXPECT_GT(InkIn(atlas, glyph.uv), 3) << glyph.source;
}

TEST_F(Texts, AFullFontPictureStartsAfreshAndTheTextsFollow) {
    // Far more large glyphs than the first picture holds: it grows, and every text gets its glyphs again.
    text.SetText("字");
    Testing::StepFrames();
    const uint32_t generation = Font::standard().generation();
    Text& many = Add<Text>("many", {0, 0, 540, 960});
    std::string characters;
    for (char32_t code = 0x4E00; code < 0x4E00 + 300; ++code) {
        characters += static_cast<char>(0xE0 | code >> 12);
        characters += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        characters += static_cast<char>(0x80 | (code & 0x3F));
    }
    many.SetText(characters);
    many.SetFontSize(50);
    many.SetTruncate(false);
    Testing::StepFrames();
    EXPECT_GT(Font::standard().generation(), generation);
    EXPECT_EQ(many.glyphs().size(), 300u);

    const Texture& atlas = Font::standard().texture();
    for (const Text* shown : {&text, &many}) {
        for (const TextGenerator::Glyph& glyph : shown->glyphs())
            EXPECT_GT(InkIn(atlas, glyph.uv), 3) << shown->name() << " " << glyph.source;
    }
    EXPECT_EQ(text.mesh().vertices.front().uv, text.glyphs().front().uv.min());

    // A glyph larger than any picture is left out, and leaves the picture as it is.
    const uint32_t grown = Font::standard().generation();
    EXPECT_EQ(Font::standard().PictureOf(U'字', 4000, FontStyle::Normal).rect.width, 0);
    EXPECT_EQ(Font::standard().generation(), grown);
}

}  // namespace
