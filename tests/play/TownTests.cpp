#include <algorithm>

#include "engine/base/Files.h"
#include "play/ContentTest.h"

namespace {

using testing::Contains;
using testing::IsEmpty;

/// The town's camera and cut-scene, opened by a main script of their own.
class TownTest : public Play::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Write("scripts/Basic/Main.lua", R"(
            local Camera = require("Basic/Town/Camera")
            local CutScene = require("Basic/Town/CutScene")
            Camera.Open()
            CutScene.Open()
            LuaFramework.LuaManager.instance:OnLuaInited()
        )");
        const Play::Outcome packed = Pack(Package());
        ASSERT_EQ(packed.status, 0) << packed.text();
    }

    /// Plays a replay of these lines in real time at the game's frame rate: the bundles load in real time too, so
    /// that frames that ran back to back would come before the town's pieces stand. The splash takes five seconds.
    static Play::Outcome PlayWith(const std::string& replay, int frames) {
        const std::string input = Scratch("input.txt");
        Engine::WriteFile(input, replay);
        return Play::Run({Play::PlayerProgram(), "play", Package(), "--data", Data(), "--headless", "--frames",
                          std::to_string(frames), "--input", input});
    }
};

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> kept;
    std::ranges::copy_if(lines, std::back_inserter(kept),
                         [&](const std::string& line) { return line.starts_with(prefix); });
    return kept;
}

// Two replayed fingers spread, spread further and one lifts; the wheel turns a notch later. Each pinch reaches Lua's
// OnZoom with true on every step and then false once, also the pinch that the wheel makes.
TEST_F(TownTest, AReplayedPinchReachesLuasOnZoomWithTrueAndThenFalse) {
    const Play::Outcome outcome = PlayWith(
        "480 down 200 480 0\n480 down 340 480 1\n"
        "482 move 180 480 0\n482 move 360 480 1\n"
        "484 move 160 480 0\n484 move 380 480 1\n"
        "486 up 380 480 1\n486 up 160 480 0\n"
        "500 wheel -1 270 480\n",
        540);
    ASSERT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    ASSERT_THAT(outcome.lines, Contains("Log: Camera: rig ready")) << outcome.text();
    const std::vector<std::string> zooms = Starting(outcome.lines, "Log: Camera: zoom");
    EXPECT_EQ(zooms,
              (std::vector<std::string>{"Log: Camera: zoom true", "Log: Camera: zoom true", "Log: Camera: zoom true",
                                        "Log: Camera: zoom false", "Log: Camera: zoom true", "Log: Camera: zoom true",
                                        "Log: Camera: zoom false"}))
        << outcome.text();
}

// The timeline pauses itself, Lua resumes it half a second later, and the jump near its end skips a second and a half,
// so the whole plays in less time than the timeline and the pause together last.
TEST_F(TownTest, TheCutScenePausesLuaResumesItAndItJumpsToItsEnd) {
    const Play::Outcome outcome = PlayWith("", 660);
    ASSERT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    std::vector<std::string> said = Starting(outcome.lines, "Log: CutScene:");
    ASSERT_EQ(said.size(), 6u) << outcome.text();
    const std::string ended = "Log: CutScene: ended after ";
    ASSERT_TRUE(said.back().starts_with(ended)) << outcome.text();
    // 1.5 s to the pause, 0.5 s paused, 1 s to the jump and the last quarter of a second after it.
    const double played = std::stod(said.back().substr(ended.size()));
    EXPECT_NEAR(played, 3.25, 0.2) << outcome.text();
    said.pop_back();
    EXPECT_EQ(said,
              (std::vector<std::string>{"Log: CutScene: opened, 4.25 s long", "Log: CutScene: playing",
                                        "Log: CutScene: paused", "Log: CutScene: resumed", "Log: CutScene: playing"}))
        << outcome.text();
}

}  // namespace
