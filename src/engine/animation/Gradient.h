#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Object.h"

namespace Engine {

/// A colour at a place of a gradient; its alpha is not used.
struct GradientColorKey {
    static void Describe(TypeBuilder<GradientColorKey>& type);

    float time = 0;
    Color color = Color::white();

    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    static void Describe(TypeBuilder<GradientAlphaKey>& type);

    float time = 0;
    float alpha = 1;

    bool operator==(const GradientAlphaKey&) const = default;
};

/// How a gradient gets from one key to the next: smoothly, or holding each key's value until the next.
enum class GradientMode { Blend, Fixed };

/// A colour over 0 to 1, with its own keys for the colour and for the alpha. Without colour keys it is white, and
/// without alpha keys opaque. Saved data gives `{"colorKeys": [[0, "#FFE9B0"], [1, "#101840"]], "alphaKeys":
/// [[0, 1], [1, 0.5]]}`, and optionally "mode".
class Gradient {
public:
    static void Describe(TypeBuilder<Gradient>& type);

    Gradient() = default;
    explicit Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys = {}) {
        SetKeys(std::move(colorKeys), std::move(alphaKeys));
    }

    Color Evaluate(float time) const;

    /// In order of time.
    const std::vector<GradientColorKey>& colorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return m_alphaKeys; }
    void SetColorKeys(std::vector<GradientColorKey> keys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
        SetColorKeys(std::move(colorKeys));
        SetAlphaKeys(std::move(alphaKeys));
    }

    GradientMode mode = GradientMode::Blend;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> m_colorKeys;
    std::vector<GradientAlphaKey> m_alphaKeys;
};

}  // namespace Engine
