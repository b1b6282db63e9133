/*
 * Makes the animation types known to the type registry under their "Engine." names, and hooks
 * playback into the frame. One function covers each group: curves and gradients, the animator,
 * timelines, and skeletons. Some types have their saved members listed here, while others are
 * registered by name alone.
 */
#include "engine/animation/RegisterTypes.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Gradient.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Frame.h"

namespace Engine {
namespace {

void RegisterCurves() {
    RegisterEnum<Ease>(
        "Engine.Ease",
        {{"Linear", Ease::Linear}, {"Step", Ease::Step}, {"In", Ease::In}, {"Out", Ease::Out}, {"InOut", Ease::InOut}});
    // The wrap mode of curves, apart from `DirectorWrapMode` below: both have a "Loop", but they
    // are separate enums under separate names.
    RegisterEnum<WrapMode>("Engine.WrapMode",
                           {{"Clamp", WrapMode::Clamp}, {"Loop", WrapMode::Loop}, {"PingPong", WrapMode::PingPong}});
    Register<Keyframe>("Engine.Keyframe");
    Register<AnimationCurve>("Engine.AnimationCurve");
    RegisterEnum<GradientMode>("Engine.GradientMode", {{"Blend", GradientMode::Blend}, {"Fixed", GradientMode::Fixed}});
    Register<GradientColorKey>("Engine.GradientColorKey");
    Register<GradientAlphaKey>("Engine.GradientAlphaKey");
    Register<Gradient>("Engine.Gradient");
}

void RegisterAnimator() {
    // The members are tied to their saved names here, one by one, so a member added to the struct
    // is not saved until it has a line of its own.
    Register<PropertyTrack>("Engine.PropertyTrack")
        .Hidden()
        .Saved("path", &PropertyTrack::path)
        .Saved("component", &PropertyTrack::component)
        .Saved("property", &PropertyTrack::property)
        .Saved("keys", &PropertyTrack::keys);
    Register<AnimationEvent>("Engine.AnimationEvent")
        .Hidden()
        .Saved("time", &AnimationEvent::time)
        .Saved("message", &AnimationEvent::message);
    Register<AnimationClip, Asset>("Engine.AnimationClip");
    // `next` and `trigger` are saved with the state itself, beside its clip, so a state carries
    // its own way out.
    Register<AnimatorState>("Engine.AnimatorState")
        .Hidden()
        .Saved("name", &AnimatorState::name)
        .Saved("clip", &AnimatorState::clip)
        .Saved("speed", &AnimatorState::speed)
        .Saved("loop", &AnimatorState::loop)
        .Saved("trigger", &AnimatorState::trigger)
        .Saved("next", &AnimatorState::next);
    Register<AnimatorController, Asset>("Engine.AnimatorController");
    Register<Animator, Component>("Engine.Animator");
}

void RegisterTimeline() {
    Register<PlayableBehaviour>("Engine.PlayableBehaviour").Hidden().Record();
    Register<PlayableAsset>("Engine.PlayableAsset").Hidden().Record();
    // Saved names need not match the members: `asset` is saved as "content". Renaming a member in
    // C++ leaves its saved name alone, while changing the string changes the name that is saved.
    Register<TimelineClip>("Engine.TimelineClip")
        .Hidden()
        .Saved("start", &TimelineClip::start)
        .Saved("duration", &TimelineClip::duration)
        .Saved("content", &TimelineClip::asset)
        .Saved("clipIn", &TimelineClip::clipIn)
        .Saved("timeScale", &TimelineClip::timeScale)
        .Saved("displayName", &TimelineClip::displayName);
    Register<Marker>("Engine.Marker").Hidden().Record().SavedOnly("time", &Marker::time);
    Register<TrackAsset>("Engine.TrackAsset").Hidden();
    Register<TimelineAsset, Asset>("Engine.TimelineAsset");
    // C++ cannot list the enumerators by itself, so one added to the enum needs a pair here too.
    RegisterEnum<PlayState>("Engine.PlayState", {{"Paused", PlayState::Paused}, {"Playing", PlayState::Playing}});
    RegisterEnum<DirectorWrapMode>(
        "Engine.DirectorWrapMode",
        {{"Hold", DirectorWrapMode::Hold}, {"Loop", DirectorWrapMode::Loop}, {"None", DirectorWrapMode::None}});
    // Registered directly under `Component`, although the C++ class derives from `Playback`, which
    // has no registration of its own in this function.
    Register<PlayableDirector, Component>("Engine.PlayableDirector");
}

void RegisterSkeletons() {
    // What scripts see of the bones, slots, skins and the rest is set in the `Describe` functions
    // of those types, so a new member belongs there and not here.
    Register<BoneData>("Engine.BoneData");
    Register<SlotData>("Engine.SlotData");
    Register<SkeletonEvent>("Engine.SkeletonEvent");
    Register<Attachment>("Engine.Attachment");
    Register<Skin>("Engine.Skin");
    Register<SkeletalAnimation>("Engine.SkeletalAnimation");
    Register<SkeletonData>("Engine.SkeletonData");
    Register<Bone>("Engine.Bone");
    Register<Slot>("Engine.Slot");
    Register<Skeleton>("Engine.Skeleton");
    Register<AnimationStateData>("Engine.AnimationStateData");
    Register<TrackEntry>("Engine.TrackEntry");
    Register<AnimationState>("Engine.AnimationState");
    Register<AnimationMix>("Engine.AnimationMix").Hidden();
    Register<SkeletonDataAsset, Asset>("Engine.SkeletonDataAsset");
    Register<AnimationReferenceAsset, Asset>("Engine.AnimationReferenceAsset");
    Register<SkeletonRenderer, Renderer>("Engine.SkeletonRenderer");
    Register<SkeletonAnimation, Component>("Engine.SkeletonAnimation");
}

}  // namespace

void RegisterAnimationTypes() {
    RegisterCurves();
    RegisterAnimator();
    RegisterTimeline();
    RegisterSkeletons();
    // Playables that are listed move on only through this call. `SkeletonAnimation` does not
    // depend on it: it is a plain component and advances in its own `Update`.
    Frame::On(Frame::Phase::Animation, &Playback::AdvanceAll);
}

}  // namespace Engine
