/*
 * Finds links in a text's markup and makes their labels clickable, in two kinds of text that share
 * the helpers at the top. On each mesh build, a label's byte range is matched to the glyphs laid
 * out from those bytes, and the glyphs are merged into one box a line. A click is turned into a
 * local point and tested against the boxes. `LinkImageText` hands the link's value to a handler,
 * while `TextHyperlink` opens it as a URL. The boxes hold only for the layout they were taken
 * from, so the glyphs must be generated before the links are located.
 */
#include "ui/HyperlinkTexts.h"

#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScreenPoints.h"
#include "engine/world/SceneObject.h"

namespace {

using Engine::Rect;
using Glyphs = std::vector<Engine::TextGenerator::Glyph>;
using ByteRange = std::pair<size_t, size_t>;

/// One match of a link: the whole markup, the value and the label, as views into the text.
struct Link {
    std::string_view whole;
    std::string_view value;
    std::string_view label;
};

/// A label may run over several lines, so the dot also takes line feeds.
std::unique_ptr<RE2> Pattern(std::string_view expression) {
    RE2::Options options;
    options.set_dot_nl(true);
    return std::make_unique<RE2>(expression, options);
}

// This form needs exactly one whitespace-free value followed by a space before the closing
// bracket; `LinkPattern` takes the form without that space. Neither matches the other's links,
// since a value can hold no blank.
const RE2& SpacedLinkPattern() {
    static const std::unique_ptr<RE2> pattern = Pattern(R"(<a href=([^>\n\s]+) >(.*?)(</a>))");
    return *pattern;
}
const RE2& LinkPattern() {
    static const std::unique_ptr<RE2> pattern = Pattern(R"(<a href=([^>\n\s]+)>(.*?)(</a>))");
    return *pattern;
}
const RE2& ColorPattern() {
    static const std::unique_ptr<RE2> pattern = Pattern(R"(<color=([^>\n\s]+)>(.*?)(</color>))");
    return *pattern;
}

std::optional<Link> FindLink(const RE2& pattern, std::string_view text, size_t from) {
    // Three slots receive the whole match, the value and the label; the closing tag is a group of
    // the pattern too, but is not asked for.
    std::array<re2::StringPiece, 3> groups;
    if (!pattern.Match({text.data(), text.size()}, from, text.size(), RE2::UNANCHORED, groups.data(),
                       static_cast<int>(groups.size())))
        return std::nullopt;
    // The views point into the searched text, which must therefore outlive the link. Callers also
    // rely on this to work out byte offsets.
    const auto view = [](re2::StringPiece piece) { return std::string_view(piece.data(), piece.size()); };
    return Link{view(groups[0]), view(groups[1]), view(groups[2])};
}

/// Calls `found` with each link of `text` in order, and with the text between the links.
template <class Between, class Found>
void ForEachLink(const RE2& pattern, std::string_view text, Between between, Found found) {
    // In a text of 18 bytes with a link from byte 1 up to 17, `between` gets byte 0, `found` the
    // link, and `between` byte 17. `between` also runs with an empty view when nothing lies there.
    size_t from = 0;
    while (std::optional<Link> link = FindLink(pattern, text, from)) {
        const size_t at = static_cast<size_t>(link->whole.data() - text.data());
        between(text.substr(from, at - from));
        found(*link);
        from = at + link->whole.size();
        // An empty match would not move `from` forward, and the loop would never end.
        if (link->whole.empty()) break;
    }
    between(text.substr(from));
}

size_t Offset(std::string_view part, std::string_view whole) { return static_cast<size_t>(part.data() - whole.data()); }

/// The glyphs that draw the characters from byte `begin` to byte `end` of the shown text, as a range of indices.
/// The generator keeps its glyphs in the order of the text.
std::pair<size_t, size_t> GlyphSpan(const Glyphs& glyphs, ByteRange bytes) {
    // Both searches look for the first glyph at or after a byte, so the range is half-open. With
    // glyphs from bytes 0, 1, 3 and 4, the bytes 2 up to 4 give the indices 2 up to 3. A label
    // that drew no glyph gives an empty range.
    const auto bySource = [](const Engine::TextGenerator::Glyph& glyph, size_t at) { return glyph.source < at; };
    const auto first = std::lower_bound(glyphs.begin(), glyphs.end(), bytes.first, bySource);
    const auto last = std::lower_bound(first, glyphs.end(), bytes.second, bySource);
    return {static_cast<size_t>(first - glyphs.begin()), static_cast<size_t>(last - glyphs.begin())};
}

/// One rectangle round the glyphs of each line, from glyph `first` up to `last`.
std::vector<Rect> LineBoxes(const Glyphs& glyphs, size_t first, size_t last) {
    std::vector<Rect> boxes;
    std::optional<uint32_t> line;
    for (size_t i = first; i < last && i < glyphs.size(); ++i) {
        const Rect& rect = glyphs[i].rect;
        // `line` starts out empty, so the first glyph differs from it and opens a box;
        // `boxes.back()` below therefore has something to return.
        if (line != glyphs[i].line) {
            boxes.push_back(rect);
            line = glyphs[i].line;
            continue;
        }
        Rect& box = boxes.back();
        box = Rect::Between({std::min(box.x, rect.x), std::min(box.y, rect.y)},
                            {std::max(box.xMax(), rect.xMax()), std::max(box.yMax(), rect.yMax())});
    }
    return boxes;
}

/// The first link with a rectangle round `point`, in the order of the text.
template <class Links, class BoxesOf>
auto HitLink(const Links& links, std::optional<Engine::Vector2> point, BoxesOf boxesOf) -> decltype(&links.front()) {
    // There is no point when the screen position could not be converted, and then nothing is hit.
    // A hit points into `links` and lasts only until that list is next changed.
    if (!point) return nullptr;
    for (const auto& link : links)
        for (const Rect& box : boxesOf(link))
            if (box.Contains(*point)) return &link;
    return nullptr;
}

std::optional<Engine::Vector2> LocalPoint(const Engine::RectTransform& rect, const Engine::PointerEvent& event) {
    return Engine::ScreenPointToLocal(rect, event.position, event.pressCamera());
}

}  // namespace

namespace XFramework::UI {

void LinkImageText::Describe(Engine::TypeBuilder<LinkImageText>& type) {
    using Self = LinkImageText;
    type.Constant("perCharVerCount", perCharVerCount)
        .StaticProperty("LabelStart", [] { return std::string(LabelStart); })
        .StaticProperty("LabelEnd", [] { return std::string(LabelEnd); })
        .Method("OnPointerClick", &Self::OnPointerClick)
        .Field("onHrefClick", &Self::onHrefClick)
        .Field("m_OutputText", &Self::m_OutputText)
        .Property("Rect_Parent", &Self::Rect_Parent)
        .Property("hrefInfos", &Self::hrefInfos)
        .Method("GetOutputText_Init", &Self::GetOutputText_Init)
        .Method("GetOutputText", &Self::GetOutputText)
        .Static("GetOutputText_Nomal", &Self::GetOutputText_Nomal);
}

void LinkImageText::HrefInfo_::Describe(Engine::TypeBuilder<HrefInfo_>& type) {
    type.Field("startIndex", &HrefInfo_::startIndex)
        .Field("endIndex", &HrefInfo_::endIndex)
        .Field("name", &HrefInfo_::name)
        .Field("boxes", &HrefInfo_::boxes);
}

// This is the text to lay out. `GetOutputText` must append the same pieces in the same order,
// because it looks up glyphs by byte offsets into this string.
std::string LinkImageText::StyleLinks(std::string_view markup) {
    std::string shown;
    ForEachLink(
        SpacedLinkPattern(), markup, [&](std::string_view between) { shown.append(between); },
        [&](const Link& link) { shown.append(LabelStart).append(link.label).append(LabelEnd); });
    return shown;
}

// The old links are dropped here, so none is left over while the new glyphs are being generated.
std::string LinkImageText::GetOutputText_Init(const std::string& markup) {
    m_HrefInfos.clear();
    return StyleLinks(markup);
}

// Builds the styled text a second time, now that its glyphs exist, and records each link on the
// way. It reads `glyphs()`, so it must be given the markup that the current glyphs were laid out
// from.
std::string LinkImageText::GetOutputText(const std::string& markup, int vertexCount) {
    m_HrefInfos.clear();
    m_labels.clear();
    s_TextBuilder.clear();
    ForEachLink(
        SpacedLinkPattern(), markup, [&](std::string_view between) { s_TextBuilder.append(between); },
        [&](const Link& link) {
            s_TextBuilder.append(LabelStart);
            // The label's range starts after `LabelStart` and ends before `LabelEnd`, so the
            // styling tags are not part of it.
            const size_t begin = s_TextBuilder.size();
            s_TextBuilder.append(link.label);
            m_labels.emplace_back(begin, s_TextBuilder.size());
            s_TextBuilder.append(LabelEnd);
            // Glyphs are found by the bytes that they came from, so blanks, tags and wide characters before or
            // inside a label cannot move its rectangles off it.
            const auto [first, last] = GlyphSpan(glyphs(), m_labels.back());
            HrefInfo_ info;
            // Indices count vertices, not glyphs: glyphs 5 up to 8 become 5 and 8 times
            // `perCharVerCount`. The end is capped at the vertices really in the mesh, which can
            // leave the range empty.
            info.startIndex = static_cast<int32_t>(first) * perCharVerCount;
            info.endIndex = std::min(static_cast<int32_t>(last) * perCharVerCount, vertexCount);
            info.name = std::string(link.value);
            m_HrefInfos.push_back(std::move(info));
        });
    return s_TextBuilder;
}

// Keeps the labels but drops links and styling, without touching the object's own lists.
std::string LinkImageText::GetOutputText_Nomal(const std::string& markup) {
    std::string plain;
    ForEachLink(
        SpacedLinkPattern(), markup, [&](std::string_view between) { plain.append(between); },
        [&](const Link& link) { plain.append(link.label); });
    return plain;
}

Engine::RectTransform& LinkImageText::Rect_Parent() {
    // The parent is looked up once and then kept; a text without a parent stands in for it itself.
    if (!rect_Parent) {
        Engine::Transform* parent = transform().parent();
        rect_Parent = parent ? &parent->rectTransform() : &rectTransform();
    }
    return *rect_Parent;
}

// The order matters: the styled text comes first, then its glyphs, then the vertices. Only then
// can `GetOutputText` turn labels into vertex ranges, and `FindBoxes` turn those into boxes.
void LinkImageText::BuildMesh(Engine::GraphicMesh& mesh) {
    m_OutputText = GetOutputText_Init(text());
    GenerateGlyphs();
    AddGlyphs(mesh);
    GetOutputText(text(), static_cast<int>(mesh.vertices.size()));
    FindBoxes();
    if (sceneObject().activeInHierarchy()) StartRoutine(RefreshParentLayout());
}

void LinkImageText::FindBoxes() {
    for (HrefInfo_& info : m_HrefInfos) {
        info.boxes.clear();
        // A label that drew nothing, or whose vertices were cut off by the cap, gets no box and so
        // cannot be clicked.
        if (info.startIndex >= info.endIndex) continue;
        // Dividing by `perCharVerCount` turns the vertex range back into the glyph range it was
        // made from.
        info.boxes = LineBoxes(glyphs(), static_cast<size_t>(info.startIndex / perCharVerCount),
                               static_cast<size_t>(info.endIndex / perCharVerCount));
    }
}

Engine::Routine LinkImageText::RefreshParentLayout() {
    // Waiting for the end of the frame keeps the layout from being rebuilt in the middle of the
    // mesh build that started this routine.
    co_await Engine::EndOfFrame();
    Engine::RebuildLayoutNow(Rect_Parent());
}

void LinkImageText::OnPointerClick(Engine::PointerEvent& event) {
    // The boxes are handed over by reference; without the spelled-out return type the lambda would
    // copy a vector for each link.
    const HrefInfo_* hit = HitLink(m_HrefInfos, LocalPoint(rectTransform(), event),
                                   [](const HrefInfo_& info) -> const std::vector<Rect>& { return info.boxes; });
    if (hit && onHrefClick) onHrefClick(hit->name);
}

}  // namespace XFramework::UI

void TextHyperlink::Describe(Engine::TypeBuilder<TextHyperlink>& type) {
    type.Saved("_showTestBound", &TextHyperlink::_showTestBound);
}

// Refills the list of links and, beside it, `m_labels`, one entry each in the same order. Only
// links are searched for blanks to clear before them, so what follows the last link keeps its own.
std::string TextHyperlink::GetOutputText(const std::string& text) {
    _hyperlinkInfoList.clear();
    m_labels.clear();
    std::string builder;
    size_t cleared = 0;
    ForEachLink(
        LinkPattern(), text, [&](std::string_view between) { builder.append(between); },
        [&](const Link& link) {
            Engine::Log::Info("appendStr==>{}", link.whole);
            // What came before the last link has no blanks left, so only the rest needs clearing of them.
            const auto blanks = std::remove_if(builder.begin() + static_cast<std::ptrdiff_t>(cleared), builder.end(),
                                               [](char c) { return c == ' ' || c == '\n'; });
            builder.erase(blanks, builder.end());
            cleared = builder.size();
            std::string_view label = link.label;
            // A coloured label is clicked on its coloured part alone.
            if (std::optional<Link> colored = FindLink(ColorPattern(), label, 0)) label = colored->label;
            HyperlinkInfo info;
            // These are byte offsets into the built string, and they stand only until
            // `InitHyperlinkBox` replaces them with glyph indices.
            info.StartIndex = static_cast<int32_t>(builder.size());
            builder.append(label);
            info.EndIndex = static_cast<int32_t>(builder.size());
            info.Name = std::string(link.value);
            _hyperlinkInfoList.push_back(std::move(info));
            // This range counts bytes of the given text instead. Take "a b" followed by a link
            // with the value "u" and the label "c d": its opening tag is 10 bytes long, so the
            // label lies at 13 up to 16 here, but at 2 up to 5 in the built string, where "a b"
            // has become "ab".
            m_labels.emplace_back(Offset(label, text), Offset(label, text) + label.size());
        });
    Engine::Log::Info("stringBuilder==>{}", builder);
    return builder;
}

void TextHyperlink::InitHyperlinkBox(const Glyphs& glyphs) {
    for (size_t i = 0; i < _hyperlinkInfoList.size(); ++i) {
        HyperlinkInfo& info = _hyperlinkInfoList[i];
        // The two lists are paired by index, so whatever adds to one must add to the other.
        const auto [first, last] = GlyphSpan(glyphs, m_labels[i]);
        info.StartIndex = static_cast<int32_t>(first);
        info.EndIndex = static_cast<int32_t>(last);
        info.BoxList = LineBoxes(glyphs, first, last);
    }
}

void TextHyperlink::BuildMesh(Engine::GraphicMesh& mesh) {
    Text::BuildMesh(mesh);
    // Called for the lists it fills; the string it returns is not used. It must be given the text
    // that was just laid out, or the byte ranges would not fit the glyphs.
    GetOutputText(text());
    InitHyperlinkBox(glyphs());
}

void TextHyperlink::Start() {
    if (_showTestBound) AddVisibleBound();
}

// Shows the boxes as they are when this runs. Without an earlier mesh build there are none, and
// later builds do not move the images made here.
void TextHyperlink::AddVisibleBound() {
    for (const HyperlinkInfo& info : _hyperlinkInfoList) {
        // One colour is drawn for each link, so the boxes of a link that wraps over several lines
        // can be told to belong together.
        const Engine::Color color{Engine::Random::Range(0.0f, 1.0f), Engine::Random::Range(0.0f, 1.0f),
                                  Engine::Random::Range(0.0f, 1.0f), 0.5f};
        for (const Rect& box : info.BoxList) {
            Engine::SceneObject& object =
                Engine::SceneObject::Create(fmt::format("GOBoundBox[{}]", info.Name), &transform());
            Engine::RectTransform& place = object.rectTransform();
            place.SetSizeDelta(box.size());
            // Boxes are in the text's local space, so a child of the text can take the centre as
            // its local position unchanged.
            place.SetLocalPosition(Engine::Vector3(box.center(), 0));
            auto& image = object.AddComponent<Engine::Image>();
            image.SetColor(color);
            // Otherwise the image would lie over the link and catch the click meant for the text.
            image.raycastTarget = false;
        }
    }
}

void TextHyperlink::OnPointerClick(Engine::PointerEvent& event) {
    const HyperlinkInfo* hit =
        HitLink(_hyperlinkInfoList, LocalPoint(rectTransform(), event),
                [](const HyperlinkInfo& info) -> const std::vector<Rect>& { return info.BoxList; });
    // The link's value is passed on just as it stands in the markup; a click beside the links does
    // nothing.
    if (hit) Engine::Application::OpenURL(hit->Name);
}
