/*
 * Records copies, global shader values and texture releases as a list of commands, and recycles
 * the buffers that hold them. Recording draws nothing. GetTemporary takes its texture at once,
 * while ReleaseTemporary only adds a command, so commands recorded between the two can still use
 * the texture.
 */
#include "engine/render/CommandBuffer.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

std::vector<std::unique_ptr<CommandBuffer>>& Pooled() {
    static Immortal<std::vector<std::unique_ptr<CommandBuffer>>> pooled;
    return *pooled;
}

/// More than a few passes' worth are not kept.
constexpr size_t MostPooled = 8;

}  // namespace

void CommandBuffer::Describe(TypeBuilder<CommandBuffer>& type) {
    type.Constructor<std::string>({""}).Field("name", &CommandBuffer::name).Method("Clear", &CommandBuffer::Clear);
}

void CommandBuffer::Blit(Ref<Texture> source, Ref<RenderTexture> target, Ref<Material> material, int pass) {
    // Fails while the pass is recording, where the mistake was made, and leaves the list
    // unchanged.
    if (!source) throw Error("a copy needs a source");
    if (!target) throw Error("a copy needs a target");
    m_commands.push_back(
        {.source = std::move(source), .target = std::move(target), .material = std::move(material), .pass = pass});
}

void CommandBuffer::SetGlobal(ShaderProperty property, ShaderValue value) {
    m_commands.push_back({.kind = Command::Kind::SetGlobal, .property = property, .value = std::move(value)});
}

Ref<RenderTexture> CommandBuffer::GetTemporary(const RenderTextureDescriptor& descriptor, TextureFilter filter) {
    return RenderTexture::GetTemporary(descriptor, filter);
}

void CommandBuffer::ReleaseTemporary(Ref<RenderTexture> texture) {
    m_commands.push_back({.kind = Command::Kind::Release, .target = std::move(texture)});
}

}  // namespace Engine

namespace Engine {

std::unique_ptr<CommandBuffer> CommandBufferPool::Get(std::string name) {
    std::vector<std::unique_ptr<CommandBuffer>>& pooled = Pooled();
    if (pooled.empty()) return std::make_unique<CommandBuffer>(std::move(name));
    std::unique_ptr<CommandBuffer> buffer = std::move(pooled.back());
    pooled.pop_back();
    buffer->name = std::move(name);
    return buffer;
}

void CommandBufferPool::Release(std::unique_ptr<CommandBuffer> buffer) {
    // With the pool full, the buffer is simply destroyed on return.
    if (!buffer || Pooled().size() == MostPooled) return;
    // Clearing drops the references to textures and materials, so an idle buffer keeps none of
    // them alive, yet the vector retains its capacity for the next recording.
    buffer->Clear();
    Pooled().push_back(std::move(buffer));
}

}  // namespace Engine
