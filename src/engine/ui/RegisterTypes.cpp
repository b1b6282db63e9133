/*
 * Registers canvases, graphics and text with the type system, and sets up the UI's work in each
 * frame. `RegisterUITypes` is the entry point: it runs the three local helpers, then hands over to
 * `RegisterInteractiveTypes` for layout, pointer events and controls. The order of its calls
 * matters, because two callbacks share the layout phase.
 */
#include "engine/ui/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/Font.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RegisterInteractiveTypes.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/world/Frame.h"

namespace Engine {
namespace {

void RegisterCanvases() {
    Register<Canvas, Component>("Engine.Canvas");
    // Under `Overlay` a `PointerHit` carries no camera, and the functions of `ScreenPoints.h` then
    // take a null one.
    RegisterEnum<RenderMode>(
        "Engine.RenderMode",
        {{"Overlay", RenderMode::Overlay}, {"Camera", RenderMode::Camera}, {"World", RenderMode::World}});
    Register<CanvasScaler, Component>("Engine.CanvasScaler");
    Register<CanvasGroup, Component>("Engine.CanvasGroup");
    Register<ClipMask, Component>("Engine.ClipMask");
}

// Goes from the general to the special: `Graphic`, then `MaskableGraphic`, then the images that
// build on it.
void RegisterGraphics() {
    Register<Graphic, Component>("Engine.Graphic");
    Register<MaskableGraphic, Graphic>("Engine.MaskableGraphic");
    // A component beside the graphic and not a kind of graphic: it finds its target with
    // `GetComponent`. It is abstract, so it stands here as a base for concrete effects.
    Register<MeshEffect, Component>("Engine.MeshEffect");
    Register<Image, MaskableGraphic>("Engine.Image");
    RegisterEnum<ImageType>(
        "Engine.ImageType",
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    RegisterEnum<FillMethod>(
        "Engine.FillMethod",
        {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial", FillMethod::Radial}});
    Register<RawImage, MaskableGraphic>("Engine.RawImage");
    Register<SkeletonGraphic, MaskableGraphic>("Engine.SkeletonGraphic");
}

void RegisterText() {
    // The one type here that is an asset; `Text` below is a component on an object.
    Register<Font, Asset>("Engine.Font");
    RegisterEnum<FontStyle>("Engine.FontStyle", {{"Normal", FontStyle::Normal},
                                                 {"Bold", FontStyle::Bold},
                                                 {"Italic", FontStyle::Italic},
                                                 {"BoldAndItalic", FontStyle::BoldAndItalic}});
    // Nine names from three rows and three columns, with the vertical part first: `UpperRight` is
    // the top row at its right end.
    RegisterEnum<Alignment>("Engine.Alignment", {{"UpperLeft", Alignment::UpperLeft},
                                                 {"UpperCenter", Alignment::UpperCenter},
                                                 {"UpperRight", Alignment::UpperRight},
                                                 {"MiddleLeft", Alignment::MiddleLeft},
                                                 {"MiddleCenter", Alignment::MiddleCenter},
                                                 {"MiddleRight", Alignment::MiddleRight},
                                                 {"LowerLeft", Alignment::LowerLeft},
                                                 {"LowerCenter", Alignment::LowerCenter},
                                                 {"LowerRight", Alignment::LowerRight}});
    Register<Text, MaskableGraphic>("Engine.Text");
}

}  // namespace

void RegisterUITypes() {
    RegisterCanvases();
    RegisterGraphics();
    RegisterText();
    // The canvases take the screen's size before the layout runs, and build their meshes after it.
    Frame::On(Frame::Phase::Layout, &Canvases::FitScreen);
    // Adds `RebuildDirtyLayouts` to the same layout phase, so it has to stay below the line that
    // adds `FitScreen`. Moved above it, layouts would run against the screen size of the frame
    // before.
    RegisterInteractiveTypes();
    // Has a phase of its own, so its place among these lines matters less than the phase it names.
    Frame::On(Frame::Phase::Meshes, &Canvases::Rebuild);
    Frame::On(Frame::Phase::Gui, &Gui::Run);
}

}  // namespace Engine
