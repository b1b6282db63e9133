#pragma once

#include <array>
#include <string_view>

#include "engine/assets/Material.h"
#include "engine/render/RenderFeature.h"

/// Copies what a camera has drawn, blurs it at half size and publishes it as the global "_GrabBlurTexture", which
/// any material may sample: a panel behind glass, say.
class GrabBluredTextureRendererPass final : public Engine::RenderPass {
public:
    /// The name of the command buffer that it records.
    static constexpr std::string_view NAME = "GrabBluredTextureRendererPass";
    static constexpr size_t WeightCount = 10;

    GrabBluredTextureRendererPass(Engine::Ref<Engine::Shader> shader, int passEvent);

    /// What the next execution copies from.
    void SetRenderTarget(Engine::Ref<Engine::RenderTexture> target) { _currentTarget = std::move(target); }
    void SetParams(float offset, float blur);
    /// The kernel for the current spread: a centre weight and nine for the pairs of taps on either side, summing to 1.
    void UpdateWeights();
    void Execute(Engine::RenderContext& context, const Engine::RenderingData& renderingData) override;

    const std::array<float, WeightCount>& weights() const { return _weights; }
    float offset() const { return _offset; }
    float blur() const { return _blur; }
    const Engine::Material& material() const { return *_material; }

private:
    Engine::Ref<Engine::Material> _material;
    Engine::Ref<Engine::RenderTexture> _currentTarget;
    float _offset = 1;
    float _blur = 100;
    std::array<float, WeightCount> _weights{};
    Engine::ShaderProperty _blurredTempID1{"_BlurTemp1"};
    Engine::ShaderProperty _blurredTempID2{"_BlurTemp2"};
    Engine::ShaderProperty _weightsID{"_Weights"};
    Engine::ShaderProperty _offsetsID{"_Offsets"};
    Engine::ShaderProperty _grabBlurTextureID{"_GrabBlurTexture"};
    /// What the last execution published; it is given back once the next has replaced it.
    Engine::Ref<Engine::RenderTexture> m_published;
};

/// Adds the blurred screen grab to the cameras that list it.
class BlurRendererFeature final : public Engine::RenderFeature {
public:
    static void Describe(Engine::TypeBuilder<BlurRendererFeature>& type);

    /// Makes the pass and its kernel the first time; later calls keep them.
    void Create() override;
    void AddRenderPasses(Engine::PassQueue& renderer, const Engine::RenderingData& renderingData) override;

    /// Null until `Create` has made it.
    GrabBluredTextureRendererPass* pass() const { return _grabBluredTexturePass.get(); }

    Engine::Ref<Engine::Shader> _shader;
    /// The step between taps, in pixels of the full-size picture.
    float _offset = 1;
    /// The spread of the kernel. The kernel is computed once, when the pass is made.
    float _blur = 100;
    int _renderPassEvent = Engine::PassEvent::AfterOpaques;

private:
    std::unique_ptr<GrabBluredTextureRendererPass> _grabBluredTexturePass;
};
