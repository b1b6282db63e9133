/*
 * Checks three debugging aids: a text log shown on a canvas, a frame rate label and lines drawn as
 * circles and arrows. The log and the label are read both from their own values and from the Text
 * component that displays them. The drawn lines are read from the shared list in DebugLines, which
 * a stepped frame empties, so each drawing is checked before the next step.
 */
#include <cmath>
#include <regex>

#include "diagnostics/ScreenDebug.h"
#include "engine/base/Screen.h"
#include "engine/base/Time.h"
#include "engine/render/DebugLines.h"
#include "engine/ui/Canvas.h"
#include "engine/world/RectTransform.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Scenes.h"
#include "support/Testing.h"

using Engine::Vector3;
using XFramework::FPSCounter;
using XFramework::GizmoUtility;
using XFramework::ScreenDebug;

namespace {

TEST(ScreenDebug, PutsEachLineOnTopWithItsTagAndTime) {
    ScreenDebug::Debug("first");
    ScreenDebug::Error("second");
    ScreenDebug::Warning("third");
    // The time is matched by its shape, as it is the clock at the moment of the call. The expected
    // text runs from the newest message down to the oldest.
    const std::string stamp = " Time: [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} : ";
    const std::regex expected("<color=#ffff00ff>\\[Warning\\]" + stamp + "third</color>\n" +
                              "<color=#ff0000ff>\\[Error\\]" + stamp + "second</color>\n" +
                              "<color=#ffffffff>\\[Debug\\]" + stamp + "first</color>\n");
    EXPECT_TRUE(std::regex_match(ScreenDebug::Instance().text(), expected)) << ScreenDebug::Instance().text();

    const Engine::Text& text = *ScreenDebug::Instance().GetComponent<Engine::Text>();
    EXPECT_EQ(text.text(), ScreenDebug::Instance().text());
    EXPECT_EQ(text.fontSize(), 14);
    EXPECT_TRUE(text.richText());
    EXPECT_EQ(text.rectTransform().sizeDelta(), Engine::Screen::size());
    const Engine::SceneObject* canvas = Engine::SceneObject::Find("DebugCanvas");
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->GetComponent<Engine::Canvas>()->renderMode(), Engine::RenderMode::Overlay);

    ScreenDebug::Clear();
    EXPECT_EQ(ScreenDebug::Instance().text(), "");
    EXPECT_EQ(text.text(), "");
}

TEST(ScreenDebug, GoesWithItsSceneAndStartsEmptyInTheNext) {
    ScreenDebug::Debug("before");
    // The address is kept for comparison and is not read through once the other scene has replaced
    // this one.
    const ScreenDebug* before = &ScreenDebug::Instance();
    Engine::Scenes::Open("Next", {}, Engine::LoadSceneMode::Single);
    Testing::StepFrames();

    ScreenDebug::Debug("after");
    EXPECT_NE(&ScreenDebug::Instance(), before);
    EXPECT_EQ(ScreenDebug::Instance().text().find("before"), std::string::npos);
    EXPECT_NE(ScreenDebug::Instance().text().find("after"), std::string::npos);
}

TEST(FPSCounter, MovesASixteenthOfTheGapEachFrameAndStandsStillWhenTimeStops) {
    Engine::SceneObject& holder = Engine::SceneObject::Create("Holder");
    Engine::SceneObject& shown = Engine::SceneObject::Create("Rate", &holder.transform());
    const Engine::Text& text = shown.AddComponent<Engine::Text>();
    const FPSCounter& counter = shown.AddComponent<FPSCounter>();
    // The counter was added to the child, yet the parent is what must be found in the kept scene:
    // the tree moves there as a whole.
    EXPECT_EQ(holder.scene(), &Engine::Scenes::kept());

    // At 1/30 s a frame, dt / (dt + 0.5) is 1/16: 60 + (30 - 60) / 16.
    Testing::StepFrames(1, 1.0 / 30);
    EXPECT_FLOAT_EQ(counter.fps, 58.125f);
    EXPECT_EQ(text.text(), "58fps");
    // The gap that is left, 28.125, shrinks by (15/16)^200 to less than 0.0001, so the label
    // settles at 30.
    Testing::StepFrames(200, 1.0 / 30);
    EXPECT_EQ(text.text(), "30fps");

    // At a time scale of 0 a frame takes no scaled time, and a rate found by dividing by it would
    // be endless. The counter has to keep its last value instead.
    Engine::Time::SetTimeScale(0);
    Testing::StepFrames(3, 1.0 / 30);
    EXPECT_TRUE(std::isfinite(counter.fps));
    EXPECT_EQ(text.text(), "30fps");
}

TEST(GizmoUtility, DrawsACircleOfSixtyLinesAndAnArrowWithAFourStrokeHead) {
    const Vector3 centre{1, 2, 3};
    GizmoUtility::DrawCircle(centre, 2, Engine::Color{1, 0, 0, 1});
    const auto& circle = Engine::DebugLines::lines();
    ASSERT_EQ(circle.size(), 60u);
    for (const auto& line : circle) {
        EXPECT_NEAR(glm::length(line.from - centre), 2, 1e-5);
        // A constant z shows that the circle lies in the XY plane around its centre.
        EXPECT_FLOAT_EQ(line.to.z, 3);
        EXPECT_EQ(line.color, (Engine::Color{1, 0, 0, 1}));
    }
    // The last line has to end where the first began, or the circle would stay open.
    EXPECT_NEAR(glm::length(circle.back().to - circle.front().from), 0, 1e-5);

    Testing::StepFrames();
    // A direction of length zero cannot be normalized, so the arrow draws nothing at all.
    GizmoUtility::DrawArrow({0, 0, 0}, {0, 0, 0}, Engine::Color::white());
    EXPECT_TRUE(Engine::DebugLines::lines().empty());

    const Vector3 direction{0, 0, 4};
    GizmoUtility::DrawArrow({1, 0, 0}, direction, Engine::Color::white());
    const auto& arrow = Engine::DebugLines::lines();
    // The shaft comes first and ends at (1, 0, 0) + (0, 0, 4) = (1, 0, 4). The four strokes of the
    // head start from that tip and are 1 long.
    ASSERT_EQ(arrow.size(), 5u);
    EXPECT_EQ(arrow[0].to, (Vector3{1, 0, 4}));
    for (size_t i = 1; i < arrow.size(); ++i) {
        const Vector3 stroke = arrow[i].to - arrow[i].from;
        EXPECT_EQ(arrow[i].from, (Vector3{1, 0, 4}));
        EXPECT_NEAR(glm::length(stroke), 1, 1e-5);
        // Back along the shaft, 20 degrees off it.
        EXPECT_NEAR(glm::dot(stroke, -glm::normalize(direction)), std::cos(glm::radians(20.0f)), 1e-5);
    }
}

}  // namespace
