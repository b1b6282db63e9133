/*
 * Builds texts with emoji tags and texts that fit their box, and checks the meshes, glyphs and
 * pixels that come out. Emoji tags are looked up in a static table, replaced by placeholder
 * characters and drawn as quads with a second set of texture coordinates, which is how the tests
 * find them. The fixture loads the table and a sheet of plain colours first, so the colour at a
 * quad's middle tells which cell was drawn. A text is set and then a frame stepped before its mesh
 * is read.
 */
#include <fstream>
#include <sstream>

#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/render/Display.h"
#include "engine/ui/UiFixture.h"
#include "ui/BestFitText.h"
#include "ui/EmojiText.h"

using namespace Engine;
using XFramework::UI::EmojiText;

namespace {

/// Red in the lower-left cell, green in the lower-right one, blue above both.
constexpr std::string_view Table =
    "id\tkey\tname\tx\ty\tsize\n"
    "1\t[smile]\tsmile\t0\t0\t0.5\n"
    "\n"
    "2\t[leaf]\tleaf\t0.5\t0\t0.5\n";

std::string SampleFile(const std::string& name) {
    // A file that cannot be opened gives an empty string and no error here.
    std::ifstream file(std::string(XF_SAMPLE_FOLDER) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

Ref<Texture> EmojiSheet() {
    // The two lower cells are 32 of 64 pixels wide, matching the table's size of 0.5, so a wrong
    // cell or a picture upside down shows as another colour.
    auto sheet = New<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            sheet->SetPixel(x, y, y >= 32 ? Color{0, 0, 1, 1} : x < 32 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
    sheet->Apply();
    return sheet;
}

class EmojiTexts : public Testing::UiTest {
protected:
    EmojiTexts() {
        // The table is shared by all emoji texts and some tests replace or drop it, so it is
        // loaded again for each test.
        EmojiText::Init(std::string(Table));
        text.SetFontSize(40);
        auto material = New<Material>(New<Shader>(SampleFile("bundles/ui/EmojiText.shader")));
        material->SetTexture("_EmojiTex", EmojiSheet());
        text.SetMaterial(material.Get());
        m_material = material;
    }

    /// The quads that carry an emoji cell.
    std::vector<Rect> EmojiQuads() const {
        std::vector<Rect> quads;
        const std::vector<GraphicVertex>& vertices = text.mesh().vertices;
        // Four vertices make a quad, with 0 and 2 as opposite corners. The first vertex decides,
        // so its uv2 must be non-zero even for the cell at 0, 0.
        for (size_t i = 0; i + 3 < vertices.size(); i += 4)
            if (vertices[i].uv2 != Vector2(0))
                quads.push_back(Rect::Between(Vector2(vertices[i].position), Vector2(vertices[i + 2].position)));
        return quads;
    }

    Color32 PixelAt(Vector2 local) const {
        const Vector3 at = text.transform().position() + Vector3(local, 0);
        return Display::ReadPixels().At(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    EmojiText& text = Add<EmojiText>("emoji", {-200, 0, 400, 100});
    Ref<Material> m_material;
};

TEST_F(EmojiTexts, DrawEachKnownTagAsASquareOfItsCellInThePicture) {
    text.SetText("a[smile]b[what]c[leaf]");
    // A tag becomes two placeholders whether it is known or not, so the three tags start at 1, 4
    // and 7. These positions are the keys of emojiDic, where 4 is absent because the table has no
    // such tag.
    EXPECT_EQ(text.emojiText(), "a%%b%%c%%");
    Testing::StepFrames();

    const std::vector<Rect> quads = EmojiQuads();
    ASSERT_EQ(quads.size(), 2u);
    // a, b, c, the unknown tag's two characters and one quad for each emoji.
    EXPECT_EQ(text.mesh().vertices.size(), 4u * 7);
    const std::vector<TextGenerator::Glyph>& glyphs = text.glyphs();
    // Glyph 1 is the first placeholder, and its width sets the side of the emoji's square.
    const float percent = glyphs[1].rect.width;
    for (const Rect& quad : quads) {
        EXPECT_NEAR(quad.width, 1.4f * percent, 1e-3f);
        EXPECT_NEAR(quad.height, quad.width, 1e-3f);
    }
    EXPECT_EQ(text.emojiDic.size(), 2u);
    EXPECT_TRUE(text.emojiDic.contains(1));
    EXPECT_TRUE(text.emojiDic.contains(7)) << "past a tag that the table does not know";

    EXPECT_EQ(PixelAt(quads[0].center()), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(quads[1].center()), (Color32{0, 255, 0, 255}));
}

TEST_F(EmojiTexts, StillDrawTheEmojiWhenTheTextLiesBetweenPixels) {
    text.SetText("[leaf] and [smile]");
    // The fractions put the quads' corners off the pixel grid on both axes. The tags are also in
    // the other order here, so green comes first.
    text.rectTransform().SetAnchoredPosition({-200.4f, 0.3f});
    Testing::StepFrames();
    const std::vector<Rect> quads = EmojiQuads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(PixelAt(quads[0].center()), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(quads[1].center()), (Color32{255, 0, 0, 255}));
}

TEST_F(EmojiTexts, WithoutRichTextShowEveryTagAsItsPlaceholder) {
    text.SetText("[smile][leaf]");
    text.SetRichText(false);
    Testing::StepFrames();
    EXPECT_TRUE(EmojiQuads().empty());
    // Two tags of two placeholders each are drawn as plain glyphs: four quads.
    EXPECT_EQ(text.mesh().vertices.size(), 4u * 4);
}

TEST_F(EmojiTexts, ATableStopsAtItsFirstBadLineAndKeepsWhatCameBefore) {
    struct Case {
        std::string badLine;
        std::string error;
    };
    for (const Case& c : {Case{"3\t[sad]\tsad\t0\t0", "has 5 fields"}, Case{"3\t[sad]\tsad\t0\tup\t1", "does not read"},
                          Case{"3\t[smile]\tagain\t0\t0\t1", "repeats the tag"}}) {
        // The first line is skipped as a header although it reads like a row, and [late] comes
        // after the bad line, so [smile] is all that can remain.
        EmojiText::Init("1\t[first]\tline 0 is a header\t0\t0\t1\n2\t[smile]\tsmile\t0\t0\t1\n" + c.badLine +
                        "\n4\t[late]\tlate\t0\t0\t1\n");
        const std::vector<std::string> errors = Testing::TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << c.badLine;
        EXPECT_THAT(errors[0], testing::HasSubstr(c.error));
        ASSERT_TRUE(EmojiText::EmojiIndex);
        EXPECT_EQ(EmojiText::EmojiIndex->size(), 1u) << c.badLine;
        EXPECT_TRUE(EmojiText::EmojiIndex->contains("[smile]"));
    }
}

TEST_F(EmojiTexts, WithoutAnEmojiTableEveryBuildLooksForItAgain) {
    EmojiText::EmojiIndex.reset();
    text.SetText("[smile]");
    Testing::StepFrames();
    EXPECT_TRUE(EmojiQuads().empty());
    // The two placeholders are drawn as they are. The failed look leaves EmojiIndex empty, so a
    // later build can try again.
    EXPECT_EQ(text.mesh().vertices.size(), 8u);
    EXPECT_FALSE(EmojiText::EmojiIndex);

    Resources::Mount({{"emoji.txt", std::string(Table)}});
    // The new text brings a new build, and with it another look for the table.
    text.SetText("[leaf]");
    Testing::StepFrames();
    ASSERT_TRUE(EmojiText::EmojiIndex) << "the packaged table, found at a later build";
    EXPECT_EQ(EmojiQuads().size(), 1u);
}

class BestFitTexts : public Testing::UiTest {
protected:
    BestFitText& text = Add<BestFitText>("fit", {0, 0, 200, 60});
};

TEST_F(BestFitTexts, TryEachSizeFromTheLargestDownUntilTheWholeTextShows) {
    text.SetText("a text that needs a few lines");
    text.SetBestFit(true);
    text.SetMinSize(10);
    text.SetMaxSize(40);
    Testing::StepFrames();
    const std::vector<int>& tried = text.triedSizes();
    ASSERT_GE(tried.size(), 2u);
    // From 40 down to 10 there are 31 sizes, so fewer tried means that the search stopped before
    // the smallest one.
    ASSERT_LT(tried.size(), 31u) << "some size fits";
    for (size_t i = 0; i < tried.size(); ++i) EXPECT_EQ(tried[i], 40 - static_cast<int>(i));
    EXPECT_GT(text.VisibleLines(), 1);
    EXPECT_EQ(text.mesh().vertices.size(), 4 * text.glyphs().size());
    // Spaces give no glyph, so the 23 letters make 23 quads.
    EXPECT_EQ(text.glyphs().size(), std::string("atextthatneedsafewlines").size()) << "nothing left out";

    // The largest size is now below the smallest, 10, so no size is tried. The new text has 11
    // letters; the 23 glyphs are those of the earlier one.
    text.SetMaxSize(5);
    text.SetText("another text");
    Testing::StepFrames();
    EXPECT_TRUE(text.triedSizes().empty());
    EXPECT_EQ(text.glyphs().size(), 23u) << "an upside-down range keeps the glyphs that were";
}

}  // namespace
