#pragma once

#include "engine/animation/AnimationState.h"
#include "engine/assets/TextAsset.h"

namespace Engine {

/// A fade time between two animations, by their names.
struct AnimationMix {
    static void Describe(TypeBuilder<AnimationMix>& type);

    std::string from;
    std::string to;
    float duration = 0;
};

/// A skeleton as content: the skeleton file, the atlases that hold its pictures, their materials, and fade times.
/// The file is read when the data is first asked for.
class SkeletonDataAsset final : public Asset {
public:
    static void Describe(TypeBuilder<SkeletonDataAsset>& type);

    /// Throws, naming the asset, when the file is missing or wrong.
    SkeletonData& GetSkeletonData();
    AnimationStateData& GetAnimationStateData();
    /// Forgets what was read, so that the next request reads the file again.
    void Clear();
    /// The material of the first atlas, or null.
    Material* primaryMaterial() const { return materials.empty() ? nullptr : materials.front().Get(); }

    Ref<TextAsset> skeletonJson;
    std::vector<Ref<Atlas>> atlases;
    /// One for each atlas, in the same order.
    std::vector<Ref<Material>> materials;
    float defaultMix = 0.2f;
    std::vector<AnimationMix> mixes;

private:
    Ref<SkeletonData> m_data;
    Ref<AnimationStateData> m_stateData;
};

/// One animation of a skeleton, as a timeline clip or a marker refers to it.
class AnimationReferenceAsset final : public Asset {
public:
    static void Describe(TypeBuilder<AnimationReferenceAsset>& type);

    /// Null when the data or the animation cannot be found.
    SkeletalAnimation* animation() const;

    Ref<SkeletonDataAsset> skeletonDataAsset;
    std::string animationName;
};

}  // namespace Engine
