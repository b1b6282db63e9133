#pragma once

#include "engine/base/Color.h"
#include "engine/world/Component.h"

namespace Engine {

enum class LightType { Directional, Point, Spot };

/// What of a light goes into the baked lighting: nothing, all of it, or its indirect light beside its live one.
enum class BakeKind { Live = 0, Baked = 1, Mixed = 2 };

/// How a mixed light's baked part joins its live part.
enum class MixedLighting { IndirectOnly = 0, ShadowMask = 1, Subtractive = 2 };

/// What the last bake made of a light.
struct BakeResult {
    static void Describe(TypeBuilder<BakeResult>& type);

    bool operator==(const BakeResult&) const = default;

    bool isBaked = false;
    BakeKind bakeKind = BakeKind::Live;
    MixedLighting mixedLighting = MixedLighting::IndirectOnly;
    /// The light that the probes' occlusion stands for, and the channel of the shadow mask that holds its shadows.
    int probeOcclusionLightIndex = -1;
    int occlusionMaskChannel = -1;
};

/// A light of the scene, as data for the baked lighting and for shaders that light by it.
class Light final : public Component {
public:
    static void Describe(TypeBuilder<Light>& type);

    /// Saved as "kind", since a saved component's "type" names its class.
    LightType kind = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    /// For point and spot lights.
    float range = 10;
    BakeResult bakeResult;
};

}  // namespace Engine
