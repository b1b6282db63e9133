/*
 * Builds a masked list of 200 image and text rows beside a world sprite, lets it settle, then
 * checks that further frames allocate no memory, build no mesh and fill no batch. The allocation
 * and canvas counters keep running, so the test compares them with a reading taken after the
 * warm-up.
 */
#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/Text.h"
#include "support/counting/AllocationCount.h"

namespace {

using namespace Engine;

class UiAllocations : public Testing::UiTest {};

TEST_F(UiAllocations, AnUnchangedScreenAllocatesNothingInAFrame) {
    auto& list = Add<Image>("list", {0, 0, 300, 900});
    list.sceneObject().AddComponent<ClipMask>();
    list.sceneObject().AddComponent<VerticalLayoutGroup>();
    for (int i = 0; i < 200; ++i) {
        Add<Image>("row", {0, 0, 300, 40}, &list.transform());
        Add<Text>("label", {0, 0, 300, 40}, &list.transform()).SetText("行 " + std::to_string(i));
    }
    // Behind the canvas, a camera draws a sprite in the world.
    SceneObject::Create("camera").AddComponent<Camera>();
    SceneObject::Create("sprite").AddComponent<SpriteRenderer>().sprite = BorderedSprite();
    Testing::StepFrames(2);
    // The first drawing makes the device and the screen's picture.
    Display::ReadPixels();
    // Read after the warm-up frames and the first drawing, whose one-time work would otherwise
    // count. The loop then steps and draws, so both halves of a frame are covered.
    const Canvases::Counters before = Canvases::counters();
    const size_t allocated = Testing::Allocations();
    for (int frame = 0; frame < 3; ++frame) {
        Testing::StepFrames(1);
        Display::Draw();
    }
    EXPECT_EQ(Testing::Allocations(), allocated);
    EXPECT_EQ(Canvases::counters().meshesBuilt, before.meshesBuilt);
    EXPECT_EQ(Canvases::counters().batchesFilled, before.batchesFilled);
}

}  // namespace
