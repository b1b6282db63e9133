/*
 * Steps three camera components through frames of a fixed length and checks where they leave the
 * camera or its focus. Pinches are handed straight to the zoom, while touches for the pan are
 * posted to the input and seen by the frame that follows. The autofocus needs no input, just boxes
 * in front of the camera and a profile with the effect in it. Several tests use zero times, which
 * must not turn into NaN.
 */
#include <cmath>

#include "engine/base/Screen.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "scene/CameraController.h"
#include "scene/TouchCameraControl.h"
#include "scene/URP_Autofocus.h"
#include "support/Testing.h"

using namespace Engine;
using testing::Contains;
using Kind = PointerAction::Kind;

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// A perspective camera at the origin that looks along z, with the zoom on it.
struct Zoom {
    Zoom() { Testing::StepFrames(1); }

    void Pinch(GestureState state, Vector2 at, float delta) { controller.OnPinch({state, at, delta}); }
    Vector3 position() const { return object.transform().position(); }

    SceneObject& object = SceneObject::Create("Camera");
    Camera& camera = object.AddComponent<Camera>();
    CameraController& controller = object.AddComponent<CameraController>();
};

TEST(CameraController, TheTargetMovesAlongThePinchRayToTheWantedDepthWithinTheBounds) {
    // From z = 3 the deltas lead to 3 + 12 = 15, to 83, held at 50, and to -2, held at 0. The
    // speeds 0.5 and 2 set below cancel out, so a delta counts in full.
    const struct {
        Vector2 at;
        float delta;
        float z;
    } cases[] = {
        {{270, 480}, 12, 15},
        {{500, 900}, 12, 15},
        {{40, 100}, 80, 50},
        {{270, 480}, -5, 0},
    };
    for (const auto& pinch : cases) {
        SCOPED_TRACE(pinch.delta);
        Zoom zoom;
        zoom.object.transform().SetPosition({1, 2, 3});
        zoom.controller.zoomSpeed = 0.5f;
        zoom.controller.SmoothSpeed = 2;
        zoom.Pinch(GestureState::Started, pinch.at, pinch.delta);
        EXPECT_TRUE(zoom.controller.Zooming);
        const Vector3 target = zoom.controller.m_targetPos;
        EXPECT_FLOAT_EQ(target.z, pinch.z);
        const Vector3 along = glm::normalize(target - Vector3(1, 2, 3));
        const Vector3 ray = zoom.camera.ScreenPointToRay(pinch.at).direction;
        // The cross product of unit vectors is zero when they are parallel, and also when they are
        // opposite, as in the last case, where the target lies behind the camera.
        EXPECT_NEAR(glm::length(glm::cross(along, ray)), 0, 1e-5);
        Destroy(zoom.object);
        Testing::StepFrames(1);
    }
}

TEST(CameraController, TheCameraGlidesToTheTargetAndAPinchOnTheWayBuildsOnTheTarget) {
    Zoom zoom;
    zoom.Pinch(GestureState::Started, {270, 480}, 10);
    Testing::StepFrames(1, 0.02);
    const float partWay = zoom.position().z;
    EXPECT_GT(partWay, 0);
    EXPECT_LT(partWay, 10);
    // The target was 10, so 5 more make 15; counting from the camera's place on the way would give
    // less.
    zoom.Pinch(GestureState::InProgress, {270, 480}, 5);
    EXPECT_FLOAT_EQ(zoom.controller.m_targetPos.z, 15);

    zoom.Pinch(GestureState::Ended, {270, 480}, 0);
    Testing::StepFrames(120, 0.02);
    EXPECT_FALSE(zoom.controller.Zooming);
    EXPECT_NEAR(zoom.position().z, 15, 1e-4);
    // Idle, the next pinch starts from where the camera stands.
    zoom.object.transform().SetPosition({0, 0, 20});
    // Starting from the old target would give 16 instead of 21.
    zoom.Pinch(GestureState::Started, {270, 480}, 1);
    EXPECT_FLOAT_EQ(zoom.controller.m_targetPos.z, 21);
}

TEST(CameraController, APinchRayWithNoDepthMovesTheTargetAlongZAlone) {
    Zoom zoom;
    // Turned a quarter round, the camera looks along x and the ray hardly gains depth, so no
    // useful distance along it reaches the wanted z. The target keeps x and y and takes 6 + 10 =
    // 16.
    zoom.object.transform().SetRotation(FromEuler({0, 90, 0}));
    zoom.object.transform().SetPosition({4, 5, 6});
    zoom.Pinch(GestureState::Started, {270, 480}, 10);
    EXPECT_EQ(zoom.controller.m_targetPos, Vector3(4, 5, 16));
    zoom.controller.SmoothTime = 0;
    Testing::StepFrames(3, 0);
    Testing::StepFrames(3, 0.02);
    EXPECT_TRUE(Finite(zoom.position()));
}

/// The main camera with the one-finger pan on it, in frames of 0.1 s.
struct Pan {
    Pan() {
        camera.orthographic = true;
        Testing::StepFrames(1, Step);
    }

    void Finger(Kind kind, float x, float y = 100) {
        Input::Post({kind, {x, y}, 0});
        Testing::StepFrames(1, Step);
    }
    Vector3 position() const { return object.transform().position(); }

    static constexpr double Step = 0.1;
    SceneObject& object = SceneObject::Create("Camera");
    Camera& camera = object.AddComponent<Camera>();
    TouchCameraControl& control = object.AddComponent<TouchCameraControl>();
};

TEST(TouchCameraControl, ADragPansXAndOnlyAFlingOfOverAHundredPixelsASecondGlidesOn) {
    // A frame lasts 0.1 s, so these are 99 and 101 pixels a second, on either side of the limit.
    for (const float pixels : {9.9f, 10.1f}) {
        SCOPED_TRACE(pixels);
        Pan pan;
        pan.Finger(Kind::Down, 100);
        pan.Finger(Kind::Move, 100 + pixels, 100);
        // The camera goes against the finger, 0.05 units a pixel: 9.9 pixels give -0.495.
        EXPECT_NEAR(pan.position().x, -pixels * 0.5f * 0.1f, 1e-5);
        EXPECT_EQ(pan.position().y, 0);
        EXPECT_THAT(Testing::TakeLog(), Contains("测试一下Touche0"));
        pan.Finger(Kind::Up, 100 + pixels, 100);
        const float lifted = pan.position().x;

        std::vector<float> steps;
        for (int frame = 0; frame < 12; ++frame) {
            const float before = pan.position().x;
            Testing::StepFrames(1, Pan::Step);
            steps.push_back(pan.position().x - before);
        }
        if (pixels < 10) {
            EXPECT_EQ(pan.position().x, lifted);
            EXPECT_EQ(pan.control.scrollVelocity, 0);
        } else {
            EXPECT_GT(steps[0], steps[4]);
            EXPECT_GT(steps[4], 0);
            EXPECT_EQ(steps.back(), 0);
            EXPECT_EQ(pan.control.scrollVelocity, 0);
        }
        Destroy(pan.object);
        Testing::StepFrames(1);
    }
}

TEST(TouchCameraControl, ANewTouchStopsAFlingAndLateInTheFrameTheCameraStaysOnTheMap) {
    Pan pan;
    pan.object.transform().SetPosition({39.9f, 70, 3});
    pan.Finger(Kind::Down, 100);
    pan.Finger(Kind::Move, 300);
    // The drag of 200 pixels takes 10 units off 39.9. The height of 70 has meanwhile been pulled
    // to the upper limit of 60.
    EXPECT_NEAR(pan.position().x, 29.9f, 1e-4);
    EXPECT_EQ(pan.position().y, 60);
    pan.Finger(Kind::Up, 300);
    // The fling goes the finger's way, 9 and then 8 units, into the edge.
    Testing::StepFrames(1, Pan::Step);
    EXPECT_NEAR(pan.position().x, 38.9f, 1e-4);
    Testing::StepFrames(1, Pan::Step);
    // 38.9 + 8 would be 46.9, so the edge at 40 holds the camera.
    EXPECT_EQ(pan.position(), Vector3(40, 60, 3));
    pan.Finger(Kind::Down, 100);
    EXPECT_EQ(pan.control.scrollVelocity, 0);

    // The opposite corner of the map is at -40 and -8; z is left as it was set.
    pan.object.transform().SetPosition({-100, -100, -100});
    Testing::StepFrames(1, Pan::Step);
    EXPECT_EQ(pan.position(), Vector3(-40, -8, -100));
}

TEST(TouchCameraControl, ATouchOfNoDurationOrAFlingOfNoDurationPutsNoNaNAnywhere) {
    Pan pan;
    pan.object.transform().SetPosition({0, 5, 0});
    pan.Finger(Kind::Down, 100);
    // Posted by hand because Finger would step 0.1 s: here 200 pixels pass in no time, and the
    // velocity must stay 0 rather than become infinite.
    Input::Post({Kind::Move, {300, 100}, 0});
    Testing::StepFrames(1, 0);
    EXPECT_EQ(pan.control.scrollVelocity, 0);

    pan.Finger(Kind::Move, 310);
    pan.control.inertiaDuration = 0;
    pan.Finger(Kind::Up, 310);
    Testing::StepFrames(3, Pan::Step);
    EXPECT_TRUE(Finite(pan.position()));
    EXPECT_EQ(pan.position().y, 5);
    EXPECT_EQ(pan.control.scrollVelocity, 0);
}

TEST(TouchCameraControl, StartsWithTheOrthographicSizeCappedAtMaxZoom) {
    SceneObject& object = SceneObject::Create("Camera");
    Camera& camera = object.AddComponent<Camera>();
    // The size is set before the control is added, and the control's first frame brings 100 down
    // to 80.
    camera.orthographicSize = 100;
    object.AddComponent<TouchCameraControl>();
    Testing::StepFrames(1);
    EXPECT_EQ(camera.orthographicSize, 80);
}

/// A camera at the origin that looks along z, with a depth of field to keep in focus at 10.
struct Focus {
    static Ref<PostProcessProfile> ProfileWith(const Ref<DepthOfField>& effect) {
        const Ref<PostProcessProfile> profile = New<PostProcessProfile>();
        profile->components.push_back(effect);
        return profile;
    }

    static BoxCollider& Box(float z, int layer = 0) {
        SceneObject& box = SceneObject::Create("Box");
        box.transform().SetPosition({0, 0, z});
        box.SetLayer(layer);
        return box.AddComponent<BoxCollider>();
    }
    float distance() const { return effect->focusDistance.value; }

    // The order of these members matters: the profile takes the effect, and the callback below
    // reads the profile as the component is added, so both have to exist by then.
    Ref<DepthOfField> effect = New<DepthOfField>();
    Ref<PostProcessProfile> profile = ProfileWith(effect);
    SceneObject& object = SceneObject::Create("Camera");
    Camera& camera = object.AddComponent<Camera>();
    URP_Autofocus& focus =
        object.AddComponent<URP_Autofocus>([this](URP_Autofocus& added) { added.postFxProfile = profile; });
};

TEST(URP_Autofocus, FocusesOnWhatLiesInTheMiddleOfTheView) {
    Focus focus;
    Focus::Box(3);
    Testing::StepFrames(2);
    // The ray starts on the near plane, 0.3 ahead, and meets the box's face at 2.5.
    EXPECT_NEAR(focus.distance(), 2.2f, 1e-4);
    EXPECT_EQ(focus.focus.hit.collider->sceneObject().name(), "Box");

    // Nearer than the least distance, the focus stays there; half the focus speed goes half the way.
    focus.focus.hit.collider->sceneObject().transform().SetPosition({0, 0, 1});
    focus.focus.focusSpeed = 0.5f;
    // The expected 1.35 is one half step from 2.2 towards 0.5; a second would reach 0.925, so two
    // frames must bring a single update.
    Testing::StepFrames(2);
    EXPECT_NEAR(focus.distance(), (2.2f + 0.5f) / 2, 1e-4);
}

TEST(URP_Autofocus, WithNothingInViewTheFocusGoesOutToTheDefaultButNotBackFromBeyond) {
    Focus focus;
    // Beyond the ray's reach, and on a layer that the mask leaves out.
    Focus::Box(6);
    Focus::Box(2, 9);
    // The mask keeps every layer but 9, so the ray passes through the nearer box at 2.
    focus.focus.mask = ~(1 << 9);
    focus.effect->focusDistance.value = 1;
    Testing::StepFrames(2);
    EXPECT_EQ(focus.distance(), 5);

    // The default of 5 is a destination for nearer distances only; a focus already at 7 is not
    // pulled in.
    focus.effect->focusDistance.value = 7;
    Testing::StepFrames(2);
    EXPECT_EQ(focus.distance(), 7);
}

TEST(URP_Autofocus, FollowsEveryFrameWithAnUpdateFrequencyBelowOneAndNothingWithoutTheEffect) {
    for (const int frequency : {0, -3}) {
        Focus focus;
        focus.focus.updateFrequency = frequency;
        Focus::Box(3);
        Testing::StepFrames(1);
        EXPECT_TRUE(std::isfinite(focus.distance()));
        // The value of 9 has to be replaced within a single frame, which shows that no frame is
        // skipped.
        focus.effect->focusDistance.value = 9;
        Testing::StepFrames(1);
        EXPECT_NEAR(focus.distance(), 2.2f, 1e-4) << frequency;
    }
    Focus bare;
    // The fixture still holds the effect, so its distance can be read; out of the profile, it
    // keeps the 10 it started with.
    bare.profile->components.clear();
    Focus::Box(3);
    Testing::StepFrames(2);
    EXPECT_EQ(bare.distance(), 10);
}

}  // namespace
