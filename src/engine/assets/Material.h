#pragma once

#include "engine/assets/Shader.h"
#include "engine/assets/ShaderValues.h"

namespace Engine {

/// How what is drawn mixes with what is there. Opaque things are drawn first, and they alone write depth.
enum class BlendMode { Opaque, Alpha, Premultiplied, Additive, Multiply };

enum class StencilTest { Always, Never, Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
enum class StencilOperation { Keep, Zero, Replace, Increment, Decrement, Invert };

/// A pixel is drawn when `reference`, compared with the stencil buffer, passes `test`; `operation` then changes
/// the buffer.
struct StencilState {
    static void Describe(TypeBuilder<StencilState>& type);

    bool operator==(const StencilState&) const = default;

    uint8_t reference = 0;
    StencilTest test = StencilTest::Always;
    StencilOperation operation = StencilOperation::Keep;
    uint8_t readMask = 255;
    uint8_t writeMask = 255;
};

/// The settings of the device that a material chooses.
struct RenderState {
    /// Red is 1, green 2, blue 4 and alpha 8.
    static constexpr uint8_t AllChannels = 15;

    bool operator==(const RenderState&) const = default;

    BlendMode blend = BlendMode::Alpha;
    /// Leaves out the triangles whose corners run anticlockwise on the screen.
    bool cullBackFaces = false;
    bool depthTest = true;
    uint8_t colorMask = AllChannels;
    StencilState stencil;
};

/// A shader with its values and keywords. Without a shader it uses the built-in one of whatever it draws, which
/// tints with "_Color".
class Material final : public Asset, public ShaderValues, public RenderState {
public:
    static void Describe(TypeBuilder<Material>& type);

    /// What graphics and sprites are drawn with unless they have a material of their own.
    static Material& defaultUI();

    Material() = default;
    explicit Material(Ref<Shader> shader) : shader(std::move(shader)) {}

    Ref<Material> Copy() const;
    /// A copy with another stencil state and colour mask.
    Ref<Material> WithStencil(const StencilState& state, uint8_t channels = AllChannels) const;

    /// Each keyword is a macro that is defined in the shader. They are kept sorted.
    const std::vector<std::string>& keywords() const { return m_keywords; }
    void SetKeywords(const std::vector<std::string>& keywords);
    bool HasKeyword(std::string_view keyword) const;
    /// Throws for a keyword that is not an identifier.
    void SetKeyword(const std::string& keyword, bool enabled);

    Ref<Shader> shader;
    /// What the shader samples as its main texture, unless a graphic or a sprite brings its own.
    Ref<Texture> texture;

private:
    std::vector<std::string> m_keywords;
};

}  // namespace Engine
