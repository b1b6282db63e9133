/*
 * Checks the two link texts, LinkImageText and TextHyperlink, and the opener that hands a URL to
 * the desktop. The tests set markup, step a frame so that the text is built, and then compare the
 * link boxes with boxes worked out separately from the drawn glyphs. Clicks go straight to the
 * click handler at points taken from those boxes. Link values end up in a callback for
 * LinkImageText and in Application::urlOpener for TextHyperlink, which the Hyperlinks fixture
 * replaces with a recorder. The last test drives the same features from Lua.
 */
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/base/Application.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiFixture.h"
#include "support/LuaTest.h"
#include "ui/HyperlinkTexts.h"

using namespace Engine;
using XFramework::UI::LinkImageText;

namespace {

// The colour in which LinkImageText draws its labels. The box test finds a label's glyphs by it,
// so the other text in that test's markup must not use the same colour.
constexpr Color32 LinkColor{0xf4, 0x90, 0x37, 255};

/// Rectangles round the glyphs of each line that `drawn` picks out, line by line.
template <class Drawn>
std::vector<Rect> LinesOf(const std::vector<TextGenerator::Glyph>& glyphs, Drawn drawn) {
    std::vector<Rect> lines;
    // Empty until the first glyph is picked, and an empty optional differs from every line number,
    // so the first picked glyph always opens a box. That also keeps lines.back() from being called
    // on an empty vector.
    std::optional<uint32_t> line;
    for (const TextGenerator::Glyph& glyph : glyphs) {
        if (!drawn(glyph)) continue;
        if (line != glyph.line) {
            lines.push_back(glyph.rect);
            line = glyph.line;
            continue;
        }
        Rect& box = lines.back();
        // Grows the line's box to the smallest rectangle that holds both. Glyphs that are not
        // picked add nothing, so a box ends at the last picked glyph of its line.
        box = Rect::Between({std::min(box.x, glyph.rect.x), std::min(box.y, glyph.rect.y)},
                            {std::max(box.xMax(), glyph.rect.xMax()), std::max(box.yMax(), glyph.rect.yMax())});
    }
    return lines;
}

class HyperlinkTexts : public Testing::UiTest {
protected:
    /// A click at a point of a text's own space.
    static void ClickAt(Graphic& graphic, Vector2 local, ClickHandler& handler) {
        PointerEvent event;
        // The handler expects a position on the screen, while boxes are kept relative to the text,
        // so the text's own position is added first.
        event.position = Vector2(graphic.transform().position()) + local;
        handler.OnPointerClick(event);
    }
};

TEST_F(HyperlinkTexts, ALinksBoxesCoverExactlyItsLabelsGlyphsWhateverComesBeforeOrInside) {
    LinkImageText& text = Add<LinkImageText>("links", {-250, 0, 500, 300});
    text.SetFontSize(30);
    // The samples put things before or inside a label that could shift its glyph indices: runs of
    // blanks, empty lines, other tags, characters of several bytes, and line wrapping.
    const std::vector<std::string> texts{
        "Go to the <a href=shop >Shop</a> now",
        "  many   blanks\n\n and <b>tags</b> <color=red>red</color> first <a href=shop >the   Shop</a>",
        "先去商店看看 <a href=shop >商店 <i>里面</i> 很多</a> 东西",
        "<a href=shop >a label long enough to wrap over three lines of this narrow text</a> after",
        "<a href=shop >a</a>",
    };
    for (const std::string& markup : texts) {
        text.SetText(markup);
        Testing::StepFrames();
        ASSERT_EQ(text.hrefInfos().size(), 1u) << markup;
        const LinkImageText::HrefInfo_& link = text.hrefInfos()[0];
        EXPECT_EQ(link.name, "shop");
        // Worked out from colour alone, without the link's own indices, so a wrong index shows up
        // as a difference between the two lists.
        const std::vector<Rect> expected =
            LinesOf(text.glyphs(), [](const TextGenerator::Glyph& glyph) { return glyph.color == LinkColor; });
        ASSERT_FALSE(expected.empty()) << markup;
        EXPECT_EQ(link.boxes, expected) << markup;
    }
    // The loop leaves the one-letter label in place, which needs a single box. The long label is
    // then set again in a width of 300 rather than 500 to force more lines.
    EXPECT_EQ(text.hrefInfos()[0].boxes.size(), 1u);
    text.SetText(texts[3]);
    text.rectTransform().SetSizeDelta({300, 300});
    Testing::StepFrames();
    EXPECT_GE(text.hrefInfos()[0].boxes.size(), 3u) << "one box for each line";
}

TEST_F(HyperlinkTexts, AClickOnAnyLineOfALabelHandsItsValueOn) {
    LinkImageText& text = Add<LinkImageText>("links", {-150, 0, 300, 300});
    text.SetFontSize(30);
    text.SetText("first <a href=shop >Shop with a long label</a> <a href=bag >Bag</a> end");
    std::vector<std::string> heard;
    text.onHrefClick = [&](std::string value) { heard.push_back(std::move(value)); };
    Testing::StepFrames();
    ASSERT_EQ(text.hrefInfos().size(), 2u);
    const std::vector<Rect>& shop = text.hrefInfos()[0].boxes;
    // The label has to wrap here, or the clicks below would not cover a second line.
    ASSERT_GE(shop.size(), 2u);
    for (const Rect& box : shop) ClickAt(text, box.center(), text);
    ClickAt(text, text.hrefInfos()[1].boxes[0].center(), text);
    // A point off both labels adds nothing, so for a label on two lines the values heard are shop,
    // shop, bag.
    ClickAt(text, {-100, -100}, text);
    std::vector<std::string> expected(shop.size(), "shop");
    expected.push_back("bag");
    EXPECT_EQ(heard, expected);
}

TEST_F(HyperlinkTexts, MarkupWithTheOtherSpacingIsNoLinkAndShowsAsWritten) {
    LinkImageText& image = Add<LinkImageText>("image", {-250, 0, 500, 100});
    // LinkImageText wants a blank before the closing bracket and TextHyperlink wants none, so each
    // text gets the form that the other one reads.
    image.SetText("<a href=shop>Shop</a>");
    TextHyperlink& plain = Add<TextHyperlink>("plain", {-250, -200, 500, 100});
    plain._showTestBound = false;
    plain.SetText("<a href=shop >Shop</a>");
    Testing::StepFrames();
    EXPECT_TRUE(image.hrefInfos().empty());
    EXPECT_EQ(image.m_OutputText, "<a href=shop>Shop</a>");
    // Blanks have no glyph. The 21 characters of the markup therefore give 20 glyphs, which is why
    // the string compared here has its blank left out.
    EXPECT_EQ(image.glyphs().size(), std::string("<ahref=shop>Shop</a>").size());
    EXPECT_TRUE(plain.hyperlinks().empty());
    EXPECT_EQ(LinkImageText::GetOutputText_Nomal("a <a href=x >b</a> c"), "a b c");
}

class Hyperlinks : public HyperlinkTexts {
protected:
    Hyperlinks() {
        text._showTestBound = false;
        text.SetFontSize(30);
        // The opener is shared by the whole program and captures this fixture, so the destructor
        // has to clear it; otherwise a later call would reach a destroyed object.
        Application::urlOpener = [this](const std::string& url) { opened.push_back(url); };
    }
    ~Hyperlinks() override { Application::urlOpener = nullptr; }

    TextHyperlink& text = Add<TextHyperlink>("links", {-250, 0, 500, 300});
    std::vector<std::string> opened;
};

TEST_F(Hyperlinks, AClickOpensTheLinksValueAsItStandsAndTheBoxesCoverOnlyTheColouredLabel) {
    // The value holds characters that a shell would act on. They must reach the opener unchanged,
    // with nothing escaped or cut off.
    const std::string url = "https://example.com/?q=1&r=$(id);x|y`z`";
    text.SetText("read 说明 <b>this</b>: <a href=" + url + "><color=#00ff00>the  notice</color> here</a> please");
    Testing::StepFrames();
    // Empties the log of what the build wrote.
    Testing::TakeLog();
    ASSERT_EQ(text.hyperlinks().size(), 1u);
    const TextHyperlink::HyperlinkInfo& link = text.hyperlinks()[0];
    EXPECT_EQ(link.Name, url);
    const Color32 green{0, 255, 0, 255};
    EXPECT_EQ(link.BoxList,
              LinesOf(text.glyphs(), [&](const TextGenerator::Glyph& glyph) { return glyph.color == green; }));
    // The indices count glyphs: three for "the" and six for "notice", with none for the two
    // blanks. The word "here" belongs to the link but lies outside the colour tag, so it is not
    // counted.
    EXPECT_EQ(link.EndIndex - link.StartIndex, 9) << "the glyphs of \"the notice\"";
    ClickAt(text, link.BoxList[0].center(), text);
    ClickAt(text, {-200, -100}, text);
    EXPECT_EQ(opened, std::vector<std::string>{url});
}

TEST_F(Hyperlinks, EachBuildLogsWhatItReadEvenWithoutALink) {
    text.SetText("no link here");
    Testing::StepFrames();
    EXPECT_EQ(Testing::TakeLog(LogType::Log), std::vector<std::string>{"stringBuilder==>no link here"});
    text.SetText("a <a href=x>b c</a> d");
    Testing::StepFrames();
    // Each link is logged as it is read, and the whole text after that. The blank before the link
    // is missing from the built text, while those inside and after the label are kept.
    EXPECT_EQ(Testing::TakeLog(LogType::Log),
              (std::vector<std::string>{"appendStr==><a href=x>b c</a>", "stringBuilder==>ab c d"}));
}

TEST_F(Hyperlinks, ShowTheirBoxesAtStartWhenAsked) {
    text._showTestBound = true;
    text.SetText("<a href=x>label</a>");
    text.InitHyperlinkInfo();
    text.InitHyperlinkBox(text.glyphs());
    Testing::StepFrames();
    Testing::TakeLog();
    EXPECT_EQ(text.transform().childCount(), 0) << "no boxes were known at start";

    text.SetText("<a href=x>label</a>");
    Testing::StepFrames();
    // Adds a child for the link's one box, named after the link's value and given the box's size.
    text.AddVisibleBound();
    ASSERT_EQ(text.transform().childCount(), 1);
    Transform& box = text.transform().GetChild(0);
    EXPECT_EQ(box.sceneObject().name(), "GOBoundBox[x]");
    EXPECT_EQ(box.rectTransform().sizeDelta(), text.hyperlinks()[0].BoxList[0].size());
    Testing::TakeLog();
}

TEST(OpeningUrls, TheDesktopOpenerGetsTheUrlAsItsOneArgumentAndADashIsRefused) {
    // A script named xdg-open stands in for the desktop's opener and writes down its argument
    // count and first argument.
    const std::string& folder = Testing::ScratchFolder();
    const std::string heard = folder + "/heard";
    {
        std::ofstream script(folder + "/xdg-open");
        // The output goes to a .part file that is renamed when complete, so the wait below cannot
        // find the file half written.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << heard << ".part' && mv '" << heard << ".part' '"
               << heard << "'\n";
    }
    // A file made by a stream is not executable, so the mode is set here. The stream was closed by
    // the end of the block above, as Linux refuses to run a file still open for writing.
    chmod((folder + "/xdg-open").c_str(), 0755);
    // The scratch folder comes first so that the script is found before any real opener. The other
    // two folders are still needed for mv.
    setenv("PATH", (folder + ":/usr/bin:/bin").c_str(), 1);

    Application::OpenURL("-x");
    EXPECT_THAT(Testing::TakeLog(LogType::Warning), testing::ElementsAre(testing::HasSubstr("Not a URL")));
    const std::string url = "https://example.com/a b;touch '" + folder + "/pwned'";
    Application::OpenURL(url);
    // The opener runs as a process of its own, so the test steps until its result appears.
    ASSERT_TRUE(Testing::StepUntil([&] { return std::ifstream(heard).good(); }));
    std::ifstream file(heard);
    std::stringstream text;
    text << file.rdbuf();
    // A count of 1 shows that the blank, the semicolon and the quotes did not split the URL. The
    // check after it shows that the touch command in the URL was passed on as text and not run.
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::ifstream(folder + "/pwned").good());
}

class LuaLinks : public Testing::LuaTest {};

TEST_F(LuaLinks, ScriptsHearClicksOnLinksAndReachTheEmojiText) {
    // The script does not work out where the label lies but clicks every fourth pixel of the 540 x
    // 960 screen until one hits. The indices of a LinkImageText link count perCharVerCount for
    // each letter, so the four letters of "Shop" span four times that. Lua lists start at 1, so
    // hrefInfos[1] is the first link.
    Run(R"(
        local canvas = Engine.SceneObject("Canvas")
        canvas:AddComponent(Engine.Canvas)
        local object = Engine.SceneObject("links")
        object.transform.parent = canvas.transform
        object.transform.sizeDelta = Engine.Vector2(300, 50)
        local text = object:AddComponent(XFramework.UI.LinkImageText)
        text.text = "<a href=shop >Shop</a>"
        local heard
        text.onHrefClick = function(value) heard = value end
        same(text:SetActive(), text)
        step()
        local click = Engine.PointerEvent()
        click.position = Engine.Vector2(0, 0)
        text:OnPointerClick(click)
        same(heard, nil)
        -- Somewhere on the screen the label lies.
        for x = 0, 540, 4 do
            for y = 0, 960, 4 do
                if not heard then
                    click.position = Engine.Vector2(x, y)
                    text:OnPointerClick(click)
                end
            end
        end
        same(heard, "shop")
        local Links = XFramework.UI.LinkImageText
        same(text.m_OutputText, Links.LabelStart .. "Shop" .. Links.LabelEnd)
        same(#text.hrefInfos, 1)
        same(text.hrefInfos[1].name, "shop")
        same(text.hrefInfos[1].endIndex - text.hrefInfos[1].startIndex, 4 * Links.perCharVerCount)
        same(#text.hrefInfos[1].boxes, 1)
        same(text.Rect_Parent, canvas.transform)
        same(Links.GetOutputText_Nomal("a <a href=x >b</a> c"), "a b c")

        XFramework.UI.EmojiText.Init("header\n1\t[smile]\tsmile\t0\t0\t0.5\n")
        local emoji = Engine.SceneObject("emoji")
        emoji.transform.parent = canvas.transform
        local e = emoji:AddComponent(XFramework.UI.EmojiText)
        e.text = "[smile]"
        same(e.emojiText, XFramework.UI.EmojiText.Placeholder)
        same(XFramework.UI.EmojiText.EmojiIndex["[smile]"].size, 0.5)
        same(e.preferredWidth > 0, true)
        same(e:SetInactive(), e)
    )");
}

}  // namespace
