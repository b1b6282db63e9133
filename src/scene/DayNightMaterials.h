#pragma once

#include "engine/animation/Gradient.h"
#include "engine/render/Renderer.h"

namespace XFramework {

/// Tints every material of a renderer by the time of day: "_BaseColor" takes the gradient at that time.
class ChangeMaterial : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ChangeMaterial>& type);

    /// Nothing happens without `geometry`.
    void ChangeColor(float time);

    Engine::Gradient gradient;
    Engine::Ref<Engine::Renderer> geometry;
};

/// Swaps a cloud's "_MainGradientTexture" between its own day texture and the night texture that every cloud
/// shares.
class ChangeMaterial_Cloud : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ChangeMaterial_Cloud>& type);

    void ChangeDayOrNight(bool isNight);

    Engine::Ref<Engine::Renderer> _renderer;
    /// The colours of the night; only the first cloud's are ever used, since all share one texture.
    Engine::Gradient gradient;
    Engine::Ref<Engine::Texture> myCloudNightTexure;
    Engine::Ref<Engine::Texture> myTexture;

private:
    void Start() override;
};

/// Lights its renderer up at night: the keyword "_EMISSION" is on at night and off by day.
class ChangeMaterial_Emission : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ChangeMaterial_Emission>& type);

    void ChangeDayOrNight(bool isNight);

    Engine::Ref<Engine::Renderer> _renderer;

private:
    void Start() override;
};

/// Gives a beam's material its colour and its strength once, when it starts.
class LightBeam : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LightBeam>& type);

    Engine::Color color = Engine::Color::clear();
    float intensity = 1;
    float intensityMultiplier = 0.5f;
    Engine::Ref<Engine::Renderer> beamGeometry;

private:
    void Start() override;
};

}  // namespace XFramework

/// Colours the scene's sky by the time of day, and shows or hides its stars.
class DayNightController : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DayNightController>& type);

    /// "_Color1" to "_Color3" of the sky take the three gradients at that time.
    void SetTimeOfDay(float time);
    /// No stars for a count of zero, stars for any other.
    void SetStar(float count);

    /// The scene's sky, as it was at the last call.
    Engine::Ref<Engine::Material> _skybox;
    // Scenes name these as they stand, underscore and all.
    Engine::Gradient _TopColor;     // NOLINT(bugprone-reserved-identifier)
    Engine::Gradient _MiddleColor;  // NOLINT(bugprone-reserved-identifier)
    Engine::Gradient _BottomColor;  // NOLINT(bugprone-reserved-identifier)
};
