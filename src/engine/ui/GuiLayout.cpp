/*
 * Lays out groups, text and scroll views by having the same calls made in two passes. The layout
 * pass records an entry for each call under the innermost open group; once these are solved, the
 * next pass takes them in the same order and draws or answers events in their rectangles. Both
 * passes must therefore make the same calls, with an end for each begin. Entries keep a pointer to
 * their style, so a style has to live until the second pass is over.
 */
#include "engine/ui/GuiLayout.h"

#include <algorithm>

#include "engine/ui/GuiContext.h"

namespace Engine {
namespace {

using Kind = GuiContext::Entry::Kind;

void BeginGroup(Kind kind, const GuiStyle* style, const GuiOptions& options) {
    GuiContext& context = GuiContext::get();
    GuiContext::Entry* entry = context.Take(kind, options, style);
    if (context.IsLayout()) {
        // An index rather than the pointer, since later calls grow `entries` and may move it.
        context.groups.push_back(static_cast<int>(entry - context.entries.data()));
        return;
    }
    // Drawn before the children so that it lies under them. The entry is null when the passes
    // disagree.
    if (entry && style) context.DrawBox(entry->rect, *style, Gui::backgroundColor);
}

void EndGroup() {
    GuiContext& context = GuiContext::get();
    if (context.IsLayout() && !context.groups.empty()) context.groups.pop_back();
}

/// A leaf of the layout; `size` is what it takes when no option says otherwise.
Rect TakeLeaf(Vector2 size, const GuiOptions& options, const GuiStyle* style = nullptr, std::string_view text = {}) {
    GuiContext& context = GuiContext::get();
    GuiContext::Entry* entry = context.Take(Kind::Leaf, options, style);
    if (context.IsLayout()) {
        // Given without the margin, which the solver adds and `Place` takes off again.
        entry->minSize = size;
        // The height of a wrapping text follows from its width, so the solver needs a copy of the
        // text to measure later.
        if (style && style->wordWrap) entry->text = text;
    }
    return context.Place(entry);
}

Rect TakeText(std::string_view text, const GuiStyle& style, const GuiOptions& options) {
    // Measured in the layout pass alone, as `TakeLeaf` ignores the size in the others.
    const Vector2 size = GuiContext::get().IsLayout() ? Gui::CalcSize(text, style) : Vector2{};
    return TakeLeaf(size, options, &style, text);
}

/// While the view holds the pointer, its content follows it; letting go frees the pointer.
Vector2 FollowDrag(GuiContext& context, int id, Vector2 position) {
    const GuiEvent& event = context.event;
    if (event.type == GuiEventType::MouseDrag && context.hotControl == id) {
        // A finger going up by 30 has a move of -30 in y, so the position grows by 30 and the
        // content goes up with it.
        position -= context.pointerMove;
        Gui::Use();
    } else if (event.type == GuiEventType::MouseUp && context.hotControl == id) {
        context.hotControl = 0;
    }
    return position;
}

}  // namespace

void GuiLayout::BeginVertical(const GuiStyle* style, const GuiOptions& options) {
    BeginGroup(Kind::Vertical, style, options);
}
void GuiLayout::EndVertical() { EndGroup(); }
void GuiLayout::BeginHorizontal(const GuiStyle* style, const GuiOptions& options) {
    BeginGroup(Kind::Horizontal, style, options);
}
void GuiLayout::EndHorizontal() { EndGroup(); }

// Asks for the size on both axes: 10 in a vertical group adds 10 to its height and also makes it
// at least 10 wide.
void GuiLayout::Space(float pixels) { TakeLeaf({pixels, pixels}, {}); }

// Several of them share the room equally: one at each side of a 60 wide button in a 200 wide row
// get 70 each, without margins or padding.
void GuiLayout::FlexibleSpace() {
    GuiContext& context = GuiContext::get();
    // Outside the layout pass `groups` is empty and this is false, which does not matter because
    // `Take` then ignores the options.
    const bool across = !context.groups.empty() && context.entries[context.groups.back()].kind == Kind::Horizontal;
    // Takes the left-over room along its group, and none across it.
    TakeLeaf({0, 0}, across ? GuiOptions{.expandWidth = true, .expandHeight = false}
                            : GuiOptions{.expandWidth = false, .expandHeight = true});
}

void GuiLayout::Label(std::string_view text, const GuiStyle& style, const GuiOptions& options) {
    const Rect rect = TakeText(text, style, options);
    if (!GuiContext::get().IsLayout()) Gui::Label(rect, text, style);
}

bool GuiLayout::Button(std::string_view text, const GuiStyle& style, const GuiOptions& options) {
    const Rect rect = TakeText(text, style, options);
    return !GuiContext::get().IsLayout() && Gui::Button(rect, text, style);
}

Rect GuiLayout::GetRect(float width, float height, const GuiOptions& options) {
    return TakeLeaf({width, height}, options);
}

// The content does not count towards the view's size, which comes from the options alone. The
// caller keeps the returned position for the next call.
Vector2 GuiLayout::BeginScrollView(Vector2 position, const GuiStyle& style, const GuiOptions& options) {
    GuiContext& context = GuiContext::get();
    GuiContext::Entry* view = context.Take(Kind::Scroll, options, &style);
    const int viewIndex = view ? static_cast<int>(view - context.entries.data()) : -1;
    const Rect rect = view && !context.IsLayout() ? view->rect : Rect{};
    const int id = ++context.nextId;

    if (viewIndex >= 0 && !context.IsLayout()) {
        const GuiContext::Entry& content = context.entries[context.entries[viewIndex].content];
        // Content 500 tall in a view of 200 scrolls from 0 to 300; content that fits stays at 0.
        const Vector2 reach = glm::max(Vector2{0, 0}, content.rect.size() - rect.size());
        position = glm::clamp(FollowDrag(context, id, position), Vector2{0, 0}, reach);
        context.DrawBox(rect, style, Gui::backgroundColor);
    }

    const Vector2 origin = context.space().origin + rect.min();
    // Scrolling moves the origin but not the visible part: at position 40, the content's y 40 lies
    // at the view's top.
    context.EnterSpace(origin - position, {origin.x, origin.y, rect.width, rect.height});
    const int content = context.BeginRoot();
    if (context.IsLayout() && viewIndex >= 0) context.entries[viewIndex].content = content;
    context.views.push_back({rect, id});
    return position;
}

void GuiLayout::EndScrollView() {
    GuiContext& context = GuiContext::get();
    context.EndRoot();
    // Has to come before the test below, because `view.rect` is in the space around the view and
    // the pointer must be too.
    context.LeaveSpace();
    if (context.views.empty()) return;
    const GuiContext::View view = context.views.back();
    context.views.pop_back();
    // A press that nothing in the pass takes makes the innermost view under it the one that drags scroll.
    if (context.event.type == GuiEventType::MouseDown && view.rect.Contains(context.event.mousePosition) &&
        context.pressedView == 0) {
        // Inner views end first, so an outer one finds this set. `RunPass` hands over the pointer
        // only at the end, which leaves later controls their chance at the press.
        context.pressedView = view.id;
    }
}

}  // namespace Engine
