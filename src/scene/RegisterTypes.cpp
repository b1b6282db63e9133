/*
 * Enters the scene code's types in the engine's type registry under fixed text names, so that
 * scenes, timelines and scripts can refer to them by name. RegisterSceneTypes is the way in and
 * runs six helpers, one for each area of the scene code. An entry ties a C++ type to its name and,
 * unless it is a plain value or an enum, to its base type. Hidden marks types that scripts do not
 * reach, and Record marks behaviours held as data inside another object. The helpers keep no state
 * of their own.
 */
#include "scene/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "scene/AnimationRandomTrack.h"
#include "scene/BlurRendererFeature.h"
#include "scene/CameraController.h"
#include "scene/DayNightMaterials.h"
#include "scene/DialogueTrack.h"
#include "scene/DissolveEffectGenerator.h"
#include "scene/LevelLightmapData.h"
#include "scene/LightmapManager.h"
#include "scene/PrefabLightmapData.h"
#include "scene/SceneEffects.h"
#include "scene/SpineInstance.h"
#include "scene/SpineTimelineMarker.h"
#include "scene/SpineTrack.h"
#include "scene/TimeMachineControl.h"
#include "scene/TimeMachineTrack.h"
#include "scene/TouchCameraControl.h"
#include "scene/URP_Autofocus.h"
#include "scene/Vehicle.h"

namespace XFramework {
namespace {

// Three track families follow the same pattern: a behaviour, the clip that holds it, the mix
// behaviour and the track. A new family needs all four entries, each with the base that its class
// derives from.
void RegisterTimelineTracks() {
    using namespace Engine;
    // The clip behaviours are templates that a timeline file writes inside their clips.
    Register<AnimationRandomBehaviour, PlayableBehaviour>("AnimationRandomBehaviour").Hidden().Record();
    Register<AnimationRandomClip, PlayableAsset>("AnimationRandomClip").Hidden();
    // No Record here, unlike the clip behaviour above: a mix behaviour is not written inside a
    // clip.
    Register<AnimationRandomMixBehaviour, PlayableBehaviour>("AnimationRandomMixBehaviour").Hidden();
    Register<AnimationRandomTrack, TrackAsset>("AnimationRandomTrack").Hidden();

    Register<DialogueBehaviour, PlayableBehaviour>("DialogueBehaviour").Hidden().Record();
    Register<DialogueClip, PlayableAsset>("DialogueClip").Hidden();
    Register<DialogueMixBehaviour, PlayableBehaviour>("DialogueMixBehaviour").Hidden();
    Register<DialogueTrack, TrackAsset>("DialogueTrack").Hidden();

    using Action = TimeMachineBehaviour::TimeMachineAction;
    using Condition = TimeMachineBehaviour::Condition;
    // The labels are what the registry knows the actions by, so a new enumerator needs its own
    // pair here. The part before the dot keeps the enum's name apart from other enums called
    // alike.
    RegisterEnum<Action>("TimeMachineBehaviour.TimeMachineAction", {{"Marker", Action::Marker},
                                                                    {"JumpToTime", Action::JumpToTime},
                                                                    {"JumpToMarker", Action::JumpToMarker},
                                                                    {"Pause", Action::Pause}});
    RegisterEnum<Condition>("TimeMachineBehaviour.Condition",
                            {{"Always", Condition::Always}, {"Never", Condition::Never}});
    // Comes after its two enums, so their names are known by the time the behaviour that uses them
    // is entered.
    Register<TimeMachineBehaviour, PlayableBehaviour>("TimeMachineBehaviour").Hidden().Record();
    Register<TimeMachineClip, PlayableAsset>("TimeMachineClip").Hidden();
    Register<TimeMachineMixerBehaviour, PlayableBehaviour>("TimeMachineMixerBehaviour").Hidden();
    Register<TimeMachineTrack, TrackAsset>("TimeMachineTrack").Hidden();
    // Not Hidden, unlike the track types above it, so this component stays open to scripts.
    Register<TimeMachineControl, Component>("TimeMachineControl");
}

/// The blurred screen grab and the dissolve. Scenes and templates name them; scripts do not reach them.
void RegisterEffects() {
    using namespace Engine;
    Register<BlurRendererFeature, RenderFeature>("BlurRendererFeature").Hidden();
    using State = DissolveEffectGenerator::State;
    // Hidden applies to the enum as well as to the component below; the two TimeMachineBehaviour
    // enums do without it.
    RegisterEnum<State>("DissolveEffectGenerator.State",
                        {{"Hide", State::Hide}, {"DissolveIn", State::DissolveIn}, {"Stable", State::Stable}})
        .Hidden();
    Register<DissolveEffectGenerator, Component>("DissolveEffectGenerator").Hidden();
}

// Scenes and profiles name these; scripts only hear from the zoom, through the Lua host.
void RegisterCameraControllers() {
    using namespace Engine;
    Register<CameraController, Component>("CameraController").Hidden();
    Register<TouchCameraControl, Component>("TouchCameraControl").Hidden();
    Register<URP_Autofocus, Component>("URP_Autofocus").Hidden();
}

void RegisterSkeletalTypes() {
    using namespace Engine;
    Register<SpineTimelineClipBehaviour, PlayableBehaviour>("SpineTimelineClipBehaviour").Hidden().Record();
    Register<SpineTimelineClip, PlayableAsset>("SpineTimelineClip").Hidden();
    // This mixer carries Record, which the mixers of the other three track families do not.
    Register<SpineTimelineMixerBehaviour, PlayableBehaviour>("SpineTimelineMixerBehaviour").Hidden().Record();
    Register<SpineTrack, TrackAsset>("SpineTrack").Hidden();
    // Both tracks name SpineTrack as their base instead of TrackAsset, so SpineTrack is entered
    // before them.
    Register<SkeletonAnimationTrack, SpineTrack>("SkeletonAnimationTrack").Hidden();
    Register<SkeletonGraphicTrack, SpineTrack>("SkeletonGraphicTrack").Hidden();
    using MarkerAction = SpineTimelineMarker::SpineTimelineAction;
    // The registered name has no "SpineTimelineMarker." in front, although the enum is nested in
    // that class. The name must match the text in saved data, so it cannot be derived from the C++
    // scope.
    RegisterEnum<MarkerAction>("SpineTimelineAction", {{"SetAnimation", MarkerAction::SetAnimation},
                                                       {"SetEmptyAnimation", MarkerAction::SetEmptyAnimation},
                                                       {"FlipX", MarkerAction::FlipX},
                                                       {"FlipY", MarkerAction::FlipY}});
    Register<SpineTimelineMarker, Marker>("SpineTimelineMarker").Hidden();
    Register<SpineTimelineNotificationReceiver, Component>("SpineTimelineNotificationReceiver");

    RegisterEnum<TrackEventType>("TrackEventType",
                                 {{"OnComplete", TrackEventType::OnComplete}, {"OnEvent", TrackEventType::OnEvent}});
    // The order runs from base to derived: SpineInstance, then its scene and canvas variants, then
    // the Editor form of each. A type added to this chain belongs after the one it names as its
    // base.
    Register<SpineInstance, Component>("SpineInstance");
    Register<SpineAnimationInstance, SpineInstance>("SpineAnimationInstance");
    Register<SpineGraphicInstance, SpineInstance>("SpineGraphicInstance");
    Register<EditorSpineAnimationInstance, SpineAnimationInstance>("EditorSpineAnimationInstance");
    Register<EditorSpineGraphicInstance, SpineGraphicInstance>("EditorSpineGraphicInstance");
    // The names here are spelled exactly as the classes are. Correcting a spelling in the text
    // alone would break the tie with scenes that already use it.
    Register<SkelteonGraphicRefresh, Component>("SkelteonGraphicRefresh");
    Register<SpineTesty, Component>("SpineTesty");
}

void RegisterLighting() {
    using namespace Engine;
    Register<LightmapManager, Component>("XFramework.LightmapManager");
    // Has no base, as it is a plain value and not a component. It precedes LevelLightmapData,
    // whose name it carries as a prefix.
    Register<RendererInfo>("XFramework.LevelLightmapData.RendererInfo");
    Register<LightingScenarioData, Component>("LightingScenarioData");
    Register<LevelLightmapData, Component>("XFramework.LevelLightmapData");
    // The C++ name differs from the registered one: both lightmap holders have a "RendererInfo",
    // and only the part before it tells the two apart.
    Register<PrefabRendererInfo>("XFramework.PrefabLightmapData.RendererInfo");
    Register<LightInfo>("XFramework.PrefabLightmapData.LightInfo");
    Register<PrefabLightmapData, Component>("XFramework.PrefabLightmapData");

    Register<ChangeMaterial, Component>("XFramework.ChangeMaterial");
    Register<ChangeMaterial_Cloud, Component>("XFramework.ChangeMaterial_Cloud");
    Register<ChangeMaterial_Emission, Component>("XFramework.ChangeMaterial_Emission");
    Register<LightBeam, Component>("XFramework.LightBeam");
    // Some names carry the "XFramework." prefix and some do not. The prefix is part of the name,
    // so a lookup without it does not find the same entry.
    Register<DayNightController, Component>("DayNightController");
    Register<Interactor, Component>("Interactor");
    Register<UVScollAd, Component>("UVScollAd");
    Register<PlayerRandomAniamtion, Component>("PlayerRandomAniamtion");
    Register<DragonBoneBehavior, Component>("XFramework.DragonBoneBehavior");
    Register<TestLightMapping, Component>("TestLightMapping");
    Register<RandomWalk, Component>("RandomWalk");
}

void RegisterVehicles() {
    using namespace Engine;
    Register<Vehicle, Component>("Vehicle");
    Register<VehicleQueue, Component>("VehicleQueue");
}

}  // namespace

// Call it before loading anything that names these types. The helpers do not depend on each
// other's entries for a base type, as each base from the scene code is entered in the same helper
// as its derived types.
void RegisterSceneTypes() {
    RegisterTimelineTracks();
    RegisterEffects();
    RegisterCameraControllers();
    RegisterSkeletalTypes();
    RegisterLighting();
    RegisterVehicles();
}

}  // namespace XFramework
