#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/assets/ShaderValues.h"

namespace Engine {

/// One entry of the scene's lightmap list: the baked light, and optionally its main direction and the shadow mask
/// of mixed lights. A renderer's `lightmapIndex` picks the entry that it samples.
struct LightmapData {
    static void Describe(TypeBuilder<LightmapData>& type);

    bool operator==(const LightmapData&) const = default;

    Ref<Texture> color;
    Ref<Texture> direction;
    Ref<Texture> shadowMask;
};

/// How the lightmaps were baked: the light alone, or the light with its main direction beside it.
enum class LightmapMode { NonDirectional = 0, CombinedDirectional = 1 };

/// Baked light arriving at one point from all directions: nine coefficients for each of red, green and blue.
struct ProbeCoefficients {
    static constexpr int CoefficientCount = 9;

    static void Describe(TypeBuilder<ProbeCoefficients>& type);

    bool operator==(const ProbeCoefficients&) const = default;

    /// Out of range throws.
    float Get(int channel, int coefficient) const { return coefficients.at(Place(channel, coefficient)); }
    void Set(int channel, int coefficient, float value) { coefficients.at(Place(channel, coefficient)) = value; }
    /// Light of that colour from every direction alike.
    void AddAmbientLight(Color color);

    /// Red's nine, then green's, then blue's.
    std::array<float, 3 * CoefficientCount> coefficients{};

private:
    static size_t Place(int channel, int coefficient);
};

/// The scene's light probes: points where baked light was measured, and what was measured there.
class LightProbes final : public Asset {
public:
    static void Describe(TypeBuilder<LightProbes>& type);

    /// When there are positions, the measurements must be as many. Throws otherwise.
    void SetBakedProbes(std::vector<ProbeCoefficients> probes);
    const std::vector<ProbeCoefficients>& bakedProbes() const { return m_bakedProbes; }
    /// The measurement nearest to a point; the first one when the probes have no positions; none without any.
    const ProbeCoefficients* Nearest(Vector3 point) const;

    std::vector<Vector3> positions;

private:
    std::vector<ProbeCoefficients> m_bakedProbes;
};

/// The baked lighting of whatever is open: the lightmap list, how it was baked, and the light probes. Shaders read
/// it through these properties, for the renderer that is drawn:
///   "_Lightmap", "_LightmapDir", "_ShadowMask"   the textures of its lightmap entry (white where there is none)
///   "_LightmapScaleOffset"                       where its second texture coordinates fall in them
///   "_LightmapMode"                              0 or 1, as `LightmapMode`
///   "_ProbeSH"                                   27 floats: the light probe nearest to its object
class BakedLighting {
public:
    static void Describe(TypeBuilder<BakedLighting>& type);

    static const std::vector<LightmapData>& lightmaps();
    static void SetLightmaps(std::vector<LightmapData> lightmaps);
    static LightmapMode lightmapMode();
    static void SetLightmapMode(LightmapMode mode);
    /// Never null.
    static LightProbes& lightProbes();
    /// Null stands for an empty set.
    static void SetLightProbes(Ref<LightProbes> probes);

    /// What a draw of an object with that lightmap placement gets for a property, when it is one of the above.
    static std::optional<ShaderValue> ValueFor(ShaderProperty property, int lightmapIndex,
                                               const Vector4& lightmapScaleOffset, Vector3 objectPosition);
};

}  // namespace Engine
