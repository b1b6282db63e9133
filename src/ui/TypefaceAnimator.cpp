/*
 * Turns one progress value into a change of every character in a text's mesh. `Play` starts a
 * routine that sets the progress each frame, which marks the mesh dirty; the mesh then comes
 * through `ModifyMesh` to `Modify`, where each character gets its own rate from `SeparationRate`
 * and is moved, scaled, turned and coloured by it. `Modify` also records the number of characters,
 * from which `RunLength` works out the length of a run in `Speed` mode, so that length is unknown
 * until a mesh has been built.
 */
#include "ui/TypefaceAnimator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework::UI {
namespace {

using Engine::GraphicVertex;
using Engine::Vector2;
using Engine::Vector3;

/// A pivot inside a character's box, measured from its bottom-right corner towards its top-left one: x runs from
/// the right edge (0) to the left edge (1), y from the bottom (0) to the top (1). Glyph quads run round from the
/// bottom left, so those are the fourth and second corners.
Vector2 BoxPoint(const Engine::Quad& quad, Vector2 share) {
    const Vector3 from = quad[3].position;
    const Vector3 to = quad[1].position;
    // With the right edge at 30 and the left at 10, a share of 0.25 gives x = 30 - 20 * 0.25 = 25.
    return {from.x + (to.x - from.x) * share.x, from.y + (to.y - from.y) * share.y};
}

// `t` is not clamped, so a curve that rises to 1.2 carries a value from 0 to 10 on to 12.
float Lerp(float from, float to, float t) { return from + t * (to - from); }

}  // namespace

void TypefaceAnimator::Describe(Engine::TypeBuilder<TypefaceAnimator>& type) {
    using Self = TypefaceAnimator;
    // `progress` is written through its setter, so a change from a script also rebuilds the mesh.
    // The two events are plain fields and are not saved.
    type.Saved("timeMode", &Self::timeMode)
        .Saved("duration", &Self::duration)
        .Saved("speed", &Self::speed)
        .Saved("delay", &Self::delay)
        .Saved("style", &Self::style)
        .Saved("playOnAwake", &Self::playOnAwake)
        .Saved("usePosition", &Self::usePosition)
        .Saved("useRotation", &Self::useRotation)
        .Saved("useScale", &Self::useScale)
        .Saved("useAlpha", &Self::useAlpha)
        .Saved("useColor", &Self::useColor)
        .Field("onStart", &Self::onStart)
        .Field("onComplete", &Self::onComplete)
        .Saved("positionFrom", &Self::positionFrom)
        .Saved("positionTo", &Self::positionTo)
        .Saved("positionAnimationCurve", &Self::positionAnimationCurve)
        .Saved("positionSeparation", &Self::positionSeparation)
        .Saved("rotationFrom", &Self::rotationFrom)
        .Saved("rotationTo", &Self::rotationTo)
        .Saved("rotationPivot", &Self::rotationPivot)
        .Saved("rotationAnimationCurve", &Self::rotationAnimationCurve)
        .Saved("rotationSeparation", &Self::rotationSeparation)
        .Saved("scaleSyncXY", &Self::scaleSyncXY)
        .Saved("scaleFrom", &Self::scaleFrom)
        .Saved("scaleTo", &Self::scaleTo)
        .Saved("scalePivot", &Self::scalePivot)
        .Saved("scaleAnimationCurve", &Self::scaleAnimationCurve)
        .Saved("scaleFromY", &Self::scaleFromY)
        .Saved("scaleToY", &Self::scaleToY)
        .Saved("scalePivotY", &Self::scalePivotY)
        .Saved("scaleAnimationCurveY", &Self::scaleAnimationCurveY)
        .Saved("scaleSeparation", &Self::scaleSeparation)
        .Saved("alphaFrom", &Self::alphaFrom)
        .Saved("alphaTo", &Self::alphaTo)
        .Saved("alphaAnimationCurve", &Self::alphaAnimationCurve)
        .Saved("alphaSeparation", &Self::alphaSeparation)
        .Saved("colorFrom", &Self::colorFrom)
        .Saved("colorTo", &Self::colorTo)
        .Saved("colorAnimationCurve", &Self::colorAnimationCurve)
        .Saved("colorSeparation", &Self::colorSeparation)
        .Property("progress", &Self::progress, &Self::SetProgress)
        .Property("isPlaying", &Self::isPlaying)
        .Method("Play", &Self::Play)
        .Method("Stop", &Self::Stop);
}

void TypefaceAnimator::SetProgress(float progress) {
    // Not clamped here; `SeparationRate` limits what each character makes of it.
    m_progress = progress;
    MarkMeshDirty();
}

void TypefaceAnimator::OnEnable() {
    if (playOnAwake) Play();
    MeshEffect::OnEnable();
}

void TypefaceAnimator::OnDisable() {
    // Also clears the playing flag, which would otherwise make `BeginRun` refuse the run of the
    // next enabling.
    Stop();
    MeshEffect::OnDisable();
}

// Playing

void TypefaceAnimator::Play() {
    // Set before the delay is waited, so the text already shows its starting state meanwhile.
    SetProgress(0);
    // In `Speed` mode `RunLength` works the length out only while it is 0, so this makes it count
    // the characters anew for this play.
    m_animationTime = 0;
    RunLength();
    // Drops the handles of ended runs, or the list would grow with every `Play`.
    std::erase_if(m_runs, [](const Engine::Ref<Engine::RoutineHandle>& run) { return !run || !run->isRunning(); });
    switch (style) {
        case Style::Once: m_runs.push_back(StartRoutine(PlayOnce())); break;
        case Style::Loop: m_runs.push_back(StartRoutine(PlayLoop())); break;
        case Style::PingPong: m_runs.push_back(StartRoutine(PlayPingPong())); break;
    }
}

void TypefaceAnimator::Stop() {
    // A second Play starts a run beside the first, so every one of them is ended here.
    for (const Engine::Ref<Engine::RoutineHandle>& run : std::exchange(m_runs, {})) {
        if (run) StopRoutine(run);
    }
    // A stopped routine does not reach its own last lines, and the two endless ones never clear
    // the flag themselves.
    m_isPlaying = false;
}

float TypefaceAnimator::RunLength() {
    // In `Time` mode the duration is read at every step, so a change acts on a run under way. In
    // `Speed` mode the length is kept once known: 20 characters at speed 5 give 20 / 10 / 5 = 0.4
    // seconds, and a speed of 0 or less gives an infinite length, at which the progress stands
    // still.
    if (timeMode == TimeMode::Time) {
        m_animationTime = duration;
    } else if (m_animationTime <= 0 && m_characterNumber > 0) {
        // Before the first mesh there are no characters to count, so the length waits for them.
        m_animationTime =
            speed > 0 ? static_cast<float>(m_characterNumber) / 10.0f / speed : std::numeric_limits<float>::infinity();
    }
    return m_animationTime;
}

float TypefaceAnimator::FrameStep(bool untilKnown) {
    const float length = RunLength();
    // Written as a negation so that an undefined length is caught along with 0 and negative ones,
    // before the division.
    if (!(length > 0)) return untilKnown ? 0.0f : 1.0f;
    return Engine::Time::deltaTime() / length;
}

bool TypefaceAnimator::BeginRun() {
    // Asked after the delay, so of several plays still waiting the first to wake runs and the
    // others end. A `Play` during a run has already put the shared progress back to 0, and the
    // older routine carries on from there.
    if (m_isPlaying) return false;
    m_isPlaying = true;
    onStart.Invoke();
    return true;
}

Engine::Routine TypefaceAnimator::PlayOnce() {
    if (delay > 0) co_await Engine::Seconds{delay};
    if (!BeginRun()) co_return;
    while (m_progress < 1) {
        // A run of no length is over at its first step.
        SetProgress(std::min(1.0f, m_progress + FrameStep(false)));
        co_await Engine::NextFrame{};
    }
    // Cleared before `onComplete`, so that a handler calling `Play` is not turned away by
    // `BeginRun`.
    m_isPlaying = false;
    SetProgress(1);
    onComplete.Invoke();
}

Engine::Routine TypefaceAnimator::PlayLoop() {
    if (delay > 0) co_await Engine::Seconds{delay};
    if (!BeginRun()) co_return;
    for (;;) {
        float next = m_progress + FrameStep(true);
        // The overshoot is carried into the next round: 0.98 + 0.05 = 1.03 goes on at 0.03.
        // Exactly 1 is kept, so the end state can show.
        if (next > 1) next -= 1;
        // A frame longer than a whole run must not leave the progress above the end.
        if (next > 1) next = std::fmod(next, 1.0f);
        SetProgress(next);
        co_await Engine::NextFrame{};
    }
}

Engine::Routine TypefaceAnimator::PlayPingPong() {
    if (delay > 0) co_await Engine::Seconds{delay};
    if (!BeginRun()) co_return;
    bool up = true;
    for (;;) {
        const float step = FrameStep(true);
        float next = m_progress + (up ? step : -step);
        // A step past an end is taken back, and the next ones go the other way.
        if (up ? next > 1 : next < 0) {
            // At 0.98 with a step of 0.05 the sum 1.03 is refused: the progress stays at 0.98 for
            // this frame and falls to 0.93 in the next.
            up = !up;
            next = m_progress;
        }
        SetProgress(next);
        co_await Engine::NextFrame{};
    }
}

// Changing the mesh

float TypefaceAnimator::SeparationRate(int index, int count, float progress, float separation) {
    if (count <= 0) return std::clamp(progress, 0.0f, 1.0f);
    // `share` is the progress between the starts of neighbouring characters and `span` the
    // progress that each one takes. With 5 characters and a separation of 0.5 they are 0.1 and
    // 0.6: character 2 runs from 0.2 to 0.8, so at 0.5 it is halfway, and the last runs from 0.4
    // to 1. A separation of 0 moves all together; 1 moves them one after another.
    const float share = separation / static_cast<float>(count);
    const float span = share + 1 - separation;
    // A separation above 1 leaves no span to spread over; every character is then at the one end or the other.
    const float rate = span > 0 ? (progress - static_cast<float>(index) * share) / span
                                : (progress >= static_cast<float>(index) * share ? 1.0f : 0.0f);
    // Tested before the clamp, which would let an undefined number through into the mesh.
    if (std::isnan(rate)) return 0;
    return std::clamp(rate, 0.0f, 1.0f);
}

void TypefaceAnimator::ModifyMesh(Engine::GraphicMesh& mesh) {
    if (!isActiveAndEnabled() || mesh.vertices.empty()) return;
    const std::vector<GraphicVertex> stream = mesh.Triangles();
    std::vector<GraphicVertex> quads;
    quads.reserve(stream.size() / 6 * 4);
    for (size_t first = 0; first + 6 <= stream.size(); first += 6) {
        // Of the six vertices in a quad's two triangles these are the four different corners, in
        // order round the box; the other two repeat corners. A stream of 120 vertices becomes 80,
        // and a remainder of fewer than six is left out.
        for (const size_t corner : {0u, 1u, 2u, 4u}) quads.push_back(stream[first + corner]);
    }
    Modify(quads);
    mesh.Clear();
    for (size_t first = 0; first + 4 <= quads.size(); first += 4)
        mesh.AddQuad({quads[first], quads[first + 1], quads[first + 2], quads[first + 3]});
}

// Works in place on a list that already holds four vertices for each character, without the
// triangle conversion of `ModifyMesh`.
void TypefaceAnimator::ModifyVertices(std::vector<GraphicVertex>& vertices) {
    if (isActiveAndEnabled()) Modify(vertices);
}

void TypefaceAnimator::Modify(std::vector<GraphicVertex>& vertices) {
    // Set before the loop because `Eased` spreads the characters over this count. Vertices beyond
    // the last full four stay as they are: 10 vertices make 2 characters.
    m_characterNumber = static_cast<int>(vertices.size() / 4);
    for (int index = 0; index < m_characterNumber; ++index) {
        Quad quad;
        std::copy_n(vertices.begin() + index * 4, 4, quad.begin());
        // The order matters: scaling and turning find their pivots in the quad as it then stands,
        // so the pivots follow the move. `BoxPoint` needs an upright box, which the quad no longer
        // is after turning, and unequal scales applied after a turn would skew the character.
        MoveCharacter(quad, index);
        ScaleCharacter(quad, index);
        TurnCharacter(quad, index);
        ColourCharacter(quad, index);
        std::copy(quad.begin(), quad.end(), vertices.begin() + index * 4);
    }
}

float TypefaceAnimator::Eased(const Engine::AnimationCurve& curve, float separation, int index) const {
    // The rate going in lies within 0 to 1, but the curve's result is passed on unlimited, so
    // curves may overshoot.
    return curve.Evaluate(SeparationRate(index, m_characterNumber, m_progress, separation));
}

void TypefaceAnimator::MoveCharacter(Quad& quad, int index) const {
    if (!usePosition) return;
    const float e = Eased(positionAnimationCurve, positionSeparation, index);
    const Vector3 offset = positionFrom + e * (positionTo - positionFrom);
    for (GraphicVertex& vertex : quad) vertex.position += offset;
}

void TypefaceAnimator::ScaleCharacter(Quad& quad, int index) const {
    if (!useScale) return;
    const float scale = Lerp(scaleFrom, scaleTo, Eased(scaleAnimationCurve, scaleSeparation, index));
    const float scaleY =
        scaleSyncXY ? scale : Lerp(scaleFromY, scaleToY, Eased(scaleAnimationCurveY, scaleSeparation, index));
    // Found before the loop, which shifts the very corners it is measured from. Without syncing, x
    // still comes from `scalePivot` and only y from `scalePivotY`.
    const Vector2 pivot{BoxPoint(quad, scalePivot).x, BoxPoint(quad, scaleSyncXY ? scalePivot : scalePivotY).y};
    for (GraphicVertex& vertex : quad) {
        vertex.position.x = pivot.x + scale * (vertex.position.x - pivot.x);
        vertex.position.y = pivot.y + scaleY * (vertex.position.y - pivot.y);
        if (scaleSyncXY) vertex.position.z *= scale;
    }
}

void TypefaceAnimator::TurnCharacter(Quad& quad, int index) const {
    if (!useRotation) return;
    const float degrees = Lerp(rotationFrom, rotationTo, Eased(rotationAnimationCurve, rotationSeparation, index));
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const Vector2 pivot = BoxPoint(quad, rotationPivot);
    for (GraphicVertex& vertex : quad) {
        // Both offsets are taken before either coordinate is written, as each result needs the old
        // x and y. At 90 degrees an offset of (1, 0) becomes (0, 1), a counter-clockwise turn with
        // y upwards.
        const float x = vertex.position.x - pivot.x;
        const float y = vertex.position.y - pivot.y;
        vertex.position.x = pivot.x + x * cosine - y * sine;
        vertex.position.y = pivot.y + x * sine + y * cosine;
    }
}

void TypefaceAnimator::ColourCharacter(Quad& quad, int index) const {
    if (!useColor && !useAlpha) return;
    Engine::Color color = quad[0].color.ToColor();
    if (useColor) {
        const float e = Eased(colorAnimationCurve, colorSeparation, index);
        // Replaces the text's own colour entirely, its alpha included.
        color = {Lerp(colorFrom.r, colorTo.r, e), Lerp(colorFrom.g, colorTo.g, e), Lerp(colorFrom.b, colorTo.b, e),
                 Lerp(colorFrom.a, colorTo.a, e)};
    }
    // A fade alone still gives the whole character the colour of its first corner.
    if (useAlpha) color.a *= Lerp(alphaFrom, alphaTo, Eased(alphaAnimationCurve, alphaSeparation, index));
    // Converted once all channels are settled. The fade multiplies the alpha rather than replacing
    // it: 0.8 at a fade of 0.5 gives 0.4.
    const Engine::Color32 bytes = Engine::Color32::From(color);
    for (GraphicVertex& vertex : quad) vertex.color = bytes;
}

}  // namespace XFramework::UI
