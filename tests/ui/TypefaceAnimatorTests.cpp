/*
 * Checks how a text animator staggers, scales, moves, turns and colours the characters of a text,
 * and how its runs start, repeat and end. The shape tests take the quads of the plain mesh first,
 * add an animator, fix its progress by hand and compare the new quads with the plain ones. The run
 * tests call Play or let the component start by itself, then step frames of a known length and
 * read the progress. The last test reads the drawn pixels instead of the mesh.
 */
#include <cmath>

#include "engine/base/Time.h"
#include "engine/render/Display.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "ui/MeshModifiers.h"
#include "ui/TypefaceAnimator.h"

using namespace Engine;
using namespace XFramework::UI;
using Animator = TypefaceAnimator;
using testing::ElementsAre;

namespace {

TEST(SeparationRate, StaggersCharactersByTheirPlace) {
    const struct {
        float separation;
        float progress;
        int index;
        float rate;
    } cases[] = {
        {1, 0.35f, 0, 1},
        {1, 0.35f, 2, 1},
        {1, 0.35f, 3, 0.5f},
        {1, 0.35f, 4, 0},
        {1, 0.35f, 9, 0},
        {0.5f, 0.5f, 0, 0.5f / 0.55f},
        {0.5f, 0.5f, 9, 0.05f / 0.55f},
        {0, 0.3f, 7, 0.3f},
        {0, 2, 0, 1},
        {0, -1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Animator::SeparationRate(c.index, 10, c.progress, c.separation), c.rate, 1e-5)
            << c.separation << " " << c.progress << " " << c.index;
    // Without characters there is no place to stagger by, so the progress comes back as it is.
    EXPECT_EQ(Animator::SeparationRate(0, 0, 0.5f, 0.5f), 0.5f) << "no characters";
    EXPECT_FALSE(std::isnan(Animator::SeparationRate(3, 10, 0.5f, 1.5f))) << "a separation past 1";
}

/// A line of text with an animator that does not play by itself.
class TypefaceAnimators : public Testing::UiTest {
protected:
    static constexpr std::string_view Line = "HELLO WORLD";

    TypefaceAnimators() {
        text.SetText(std::string(Line));
        text.SetFontSize(40);
    }

    Animator& AddAnimator(Animator::Style style = Animator::Style::Once) {
        return text.sceneObject().AddComponent<Animator>([style](Animator& animator) {
            animator.playOnAwake = false;
            animator.style = style;
        });
    }

    /// The quads of the mesh as it now is.
    std::vector<Quad> Quads() {
        // A frame of no length brings the mesh up to date while a playing animator gains no time.
        Testing::StepFrames(1, 0);
        const std::vector<GraphicVertex> corners = text.mesh().Triangles();
        std::vector<Quad> quads;
        // Six corners make two triangles, which share two corners. The places 0, 1, 2 and 4 hold
        // the four different ones, in the order bottom left, top left, top right, bottom right;
        // the tests below rely on that order.
        for (size_t first = 0; first + 6 <= corners.size(); first += 6)
            quads.push_back({corners[first], corners[first + 1], corners[first + 2], corners[first + 4]});
        return quads;
    }

    Text& text = Add<Text>("text", {20, 400, 500, 100});
};

TEST_F(TypefaceAnimators, ScaleFromNothingCollapsesEachCharacterToItsPivot) {
    // The plain quads have to be taken before the animator is added, for they are the measure of
    // all that follows.
    const std::vector<Quad> plain = Quads();
    ASSERT_EQ(plain.size(), 10u) << "the blank has no quad";
    Animator& animator = AddAnimator();
    animator.useScale = true;
    animator.SetProgress(0);
    const std::vector<Quad> collapsed = Quads();
    // The animator counts 10 characters for the 11 letters and blank of the line, so the blank
    // takes no place in the stagger.
    EXPECT_EQ(animator.characterNumber(), 10);
    ASSERT_EQ(collapsed.size(), plain.size());
    for (size_t k = 0; k < plain.size(); ++k) {
        // The middle of two opposite corners is the centre of the quad, which is where the default
        // pivot lies.
        const Vector3 centre = (plain[k][0].position + plain[k][2].position) / 2.0f;
        for (const GraphicVertex& corner : collapsed[k]) EXPECT_EQ(corner.position, centre) << k;
    }

    // From the bottom left, the bottom-left corner stands still while the height alone shrinks by half.
    animator.scaleSyncXY = false;
    // With the axes apart, scaleFrom drives the width alone, and 1 keeps it, while scaleFromY
    // halves the height.
    animator.scaleFrom = 1;
    animator.scalePivotY = {0, 0};
    animator.scaleFromY = 0.5f;
    // SetProgress is called again after the fields change, so that the next mesh is built from the
    // new values.
    animator.SetProgress(0);
    const std::vector<Quad> squashed = Quads();
    for (size_t k = 0; k < plain.size(); ++k) {
        EXPECT_EQ(squashed[k][0].position, plain[k][0].position);
        EXPECT_EQ(squashed[k][2].position.x, plain[k][2].position.x);
        EXPECT_FLOAT_EQ(squashed[k][2].position.y - plain[k][0].position.y,
                        (plain[k][2].position.y - plain[k][0].position.y) / 2);
    }

    // The pivot's x runs from the right edge, so a pivot at (0, 0) holds the bottom-right corner still.
    animator.scaleSyncXY = true;
    animator.scaleFrom = 0.5f;
    animator.scalePivot = {0, 0};
    animator.SetProgress(0);
    const std::vector<Quad> halved = Quads();
    for (size_t k = 0; k < plain.size(); ++k) {
        EXPECT_EQ(halved[k][3].position, plain[k][3].position) << k;
        // Corner 3 is the bottom right and corner 1 the top left, so their distance in x is the
        // width of the character.
        EXPECT_FLOAT_EQ(halved[k][3].position.x - halved[k][1].position.x,
                        (plain[k][3].position.x - plain[k][1].position.x) / 2);
    }

    // At the end of the run the scale is 1 and the pivot no longer matters: the plain mesh must
    // come back exactly.
    animator.SetProgress(1);
    const std::vector<Quad> whole = Quads();
    for (size_t k = 0; k < plain.size(); ++k)
        for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(whole[k][corner].position, plain[k][corner].position);
}

// The order of the two effects shows in the sign of the offset. Turning the moved box about its
// own centre leaves the offset at (5, 10); a half turn about the old centre would make it (-5,
// -10).
TEST_F(TypefaceAnimators, MovesThenTurnsAboutTheMovedBox) {
    const std::vector<Quad> plain = Quads();
    Animator& animator = AddAnimator();
    animator.usePosition = true;
    animator.positionFrom = {0, 0, 0};
    animator.positionTo = {10, 20, 0};
    animator.useRotation = true;
    animator.rotationTo = 360;
    // Without separation all characters share the rate 0.5, which means half the offset and 180
    // degrees.
    animator.positionSeparation = 0;
    animator.rotationSeparation = 0;
    animator.SetProgress(0.5f);
    const std::vector<Quad> turned = Quads();
    // A half turn about the centre swaps opposite corners, after the move by half the offset.
    for (size_t k = 0; k < plain.size(); ++k) {
        for (int corner = 0; corner < 4; ++corner) {
            const Vector3 expected = plain[k][(corner + 2) % 4].position + Vector3(5, 10, 0);
            // The turn brings in rounding, so the positions are compared with a tolerance.
            EXPECT_NEAR(turned[k][corner].position.x, expected.x, 1e-3);
            EXPECT_NEAR(turned[k][corner].position.y, expected.y, 1e-3);
        }
        EXPECT_EQ(turned[k][0].uv, plain[k][0].uv) << "texture coordinates stay";
    }
}

TEST_F(TypefaceAnimators, AFadeAloneGivesEachCharacterTheColourOfItsFirstCorner) {
    // The gradient gives the corners of one quad different colours. Equal corners afterwards show
    // that the first corner's colour was spread over the character.
    auto& gradient = text.sceneObject().AddComponent<GradientModifier>();
    gradient.SetTopColor({255, 0, 0, 255});
    gradient.SetBottomColor({0, 0, 255, 255});
    Animator& animator = AddAnimator();
    animator.useAlpha = true;
    animator.alphaSeparation = 0;
    animator.SetProgress(0.5f);
    for (const Quad& quad : Quads()) {
        const Color32 first = quad[0].color;
        // Half of 255 is 127.5, which rounds to 128.
        EXPECT_EQ(first.a, 128);
        for (const GraphicVertex& corner : quad) EXPECT_EQ(corner.color, first);
    }

    // With the colour effect on as well, green replaces the gradient and the fade still halves the
    // alpha.
    animator.useColor = true;
    animator.colorFrom = {0, 1, 0, 1};
    animator.colorTo = {0, 1, 0, 1};
    animator.SetProgress(0.5f);
    for (const Quad& quad : Quads())
        for (const GraphicVertex& corner : quad) EXPECT_EQ(corner.color, (Color32{0, 255, 0, 128}));
}

TEST_F(TypefaceAnimators, ARunOncePlaysAfterItsDelayInScaledTime) {
    Animator& animator = AddAnimator();
    animator.duration = 0.5f;
    animator.delay = 0.25f;
    std::vector<std::string> heard;
    animator.onStart.AddListener([&] { heard.push_back("start"); });
    animator.onComplete.AddListener([&] { heard.push_back("complete"); });
    EXPECT_EQ(animator.progress(), 1) << "a new animator shows the end";

    animator.Play();
    EXPECT_EQ(animator.progress(), 0);
    // This step covers half of the delay: the progress is already back at 0, but the run does not
    // count as playing yet.
    Testing::StepFrames(1, 0.125);
    EXPECT_FALSE(animator.isPlaying());
    Testing::StepFrames(1, 0.125);
    EXPECT_TRUE(animator.isPlaying());
    EXPECT_THAT(heard, ElementsAre("start"));
    // With time standing still these three frames must not carry the run on, though unscaled they
    // would add 0.375 s of a 0.5 s run.
    Time::SetTimeScale(0);
    Testing::StepFrames(3, 0.125);
    const float held = animator.progress();
    EXPECT_LT(held, 0.5f);
    Time::SetTimeScale(1);
    // Six frames make 0.75 s, more than the whole duration, so the run ends whatever part of it
    // had passed. Completion is heard once, although frames follow it.
    Testing::StepFrames(6, 0.125);
    EXPECT_EQ(animator.progress(), 1);
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_THAT(heard, ElementsAre("start", "complete"));
}

TEST_F(TypefaceAnimators, InSpeedModeARunLastsATenthOfASecondForEachSpeedCharacters) {
    text.SetText("ABCDEFGHIJKLMNOPQRST");
    Animator& animator = AddAnimator();
    animator.timeMode = Animator::TimeMode::Speed;
    // The duration depends on the number of characters, which the animator learns from a built
    // mesh, so a frame has to pass before Play.
    Quads();
    EXPECT_EQ(animator.characterNumber(), 20);
    animator.Play();
    // 20 characters at the default speed of 5 make 4 tenths of a second.
    EXPECT_FLOAT_EQ(animator.animationTime(), 0.4f);
}

TEST_F(TypefaceAnimators, ARepeatingRunInSpeedModeWaitsForItsCharacters) {
    // The component is added directly because the fixture's helper would turn playOnAwake off, and
    // this run has to start by itself before a mesh exists.
    Animator& animator = text.sceneObject().AddComponent<Animator>([](Animator& animator) {
        animator.timeMode = Animator::TimeMode::Speed;
        animator.style = Animator::Style::Loop;
    });
    EXPECT_EQ(animator.animationTime(), 0) << "no mesh yet";
    Testing::StepFrames(3, 0.1);
    // A step divided by a duration of 0 would give an infinite progress or NaN, and a loop could
    // not recover from it.
    EXPECT_TRUE(std::isfinite(animator.progress()));
    EXPECT_FLOAT_EQ(animator.animationTime(), 0.2f) << "ten characters";
    EXPECT_GT(animator.progress(), 0);
}

TEST_F(TypefaceAnimators, APingPongTakesBackTheStepPastTheTopAndTurns) {
    // Steps of 0.375 lead to 0.75 and would then reach 1.125. That step is taken back, so 0.75 is
    // seen twice before the way down. These values are exact in binary, which allows the exact
    // comparison.
    Animator& animator = AddAnimator(Animator::Style::PingPong);
    animator.duration = 1;
    std::vector<float> seen;
    animator.Play();
    for (int i = 0; i < 6; ++i) {
        seen.push_back(animator.progress());
        Testing::StepFrames(1, 0.375);
    }
    EXPECT_THAT(seen, ElementsAre(0, 0.375f, 0.75f, 0.75f, 0.375f, 0));
}

TEST_F(TypefaceAnimators, AnotherPlayRestartsTheProgressAndStopEndsEveryRun) {
    Animator& animator = AddAnimator(Animator::Style::Loop);
    animator.duration = 1;
    animator.Play();
    Testing::StepFrames(2, 0.25);
    // The progress stood at 0.5 here. If both runs went on, the next frame would add 0.25 twice
    // and show 0.5 rather than 0.25.
    animator.Play();
    EXPECT_EQ(animator.progress(), 0);
    Testing::StepFrames(1, 0.25);
    EXPECT_FLOAT_EQ(animator.progress(), 0.25f) << "the second run ends at once, and the first goes on";
    animator.Stop();
    EXPECT_FALSE(animator.isPlaying());
    // Stop keeps the progress where it was, and no run is left to move it in later frames.
    Testing::StepFrames(3, 0.25);
    EXPECT_FLOAT_EQ(animator.progress(), 0.25f);
}

TEST_F(TypefaceAnimators, DisablingStopsAndEnablingPlaysFromTheStart) {
    Animator& animator = AddAnimator(Animator::Style::Loop);
    // The helper turned playOnAwake off; with it on, enabling the component starts a run without a
    // call to Play.
    animator.playOnAwake = true;
    animator.Play();
    Testing::StepFrames(2, 0.25);
    animator.SetEnabled(false);
    EXPECT_FALSE(animator.isPlaying());
    animator.SetEnabled(true);
    EXPECT_TRUE(animator.isPlaying());
    EXPECT_FLOAT_EQ(animator.progress(), 0.25f) << "from 0, with the first step taken at once";
}

/// Lit pixels in the rows from `low` to `high`.
int LitRows(const Picture& screen, int low, int high) {
    int lit = 0;
    // The row `high` itself is not counted, so 380 to 480 means 100 rows. The red channel alone
    // decides whether a pixel is lit.
    for (int y = low; y < high; ++y)
        for (int x = 0; x < screen.width; ++x) lit += screen.At(x, y).r > 128;
    return lit;
}

TEST_F(TypefaceAnimators, TheDrawnTextShowsWhereTheCharactersWereMoved) {
    text.SetFontSize(60);
    text.rectTransform().SetAnchoredPosition({-250, -100});
    Animator& animator = AddAnimator();
    animator.usePosition = true;
    // Rows count upwards, so an offset of -300 takes the text from rows 380 to 480 down to rows 80
    // to 180.
    animator.positionFrom = {0, -300, 0};
    animator.SetProgress(0);
    Testing::StepFrames();
    const Picture moved = Display::ReadPixels();
    // The text's box spans the rows from 380 to 480.
    EXPECT_EQ(LitRows(moved, 380, 480), 0);
    EXPECT_GT(LitRows(moved, 80, 180), 500);

    animator.SetProgress(1);
    Testing::StepFrames();
    const Picture home = Display::ReadPixels();
    EXPECT_GT(LitRows(home, 380, 480), 500);
    EXPECT_EQ(LitRows(home, 80, 180), 0);
}

}  // namespace
