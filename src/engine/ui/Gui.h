#pragma once

#include <optional>
#include <string_view>

#include "engine/assets/Texture.h"
#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/TextSettings.h"

namespace Engine {

class Sheet;

/// Room around a box, in pixels.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

/// How the immediate-mode GUI draws a box and its text.
struct GuiStyle {
    Alignment alignment = Alignment::UpperLeft;
    bool richText = false;
    bool wordWrap = false;
    /// Whether the text is cut at the box's edges.
    bool clipping = false;
    /// Moves the text, not the box.
    Vector2 contentOffset;
    /// 0 takes the skin's size.
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    Color textColor = Color::white();
    /// Stretched over the box and tinted with `Gui::backgroundColor`; null draws none.
    Ref<Texture> background;
    /// Outside the box, between it and its neighbours in a layout group.
    RectOffset margin;
    /// Between the box's edge and its text or content.
    RectOffset padding;
};

/// The styles that the GUI's users start from.
struct GuiSkin {
    static GuiSkin& standard();

    int fontSize = 14;
    GuiStyle label;
    GuiStyle button;
    GuiStyle box;
    GuiStyle textField;
};

enum class GuiEventType { Layout, Repaint, MouseDown, MouseUp, MouseDrag, Used };

/// What the GUI is answering in the current pass. Positions are pixels from the top left of the window or view that
/// is being drawn; a pointer outside the visible part of that view is nowhere in it.
struct GuiEvent {
    GuiEventType type = GuiEventType::Repaint;
    Vector2 mousePosition;
    /// How far the pointer moved: to the right in x, and as a touch screen counts it in y, up the screen.
    Vector2 delta;
};

/// A GUI that is drawn afresh in every frame from code, over everything else, in screen pixels.
///
/// Every frame runs the listeners of `onGui` once for each of its pointer events and once to repaint; each of those
/// passes is preceded by a layout pass that only measures. Rectangles count from the top left of the screen, or of the
/// window or scroll view that is being drawn.
class Gui {
public:
    static Event<>& onGui();
    static const GuiEvent& current();
    /// Marks the current event as answered, so that the controls after it no longer see it.
    static void Use();

    /// Tints the boxes that follow. Every pass begins with white.
    static inline Color backgroundColor = Color::white();
    static GuiSkin& skin() { return GuiSkin::standard(); }

    static void Label(const Rect& rect, std::string_view text, const GuiStyle& style);
    /// True on the release of a press that began inside it.
    static bool Button(const Rect& rect, std::string_view text, const GuiStyle& style);

    /// Draws a window framed by `style` and runs its content in the window's own coordinates. The frame takes the
    /// background colour that the content leaves behind. Returns the rectangle, moved when the window is dragged.
    static Rect Window(int id, Rect rect, const Delegate<void(int)>& content, std::string_view title,
                       const GuiStyle& style);
    /// Inside a window's content: a press on the window that nothing else took starts dragging the whole window.
    static void DragWindow();

    /// The size that a text takes in a style, unwrapped, with the style's padding.
    static Vector2 CalcSize(std::string_view text, const GuiStyle& style);
    /// The height that a text takes at that width.
    static float CalcHeight(std::string_view text, const GuiStyle& style, float width);

    /// What the GUI drew in the last frame.
    static const Sheet& sheet();

    /// The work of the frame's GUI phase.
    static void Run();
};

}  // namespace Engine
