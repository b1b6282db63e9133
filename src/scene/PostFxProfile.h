#pragma once

#include <vector>

#include "engine/assets/Asset.h"

/// A float setting of a screen effect that never goes below its floor.
struct MinFloatParameter {
    static void Describe(Engine::TypeBuilder<MinFloatParameter>& type);

    /// Raised to `min`; NaN is refused.
    void Set(float wanted);

    float value = 0;
    float min = 0;
};

/// One screen effect of a profile.
class PostFxEffect : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<PostFxEffect>& type);

    bool active = true;
};

/// Blurs what lies nearer or farther than the focus distance.
class DepthOfField : public PostFxEffect {
public:
    static void Describe(Engine::TypeBuilder<DepthOfField>& type);

    MinFloatParameter focusDistance{10, 0.1f};
};

/// The screen effects that a camera's picture goes through, as a data asset.
class PostFxProfile : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<PostFxProfile>& type);

    /// The profile's effect of that kind, or null.
    template <class T>
    T* TryGet() const {
        for (const Engine::Ref<PostFxEffect>& effect : components) {
            if (T* found = dynamic_cast<T*>(effect.Get())) return found;
        }
        return nullptr;
    }

    std::vector<Engine::Ref<PostFxEffect>> components;
};
