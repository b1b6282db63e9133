/*
 * Turns the text of a skeleton file into shared data on the first request and hands out the same
 * objects after that. The state data is built on top of the skeleton data, with the fade times
 * copied in, so a later change to the atlases, materials or mixes shows only after Clear. A
 * reference asset goes through the same request and then looks its animation up by name.
 */
#include "engine/animation/SkeletonDataAsset.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {

void AnimationMix::Describe(TypeBuilder<AnimationMix>& type) {
    type.Saved("from", &AnimationMix::from).Saved("to", &AnimationMix::to).Saved("duration", &AnimationMix::duration);
}

void SkeletonDataAsset::Describe(TypeBuilder<SkeletonDataAsset>& type) {
    type.Saved("skeletonJson", &SkeletonDataAsset::skeletonJson)
        .Saved("atlases", &SkeletonDataAsset::atlases)
        .Saved("materials", &SkeletonDataAsset::materials)
        .Saved("defaultMix", &SkeletonDataAsset::defaultMix)
        .Saved("mixes", &SkeletonDataAsset::mixes)
        .Method("GetSkeletonData", &SkeletonDataAsset::GetSkeletonData)
        .Method("GetAnimationStateData", &SkeletonDataAsset::GetAnimationStateData)
        .Method("Clear", &SkeletonDataAsset::Clear)
        .Property("primaryMaterial", &SkeletonDataAsset::primaryMaterial);
}

// A failed read leaves m_data null, so the next call tries the file again.
SkeletonData& SkeletonDataAsset::GetSkeletonData() {
    if (m_data) return *m_data;
    if (!skeletonJson) throw Error("the skeleton \"{}\" has no skeleton file", name());
    try {
        m_data = SkeletonData::Parse(skeletonJson->text(), atlases, materials);
    } catch (const Error& error) {
        throw Error("the skeleton \"{}\": {}", name(), error.what());
    }
    return *m_data;
}

AnimationStateData& SkeletonDataAsset::GetAnimationStateData() {
    if (m_stateData) return *m_stateData;
    // Stands outside the try below because errors from GetSkeletonData already carry the asset's
    // name.
    const Ref<AnimationStateData> stateData = New<AnimationStateData>(GetSkeletonData());
    stateData->defaultMix = defaultMix;
    try {
        for (const AnimationMix& mix : mixes) stateData->SetMix(mix.from, mix.to, mix.duration);
    } catch (const Error& error) {
        throw Error("the skeleton \"{}\": {}", name(), error.what());
    }
    // Stored only after the mixes are in, so a mix that throws leaves no half-filled state data
    // behind.
    m_stateData = stateData;
    return *m_stateData;
}

// Both go together, since the state data was made from the skeleton data.
void SkeletonDataAsset::Clear() {
    m_data = nullptr;
    m_stateData = nullptr;
}

void AnimationReferenceAsset::Describe(TypeBuilder<AnimationReferenceAsset>& type) {
    type.Saved("skeletonDataAsset", &AnimationReferenceAsset::skeletonDataAsset)
        .Saved("animationName", &AnimationReferenceAsset::animationName)
        .Property("animation", &AnimationReferenceAsset::animation);
}

SkeletalAnimation* AnimationReferenceAsset::animation() const {
    if (!skeletonDataAsset) return nullptr;
    SkeletalAnimation* found = nullptr;
    Guarded([&] { found = skeletonDataAsset->GetSkeletonData().FindAnimation(animationName); });
    return found;
}

}  // namespace Engine
