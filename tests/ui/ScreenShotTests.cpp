#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/world/SceneObject.h"
#include "support/LuaTest.h"
#include "ui/Gallery.h"
#include "ui/ScreenShot.h"

namespace {

using namespace Engine;
using XFramework::Gallery;
using XFramework::ScreenShot;

namespace fs = std::filesystem;

constexpr Color32 Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, Yellow{255, 255, 0, 255};

/// Within one step of a byte.
MATCHER_P(Near, expected, "") {
    const auto close = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= 2; };
    return close(arg.r, expected.r) && close(arg.g, expected.g) && close(arg.b, expected.b) && close(arg.a, expected.a);
}

/// A 1080 x 1920 screen whose canvas, made for 720 x 1280, is drawn by a camera; a spare camera for captures; and a
/// gallery folder in the scratch folder.
class ScreenShots : public Testing::LuaTest {
protected:
    ScreenShots() {
        Screen::Resize(1080, 1920);
        setenv("XDG_PICTURES_DIR", (Testing::ScratchFolder() + "/pictures").c_str(), 1);
        camera = &SceneObject::Create("Camera").AddComponent<Camera>();
        camera->clear = CameraClear::Color;
        camera->backgroundColor = Color::black();
        spare = &SceneObject::Create("Spare").AddComponent<Camera>();
        root = &SceneObject::Create("Root");
        root->AddComponent<CanvasScaler>().referenceResolution = {720, 1280};
        Canvas& canvas = root->AddComponent<Canvas>();
        canvas.SetRenderMode(RenderMode::Camera);
        canvas.SetCamera(camera);
        canvas.planeDistance = 10;
        shot = &SceneObject::Create("Shot").AddComponent<ScreenShot>();
    }

    /// An image of that colour whose rectangle, in canvas units around the centre, has its bottom left at `min`.
    RectTransform& Box(Rect rect, Color32 color, Vector2 pivot = {0, 0}) {
        SceneObject& object = SceneObject::Create("box", &root->transform());
        RectTransform& place = object.transform().rectTransform();
        place.SetPivot(pivot);
        place.SetSizeDelta(rect.size());
        place.SetAnchoredPosition(rect.min() + rect.size() * pivot);
        object.AddComponent<Image>().SetColor(color.ToColor());
        return place;
    }

    Ref<Texture> Capture(RectTransform& frame) {
        Testing::StepFrames();
        Ref<Texture> captured;
        shot->OnRenderTexture(*camera, *spare, frame, *root, [&](Texture* texture) { captured = texture; });
        return captured;
    }

    Camera* camera;
    Camera* spare;
    SceneObject* root;
    ScreenShot* shot;
};

TEST_F(ScreenShots, ACaptureFillsTheWidthWithTheFramedRegionAndTheStampsBlendOntoItsBottomCorners) {
    // A frame of 600 x 400 units (900 x 600 pixels) around the centre: red on the left, green on the right, and a
    // blue image outside it.
    Box({-300, -200, 300, 400}, Red);
    Box({0, -200, 300, 400}, Green);
    Box({-360, 300, 720, 100}, Blue);
    RectTransform& frame = Box({-300, -200, 600, 400}, {0, 0, 0, 0}, {0.5f, 0.5f});
    const Ref<Texture> capture = Capture(frame);
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->width(), 1024);
    EXPECT_EQ(capture->height(), 682);
    EXPECT_THAT(Testing::TakeLog(LogType::Log),
                testing::IsSupersetOf({"(540.00, 960.00, 0.00)", "(600.00, 400.00)", "(720.00, 1280.00)"}));
    EXPECT_FALSE(spare->enabled());

    // An opaque banner, and a code whose left half is see-through and right half half so. Alpha blends like the
    // colours do, so the half-covered pixels keep three quarters of their opacity.
    const Ref<Texture> banner = New<Texture>(Picture::Filled(300, 40, Yellow));
    Picture code = Picture::Filled(100, 100, {0, 0, 255, 0});
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) code.At(x, y) = {0, 0, 255, 128};
    Set("shot", shot);
    Set("capture", capture.Get());
    Set("banner", banner.Get());
    Set("code", New<Texture>(code).Get());
    const std::string path = Eval<std::string>(R"((function()
        local saved
        shot:SaveTexture(capture, banner, code, function(p) saved = p end)
        return saved
    end)())");
    EXPECT_EQ(path, fs::path(Application::persistentDataPath) / "Pictures" / "Screenshots" / "cached.png");

    const Picture written = Picture::Decode(ReadFile(path));
    // For a look at it by eye.
    if (const char* folder = std::getenv("XF_PICTURES_OUT"))
        WriteFile(std::string(folder) + "/screenshot.png", ReadFile(path));
    EXPECT_EQ(written, capture->picture());
    const struct {
        int x, y;
        Color32 expected;
    } points[] = {
        {10, 10, Yellow},
        {299, 39, Yellow},
        {10, 41, Red},
        {300, 10, Red},
        {600, 10, Green},
        {940, 50, Green},
        {990, 50, {0, 127, 128, 191}},
        {1023, 99, {0, 127, 128, 191}},
        {990, 100, Green},
        {300, 600, Red},
        {800, 600, Green},
    };
    for (const auto& point : points) {
        EXPECT_THAT(written.At(point.x, point.y), Near(point.expected)) << point.x << ", " << point.y;
    }
    // The callback may be left out.
    Run("shot:SaveTexture(capture, banner, code)");
}

TEST_F(ScreenShots, ARegionPastTheScreenEdgeCapturesOnlyItsVisiblePart) {
    // The frame runs from -300 to 600 pixels; what shows of it is red up to 300 and green beyond.
    Box({-360, -200, 200, 400}, Red);
    Box({-160, -200, 200, 400}, Green);
    RectTransform& frame = Box({-560, -200, 600, 400}, {0, 0, 0, 0});
    Testing::StepFrames();
    // From a script, which may name the root by one of its components.
    Set("shot", shot);
    Set("camera", camera);
    Set("spare", spare);
    Set("frame", &frame);
    Set("root", root);
    const Ref<Texture> capture = Eval<Texture*>(R"((function()
        local captured
        shot:OnRenderTexture(camera, spare, frame, root.transform, function(t) captured = t end)
        return captured
    end)())");
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->height(), 682);
    const Picture& picture = capture->picture();
    EXPECT_THAT(picture.At(20, 341), Near(Red));
    EXPECT_THAT(picture.At(500, 341), Near(Red));
    EXPECT_THAT(picture.At(530, 341), Near(Green));
    EXPECT_THAT(picture.At(1000, 341), Near(Green));
}

TEST_F(ScreenShots, ARegionWithoutSizeIsAnErrorAndCallsNothing) {
    RectTransform& frame = Box({0, 0, 0.5f, 100}, Red);
    Testing::StepFrames();
    bool called = false;
    shot->OnRenderTexture(*camera, *spare, frame, *root, [&](Texture*) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_THAT(Testing::TakeErrors(), testing::ElementsAre("The screenshot's region has no size: 0 by 150 pixels"));
}

TEST_F(ScreenShots, TheSpareCameraTakesItsSettingsFromTheMainCamera) {
    // The UI's camera clears to black; the main one, which is not it, to blue.
    Camera& main = SceneObject::Create("Main").AddComponent<Camera>();
    main.isMain = true;
    main.clear = CameraClear::Color;
    main.backgroundColor = Color32{0, 0, 255, 255}.ToColor();
    main.transform().SetPosition(camera->transform().position());
    const Ref<Texture> capture = Capture(Box({-300, -200, 600, 400}, {0, 0, 0, 0}));
    ASSERT_TRUE(capture);
    EXPECT_THAT(capture->picture().At(512, 341), Near(Blue));
    EXPECT_EQ(spare->backgroundColor, main.backgroundColor);

    // Without any camera enabled there is nothing to copy, and the caller hears of it.
    main.SetEnabled(false);
    camera->SetEnabled(false);
    EXPECT_THROW(Capture(Box({-300, -200, 600, 400}, {0, 0, 0, 0})), Error);
}

TEST_F(ScreenShots, AReferenceWidthOfZeroIsAnErrorOfTheRoot) {
    root->GetComponent<CanvasScaler>()->referenceResolution = {0, 1280};
    EXPECT_THROW(Capture(Box({-300, -200, 600, 400}, {0, 0, 0, 0})), Error);
}

TEST(ScreenShotNames, TheGalleryNameHoldsDayHourMinuteAndSecondWithoutLeadingZeros) {
    std::tm local{};
    local.tm_mday = 3;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    EXPECT_EQ(XFramework::GalleryFileName(local), "image3957.png");
    local = {.tm_sec = 59, .tm_min = 30, .tm_hour = 23, .tm_mday = 28};
    EXPECT_EQ(XFramework::GalleryFileName(local), "image28233059.png");
}

TEST_F(ScreenShots, SavingToTheAlbumNeverReplacesAPictureAndAFailureIsLoggedWithoutACallback) {
    const std::string source = Testing::ScratchFolder() + "/shot.png";
    WriteFile(source, "first");
    Set("shot", shot);
    Set("source", source);
    Run(R"(
        saved = 0
        shot:SaveAlbum(source, function() saved = saved + 1 end)
    )");
    WriteFile(source, "second");
    Run(R"(
        shot:SaveAlbum(source, function() saved = saved + 1 end)
        shot:SaveAlbum(source .. ".missing", function() saved = saved + 1 end)
        same(saved, 2)
    )");
    const fs::path album = fs::path(Testing::ScratchFolder()) / "pictures" / "Vostra";
    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(album)) contents.push_back(ReadFile(entry.path().string()));
    // Two saves in one second share a name, and both pictures are kept.
    EXPECT_THAT(contents, testing::UnorderedElementsAre("first", "second"));
    const std::vector<std::string> errors = Testing::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::StartsWith("Save album failed path="));
}

/// A gallery whose permission is asked for, and answered when the test says so.
class AskingGallery final : public Gallery {
public:
    void SaveImage(const std::string&, const std::string&, const std::string&, Saved) override {}
    Permission CheckPermission() override { return permission; }
    void RequestPermission(Delegate<void(bool)> done) override { pending = std::move(done); }

    Permission permission = Permission::ShouldAsk;
    Delegate<void(bool)> pending;
};

TEST_F(ScreenShots, ThePermissionIsAnsweredOnceAlsoWhenThePlayerIsAskedFirst) {
    auto owned = std::make_unique<AskingGallery>();
    AskingGallery& gallery = *owned;
    Gallery::SetCurrent(std::move(owned));
    Set("shot", shot);
    Run(R"(
        answers = {}
        shot:CheckPermission(function(a) answers[#answers + 1] = a end)
        same(answers, {})
    )");
    gallery.pending(true);
    Run("same(answers, {'success'})");

    const struct {
        Gallery::Permission permission;
        bool granted;
        const char* answer;
    } cases[] = {{Gallery::Permission::Granted, false, "success"},
                 {Gallery::Permission::Denied, true, ""},
                 {Gallery::Permission::ShouldAsk, false, ""}};
    for (const auto& c : cases) {
        gallery.permission = c.permission;
        std::vector<std::string> answers;
        shot->CheckPermission([&](std::string answer) { answers.push_back(std::move(answer)); });
        if (gallery.pending) std::exchange(gallery.pending, nullptr)(c.granted);
        EXPECT_THAT(answers, testing::ElementsAre(c.answer));
    }
}

}  // namespace
