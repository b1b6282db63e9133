/*
 * Checks how canvases turn graphics into batches and how the pointer finds those graphics again.
 * Most tests add graphics below the fixture's canvas, step a frame so that meshes and batches are
 * brought up to date, then read the drawn sheet or ask which graphics lie under a point. Pointer
 * positions are screen pixels, written as the screen's middle (270, 480) plus an offset in canvas
 * units. A last fixture drives the same components from Lua.
 */
#include "UiFixture.h"
#include "engine/base/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Text.h"
#include "support/LuaTest.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

class Canvasses : public Testing::UiTest {
protected:
    static Canvases::Counters Counted() { return Canvases::counters(); }

    // Names the graphics under a screen point in the order that GraphicsAt reports them, which the
    // tests below expect to be front to back.
    static std::vector<std::string> NamesAt(Vector2 point) {
        std::vector<Graphic*> found;
        Canvases::GraphicsAt(point, found);
        std::vector<std::string> names;
        names.reserve(found.size());
        for (const Graphic* graphic : found) names.push_back(graphic->name());
        return names;
    }
};

TEST_F(Canvasses, AnUnchangedScreenBuildsNothingAndOneChangeBuildsOneMesh) {
    std::vector<Text*> texts;
    texts.reserve(100);
    for (int i = 0; i < 100; ++i) texts.push_back(&Add<Text>("t" + std::to_string(i), {0, float(i * 9), 100, 9}));
    for (Text* text : texts) text->SetText("label");
    Testing::StepFrames();
    const Canvases::Counters first = Counted();
    EXPECT_EQ(first.meshesBuilt, 100u);

    // The counters keep running, so every later check adds to this first reading instead of
    // expecting a fresh count.
    Testing::StepFrames(3);
    EXPECT_EQ(Counted().meshesBuilt, first.meshesBuilt);
    EXPECT_EQ(Counted().batchesFilled, first.batchesFilled);

    texts[42]->SetText("changed");
    Testing::StepFrames();
    EXPECT_EQ(Counted().meshesBuilt, first.meshesBuilt + 1);
    EXPECT_EQ(Counted().batchesFilled, first.batchesFilled + 1);

    // Moving and tinting refill the batch, but build no mesh.
    texts[7]->rectTransform().SetAnchoredPosition({5, 5});
    // The move and the tint get a frame apiece; in a shared frame they could share one refill.
    // With the changed text that makes 1 + 1 + 1 = 3 fills.
    Testing::StepFrames();
    texts[8]->FadeTint(Color{1, 0, 0, 1}, 0);
    Testing::StepFrames();
    EXPECT_EQ(Counted().meshesBuilt, first.meshesBuilt + 1);
    EXPECT_EQ(Counted().batchesFilled, first.batchesFilled + 3);
}

TEST_F(Canvasses, ImagesOfOneAtlasShareADrawCall) {
    const Ref<Texture> atlas = New<Texture>(256, 256);
    std::vector<Ref<Sprite>> sprites;
    sprites.reserve(4);
    for (int i = 0; i < 4; ++i) sprites.push_back(New<Sprite>(atlas, Rect{float(i * 64), 0, 64, 64}));
    for (int i = 0; i < 1000; ++i) {
        // Fifty columns and twenty rows of 10 by 10 cells, so no image overlaps another.
        const int row = i / 50;
        Add<Image>("i", {float(i % 50) * 10, float(row) * 10, 10, 10}).SetSprite(sprites[i % 4].Get());
    }
    Testing::StepFrames();
    // A thousand quads of 4 vertices and 6 indices give 4000 and 6000. The size is asserted first
    // because the next lines index the batch.
    ASSERT_EQ(Drawn().batches().size(), 1u);
    EXPECT_EQ(Drawn().batches()[0].texture.Get(), atlas.Get());
    EXPECT_EQ(Drawn().batches()[0].indexCount, 6000u);
    EXPECT_EQ(Drawn().geometry().vertices.size(), 4000u);

    // A text among them brings the font's picture, and the images after it a third call.
    Add<Text>("label", {0, 0, 100, 20}).SetText("hi");
    // This image uses the atlas again but comes after the text, so it cannot join the first batch
    // without being drawn too early: atlas, font, atlas.
    Add<Image>("last", {0, 0, 10, 10}).SetSprite(sprites[0].Get());
    Testing::StepFrames();
    EXPECT_EQ(Drawn().batches().size(), 3u);
}

TEST_F(Canvasses, VerticesLandOnTheScreenWithTheirTintAndFade) {
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    // 540 / 270 and 960 / 480 are both 2, so the scale factor is 2 whichever side the scaler goes
    // by.
    scaler.referenceResolution = {270, 480};
    Screen::Resize(540, 960);
    auto& group = canvasObject.AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    Image& image = Add<Image>("image", {10, 20, 30, 40});
    image.SetColor({1, 0, 0, 1});
    Testing::StepFrames();
    EXPECT_EQ(canvas->scaleFactor(), 2);

    // The canvas is 270 x 480 units around the screen's middle; the sheet takes units to screen pixels.
    const Sheet& sheet = Drawn();
    ASSERT_EQ(sheet.geometry().vertices.size(), 4u);
    const Vertex& corner = sheet.geometry().vertices[0];
    // The corner at (10, 20) units lands on pixel (290, 520).
    EXPECT_EQ(Vector2(MultiplyPoint(sheet.matrix, corner.position)), Vector2(270 + 2 * 10, 480 + 2 * 20));
    // The group's fade reaches the vertex colour: 0.5 of 255 is 127.5, rounded up to 128.
    EXPECT_EQ(corner.color, (Color32{255, 0, 0, 128}));

    // A group faded out completely leaves no vertices at all, rather than transparent ones.
    group.SetAlpha(0);
    Testing::StepFrames();
    EXPECT_TRUE(Drawn().geometry().vertices.empty());
}

TEST_F(Canvasses, ClipMasksCutForTheEyeAndThePointer) {
    auto& maskImage = Add<Image>("viewport", {100, 100, 100, 100});
    // Keeps the viewport itself out of the pointer's results, so the lists below name just the two
    // other images.
    maskImage.raycastTarget = false;
    maskImage.sceneObject().AddComponent<ClipMask>();
    // Anchored at the middle of the mask, so it spans 150 to 250 in the canvas.
    Add<Image>("inside", {0, 0, 100, 100}, &maskImage.transform());
    Image& outside = Add<Image>("outside", {0, 0, 400, 400});
    outside.SetMaskable(false);
    Testing::StepFrames();

    // The mask and what is below it are clipped to its rectangle; the canvas's origin is the screen's middle.
    const std::vector<DrawList::Batch>& batches = Drawn().batches();
    // The viewport and the image inside share one clip and so one batch; the image outside has no
    // clip and needs a second.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].clip, (Rect{100, 100, 100, 100}));
    EXPECT_FALSE(batches[1].clip.has_value());

    EXPECT_THAT(NamesAt({270 + 175, 480 + 175}), ElementsAre("outside", "inside"));
    // The point 225 lies within the inner image, which spans 150 to 250, but past the mask's edge
    // at 200, so the pointer misses it there.
    EXPECT_THAT(NamesAt({270 + 225, 480 + 225}), ElementsAre("outside"));

    // A graphic added by hand is clipped though it lies elsewhere.
    maskImage.sceneObject().GetComponent<ClipMask>()->Add(outside);
    Testing::StepFrames();
    // Now all three images carry the same clip and fit in one batch. The point (50, 50) is still
    // on the big image but outside the mask, so nothing is met.
    EXPECT_EQ(Drawn().batches().size(), 1u);
    EXPECT_THAT(NamesAt({270 + 50, 480 + 50}), ElementsAre());

    // One inside the mask that is not maskable is cut by nothing.
    Image& free = Add<Image>("free", {0, 0, 300, 300}, &maskImage.transform());
    free.SetMaskable(false);
    Testing::StepFrames();
    // This image spans 150 to 450, so it is met at 300, beyond the mask. The big image also
    // reaches that point but is clipped now.
    EXPECT_THAT(NamesAt({270 + 300, 480 + 300}), ElementsAre("free"));
}

TEST_F(Canvasses, GroupsAndOrderDecideWhatThePointerMeets) {
    Image& back = Add<Image>("back", {0, 0, 100, 100});
    Image& front = Add<Image>("front", {0, 0, 100, 100});
    const Vector2 point{270 + 50, 480 + 50};
    Testing::StepFrames();
    EXPECT_THAT(NamesAt(point), ElementsAre("front", "back"));

    auto& group = front.sceneObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    // No frame is stepped between the change and the query: blocksRaycasts and raycastTarget are
    // read when the pointer asks.
    EXPECT_THAT(NamesAt(point), ElementsAre("back"));
    back.raycastTarget = false;
    EXPECT_THAT(NamesAt(point), ElementsAre());

    // A nested canvas sorted on its own is drawn, and met, by its order.
    group.blocksRaycasts = true;
    back.raycastTarget = true;
    auto& nested = back.sceneObject().AddComponent<Canvas>();
    nested.SetOverrideSorting(true);
    nested.SetSortingOrder(5);
    Testing::StepFrames();
    // The nested canvas draws into a sheet of its own. Its order of 5 puts the back image above
    // the front one, which turns the pointer's list around.
    EXPECT_EQ(Sheet::shown().size(), 2u);
    EXPECT_THAT(NamesAt(point), ElementsAre("back", "front"));

    group.SetInteractable(false);
    // The group sits on the front image alone, so its sibling stays interactable.
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(front.sceneObject()));
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(back.sceneObject()));

    // Switching the outer canvas off hides the one inside it too.
    canvas->SetEnabled(false);
    Testing::StepFrames();
    EXPECT_TRUE(Sheet::shown().empty());
    EXPECT_THAT(NamesAt(point), ElementsAre());
    canvas->SetEnabled(true);
    Testing::StepFrames();
    EXPECT_EQ(Sheet::shown().size(), 2u);
}

TEST_F(Canvasses, ATapReachesTheButtonThatTheRaycastMeets) {
    auto& button = Add<Button>("button", {0, 0, 100, 50});
    // The raycast collects graphics, so the button's object gets an image for the pointer to meet.
    button.sceneObject().AddComponent<Image>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Testing::StepFrames();
    // Press and release are posted in separate frames, so the button sees the press before the
    // release arrives.
    const auto tap = [](Vector2 at) {
        Input::Post({PointerAction::Kind::Down, at});
        Testing::StepFrames();
        Input::Post({PointerAction::Kind::Up, at});
        Testing::StepFrames();
    };
    tap({270 + 50, 480 + 25});
    EXPECT_EQ(clicks, 1);
    // The button is 100 wide, so a tap at 150 passes it by and the count stays at 1.
    tap({270 + 150, 480 + 25});
    EXPECT_EQ(clicks, 1);

    // Without the raycaster the canvas takes no pointer.
    canvasObject.GetComponent<GraphicRaycaster>()->SetEnabled(false);
    tap({270 + 50, 480 + 25});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Canvasses, ACameraCanvasFillsTheViewAtItsDistance) {
    auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    canvas->SetRenderMode(RenderMode::Camera);
    canvas->SetCamera(&camera);
    canvas->planeDistance = 10;
    Add<Image>("middle", {-10, -10, 20, 20});
    Testing::StepFrames();

    const RectTransform& rect = canvasObject.transform().rectTransform();
    EXPECT_EQ(rect.position(), Vector3(0, 0, 10));
    // The height a perspective camera sees at distance d is 2 * d * tan(fov / 2), here with d =
    // 10. Corners 0 and 1 are the ends of the left edge, so their difference in y is the canvas's
    // height.
    const float viewHeight = 2 * 10 * std::tan(glm::radians(camera.fieldOfView) / 2);
    EXPECT_NEAR(rect.WorldCorners()[1].y - rect.WorldCorners()[0].y, viewHeight, 1e-3);
    EXPECT_EQ(Drawn().space, Sheet::Space::World);
    EXPECT_EQ(Drawn().camera.Get(), &camera);
    EXPECT_EQ(canvas->eventCamera(), &camera);
    EXPECT_THAT(NamesAt({270, 480}), ElementsAre("middle"));
    // The image reaches 10 units either side of the middle, so 15 pixels to the right is already
    // beside it.
    EXPECT_THAT(NamesAt({270 + 15, 480}), ElementsAre());
}

/// Moves every vertex right by ten units.
class Shift final : public MeshEffect {
public:
    // Adds to the positions it is given, so it must run on a freshly built mesh; run twice over
    // the same one it would shift by 20.
    void ModifyMesh(GraphicMesh& mesh) override {
        for (GraphicVertex& vertex : mesh.vertices) vertex.position.x += 10;
    }
};

TEST_F(Canvasses, MeshEffectsChangeTheBuiltMesh) {
    Image& image = Add<Image>("image", {0, 0, 10, 10});
    auto& shift = image.sceneObject().AddComponent<Shift>();
    Testing::StepFrames();
    EXPECT_EQ(image.mesh().vertices[0].position.x, 10);
    // Disabling the effect has to bring a rebuild, otherwise the corner would stay at 10.
    shift.SetEnabled(false);
    Testing::StepFrames();
    EXPECT_EQ(image.mesh().vertices[0].position.x, 0);
}

/// A graphic whose mesh cannot be built.
class Faulty final : public Graphic {
protected:
    void BuildMesh(GraphicMesh&) override { throw std::runtime_error("no mesh today"); }
};

TEST_F(Canvasses, AMeshThatFailsIsLoggedAndTheOthersAreDrawn) {
    Add<Image>("before", {0, 0, 10, 10});
    Add<Faulty>("faulty", {0, 0, 10, 10});
    Add<Image>("after", {0, 0, 10, 10});
    // Two frames but a single logged error: a mesh that failed is not tried again in the next
    // frame while nothing changes. The two healthy images give 2 * 4 = 8 vertices.
    Testing::StepFrames(2);
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(testing::HasSubstr("no mesh today")));
    EXPECT_EQ(Drawn().geometry().vertices.size(), 8u);
}

class CanvasScripts : public Testing::LuaTest {};

// The script sets properties and reads them back at once, before any frame. A fill amount of 2
// comes back as 1 because it is clamped, and the preferred width is already positive before step()
// runs. The compared numbers, 30, 1 and 0.25, are exact in binary, so they survive the way through
// a float unchanged.
TEST_F(CanvasScripts, LuaBuildsATextOnACanvas) {
    Run(R"(
        local root = Engine.SceneObject("Canvas")
        root:AddComponent(Engine.Canvas)
        local o = Engine.SceneObject("label")
        o.transform.parent = root.transform
        local text = o:AddComponent(Engine.Text)
        text.text = "<b>Hi</b> 你好"
        text.fontSize = 30
        text.alignment = Engine.Alignment.MiddleCenter
        same(text.fontSize, 30)
        same(text.preferredWidth > 0, true)
        local image = Engine.SceneObject("image"):AddComponent(Engine.Image)
        image.type = Engine.ImageType.Filled
        image.fillAmount = 2
        same(image.fillAmount, 1)
        local group = root:AddComponent(Engine.CanvasGroup)
        group.alpha = 0.25
        same(group.alpha, 0.25)
        step()
    )");
}

}  // namespace
