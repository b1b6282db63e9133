#pragma once

#include <optional>
#include <string_view>

#include "engine/ui/Gui.h"

namespace Engine {

/// What a control of `GuiLayout` asks for beyond its content.
struct GuiOptions {
    std::optional<float> width;
    std::optional<float> height;
    /// Whether it takes the room that its group has left over in that direction.
    std::optional<bool> expandWidth;
    std::optional<bool> expandHeight;
};

/// The immediate-mode GUI's controls placed by groups instead of by rectangles. Groups stack their controls down or
/// across the space of the window or view they are in; left-over room goes to the controls that expand.
class GuiLayout {
public:
    static void BeginVertical(const GuiStyle* style = nullptr, const GuiOptions& options = {});
    static void EndVertical();
    static void BeginHorizontal(const GuiStyle* style = nullptr, const GuiOptions& options = {});
    static void EndHorizontal();

    static void Space(float pixels);
    static void FlexibleSpace();

    static void Label(std::string_view text, const GuiStyle& style, const GuiOptions& options = {});
    static bool Button(std::string_view text, const GuiStyle& style, const GuiOptions& options = {});
    /// A place of that size for the caller to draw in.
    static Rect GetRect(float width, float height, const GuiOptions& options = {});

    /// A view of the controls that follow, up to `EndScrollView`, moved by `position` and cut at its edges. A drag
    /// that starts in it, on nothing else that takes the press, scrolls it. Gives the position after this event.
    static Vector2 BeginScrollView(Vector2 position, const GuiStyle& style, const GuiOptions& options = {});
    static void EndScrollView();
};

}  // namespace Engine
