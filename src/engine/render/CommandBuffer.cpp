#include "engine/render/CommandBuffer.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void CommandBuffer::Describe(TypeBuilder<CommandBuffer>& type) {
    type.Constructor<std::string>({""}).Field("name", &CommandBuffer::name).Method("Clear", &CommandBuffer::Clear);
}

void CommandBuffer::Blit(Ref<Texture> source, Ref<RenderTexture> target, Ref<Material> material, int pass) {
    if (!source) throw Error("a copy needs a source");
    if (!target) throw Error("a copy needs a target");
    m_commands.push_back(
        {.source = std::move(source), .target = std::move(target), .material = std::move(material), .pass = pass});
}

void CommandBuffer::SetGlobal(ShaderProperty property, ShaderValue value) {
    m_commands.push_back({.kind = Command::Kind::SetGlobal, .property = property, .value = std::move(value)});
}

Ref<RenderTexture> CommandBuffer::GetTemporary(int width, int height, TextureFilter filter) {
    return RenderTexture::GetTemporary(width, height, filter);
}

void CommandBuffer::ReleaseTemporary(Ref<RenderTexture> texture) {
    m_commands.push_back({.kind = Command::Kind::Release, .target = std::move(texture)});
}

}  // namespace Engine
