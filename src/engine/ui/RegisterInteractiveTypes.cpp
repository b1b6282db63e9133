/*
 * Registers the types of layout, pointer events and controls under their public names, then hooks
 * pointer handling and layout into the frame. Three helpers each cover one group and run once
 * through `RegisterInteractiveTypes`. The names are string literals, so renaming a class or an
 * enumerator in C++ leaves its registered name as it was, and a new enumerator stays unregistered
 * until it is added to its list.
 */
#include "engine/ui/RegisterInteractiveTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SizeFitter.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/world/Frame.h"

namespace Engine {
namespace {

// The second template argument names the base type. Each base that is registered here comes before
// the types that build on it: `LayoutGroup`, then `LinearLayoutGroup`, then its horizontal and
// vertical forms.
void RegisterLayout() {
    // Named without a base, unlike the components below.
    Register<Padding>("Engine.Padding");
    Register<LayoutElement, Component>("Engine.LayoutElement");
    Register<LayoutGroup, Component>("Engine.LayoutGroup");

    using Mode = SizeFitter::Mode;
    Register<SizeFitter, Component>("Engine.SizeFitter");
    // An enum nested in a class takes the class's registered name as its prefix, with a dot where
    // C++ has `::`.
    RegisterEnum<Mode>("Engine.SizeFitter.Mode",
                       {{"None", Mode::None}, {"Min", Mode::Min}, {"Preferred", Mode::Preferred}});

    using Sizing = LinearLayoutGroup::Sizing;
    // Its constructor is protected, so it serves as the shared base that carries `spacing`,
    // `childWidth` and `childHeight`. The two types below differ from it only in the main axis
    // they pass: 0 for horizontal, 1 for vertical.
    Register<LinearLayoutGroup, LayoutGroup>("Engine.LinearLayoutGroup");
    Register<HorizontalLayoutGroup, LinearLayoutGroup>("Engine.HorizontalLayoutGroup");
    Register<VerticalLayoutGroup, LinearLayoutGroup>("Engine.VerticalLayoutGroup");
    // The type of both `childWidth` and `childHeight`, so one list serves the two properties.
    RegisterEnum<Sizing>("Engine.LinearLayoutGroup.Sizing",
                         {{"Own", Sizing::Own}, {"Asked", Sizing::Asked}, {"Fill", Sizing::Fill}});

    using Corner = GridLayoutGroup::Corner;
    using Axis = GridLayoutGroup::Axis;
    using Constraint = GridLayoutGroup::Constraint;
    // Sits directly under `LayoutGroup`, beside the linear groups and not below them, so it has
    // none of their properties.
    Register<GridLayoutGroup, LayoutGroup>("Engine.GridLayoutGroup");
    RegisterEnum<Corner>("Engine.GridLayoutGroup.Corner", {{"UpperLeft", Corner::UpperLeft},
                                                           {"UpperRight", Corner::UpperRight},
                                                           {"LowerLeft", Corner::LowerLeft},
                                                           {"LowerRight", Corner::LowerRight}});
    RegisterEnum<Axis>("Engine.GridLayoutGroup.Axis", {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
    RegisterEnum<Constraint>("Engine.GridLayoutGroup.Constraint", {{"Flexible", Constraint::Flexible},
                                                                   {"FixedColumnCount", Constraint::FixedColumnCount},
                                                                   {"FixedRowCount", Constraint::FixedRowCount}});
}

// Covers the record that goes with the events, the types that deal with them, and the enums they
// use. The handler interfaces, such as `PressHandler`, are plain C++ classes and are not
// registered here.
void RegisterPointerEvents() {
    // Derives from `Object` in C++, but no base is named for it here. Its constructor is
    // registered in its own `Describe`.
    Register<PointerEvent>("Engine.PointerEvent");
    Register<EventSystem>("Engine.EventSystem");
    Register<GraphicRaycaster, Component>("Engine.GraphicRaycaster");
    Register<EventTrigger, Component>("Engine.EventTrigger");
    // Nested in `EventTrigger`, and so named in the same dotted way as the nested enums.
    Register<EventTrigger::Entry>("Engine.EventTrigger.Entry");
    RegisterEnum<PointerButton>("Engine.PointerButton", {{"Primary", PointerButton::Primary},
                                                         {"Secondary", PointerButton::Secondary},
                                                         {"Middle", PointerButton::Middle}});
    // Lists all eight events in the order in which the enum declares them.
    RegisterEnum<PointerEventType>("Engine.PointerEventType", {{"Enter", PointerEventType::Enter},
                                                               {"Exit", PointerEventType::Exit},
                                                               {"Down", PointerEventType::Down},
                                                               {"Up", PointerEventType::Up},
                                                               {"Click", PointerEventType::Click},
                                                               {"BeginDrag", PointerEventType::BeginDrag},
                                                               {"Drag", PointerEventType::Drag},
                                                               {"EndDrag", PointerEventType::EndDrag}});
}

void RegisterControls() {
    using Transition = Selectable::Transition;
    // The three state types get their default constructors here, at the point of registration, so
    // that scripts or other users of the type system can make fresh ones.
    Register<StateColors>("Engine.StateColors").Constructor<>();
    Register<StateSprites>("Engine.StateSprites").Constructor<>();
    Register<StateTriggers>("Engine.StateTriggers").Constructor<>();
    // Registered ahead of `Button`, `Toggle` and `Slider`, which all name it as their base.
    Register<Selectable, Component>("Engine.Selectable");
    RegisterEnum<Transition>("Engine.Selectable.Transition", {{"None", Transition::None},
                                                              {"ColorTint", Transition::ColorTint},
                                                              {"SpriteSwap", Transition::SpriteSwap},
                                                              {"Animation", Transition::Animation}});
    Register<Button, Selectable>("Engine.Button");
    // A plain component and no `Selectable`, unlike the toggles registered next.
    Register<ToggleGroup, Component>("Engine.ToggleGroup");
    Register<Toggle, Selectable>("Engine.Toggle");

    using Direction = Slider::Direction;
    Register<Slider, Selectable>("Engine.Slider");
    RegisterEnum<Direction>("Engine.Slider.Direction", {{"LeftToRight", Direction::LeftToRight},
                                                        {"RightToLeft", Direction::RightToLeft},
                                                        {"BottomToTop", Direction::BottomToTop},
                                                        {"TopToBottom", Direction::TopToBottom}});

    using MovementType = ScrollRect::MovementType;
    // Only `Component` is named as its base; `DragHandler`, its other base in C++, does not appear
    // in the registered hierarchy.
    Register<ScrollRect, Component>("Engine.ScrollRect");
    RegisterEnum<MovementType>("Engine.ScrollRect.MovementType", {{"Unrestricted", MovementType::Unrestricted},
                                                                  {"Elastic", MovementType::Elastic},
                                                                  {"Clamped", MovementType::Clamped}});
}

}  // namespace

// Also adds frame callbacks, so a second call would add them again and not merely repeat the
// names.
void RegisterInteractiveTypes() {
    RegisterLayout();
    RegisterPointerEvents();
    RegisterControls();
    Frame::On(Frame::Phase::Pointer, &EventSystem::Process);
    // `RegisterUITypes` has put `Canvases::FitScreen` on this phase before it calls here. This is
    // not the only time layouts are rebuilt: `ScrollRect` does so itself late in the frame, before
    // its content moves freely.
    Frame::On(Frame::Phase::Layout, &RebuildDirtyLayouts);
}

}  // namespace Engine
