#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sheet.h"
#include "engine/ui/GuiLayout.h"
#include "engine/ui/TextGenerator.h"

namespace Engine {

/// What the immediate-mode GUI keeps between the calls of a pass, and between frames. Only its own files use it.
struct GuiContext {
    /// One control or group of the layout, kept from the layout pass to the pass that follows it.
    struct Entry {
        enum class Kind { Leaf, Vertical, Horizontal, Scroll };

        Kind kind = Kind::Leaf;
        GuiOptions options;
        const GuiStyle* style = nullptr;
        /// A leaf's text, measured again once its width is known when its style wraps.
        std::string text;
        Vector2 minSize;
        std::vector<uint32_t> children;
        /// Of a scroll view: the group that holds its content.
        int content = -1;
        /// In the coordinates of the window or view that holds it.
        Rect rect;
    };

    /// A scroll view whose content is being drawn: its place in the space around it, and its control.
    struct View {
        Rect rect;
        int id = 0;
    };

    /// A window or a scroll view's content, whose coordinates the calls inside it use.
    struct Space {
        /// Its top left in screen coordinates.
        Vector2 origin;
        /// What can be seen of it, in screen coordinates.
        Rect clip;
    };

    static GuiContext& get();

    bool IsLayout() const { return event.type == GuiEventType::Layout; }
    bool IsRepaint() const { return event.type == GuiEventType::Repaint; }
    const Space& space() const { return spaces.back(); }

    void BeginPass(GuiEventType type);
    /// Back to the screen's own space and group, whatever the last listener left open.
    void CloseNesting();
    void EnterSpace(Vector2 origin, const Rect& visible);
    void LeaveSpace();
    /// The pointer in the current space's coordinates.
    Vector2 LocalPointer() const;

    /// Adds an entry in the layout pass; takes the next one in the others. Null when the passes disagree.
    Entry* Take(Entry::Kind kind, const GuiOptions& options, const GuiStyle* style = nullptr);
    /// Where a taken entry lies, in the current space; empty when the passes disagree.
    Rect Place(const Entry* entry) const;
    /// A root group, in the layout pass, for a window or a view's content; the entries after it are its own.
    int BeginRoot();
    void EndRoot();
    void Solve(int root, const Rect& area);

    /// Draws in the repaint pass; `rect` is in the current space.
    void DrawBox(const Rect& rect, const GuiStyle& style, Color tint);
    void DrawText(const Rect& rect, std::string_view text, const GuiStyle& style);

    GuiEvent event;
    /// On the screen, from its top left, and the pointer's move in the same terms.
    Vector2 pointer;
    Vector2 pointerMove;

    std::vector<Entry> entries;
    size_t cursor = 0;
    bool lost = false;
    /// The groups being filled in the layout pass, innermost last.
    std::vector<int> groups;
    std::vector<Space> spaces;
    std::vector<View> views;

    int nextId = 0;
    int hotControl = 0;
    /// The innermost scroll view under a press in this pass; it takes the press when nothing else has.
    int pressedView = 0;
    /// The window whose content is running, so that it can be dragged.
    Rect* window = nullptr;
    int windowControl = 0;

    Sheet sheet;
    TextGenerator generator;
};

}  // namespace Engine
