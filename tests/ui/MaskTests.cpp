/*
 * Draws masks, holes and clipped graphics, then reads back screen pixels or material properties to
 * see what took effect. Rectangles are given in canvas units around the screen centre at (270,
 * 480), while pixels count from the bottom left corner, so canvas x = -100 is pixel 170. The
 * stencil holes depend on draw order; the rectangle masks depend on the parent chain, which the
 * nested canvas interrupts. A frame has to run before pixels are read.
 */
#include "engine/base/Random.h"
#include "engine/render/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiFixture.h"
#include "ui/HoleImage.h"
#include "ui/RectMask2DElement.h"
#include "ui/UIScrollUV.h"

using namespace Engine;
using namespace XFramework::UI;

namespace {

class Masks : public Testing::UiTest {
protected:
    template <class T>
    T& Painted(const std::string& name, Rect rect, Color color, Transform* parent = nullptr) {
        // Without a parent, the shorter call lets Add choose its default one.
        T& graphic = parent ? Add<T>(name, rect, parent) : Add<T>(name, rect);
        graphic.SetColor(color);
        return graphic;
    }

    // Graphics take float colours and the picture returns bytes, so blue and red exist in both
    // forms.
    static constexpr Color Blue{0, 0, 1, 1};
    static constexpr Color Red{1, 0, 0, 1};
    static constexpr Color32 Blue32{0, 0, 255, 255};
    static constexpr Color32 Red32{255, 0, 0, 255};
    static constexpr Color32 Black32{0, 0, 0, 255};
};

TEST_F(Masks, AMaskImageCutsAHoleInTheOverlaysDrawnAfterIt) {
    Painted<Image>("under", {-270, -480, 540, 960}, Blue);
    // Canvas space is centred on the screen: this hole covers screen pixels 220 to 320 and 430 to 530.
    Painted<HoleMaskImage>("hole", {-50, -50, 100, 100}, Color::white());
    Painted<HoleImage>("overlay", {-270, -480, 540, 960}, Red);
    Painted<HoleRawImage>("strip", {-270, 300, 540, 40}, Red);
    Testing::StepFrames();

    // The probes sit close to the hole's edges: (222, 432) and (318, 528) are 2 pixels inside
    // opposite corners, while x = 215 and y = 535 are 5 pixels outside.
    const Picture screen = Display::ReadPixels();
    EXPECT_EQ(screen.At(270, 480), Blue32) << "the hole shows what lies under the overlay, not the mask";
    EXPECT_EQ(screen.At(222, 432), Blue32);
    EXPECT_EQ(screen.At(318, 528), Blue32);
    EXPECT_EQ(screen.At(215, 480), Red32);
    EXPECT_EQ(screen.At(270, 535), Red32);
    EXPECT_EQ(screen.At(10, 10), Red32);
    EXPECT_EQ(screen.At(270, 800), Red32);
}

TEST_F(Masks, AHoleMaskRawImageCutsToo) {
    Painted<Image>("under", {-270, -480, 540, 960}, Blue);
    Painted<HoleMaskRawImage>("hole", {-270, -480, 100, 100}, Color::white());
    Painted<HoleRawImage>("overlay", {-270, -480, 540, 960}, Red);
    Testing::StepFrames();

    // The hole starts at canvas (-270, -480), which is pixel (0, 0), and ends at 100 both ways: x
    // = 50 is inside it and x = 150 outside.
    const Picture screen = Display::ReadPixels();
    EXPECT_EQ(screen.At(50, 50), Blue32);
    EXPECT_EQ(screen.At(150, 50), Red32);
}

TEST_F(Masks, TheHoleMaterialsAreMadeOnceAndShared) {
    Image& first = Add<HoleImage>("a", {0, 0, 10, 10});
    Image& second = Add<HoleImage>("b", {0, 0, 10, 10});
    EXPECT_EQ(&first.material(), &second.material());
    EXPECT_EQ(&first.material(), &HoleMaterail::defaultUIMaterial());
    const Material& mask = HoleMaterail::defaultMaskMaterial();
    // A colour mask of 0 keeps the mask itself invisible while it still writes the stencil. The
    // overlay material draws only where the stencil differs from its reference, so the marked
    // pixels keep what was drawn before.
    EXPECT_EQ(mask.colorMask, 0);
    EXPECT_EQ(mask.stencil.operation, StencilOperation::Replace);
    EXPECT_EQ(HoleMaterail::defaultUIMaterial().stencil.test, StencilTest::NotEqual);
}

// The mask covers screen pixels 170 to 370 across and 380 to 580 up; the graphic in a nested canvas inside it
// reaches to 570 and 780.
class NestedClip : public Masks {
protected:
    NestedClip() {
        maskObject = &Add<ClipMask>("mask", {-100, -100, 200, 200}).sceneObject();
        // The nested canvas has no size and sits at the mask's centre, so the graphic's rectangle
        // can be read in the same canvas units as the mask's.
        Canvas& nested = Add<Canvas>("nested", {0, 0, 0, 0}, &maskObject->transform());
        graphic = &Painted<Image>("inside", {-100, -100, 400, 400}, Red, &nested.transform());
    }

    SceneObject* maskObject;
    Image* graphic;
};

TEST_F(NestedClip, AnElementPutsAGraphicInANestedCanvasUnderTheMaskAbove) {
    Testing::StepFrames();
    EXPECT_EQ(Display::ReadPixels().At(450, 700), Red32) << "a mask does not reach into a nested canvas by itself";

    auto& element = graphic->sceneObject().AddComponent<RectMask2DElement>();
    Testing::StepFrames();
    EXPECT_EQ(element.m_ParentMask.Get(), maskObject->GetComponent<ClipMask>());
    // All five probes lie inside the graphic, so black can only come from clipping. The first two
    // are just inside the mask's corners, (372, 582) is just outside, and the last two leave the
    // mask in one direction only: 450 is past 370 across, 700 is past 580 up.
    const Picture screen = Display::ReadPixels();
    EXPECT_EQ(screen.At(172, 382), Red32);
    EXPECT_EQ(screen.At(368, 578), Red32);
    EXPECT_EQ(screen.At(372, 582), Black32);
    EXPECT_EQ(screen.At(450, 500), Black32);
    EXPECT_EQ(screen.At(300, 700), Black32);

    element.SetEnabled(false);
    Testing::StepFrames();
    EXPECT_EQ(Display::ReadPixels().At(450, 700), Red32) << "disabling the element takes the graphic out again";
}

TEST_F(NestedClip, AGroupClipsEveryGraphicBelowItAndFollowsAMoveToAnotherParent) {
    // The second graphic covers the first, so blue shows wherever the pair is drawn unclipped.
    auto& second = Painted<Image>("second", {-200, -200, 400, 400}, Blue, &graphic->transform());
    second.sceneObject().SetActive(false);
    auto& group = graphic->sceneObject().AddComponent<RectMask2DGroup>();
    // The two are the graphic that carries the group and its inactive child.
    ASSERT_EQ(group.m_Graphics.size(), 2u) << "inactive graphics are collected too";
    second.sceneObject().SetActive(true);
    group.UpdateClipParent();
    Testing::StepFrames();
    const Picture screen = Display::ReadPixels();
    EXPECT_EQ(screen.At(300, 500), Blue32);
    EXPECT_EQ(screen.At(450, 700), Black32);

    // Out from under the mask, nothing clips it: not even a graphic that was inactive when the group moved.
    second.sceneObject().SetActive(false);
    // No call to UpdateClipParent follows here: the group has to notice the new parent itself and
    // drop its mask.
    graphic->transform().SetParent(&canvasObject.transform());
    second.sceneObject().SetActive(true);
    Testing::StepFrames();
    EXPECT_EQ(group.m_ParentMask.Get(), nullptr);
    EXPECT_EQ(Display::ReadPixels().At(450, 700), Blue32);
}

// The leaf carries a mask of its own, yet the lookup returns inner, which proves that it starts at
// the parent. With inner disabled the search goes on to outer, and above outer it ends in nullptr.
TEST_F(Masks, TheNearestLookupSkipsInactiveMasksAndStartsAboveTheObject) {
    auto& outer = Add<ClipMask>("outer", {0, 0, 100, 100});
    auto& inner = Add<ClipMask>("inner", {0, 0, 50, 50}, &outer.transform());
    auto& leaf = Add<ClipMask>("leaf", {0, 0, 10, 10}, &inner.transform());
    EXPECT_EQ(RectMask2DGroup::GetRectMaskForTransform(leaf.transform()), &inner);
    inner.SetEnabled(false);
    EXPECT_EQ(RectMask2DGroup::GetRectMaskForTransform(leaf.transform()), &outer);
    EXPECT_EQ(RectMask2DParticalSystem::GetRectMaskForClippable(outer.transform()), nullptr);
}

TEST_F(Masks, ParticleMaterialsGetTheMasksWorldEdgesOnceAtStart) {
    auto& mask = Add<ClipMask>("mask", {-100, -50, 200, 100});
    Testing::StepFrames();
    SceneObject& effect = SceneObject::Create("effect", &mask.transform());
    effect.AddComponent<RectMask2DParticalSystem>();
    // The edges are written into the shared material itself, so the test keeps a reference to read
    // them from.
    const Ref<Material> shared = New<Material>();
    auto& spark = SceneObject::Create("spark", &effect.transform()).AddComponent<SpriteRenderer>();
    spark.SetSharedMaterial(shared);
    // A renderer without a material must not stop the pass over the effect's children.
    SceneObject::Create("bare", &effect.transform()).AddComponent<SpriteRenderer>();
    Testing::StepFrames();
    // The edges are the mask's rectangle in pixels: 270 - 100 = 170 and 270 + 100 = 370 across,
    // 480 - 50 = 430 and 480 + 50 = 530 up.
    EXPECT_EQ(shared->GetFloat("_MinX"), 170);
    EXPECT_EQ(shared->GetFloat("_MaxX"), 370);
    EXPECT_EQ(shared->GetFloat("_MinY"), 430);
    EXPECT_EQ(shared->GetFloat("_MaxY"), 530);

    mask.rectTransform().SetAnchoredPosition({0, 0});
    Testing::StepFrames();
    EXPECT_EQ(shared->GetFloat("_MinX"), 170) << "a later move is not followed";
}

TEST_F(Masks, AScrollingImageDrawsWithACopyOfItsMaterial) {
    const Ref<Material> scrolling = New<Material>();
    Image& image = Add<Image>("river", {0, 0, 100, 100});
    auto& scroll = image.sceneObject().AddComponent<UIScrollUV>();
    scroll.material = scrolling;
    scroll.speed = 2.5f;
    scroll.horizontal = true;
    scroll.randomStartOffset = true;
    // The start offset is random, so the seed makes the run repeatable. The fields and the seed
    // are set before the first frame, which makes the copy and fills it from them.
    Random::Seed(7);
    Testing::StepFrames();

    // The lines below dereference the copy, so the test stops here if there is none.
    ASSERT_TRUE(scroll._mat);
    EXPECT_NE(scroll._mat.Get(), scrolling.Get());
    EXPECT_EQ(&image.material(), scroll._mat.Get());
    EXPECT_EQ(scroll._mat->GetFloat("_Switch"), 1);
    EXPECT_EQ(scroll._mat->GetFloat("_Speed"), 2.5f);
    EXPECT_EQ(scroll._mat->GetFloat("_Horizontal"), 1);
    EXPECT_EQ(scroll._mat->GetFloat("_UVOffset"), scroll.startOffset);
    EXPECT_GE(scroll.startOffset, 0);
    EXPECT_LE(scroll.startOffset, 1);
    EXPECT_EQ(scrolling->Find("_Speed"), nullptr) << "the shared material is left alone";
}

}  // namespace
