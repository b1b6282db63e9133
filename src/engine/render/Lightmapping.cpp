/*
 * Keeps one shared set of baked lighting and answers shader property lookups from it. The static
 * accessors of BakedLighting work on the single Baked object behind baked(), so what a setter
 * stores is what the next ValueFor call reads. ValueFor compares the property with the names in
 * LightingProperties, then takes a texture from the lightmap entry or coefficients from the
 * nearest probe. A property that is none of these gives an empty optional.
 */
#include "engine/render/Lightmapping.h"

#include <glm/geometric.hpp>

#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

// The first basis function of the spherical harmonics, which is the same in every direction.
constexpr float ConstantBasis = 0.282095f;

struct Baked {
    std::vector<LightmapData> lightmaps;
    LightmapMode mode = LightmapMode::NonDirectional;
    Ref<LightProbes> probes;
};

Baked& baked() {
    static Immortal<Baked> baked;
    return *baked;
}

struct LightingProperties {
    ShaderProperty lightmap{"_Lightmap"};
    ShaderProperty direction{"_LightmapDir"};
    ShaderProperty shadowMask{"_ShadowMask"};
    ShaderProperty scaleOffset{"_LightmapScaleOffset"};
    ShaderProperty mode{"_LightmapMode"};
    ShaderProperty probe{"_ProbeSH"};
};

const LightingProperties& properties() {
    static const LightingProperties properties;
    return properties;
}

// An index outside the list gives null, negative ones included: with two lightmaps, 0 and 1 find
// an entry, while -1 and 2 do not. The pointer leads into the list itself, so it must not be kept
// across SetLightmaps.
const LightmapData* EntryAt(int index) {
    const std::vector<LightmapData>& lightmaps = baked().lightmaps;
    return index >= 0 && index < static_cast<int>(lightmaps.size()) ? &lightmaps[index] : nullptr;
}

ShaderValue TextureOf(const LightmapData* entry, Ref<Texture> LightmapData::*texture) {
    return entry ? entry->*texture : Ref<Texture>();
}

}  // namespace

void LightmapData::Describe(TypeBuilder<LightmapData>& type) {
    type.Constructor<>()
        .Saved("color", &LightmapData::color)
        .Saved("direction", &LightmapData::direction)
        .Saved("shadowMask", &LightmapData::shadowMask);
}

void ProbeCoefficients::Describe(TypeBuilder<ProbeCoefficients>& type) {
    type.Constructor<>()
        .Saved("coefficients", &ProbeCoefficients::coefficients)
        .Method("Get", &ProbeCoefficients::Get)
        .Method("Set", &ProbeCoefficients::Set);
}

void ProbeCoefficients::AddAmbientLight(Color color) {
    coefficients[Place(0, 0)] += color.r / ConstantBasis;
    coefficients[Place(1, 0)] += color.g / ConstantBasis;
    coefficients[Place(2, 0)] += color.b / ConstantBasis;
}

// Both numbers are checked before they are flattened, as a coefficient that is too large would
// otherwise land in the next channel: channel 0 with coefficient 9 would give 9, the place of
// green's first. Channel 2 with coefficient 8 gives 26, the last place.
size_t ProbeCoefficients::Place(int channel, int coefficient) {
    if (channel < 0 || channel > 2 || coefficient < 0 || coefficient >= CoefficientCount) {
        throw Error("there is no light-probe coefficient {} of channel {}", coefficient, channel);
    }
    return static_cast<size_t>(channel) * CoefficientCount + static_cast<size_t>(coefficient);
}

void LightProbes::Describe(TypeBuilder<LightProbes>& type) {
    type.Constructor<>()
        .Saved("positions", &LightProbes::positions)
        .Saved("bakedProbes", &LightProbes::bakedProbes, &LightProbes::SetBakedProbes)
        .Property("count", [](const LightProbes& self) { return static_cast<int>(self.bakedProbes().size()); });
}

void LightProbes::SetBakedProbes(std::vector<ProbeCoefficients> probes) {
    // Without positions any number of measurements is accepted. As positions is public and can
    // change afterwards, Nearest has to compare the two lengths again before it pairs them by
    // index.
    if (!positions.empty() && probes.size() != positions.size()) {
        throw Error("{} light probes stand in the scene, and {} measurements were given", positions.size(),
                    probes.size());
    }
    m_bakedProbes = std::move(probes);
}

const ProbeCoefficients* LightProbes::Nearest(Vector3 point) const {
    if (m_bakedProbes.empty()) return nullptr;
    if (positions.size() != m_bakedProbes.size()) return &m_bakedProbes.front();
    size_t nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t probe = 0; probe < positions.size(); ++probe) {
        // Squared distances order the probes as real ones do, without a square root: an offset of
        // (3, 4, 0) gives 25 in place of 5. The strict < below keeps the earlier of two equally
        // near probes.
        const Vector3 apart = positions[probe] - point;
        const float distance = glm::dot(apart, apart);
        if (distance < best) {
            best = distance;
            nearest = probe;
        }
    }
    return &m_bakedProbes[nearest];
}

void BakedLighting::Describe(TypeBuilder<BakedLighting>& type) {
    type.StaticProperty("lightmaps", &BakedLighting::lightmaps, &BakedLighting::SetLightmaps)
        .StaticProperty("lightmapMode", &BakedLighting::lightmapMode, &BakedLighting::SetLightmapMode)
        .StaticProperty("lightProbes", &BakedLighting::lightProbes, &BakedLighting::SetLightProbes);
}

const std::vector<LightmapData>& BakedLighting::lightmaps() { return baked().lightmaps; }

void BakedLighting::SetLightmaps(std::vector<LightmapData> lightmaps) { baked().lightmaps = std::move(lightmaps); }

LightmapMode BakedLighting::lightmapMode() { return baked().mode; }

void BakedLighting::SetLightmapMode(LightmapMode mode) { baked().mode = mode; }

LightProbes& BakedLighting::lightProbes() {
    Ref<LightProbes>& probes = baked().probes;
    // Made on demand, so a null given to SetLightProbes becomes a new, empty set at the next read.
    if (!probes) probes = New<LightProbes>();
    return *probes;
}

void BakedLighting::SetLightProbes(Ref<LightProbes> probes) { baked().probes = std::move(probes); }

std::optional<ShaderValue> BakedLighting::ValueFor(ShaderProperty property, int lightmapIndex,
                                                   const Vector4& lightmapScaleOffset, Vector3 objectPosition) {
    const LightingProperties& names = properties();
    if (property == names.lightmap) return TextureOf(EntryAt(lightmapIndex), &LightmapData::color);
    if (property == names.direction) return TextureOf(EntryAt(lightmapIndex), &LightmapData::direction);
    if (property == names.shadowMask) return TextureOf(EntryAt(lightmapIndex), &LightmapData::shadowMask);
    // Without an entry the scale is 1 and the offset 0, whatever placement the caller passed.
    if (property == names.scaleOffset) return EntryAt(lightmapIndex) ? lightmapScaleOffset : Vector4(1, 1, 0, 0);
    if (property == names.mode) return static_cast<float>(lightmapMode());
    if (property == names.probe) {
        const ProbeCoefficients* probe = lightProbes().Nearest(objectPosition);
        if (!probe) return std::vector<float>(3 * ProbeCoefficients::CoefficientCount, 0.0f);
        return std::vector<float>(probe->coefficients.begin(), probe->coefficients.end());
    }
    return std::nullopt;
}

}  // namespace Engine
