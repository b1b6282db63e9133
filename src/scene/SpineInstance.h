#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/ui/SkeletonGraphic.h"

/// The callbacks that a character keeps for each animation.
enum class TrackEventType { OnComplete = 0, OnEvent = 1 };

/// A skeletal character that Lua dresses, turns and animates. It puts its skins together from named parts when it
/// starts, and can repack them into one texture. Callbacks go by animation name, not by track.
class SpineInstance : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SpineInstance>& type);

    virtual Engine::Skeleton* skeleton() = 0;
    virtual Engine::AnimationState* animationState() = 0;
    virtual Engine::SkeletonDataAsset* skeletonDataAsset() = 0;
    virtual void SetTimeScale(float timeScale) = 0;

    /// Wears the named skins of the data together; a name that it lacks is logged and left out.
    void CombineSkin(const std::vector<std::string>& skins);
    /// Copies the pictures of the current skin into one texture and wears the copy.
    void OptimizeSkin();
    /// An empty attachment clears the slot.
    void SetAttachment(const std::string& slot, const std::string& attachment);

    /// An empty name fades the track out.
    void SetAnimation(int trackIndex, const std::string& name, bool loop);
    void PlayAnimation(int trackIndex, const std::string& name, bool loop, Engine::Delegate<void()> onComplete,
                       Engine::Delegate<void()> onEvent);
    void SetEmptyAnimation(int trackIndex, float mixDuration);
    void ClearTracks();
    void ClearEvents();

    /// Faces right for a positive x and left for a negative one; 0 keeps the facing.
    void Flip(float x);

    /// Seconds; 0, with a logged error, when there is no such animation.
    float GetAnimationDuration(const std::string& name);
    /// Seconds of the track's current animation; 0, with a logged error, when the track plays nothing.
    float GetCurrentDuration(int trackIndex);
    /// Has the track's current animation play through once in `duration` seconds.
    void SetCurrentTimeScale(int trackIndex, float duration);

    std::vector<std::string> defaultSkines;
    Engine::Ref<Engine::Skin> characterSkin;
    Engine::Ref<Engine::Material> runtimeMaterial;
    Engine::Ref<Engine::Texture> runtimeAtlas;

protected:
    void Start() override { CombineSkin(defaultSkines); }
    void OnDestroy() override { ClearEvents(); }

private:
    using Callbacks = std::map<TrackEventType, Engine::Delegate<void()>>;

    Engine::Skeleton& RequireSkeleton();
    Engine::AnimationState& RequireState();
    /// Whether the skin is one of the skeleton data's own, which other characters wear too.
    bool IsShared(const Engine::Skin& skin);
    void Completed(Engine::TrackEntry* entry);
    void Announced(Engine::TrackEntry* entry, Engine::SkeletonEvent event);
    /// Null when the animation has none.
    Callbacks* CallbacksOf(const Engine::TrackEntry* entry);

    std::map<std::string, Callbacks> _trackEntry2EventDic;
};

/// A character in the scene, played by the skeleton component on its object.
class SpineAnimationInstance : public SpineInstance {
public:
    static void Describe(Engine::TypeBuilder<SpineAnimationInstance>& type);

    Engine::Skeleton* skeleton() override;
    Engine::AnimationState* animationState() override;
    Engine::SkeletonDataAsset* skeletonDataAsset() override;
    void SetTimeScale(float timeScale) override;

    Engine::Ref<Engine::SkeletonAnimation> skeletonAnimation;

protected:
    void Awake() override;
};

/// A character on a canvas, played by the skeleton graphic on its object.
class SpineGraphicInstance : public SpineInstance {
public:
    static void Describe(Engine::TypeBuilder<SpineGraphicInstance>& type);

    Engine::Skeleton* skeleton() override;
    Engine::AnimationState* animationState() override;
    Engine::SkeletonDataAsset* skeletonDataAsset() override;
    void SetTimeScale(float timeScale) override;

    Engine::Ref<Engine::SkeletonGraphic> skeletonGraphic;

protected:
    void Awake() override;
};

/// A character with commands for trying its operations out by hand.
template <class Instance>
class EditorSpineInstance : public Instance {
public:
    static void Describe(Engine::TypeBuilder<EditorSpineInstance>& type);

    void TestCombine() { this->CombineSkin(this->defaultSkines); }
    void TestOptimize() { this->OptimizeSkin(); }
    void TestAttach() { this->SetAttachment(slot, attachment); }
    void TestAnimation() { this->SetAnimation(1, spineAnim, true); }
    void TestAnimationEmpty() { this->SetAnimation(1, {}, true); }

    std::string slot;
    std::string attachment;
    std::string spineAnim;
};

using EditorSpineAnimationInstance = EditorSpineInstance<SpineAnimationInstance>;
using EditorSpineGraphicInstance = EditorSpineInstance<SpineGraphicInstance>;

/// Gives the skeleton graphic on its object another material half a second after it is made.
class SkelteonGraphicRefresh final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SkelteonGraphicRefresh>& type);

    Engine::Ref<Engine::Material> myMaterial;
    Engine::Ref<Engine::SkeletonGraphic> skeletonGraphic1;

private:
    void Awake() override;
    Engine::Routine YieldRefresh();
};

/// Dresses a character when it starts and turns it on request, for trying skins out.
class SpineTesty final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SpineTesty>& type);

    void ChangeSkin();
    void Flip(float horizontal);
    void UpdateCharacterSkin() {}

    Engine::Ref<SpineInstance> spineInstance;
    Engine::Ref<Engine::Skin> characterSkin;
    std::vector<std::string> defaultSkines;
    float flip = 1;

private:
    void Start() override { ChangeSkin(); }
};
