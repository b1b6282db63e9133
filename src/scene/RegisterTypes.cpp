#include "scene/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "scene/AnimationRandomTrack.h"
#include "scene/BlurRendererFeature.h"
#include "scene/DialogueTrack.h"
#include "scene/DissolveEffectGenerator.h"
#include "scene/TimeMachineControl.h"
#include "scene/TimeMachineTrack.h"

namespace XFramework {
namespace {

void RegisterTimelineTracks() {
    using namespace Engine;
    Register<AnimationRandomBehaviour, PlayableBehaviour>("AnimationRandomBehaviour").Hidden();
    Register<AnimationRandomClip, PlayableAsset>("AnimationRandomClip").Hidden();
    Register<AnimationRandomMixBehaviour, PlayableBehaviour>("AnimationRandomMixBehaviour").Hidden();
    Register<AnimationRandomTrack, TrackAsset>("AnimationRandomTrack").Hidden();

    Register<DialogueBehaviour, PlayableBehaviour>("DialogueBehaviour").Hidden();
    Register<DialogueClip, PlayableAsset>("DialogueClip").Hidden();
    Register<DialogueMixBehaviour, PlayableBehaviour>("DialogueMixBehaviour").Hidden();
    Register<DialogueTrack, TrackAsset>("DialogueTrack").Hidden();

    using Action = TimeMachineBehaviour::TimeMachineAction;
    using Condition = TimeMachineBehaviour::Condition;
    RegisterEnum<Action>("TimeMachineBehaviour.TimeMachineAction", {{"Marker", Action::Marker},
                                                                    {"JumpToTime", Action::JumpToTime},
                                                                    {"JumpToMarker", Action::JumpToMarker},
                                                                    {"Pause", Action::Pause}});
    RegisterEnum<Condition>("TimeMachineBehaviour.Condition",
                            {{"Always", Condition::Always}, {"Never", Condition::Never}});
    Register<TimeMachineBehaviour, PlayableBehaviour>("TimeMachineBehaviour").Hidden();
    Register<TimeMachineClip, PlayableAsset>("TimeMachineClip").Hidden();
    Register<TimeMachineMixerBehaviour, PlayableBehaviour>("TimeMachineMixerBehaviour").Hidden();
    Register<TimeMachineTrack, TrackAsset>("TimeMachineTrack").Hidden();
    Register<TimeMachineControl, Component>("TimeMachineControl");
}

/// The blurred screen grab and the dissolve.
void RegisterEffects() {
    using namespace Engine;
    Register<BlurRendererFeature, RenderFeature>("BlurRendererFeature");
    using State = DissolveEffectGenerator::State;
    RegisterEnum<State>("DissolveEffectGenerator.State",
                        {{"Hide", State::Hide}, {"DissolveIn", State::DissolveIn}, {"Stable", State::Stable}});
    Register<DissolveEffectGenerator, Component>("DissolveEffectGenerator");
}

}  // namespace

void RegisterSceneTypes() {
    RegisterTimelineTracks();
    RegisterEffects();
}

}  // namespace XFramework
