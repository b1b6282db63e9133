#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/meta/Type.h"

namespace Engine {

/// A number of a post-processing effect that may not go below `min`. The profile applies it only when
/// `overrideState` is set, as setting a value does.
struct MinFloatParameter {
    static void Describe(TypeBuilder<MinFloatParameter>& type);

    float value = 0;
    float min = 0;
    bool overrideState = false;

    /// Sets the value, kept at `min` or above, and marks it as applied. NaN is refused.
    void Override(float to);
};

/// One effect of a post-processing profile.
class PostProcessEffect : public Asset {
public:
    static void Describe(TypeBuilder<PostProcessEffect>& type);

    bool active = true;
};

/// Keeps sharp what lies at the focus distance from the camera.
class DepthOfField final : public PostProcessEffect {
public:
    static void Describe(TypeBuilder<DepthOfField>& type);

    /// In world units.
    MinFloatParameter focusDistance{.value = 10, .min = 0.1f};
};

/// The effects of post-processing and their settings, shared by whatever uses the profile.
class PostProcessProfile final : public Asset {
public:
    static void Describe(TypeBuilder<PostProcessProfile>& type);

    /// The first effect of that type or one derived from it; null without one.
    PostProcessEffect* TryGet(const Type& type) const;
    template <std::derived_from<PostProcessEffect> T>
    T* TryGet() const {
        return static_cast<T*>(TryGet(TypeOf<T>()));
    }
    /// Adds an effect of that type, or gives the one there is.
    PostProcessEffect& Add(const Type& type);

    std::vector<Ref<PostProcessEffect>> components;
};

}  // namespace Engine
