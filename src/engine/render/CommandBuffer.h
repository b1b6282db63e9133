#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

/// Drawing work that a render pass records, run in order once it is handed to the camera's context.
class CommandBuffer {
public:
    struct Command {
        enum class Kind { Blit, SetGlobal, Release };

        Kind kind = Kind::Blit;
        /// The source and the target of a copy; the texture that `Release` gives back to the pool.
        Ref<Texture> source;
        Ref<RenderTexture> target;
        /// Null is a plain copy.
        Ref<Material> material;
        int pass = 0;
        ShaderProperty property{""};
        ShaderValue value;
    };

    static void Describe(TypeBuilder<CommandBuffer>& type);

    explicit CommandBuffer(std::string name = {}) : name(std::move(name)) {}

    /// Draws `source` over all of `target`; a copy from a camera's target takes only the camera's viewport.
    void Blit(Ref<Texture> source, Ref<RenderTexture> target, Ref<Material> material = nullptr, int pass = 0);
    void SetGlobal(ShaderProperty property, ShaderValue value);
    void SetGlobalVector(ShaderProperty property, Vector4 value) { SetGlobal(property, value); }
    void SetGlobalFloatArray(ShaderProperty property, std::vector<float> values) {
        SetGlobal(property, std::move(values));
    }
    void SetGlobalTexture(ShaderProperty property, Ref<Texture> texture) { SetGlobal(property, std::move(texture)); }

    /// A pooled render texture for this work; it is the caller's until `ReleaseTemporary` runs.
    Ref<RenderTexture> GetTemporary(const RenderTextureDescriptor& descriptor,
                                    TextureFilter filter = TextureFilter::Bilinear);
    void ReleaseTemporary(Ref<RenderTexture> texture);

    void Clear() { m_commands.clear(); }
    const std::vector<Command>& commands() const { return m_commands; }

    std::string name;

private:
    std::vector<Command> m_commands;
};

/// Command buffers kept for reuse, so that a pass that records in every frame allocates nothing once it has run.
class CommandBufferPool {
public:
    /// An empty buffer with that name.
    static std::unique_ptr<CommandBuffer> Get(std::string name);
    /// Empties the buffer and keeps it for the next `Get`.
    static void Release(std::unique_ptr<CommandBuffer> buffer);
};

}  // namespace Engine
