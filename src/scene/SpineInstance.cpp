/*
 * Dresses and animates skeletal characters through one shared base, which reaches the skeleton and
 * animation state through virtual getters that the scene and canvas variants supply. Awake finds
 * the variant's component, and Start then combines the default skins, so the component must be
 * there by that time. PlayAnimation stores callbacks under the animation's name, and the state's
 * complete and event signals look them up there. Some operations log an Error and carry on, while
 * others let it reach the caller. The last two components refresh a material and try skins out.
 */
#include "scene/SpineInstance.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/SkinRepacker.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

using namespace Engine;

namespace {

// The mix duration used when an empty name stands for "no animation";
// SpineInstance::SetEmptyAnimation takes its own from the caller instead.
constexpr float EmptyMix = 0.1f;
constexpr const char* RepackedSkin = "Repacked skin";

/// Runs a step that may fail on bad input from a script; the failure is logged as an error.
template <class Work>
void Logged(Work&& work) {
    // Only Error is caught; other exceptions pass through. What the step did before it failed is
    // not undone, so callers give their results a default beforehand.
    try {
        work();
    } catch (const Error& error) {
        Log::Error(error.what());
    }
}

}  // namespace

void SpineInstance::Describe(TypeBuilder<SpineInstance>& type) {
    type.Saved("defaultSkines", &SpineInstance::defaultSkines)
        .Field("runtimeMaterial", &SpineInstance::runtimeMaterial)
        .Field("runtimeAtlas", &SpineInstance::runtimeAtlas)
        .ReadOnly("characterSkin", &SpineInstance::characterSkin)
        .Property("skeleton", &SpineInstance::skeleton)
        .Property("animationState", &SpineInstance::animationState)
        .Property("skeletonDataAsset", &SpineInstance::skeletonDataAsset)
        .Method("SetTimeScale", &SpineInstance::SetTimeScale)
        .Method("CombineSkin", &SpineInstance::CombineSkin)
        .Method("OptimizeSkin", &SpineInstance::OptimizeSkin)
        .Method("SetAttachment", &SpineInstance::SetAttachment)
        .Method("SetAnimation", &SpineInstance::SetAnimation)
        .Method("PlayAnimation", &SpineInstance::PlayAnimation, {nullptr, nullptr})
        .Method("SetEmptyAnimation", &SpineInstance::SetEmptyAnimation)
        .Method("ClearTracks", &SpineInstance::ClearTracks)
        .Method("ClearEvents", &SpineInstance::ClearEvents)
        .Method("Flip", &SpineInstance::Flip)
        .Method("GetAnimationDuration", &SpineInstance::GetAnimationDuration)
        .Method("GetCurrentDuration", &SpineInstance::GetCurrentDuration)
        .Method("SetCurrentTimeScale", &SpineInstance::SetCurrentTimeScale);
}

// Turns a missing skeleton into an Error that names the character, so callers can use the
// reference without a test. The getter is null while the variant has no component, or when that
// component has no skeleton.
Skeleton& SpineInstance::RequireSkeleton() {
    Skeleton* found = skeleton();
    if (!found) throw Error("the character \"{}\" has no skeleton", name());
    return *found;
}

AnimationState& SpineInstance::RequireState() {
    AnimationState* found = animationState();
    if (!found) throw Error("the character \"{}\" has no animation state", name());
    return *found;
}

void SpineInstance::CombineSkin(const std::vector<std::string>& skins) {
    // An empty list changes nothing: the worn skin and the stored callbacks both stay.
    if (skins.empty()) return;
    Skeleton& worn = RequireSkeleton();
    // Built anew on each call, so parts from an earlier combination do not linger and the data's
    // own skins are only read. For "hat", "" and "coat" with no "hat" in the data, one error is
    // logged and "coat" is worn alone.
    characterSkin = New<Skin>("character-base");
    for (const std::string& name : skins) {
        if (name.empty()) continue;
        if (const Skin* part = worn.data().FindSkin(name)) {
            characterSkin->AddSkin(*part);
        } else {
            Log::Error("The skin \"{}\" of \"{}\" was not found.", name, this->name());
        }
    }
    worn.SetSkin(characterSkin.Get());
    // Slots keep their old attachments after a change of skin; the setup pose makes them take
    // those of the new one.
    worn.SetSlotsToSetupPose();
    // A change of clothes also forgets the callbacks, so a caller that still wants them must call
    // PlayAnimation afterwards.
    ClearEvents();
}

bool SpineInstance::IsShared(const Skin& skin) {
    const SkeletonData& data = RequireSkeleton().data();
    // Compares addresses, not names: a combined skin that happens to share a name with one of the
    // data's skins is still the character's own.
    return std::ranges::any_of(data.skins, [&](const Ref<Skin>& own) { return own.Get() == &skin; });
}

// Builds the new skin first, then swaps the fields, dresses the skeleton and only at the end
// destroys the old material and atlas. An Error from the checks or the repacking therefore leaves
// the character as it was.
void SpineInstance::OptimizeSkin() {
    Skeleton& worn = RequireSkeleton();
    // A skeleton without a skin of its own falls back to the data's default skin, and only when
    // both are absent does this fail.
    const Ref<Skin> current = worn.skin() ? worn.skin() : worn.data().defaultSkin();
    if (!current) throw Error("the character \"{}\" wears no skin to repack", name());
    const SkeletonDataAsset* asset = skeletonDataAsset();
    // The asset's primary material serves as the model for the repacked one; a plain new material
    // stands in when there is no asset or it has none.
    const Ref<Material> model = asset && asset->primaryMaterial() ? asset->primaryMaterial() : New<Material>();
    const SkinRepacker::Result made = SkinRepacker::Repack(*current, RepackedSkin, *model, {});
    // The skin just repacked may have been drawn from the last repacking's texture, so that goes only now.
    const Ref<Material> previousMaterial = std::exchange(runtimeMaterial, made.material);
    const Ref<Texture> previousAtlas = std::exchange(runtimeAtlas, made.atlas);
    // Emptying a skin from the shared data would undress the other characters that wear it, so
    // only a skin of this character's own is cleared.
    if (!IsShared(*current)) current->Clear();
    worn.SetSkin(made.skin.Get());
    worn.SetSlotsToSetupPose();
    // The setup pose has just reset the slots, so the running animations are applied again at
    // once. A character without a state is left in the setup pose.
    if (AnimationState* state = animationState()) state->Apply(worn);
    Destroy(previousMaterial);
    Destroy(previousAtlas);
    // Comes last, when the skeleton and both runtime fields already hold the new skin's material
    // and atlas.
    SkinRepacker::ClearCache();
    Resources::UnloadUnusedAssets();
}

void SpineInstance::SetAttachment(const std::string& slot, const std::string& attachment) {
    RequireSkeleton().SetAttachment(slot, attachment);
}

// Lets an Error reach the caller, unlike PlayAnimation, and leaves the callback table alone. An
// animation that was given callbacks by PlayAnimation earlier still fires them when it is started
// here.
void SpineInstance::SetAnimation(int trackIndex, const std::string& name, bool loop) {
    if (name.empty()) {
        RequireState().SetEmptyAnimation(trackIndex, EmptyMix);
    } else {
        RequireState().SetAnimation(trackIndex, name, loop);
    }
}

void SpineInstance::PlayAnimation(int trackIndex, const std::string& name, bool loop, Delegate<void()> onComplete,
                                  Delegate<void()> onEvent) {
    Logged([&] {
        AnimationState& state = RequireState();
        if (name.empty()) {
            state.SetEmptyAnimation(trackIndex, EmptyMix);
            return;
        }
        const TrackEntry& entry = state.SetAnimation(trackIndex, name, loop);
        // The key is the animation's name, so two tracks that play "walk" share one set of
        // callbacks, and the later call replaces the earlier completion callback.
        Callbacks& callbacks = _trackEntry2EventDic[entry.animation().name];
        // Without a completion callback this character hears no completion at all, until a later call gives one.
        callbacks[TrackEventType::OnComplete] = onComplete;
        // Removed before it is added, so repeated calls do not pile up listeners and run one
        // callback several times.
        state.complete.RemoveListener({this, &SpineInstance::Completed});
        if (onComplete) state.complete.AddListener({this, &SpineInstance::Completed});
        // Without an event callback the one stored earlier for this animation stays, whereas the
        // completion callback above is overwritten even by an empty one.
        if (onEvent) {
            callbacks[TrackEventType::OnEvent] = onEvent;
            state.event.RemoveListener({this, &SpineInstance::Announced});
            state.event.AddListener({this, &SpineInstance::Announced});
        }
    });
}

// The pointer leads into the table and holds only until ClearEvents empties it, so callers finish
// with it before they run a callback.
SpineInstance::Callbacks* SpineInstance::CallbacksOf(const TrackEntry* entry) {
    if (!entry) return nullptr;
    const auto found = _trackEntry2EventDic.find(entry->animation().name);
    return found == _trackEntry2EventDic.end() ? nullptr : &found->second;
}

void SpineInstance::Completed(TrackEntry* entry) {
    const Callbacks* callbacks = CallbacksOf(entry);
    if (!callbacks) return;
    const auto found = callbacks->find(TrackEventType::OnComplete);
    // A copy, as the callback may replace the table that holds it.
    if (found != callbacks->end() && found->second) Delegate<void()>(found->second)();
}

void SpineInstance::Announced(TrackEntry* entry, SkeletonEvent event) {
    // Only skeleton events whose whole number is 1 reach the script; the rest are dropped here
    // without a log.
    if (event.intValue != 1) return;
    const Callbacks* callbacks = CallbacksOf(entry);
    if (!callbacks) return;
    const auto found = callbacks->find(TrackEventType::OnEvent);
    // Copied for the same reason as in Completed: the callback may call CombineSkin, which clears
    // the table.
    if (found != callbacks->end() && found->second) Delegate<void()>(found->second)();
}

// The listeners on the animation state remain, but they find no entry and do nothing until
// PlayAnimation fills the table again.
void SpineInstance::ClearEvents() {
    for (auto& [name, callbacks] : _trackEntry2EventDic) callbacks.clear();
    _trackEntry2EventDic.clear();
}

void SpineInstance::SetEmptyAnimation(int trackIndex, float mixDuration) {
    Logged([&] { RequireState().SetEmptyAnimation(trackIndex, mixDuration); });
}

void SpineInstance::ClearTracks() { RequireState().ClearTracks(); }

void SpineInstance::Flip(float x) {
    // Sets the scale instead of negating it, so the same call twice keeps the facing. The size of
    // x is lost: 0.3 gives 1 and -7 gives -1. A zero returns before the skeleton is asked for and
    // so cannot fail.
    if (x != 0) RequireSkeleton().scaleX = x > 0 ? 1.0f : -1.0f;
}

float SpineInstance::GetAnimationDuration(const std::string& name) {
    float duration = 0;
    Logged([&] {
        const SkeletalAnimation* animation = RequireSkeleton().data().FindAnimation(name);
        // Thrown to be caught by Logged around it, which leaves the duration at 0. The explicit
        // this is needed because the parameter hides the character's name().
        if (!animation) throw Error("the character \"{}\" has no animation \"{}\"", this->name(), name);
        duration = animation->duration;
    });
    return duration;
}

float SpineInstance::GetCurrentDuration(int trackIndex) {
    float duration = 0;
    Logged([&] {
        const TrackEntry* entry = RequireState().GetCurrent(trackIndex);
        if (!entry) throw Error("the character \"{}\" plays nothing on track {}", name(), trackIndex);
        duration = entry->animation().duration;
    });
    return duration;
}

// Affects just the entry now on the track, while SetTimeScale acts on the whole component. A track
// that plays nothing is passed over silently, but a missing state throws.
void SpineInstance::SetCurrentTimeScale(int trackIndex, float duration) {
    TrackEntry* entry = RequireState().GetCurrent(trackIndex);
    if (!entry) return;
    // A play-through in no time, or in a time that is no number, has no speed: the entry keeps the one it has.
    if (!(duration > 0) || !std::isfinite(duration)) {
        Log::Error("The character \"{}\" cannot play track {} through in {} seconds.", name(), trackIndex, duration);
        return;
    }
    // An animation of 2 seconds asked to last 0.5 runs at 4 times its speed; asked to last 4, it
    // runs at half.
    entry->timeScale = entry->animation().duration / duration;
}

void SpineAnimationInstance::Describe(TypeBuilder<SpineAnimationInstance>& type) {
    type.Saved("skeletonAnimation", &SpineAnimationInstance::skeletonAnimation);
}

void SpineAnimationInstance::Awake() {
    // A component assigned in the scene wins; the search on the own object only fills a gap. If
    // both fail, the getters return null and the Require methods throw.
    if (!skeletonAnimation) skeletonAnimation = GetComponent<SkeletonAnimation>();
}

Skeleton* SpineAnimationInstance::skeleton() { return skeletonAnimation ? skeletonAnimation->skeleton() : nullptr; }

AnimationState* SpineAnimationInstance::animationState() {
    return skeletonAnimation ? skeletonAnimation->animationState() : nullptr;
}

SkeletonDataAsset* SpineAnimationInstance::skeletonDataAsset() {
    return skeletonAnimation ? skeletonAnimation->skeletonDataAsset.Get() : nullptr;
}

void SpineAnimationInstance::SetTimeScale(float timeScale) {
    if (skeletonAnimation) skeletonAnimation->timeScale = timeScale;
}

void SpineGraphicInstance::Describe(TypeBuilder<SpineGraphicInstance>& type) {
    type.Saved("skeletonGraphic", &SpineGraphicInstance::skeletonGraphic);
}

void SpineGraphicInstance::Awake() {
    // Same rule as in the scene variant, with the canvas component in place of the skeleton
    // animation.
    if (!skeletonGraphic) skeletonGraphic = GetComponent<SkeletonGraphic>();
}

Skeleton* SpineGraphicInstance::skeleton() { return skeletonGraphic ? skeletonGraphic->skeleton() : nullptr; }

AnimationState* SpineGraphicInstance::animationState() {
    return skeletonGraphic ? skeletonGraphic->animationState() : nullptr;
}

SkeletonDataAsset* SpineGraphicInstance::skeletonDataAsset() {
    return skeletonGraphic ? skeletonGraphic->skeletonDataAsset.Get() : nullptr;
}

void SpineGraphicInstance::SetTimeScale(float timeScale) {
    if (skeletonGraphic) skeletonGraphic->timeScale = timeScale;
}

template <class Instance>
void EditorSpineInstance<Instance>::Describe(TypeBuilder<EditorSpineInstance>& type) {
    // Lists only what this template adds; the base named at registration describes the skins and
    // the animation methods.
    type.Saved("slot", &EditorSpineInstance::slot)
        .Saved("attachment", &EditorSpineInstance::attachment)
        .Saved("spineAnim", &EditorSpineInstance::spineAnim)
        .Method("TestCombine", &EditorSpineInstance::TestCombine)
        .Method("TestOptimize", &EditorSpineInstance::TestOptimize)
        .Method("TestAttach", &EditorSpineInstance::TestAttach)
        .Method("TestAnimation", &EditorSpineInstance::TestAnimation)
        .Method("TestAnimationEmpty", &EditorSpineInstance::TestAnimationEmpty);
}

// The template's Describe is defined in this source file alone, so each variant used elsewhere
// must be instantiated here, or linking fails.
template class EditorSpineInstance<SpineAnimationInstance>;
template class EditorSpineInstance<SpineGraphicInstance>;

void SkelteonGraphicRefresh::Describe(TypeBuilder<SkelteonGraphicRefresh>& type) {
    type.Saved("myMaterial", &SkelteonGraphicRefresh::myMaterial)
        .Field("skeletonGraphic1", &SkelteonGraphicRefresh::skeletonGraphic1);
}

void SkelteonGraphicRefresh::Awake() {
    skeletonGraphic1 = GetComponent<SkeletonGraphic>();
    // The wait runs as a routine, so Awake returns at once and the graphic shows its first
    // material until then.
    StartRoutine(YieldRefresh());
}

Routine SkelteonGraphicRefresh::YieldRefresh() {
    co_await Seconds{0.5};
    // Tested after the wait, when the reference is used, which also covers an object that had no
    // graphic to begin with.
    if (skeletonGraphic1) skeletonGraphic1->SetMaterial(myMaterial.Get());
}

void SpineTesty::Describe(TypeBuilder<SpineTesty>& type) {
    type.Saved("spineInstance", &SpineTesty::spineInstance)
        .Field("characterSkin", &SpineTesty::characterSkin)
        .Saved("defaultSkines", &SpineTesty::defaultSkines)
        .Saved("flip", &SpineTesty::flip)
        .Method("ChangeSkin", &SpineTesty::ChangeSkin)
        .Method("Flip", &SpineTesty::Flip)
        .Method("UpdateCharacterSkin", &SpineTesty::UpdateCharacterSkin);
}

void SpineTesty::ChangeSkin() {
    // Goes through CombineSkin and so also drops the character's callbacks; an empty list leaves
    // it as it is.
    if (spineInstance) spineInstance->CombineSkin(defaultSkines);
}

void SpineTesty::Flip(float horizontal) {
    // Cuts the input down to a direction before passing it on, and ignores 0 as
    // SpineInstance::Flip does.
    if (horizontal != 0 && spineInstance) spineInstance->Flip(horizontal > 0 ? 1.0f : -1.0f);
}
