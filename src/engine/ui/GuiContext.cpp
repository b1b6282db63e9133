#include "engine/ui/GuiContext.h"

#include <algorithm>
#include <limits>

#include "engine/base/Screen.h"
#include "engine/ui/Font.h"

namespace Engine {
namespace {

using Kind = GuiContext::Entry::Kind;

constexpr float Nowhere = -std::numeric_limits<float>::infinity();

Rect Intersect(const Rect& a, const Rect& b) {
    const Vector2 min = glm::max(a.min(), b.min());
    const Vector2 max = glm::max(min, glm::min(a.max(), b.max()));
    return Rect::Between(min, max);
}

Rect Inset(const Rect& rect, const RectOffset& by) {
    return {rect.x + by.left, rect.y + by.top, std::max(0.0f, rect.width - by.left - by.right),
            std::max(0.0f, rect.height - by.top - by.bottom)};
}

/// From the GUI's top-left pixels to the screen's bottom-left ones, in which the sheet is drawn.
Rect ToScreen(const Rect& rect) {
    return {rect.x, static_cast<float>(Screen::height()) - rect.yMax(), rect.width, rect.height};
}

RectOffset PaddingOf(const GuiContext::Entry& entry) { return entry.style ? entry.style->padding : RectOffset{}; }
RectOffset MarginOf(const GuiContext::Entry& entry) {
    return entry.kind == Kind::Leaf && entry.style ? entry.style->margin : RectOffset{};
}

bool Expands(const GuiContext::Entry& entry, int axis) {
    const std::optional<bool>& asked = axis == 0 ? entry.options.expandWidth : entry.options.expandHeight;
    if (asked) return *asked;
    // Groups stretch across their parent unless they are given a width; scroll views keep the size they ask for.
    return axis == 0 && (entry.kind == Kind::Vertical || entry.kind == Kind::Horizontal) && !entry.options.width;
}

}  // namespace

GuiContext& GuiContext::get() {
    static GuiContext context;
    return context;
}

void GuiContext::BeginPass(GuiEventType type) {
    event.type = type;
    event.delta = {pointerMove.x, -pointerMove.y};
    if (type == GuiEventType::Layout) entries.clear();
    cursor = 0;
    lost = false;
    groups.clear();
    spaces.clear();
    views.clear();
    nextId = 0;
    pressedView = 0;
    window = nullptr;
    Gui::backgroundColor = Color::white();
    EnterSpace({0, 0}, {0, 0, Screen::size().x, Screen::size().y});
}

void GuiContext::CloseNesting() {
    if (groups.size() > 1) groups.resize(1);
    spaces.resize(1);
    views.clear();
    window = nullptr;
    event.mousePosition = LocalPointer();
}

void GuiContext::EnterSpace(Vector2 origin, const Rect& visible) {
    const Rect clip = spaces.empty() ? visible : Intersect(space().clip, visible);
    spaces.push_back({origin, clip});
    event.mousePosition = LocalPointer();
}

void GuiContext::LeaveSpace() {
    if (spaces.size() > 1) spaces.pop_back();
    event.mousePosition = LocalPointer();
}

Vector2 GuiContext::LocalPointer() const {
    if (!space().clip.Contains(pointer)) return {Nowhere, Nowhere};
    return pointer - space().origin;
}

GuiContext::Entry* GuiContext::Take(Entry::Kind kind, const GuiOptions& options, const GuiStyle* style) {
    if (IsLayout()) {
        const auto index = static_cast<uint32_t>(entries.size());
        entries.push_back({.kind = kind, .options = options, .style = style});
        if (!groups.empty()) entries[groups.back()].children.push_back(index);
        return &entries.back();
    }
    if (lost || cursor >= entries.size() || entries[cursor].kind != kind) {
        // The content changed within the frame; the rest of this pass places nothing until the next layout.
        lost = true;
        return nullptr;
    }
    return &entries[cursor++];
}

Rect GuiContext::Place(const Entry* entry) const {
    if (!entry || IsLayout()) return {};
    return Inset(entry->rect, MarginOf(*entry));
}

int GuiContext::BeginRoot() {
    Entry* root = Take(Kind::Vertical, {});
    if (!root) return -1;
    const int index = static_cast<int>(root - entries.data());
    if (IsLayout()) {
        // A root belongs to its window or view, not to the group around it.
        if (!groups.empty()) {
            std::vector<uint32_t>& siblings = entries[groups.back()].children;
            siblings.pop_back();
        }
        groups.push_back(index);
    }
    return index;
}

void GuiContext::EndRoot() {
    if (IsLayout() && !groups.empty()) groups.pop_back();
}

namespace {

class Solver {
public:
    explicit Solver(std::vector<GuiContext::Entry>& entries) : m_entries(entries) {}

    void Solve(uint32_t root, const Rect& area) {
        Measure(root, 0);
        Place(root, 0, area.x, area.width);
        const float height = Measure(root, 1);
        Place(root, 1, area.y, std::max(area.height, height));
    }

private:
    using Entry = GuiContext::Entry;

    // Axis 0 runs across the screen and axis 1 down it.
    static int Axis(const Entry& group) { return group.kind == Kind::Horizontal ? 0 : 1; }
    static float Lead(const RectOffset& offset, int axis) { return axis == 0 ? offset.left : offset.top; }
    static float Both(const RectOffset& offset, int axis) {
        return axis == 0 ? offset.left + offset.right : offset.top + offset.bottom;
    }
    static const std::optional<float>& Fixed(const Entry& entry, int axis) {
        return axis == 0 ? entry.options.width : entry.options.height;
    }
    static bool IsGroup(const Entry& entry) { return entry.kind == Kind::Vertical || entry.kind == Kind::Horizontal; }
    static bool WrapsText(const Entry& entry) {
        return entry.kind == Kind::Leaf && entry.style && entry.style->wordWrap && !entry.options.height;
    }

    /// The size that an entry asks for along one axis, its margin included: a group adds up its children along its
    /// own axis and takes the largest across it. A wrapping text's height follows from the width it was given.
    float Measure(uint32_t index, int axis) {
        Entry& entry = m_entries[index];
        float size = 0;
        if (IsGroup(entry)) {
            for (const uint32_t child : entry.children) {
                const float childSize = Measure(child, axis);
                size = Axis(entry) == axis ? size + childSize : std::max(size, childSize);
            }
            size += Both(PaddingOf(entry), axis);
        } else if (axis == 1 && WrapsText(entry)) {
            size = Gui::CalcHeight(entry.text, *entry.style, entry.rect.width - Both(MarginOf(entry), 0));
        } else {
            size = entry.minSize[axis];
        }
        if (const std::optional<float>& fixed = Fixed(entry, axis)) size = *fixed;
        size += Both(MarginOf(entry), axis);
        entry.minSize[axis] = size;
        return size;
    }

    /// Gives an entry its place along one axis, and shares out the room inside it among its children. A scroll
    /// view's content starts at the view's origin; down the screen it is as tall as it asks, at least the view.
    void Place(uint32_t index, int axis, float at, float size) {
        Entry& entry = m_entries[index];
        (axis == 0 ? entry.rect.x : entry.rect.y) = at;
        (axis == 0 ? entry.rect.width : entry.rect.height) = size;
        if (entry.kind == Kind::Scroll) {
            const float content = Measure(entry.content, axis);
            Place(entry.content, axis, 0, axis == 0 ? size : std::max(content, size));
            return;
        }
        if (entry.kind == Kind::Leaf) return;
        const RectOffset padding = PaddingOf(entry);
        const float inner = std::max(0.0f, size - Both(padding, axis));
        ShareOut(entry, axis, inner, [&](uint32_t child, float offset, float childSize) {
            Place(child, axis, at + Lead(padding, axis) + offset, childSize);
        });
    }

    /// Along the group's own axis the children follow each other, and the room left over goes to those that
    /// expand; across it each child takes its own size, or all of it when it expands.
    template <class Placer>
    void ShareOut(const Entry& group, int axis, float room, Placer place) {
        const std::vector<uint32_t> children = group.children;
        auto own = [&](uint32_t child) { return m_entries[child].minSize[axis]; };
        if (Axis(group) != axis) {
            for (const uint32_t child : children) place(child, 0, Expands(m_entries[child], axis) ? room : own(child));
            return;
        }
        float used = 0;
        int expanding = 0;
        for (const uint32_t child : children) {
            used += own(child);
            expanding += Expands(m_entries[child], axis);
        }
        const float extra = expanding > 0 ? std::max(0.0f, room - used) / static_cast<float>(expanding) : 0;
        float at = 0;
        for (const uint32_t child : children) {
            const float size = own(child) + (Expands(m_entries[child], axis) ? extra : 0);
            place(child, at, size);
            at += size;
        }
    }

    std::vector<Entry>& m_entries;
};

}  // namespace

void GuiContext::Solve(int root, const Rect& area) {
    if (root >= 0 && IsLayout()) Solver(entries).Solve(static_cast<uint32_t>(root), area);
}

void GuiContext::DrawBox(const Rect& rect, const GuiStyle& style, Color tint) {
    if (!IsRepaint() || !style.background) return;
    const Rect onScreen{rect.x + space().origin.x, rect.y + space().origin.y, rect.width, rect.height};
    if (!onScreen.Overlaps(space().clip)) return;
    Font& font = Font::standard();
    // A white background shares the font's picture, and so the text's draw call.
    const bool white = style.background.Get() == &Texture::white();
    const DrawState state{.texture = white ? &font.texture() : style.background.Get(), .clip = ToScreen(space().clip)};
    sheet.AddRect(state, ToScreen(onScreen), white ? font.whiteUv() : Rect{0, 0, 1, 1}, Color32::From(tint));
}

void GuiContext::DrawText(const Rect& rect, std::string_view text, const GuiStyle& style) {
    if (!IsRepaint() || text.empty()) return;
    const Rect box = Inset(rect, style.padding);
    const Rect onScreen{box.x + space().origin.x + style.contentOffset.x,
                        box.y + space().origin.y + style.contentOffset.y, box.width, box.height};
    const Rect outer{rect.x + space().origin.x, rect.y + space().origin.y, rect.width, rect.height};
    const Rect clip = style.clipping ? Intersect(space().clip, outer) : space().clip;
    if (!outer.Overlaps(clip) && style.clipping) return;
    Font& font = Font::standard();
    TextSettings settings;
    settings.font = &font;
    settings.fontSize = style.fontSize > 0 ? style.fontSize : GuiSkin::standard().fontSize;
    settings.fontStyle = style.fontStyle;
    settings.color = style.textColor;
    settings.alignment = style.alignment;
    settings.wrap = style.wordWrap;
    settings.truncate = false;
    settings.rect = ToScreen(onScreen);
    generator.SetText(text, style.richText);
    generator.Generate(settings);
    const DrawState state{.texture = &font.texture(), .clip = ToScreen(clip)};
    for (const TextGenerator::Glyph& glyph : generator.glyphs())
        sheet.AddRect(state, glyph.rect, glyph.uv, glyph.color);
}

}  // namespace Engine
