/*
 * Records, for each camera that uses the feature, a copy of the colour target, a half-size blur of
 * it and the publishing of the result as a global texture. The feature owns one pass: Create
 * builds it and its kernel, AddRenderPasses hands it the current target and settings and queues
 * it, and Execute records the commands. Nothing is queued before Create has succeeded. The
 * published texture outlives the execution that made it and is released by the next one.
 */
#include "scene/BlurRendererFeature.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"

namespace {

using namespace Engine;

/// The descriptor at half the size, at least a pixel each way.
RenderTextureDescriptor Halved(RenderTextureDescriptor descriptor) {
    // Integer division rounds down, so 1919 becomes 959, and a width of 1 would become 0 without
    // the lower bound.
    descriptor.width = std::max(descriptor.width / 2, 1);
    descriptor.height = std::max(descriptor.height / 2, 1);
    return descriptor;
}

Ref<RenderTexture> Temporary(CommandBuffer& commands, const RenderTextureDescriptor& descriptor,
                             const ShaderProperty& name) {
    Ref<RenderTexture> texture = commands.GetTemporary(descriptor, TextureFilter::Bilinear);
    texture->SetName(name.name());
    return texture;
}

}  // namespace

GrabBluredTextureRendererPass::GrabBluredTextureRendererPass(Ref<Shader> shader, int passEvent)
    : RenderPass(passEvent), _material(New<Material>(std::move(shader))) {
    _material->SetName(std::string(NAME));
    // Each round replaces the whole picture; nothing is mixed with what the target held.
    _material->blend = BlendMode::Opaque;
    // The blits cover the whole target, so no pixel may be rejected for its depth.
    _material->depthTest = false;
}

void GrabBluredTextureRendererPass::SetParams(float offset, float blur) {
    _offset = offset;
    _blur = blur;
}

// Reads _blur, so SetParams has to come first. The weights follow a Gaussian over the distances 1,
// 3, 5 up to 19. With a blur of 100 the spread is 10, and the first two weights are exp(-0.05),
// about 0.951, and exp(-0.45), about 0.638, before they are scaled.
void GrabBluredTextureRendererPass::UpdateWeights() {
    const float spread = _blur * _blur * 0.001f;
    for (size_t i = 0; i < WeightCount; ++i) {
        const auto distance = static_cast<float>(2 * i + 1);
        _weights[i] = std::exp(-0.5f * distance * distance / spread);
    }
    float sum = _weights[0];
    // Every weight but the first counts twice, as it serves a tap on both sides; dividing by this
    // sum keeps the brightness of the picture unchanged.
    for (size_t i = 1; i < WeightCount; ++i) sum += 2 * _weights[i];
    // No spread at all (or too little for any weight to stay above zero) leaves the picture as it is, rather than
    // dividing by a sum of zero.
    if (!(sum > 0) || !std::isfinite(sum)) {
        _weights.fill(0);
        _weights[0] = 1;
        return;
    }
    for (float& weight : _weights) weight /= sum;
}

void GrabBluredTextureRendererPass::Execute(RenderContext& context, const RenderingData& renderingData) {
    // Without a target nothing is recorded, and the texture published last stays in place.
    if (!_currentTarget) return;
    std::unique_ptr<CommandBuffer> commands = CommandBufferPool::Get(std::string(NAME));
    RenderTextureDescriptor descriptor = renderingData.cameraTarget;
    // Only colour is blurred, so none of the temporaries, the halved ones included, needs a depth
    // buffer.
    descriptor.depthBufferBits = 0;
    const Ref<RenderTexture> screenCopy = Temporary(*commands, descriptor, "_ScreenCopyTexture");
    const RenderTextureDescriptor half = Halved(descriptor);
    const Ref<RenderTexture> blurred = Temporary(*commands, half, _blurredTempID1);
    const Ref<RenderTexture> across = Temporary(*commands, half, _blurredTempID2);
    const Vector2 size = renderingData.camera.pixelRect().size();

    commands->SetGlobalFloatArray(_weightsID, {_weights.begin(), _weights.end()});
    commands->Blit(_currentTarget, screenCopy);
    // This plain blit does the downsampling; the blur material first runs on the half-size
    // picture.
    commands->Blit(screenCopy, blurred);
    commands->ReleaseTemporary(screenCopy);
    // The blur is split into a horizontal and a vertical blit, which costs far fewer samples than
    // a square kernel. The second blit of a round writes back to the texture the first one read,
    // so after both rounds the result is in `blurred`.
    for (int round = 0; round < 2; ++round) {
        // Offsets are fractions of the full-size picture: an offset of 1 at a width of 1920 is
        // 1/1920, half a texel of the half-size texture.
        commands->SetGlobalVector(_offsetsID, {_offset / size.x, 0, 0, 0});
        commands->Blit(blurred, across, _material, 0);
        commands->SetGlobalVector(_offsetsID, {0, _offset / size.y, 0, 0});
        commands->Blit(across, blurred, _material, 0);
    }
    commands->ReleaseTemporary(across);
    commands->SetGlobalTexture(_grabBlurTextureID, blurred);
    // The old texture goes back only after the global name points to the new one. If both are the
    // same texture, releasing it would give away what was just published.
    if (m_published && m_published != blurred) commands->ReleaseTemporary(m_published);
    m_published = blurred;
    context.Execute(*commands);
    CommandBufferPool::Release(std::move(commands));
}

void BlurRendererFeature::Describe(TypeBuilder<BlurRendererFeature>& type) {
    type.Constructor<>()
        .Saved("_shader", &BlurRendererFeature::_shader)
        .Saved("_offset", &BlurRendererFeature::_offset)
        .Saved("_blur", &BlurRendererFeature::_blur)
        .Saved("_renderPassEvent", &BlurRendererFeature::_renderPassEvent)
        .Property("weights",
                  [](const BlurRendererFeature& self) {
                      const GrabBluredTextureRendererPass* made = self.pass();
                      // Before Create there is no pass, and the property reads as an empty list.
                      return made ? std::vector<float>(made->weights().begin(), made->weights().end())
                                  : std::vector<float>();
                  })
        .Method("Create", &BlurRendererFeature::Create);
}

void BlurRendererFeature::Create() {
    Log::Info("Create Blur Renderer Feature.");
    if (_grabBluredTexturePass) return;
    if (!_shader) throw Error("the blur feature \"{}\" has no shader", name());
    _grabBluredTexturePass = std::make_unique<GrabBluredTextureRendererPass>(_shader, _renderPassEvent);
    // UpdateWeights computes the kernel from the blur stored here, so these two calls keep this
    // order.
    _grabBluredTexturePass->SetParams(_offset, _blur);
    _grabBluredTexturePass->UpdateWeights();
}

void BlurRendererFeature::AddRenderPasses(PassQueue& renderer, const RenderingData&) {
    if (!_grabBluredTexturePass) return;
    _grabBluredTexturePass->SetRenderTarget(Ref<RenderTexture>(&renderer.colorTarget()));
    // Passes on the current offset for this frame. A changed blur is stored too, but the weights
    // stay as Create computed them.
    _grabBluredTexturePass->SetParams(_offset, _blur);
    renderer.Enqueue(*_grabBluredTexturePass);
}
