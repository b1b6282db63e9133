#pragma once

#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Event.h"
#include "engine/ui/MeshEffect.h"
#include "engine/world/Routine.h"

namespace XFramework::UI {

/// Moves, scales, turns, colours and fades each character of a text along one progress value from 0 to 1. A
/// separation staggers the characters, so that they go together, one after another or overlapping. Playing steps the
/// progress in scaled time, once, in a loop or back and forth.
class TypefaceAnimator : public Engine::MeshEffect {
public:
    enum class TimeMode { Time = 0, Speed = 1 };
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };

    static void Describe(Engine::TypeBuilder<TypefaceAnimator>& type);

    float progress() const { return m_progress; }
    /// Has the text's mesh built again.
    void SetProgress(float progress);
    bool isPlaying() const { return m_isPlaying; }
    /// Characters in the mesh last built.
    int characterNumber() const { return m_characterNumber; }
    /// Seconds of one run, as the last `Play` found it.
    float animationTime() const { return m_animationTime; }

    /// From 0, after the delay.
    void Play();
    /// Ends every run that `Play` began.
    void Stop();

    void ModifyMesh(Engine::GraphicMesh& mesh) override;
    /// Four vertices for each character.
    void ModifyVertices(std::vector<Engine::GraphicVertex>& vertices);

    TimeMode timeMode = TimeMode::Time;
    float duration = 1;
    /// In `Speed` mode a run lasts a tenth of a second for each `speed` characters.
    float speed = 5;
    float delay = 0;
    Style style = Style::Once;
    bool playOnAwake = true;

    bool usePosition = false;
    bool useRotation = false;
    bool useScale = false;
    bool useAlpha = false;
    bool useColor = false;

    Engine::Event<> onStart;
    /// Raised when a run that plays once has ended.
    Engine::Event<> onComplete;

    Engine::Vector3 positionFrom{0};
    Engine::Vector3 positionTo{0};
    Engine::AnimationCurve positionAnimationCurve = Engine::AnimationCurve::Linear();
    float positionSeparation = 0.5f;

    /// Degrees about the axis out of the screen.
    float rotationFrom = 0;
    float rotationTo = 0;
    /// Inside the character's box: x from its right edge (0) to its left (1), y from its bottom (0) to its top (1).
    Engine::Vector2 rotationPivot{0.5f, 0.5f};
    Engine::AnimationCurve rotationAnimationCurve = Engine::AnimationCurve::Linear();
    float rotationSeparation = 0.5f;

    /// One scale for both axes, else the `Y` settings scale the height.
    bool scaleSyncXY = true;
    float scaleFrom = 0;
    float scaleTo = 1;
    /// Measured in the box as the turning pivot is.
    Engine::Vector2 scalePivot{0.5f, 0.5f};
    Engine::AnimationCurve scaleAnimationCurve = Engine::AnimationCurve::Linear();
    float scaleFromY = 0;
    float scaleToY = 1;
    /// Only its y counts.
    Engine::Vector2 scalePivotY{0.5f, 0.5f};
    Engine::AnimationCurve scaleAnimationCurveY = Engine::AnimationCurve::Linear();
    float scaleSeparation = 0.5f;

    float alphaFrom = 0;
    float alphaTo = 1;
    Engine::AnimationCurve alphaAnimationCurve = Engine::AnimationCurve::Linear();
    float alphaSeparation = 0.5f;

    Engine::Color colorFrom{1, 1, 1, 1};
    Engine::Color colorTo{1, 1, 1, 1};
    Engine::AnimationCurve colorAnimationCurve = Engine::AnimationCurve::Linear();
    float colorSeparation = 0.5f;

    /// How far along its own animation character `index` of `count` is at `progress`, from 0 to 1.
    static float SeparationRate(int index, int count, float progress, float separation);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    using Quad = Engine::Quad;

    void Modify(std::vector<Engine::GraphicVertex>& vertices);
    void MoveCharacter(Quad& quad, int index) const;
    void ScaleCharacter(Quad& quad, int index) const;
    void TurnCharacter(Quad& quad, int index) const;
    void ColourCharacter(Quad& quad, int index) const;
    /// The channel's curve at the character's rate.
    float Eased(const Engine::AnimationCurve& curve, float separation, int index) const;

    /// The seconds of one run; in `Speed` mode, 0 until there are characters.
    float RunLength();
    /// What this frame adds to the progress: 0 while a run has no length, unless `untilKnown` is false.
    float FrameStep(bool untilKnown);
    Engine::Routine PlayOnce();
    Engine::Routine PlayLoop();
    Engine::Routine PlayPingPong();
    /// Marks the run as playing, unless another one already is.
    bool BeginRun();

    float m_progress = 1;
    int m_characterNumber = 0;
    float m_animationTime = 0;
    bool m_isPlaying = false;
    std::vector<Engine::Ref<Engine::RoutineHandle>> m_runs;
};

}  // namespace XFramework::UI
