/*
 * Turns the first finger's touch into GUI events, and runs the `onGui` listeners to answer them
 * and then to draw the frame. `Run` sends each event and the repaint through `Answer`, which puts
 * a layout pass before the pass proper. All passes share one `GuiContext`, with its layout
 * entries, its spaces, the current event and `hotControl`, the id of the control that holds the
 * pointer from press to release. Button ids are counted in call order, so a button knows its own
 * release only if as many controls come before it as at the press.
 */
#include "engine/ui/Gui.h"

#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/GuiContext.h"

namespace Engine {
namespace {

GuiStyle Plain(Alignment alignment, RectOffset padding, bool wrap) {
    return {.alignment = alignment, .wordWrap = wrap, .padding = padding};
}

GuiSkin MakeSkin() {
    GuiSkin skin;
    skin.label = Plain(Alignment::UpperLeft, {2, 2, 1, 1}, true);
    skin.button = Plain(Alignment::MiddleCenter, {6, 6, 3, 3}, false);
    // White lets `backgroundColor` show as it is, because the tint is multiplied with the texture.
    skin.button.background = &Texture::white();
    skin.box = Plain(Alignment::UpperCenter, {4, 4, 4, 4}, false);
    skin.box.background = &Texture::white();
    skin.textField = Plain(Alignment::UpperLeft, {3, 3, 3, 3}, false);
    skin.textField.background = &Texture::white();
    return skin;
}

/// What the first finger did in this frame, as GUI events; the pointer's position is kept for each.
struct PointerStep {
    GuiEventType type;
    Vector2 position;
    Vector2 move;
};

std::vector<PointerStep> PointerSteps() {
    std::vector<PointerStep> steps;
    if (Input::touches().empty()) return steps;
    const Touch& touch = Input::touches().front();
    const float height = static_cast<float>(Screen::height());
    // Touches count y from the bottom of the screen and the GUI from the top: on a screen 1000
    // pixels high, a touch at y 900 lies at 100. The move's y changes sign for the same reason.
    const Vector2 position{touch.position.x, height - touch.position.y};
    const Vector2 move{touch.deltaPosition.x, -touch.deltaPosition.y};
    switch (touch.phase) {
        case TouchPhase::Began: steps.push_back({GuiEventType::MouseDown, position, {}}); break;
        case TouchPhase::Moved: steps.push_back({GuiEventType::MouseDrag, position, move}); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: steps.push_back({GuiEventType::MouseUp, position, {}}); break;
        case TouchPhase::Stationary: break;
    }
    return steps;
}

void RunPass(GuiEventType type) {
    GuiContext& context = GuiContext::get();
    // Resets the ids and the nesting but not `hotControl`, which has to last until a release some
    // frames later.
    context.BeginPass(type);
    const int root = context.BeginRoot();
    // A listener that fails loses its own drawing alone; the next one starts from the screen again.
    Gui::onGui().ForEach([&](Action::Target& listener) {
        Guarded([&] { listener.Call(); });
        context.CloseNesting();
    });
    context.EndRoot();
    context.Solve(root, {0, 0, Screen::size().x, Screen::size().y});
    // Decided after all listeners have seen the press: a control that took it has turned the type
    // into `Used`, and the scroll view then gets nothing.
    if (context.event.type == GuiEventType::MouseDown && context.pressedView != 0) {
        context.hotControl = context.pressedView;
    }
}

/// A layout pass before each event lets the content change between events.
void Answer(GuiEventType type) {
    // Has to come first, as it refills the entries that the second pass takes in order.
    RunPass(GuiEventType::Layout);
    RunPass(type);
}

}  // namespace

GuiSkin& GuiSkin::standard() {
    static GuiSkin skin = MakeSkin();
    return skin;
}

Event<>& Gui::onGui() {
    static Event<> event;
    return event;
}

const GuiEvent& Gui::current() { return GuiContext::get().event; }

void Gui::Use() {
    GuiEvent& event = GuiContext::get().event;
    // Layout and repaint keep their type because `IsLayout` and `IsRepaint` read it; a repaint
    // marked as used would draw nothing more.
    if (event.type != GuiEventType::Layout && event.type != GuiEventType::Repaint) event.type = GuiEventType::Used;
}

void Gui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiContext& context = GuiContext::get();
    context.DrawBox(rect, style, backgroundColor);
    context.DrawText(rect, text, style);
}

bool Gui::Button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiContext& context = GuiContext::get();
    // Counted whatever the event is, so that later buttons keep their ids from the press to the
    // release.
    const int id = ++context.nextId;
    const GuiEvent& event = context.event;
    bool clicked = false;
    if (event.type == GuiEventType::MouseDown && rect.Contains(event.mousePosition)) {
        context.hotControl = id;
        Use();
    } else if (event.type == GuiEventType::MouseUp && context.hotControl == id) {
        context.hotControl = 0;
        // The hold ends wherever the finger lifts, but only a release inside the button is a
        // click.
        clicked = rect.Contains(event.mousePosition);
        Use();
    }
    Label(rect, text, style);
    return clicked;
}

namespace {

/// Runs the content in the window's own space, where the groups that it makes are laid out inside the padding, and
/// writes the title over it. The content may move the window; it is laid out where it was drawn.
void RunWindowContent(GuiContext& context, int id, const Rect& drawnAt, const Delegate<void(int)>& content,
                      std::string_view title, const GuiStyle& style) {
    // A window at (20, 30) in a space whose origin is (100, 50) starts at (120, 80) on the screen.
    const Vector2 origin = context.space().origin + drawnAt.min();
    context.EnterSpace(origin, {origin.x, origin.y, drawnAt.width, drawnAt.height});
    const int root = context.BeginRoot();
    content(id);
    context.EndRoot();
    // The area is in the window's own coordinates: a window 200 wide with 6 of padding at each
    // side gives its groups 188, from x 6.
    context.Solve(root,
                  {style.padding.left, style.padding.top, drawnAt.width - style.padding.left - style.padding.right,
                   drawnAt.height - style.padding.top - style.padding.bottom});
    context.DrawText({0, 0, drawnAt.width, drawnAt.height}, title, style);
    context.LeaveSpace();
}

}  // namespace

Rect Gui::Window(int id, Rect rect, const Delegate<void(int)>& content, std::string_view title, const GuiStyle& style) {
    GuiContext& context = GuiContext::get();
    Rect* outerWindow = context.window;
    const int outerControl = context.windowControl;
    // Points at this call's own copy of the rectangle, which `DragWindow` moves. The caller has to
    // keep the returned one and pass it in next time, or the drag is lost.
    context.window = &rect;
    context.windowControl = id;

    // The frame goes under the content, and is coloured once the content has run.
    const size_t frameStart = context.sheet.vertexCount();
    context.DrawBox({rect.x, rect.y, rect.width, rect.height}, style, backgroundColor);
    // No frame is added outside the repaint pass, without a background or out of sight;
    // recolouring would then hit vertices of the content or run past the end.
    const bool framed = context.sheet.vertexCount() > frameStart;
    const Rect drawnAt = rect;

    RunWindowContent(context, id, drawnAt, content, title, style);

    if (framed) {
        for (Vertex& vertex : context.sheet.EditVertices(frameStart, 4)) vertex.color = Color32::From(backgroundColor);
    }
    context.window = outerWindow;
    context.windowControl = outerControl;
    return rect;
}

// Belongs after the window's other controls: it takes a press anywhere in the window, and a button
// after it would find the event used.
void Gui::DragWindow() {
    GuiContext& context = GuiContext::get();
    if (!context.window) return;
    // Window controls are told apart from the others by a negative id.
    const int id = -context.windowControl - 1;
    const GuiEvent& event = context.event;
    Rect& window = *context.window;
    // A press on a scroll view scrolls it instead.
    if (event.type == GuiEventType::MouseDown && context.pressedView == 0 &&
        Rect{0, 0, window.width, window.height}.Contains(event.mousePosition)) {
        // Window 0 gives -1 and window 3 gives -4, so neither meets a button's id or the 0 that
        // means no holder. This needs window ids of 0 or more.
        context.hotControl = id;
        Use();
    } else if (event.type == GuiEventType::MouseDrag && context.hotControl == id) {
        // The position is not tested, so the drag goes on when the pointer leaves the window.
        // `pointerMove` counts y downwards like the rectangle, unlike `event.delta`.
        window.x += context.pointerMove.x;
        window.y += context.pointerMove.y;
        Use();
    } else if (event.type == GuiEventType::MouseUp && context.hotControl == id) {
        context.hotControl = 0;
        Use();
    }
}

Vector2 Gui::CalcSize(std::string_view text, const GuiStyle& style) {
    TextSettings settings;
    settings.font = &Font::standard();
    settings.fontSize = style.fontSize > 0 ? style.fontSize : skin().fontSize;
    settings.fontStyle = style.fontStyle;
    settings.wrap = false;
    settings.truncate = false;
    // Large enough not to limit the text. A text of 50 by 16 with padding {6, 6, 3, 3} comes to 62
    // by 22; the margin is not part of it.
    settings.rect = {0, 0, 1e6f, 1e6f};
    TextGenerator& generator = GuiContext::get().generator;
    generator.SetText(text, style.richText);
    const Vector2 size = generator.Measure(settings).size;
    return {size.x + style.padding.left + style.padding.right, size.y + style.padding.top + style.padding.bottom};
}

float Gui::CalcHeight(std::string_view text, const GuiStyle& style, float width) {
    TextSettings settings;
    settings.font = &Font::standard();
    settings.fontSize = style.fontSize > 0 ? style.fontSize : skin().fontSize;
    settings.fontStyle = style.fontStyle;
    settings.wrap = style.wordWrap;
    settings.truncate = false;
    // `width` includes the padding: 100 with 2 at each side wraps at 96. At least 1 is left when
    // the padding uses it all up.
    settings.rect = {0, 0, std::max(1.0f, width - style.padding.left - style.padding.right), 1e6f};
    TextGenerator& generator = GuiContext::get().generator;
    generator.SetText(text, style.richText);
    return generator.Measure(settings).size.y + style.padding.top + style.padding.bottom;
}

const Sheet& Gui::sheet() { return GuiContext::get().sheet; }

void Gui::Run() {
    GuiContext& context = GuiContext::get();
    if (!onGui().HasListeners()) {
        // Without this the last picture would stay after the last listener has gone.
        context.sheet.Clear();
        context.sheet.SetShown(false);
        return;
    }
    // Events go before the repaint, so that the picture already shows what they changed.
    for (const PointerStep& step : PointerSteps()) {
        context.pointer = step.position;
        context.pointerMove = step.move;
        Answer(step.type);
    }
    // `BeginPass` copies the move into `event.delta`, and the repaint must not repeat the last
    // event's.
    context.pointerMove = {};
    context.sheet.Clear();
    context.sheet.space = Sheet::Space::Gui;
    Answer(GuiEventType::Repaint);
    context.sheet.SetShown(context.sheet.vertexCount() > 0);
}

}  // namespace Engine
