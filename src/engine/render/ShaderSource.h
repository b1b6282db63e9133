#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// A shader file taken apart into passes and stages (docs/rendering.md), ready to be put together again for a
/// set of keywords.
struct ShaderSource {
    enum class Stage { Vertex, Fragment };

    struct Pass {
        /// The full text of a stage, with the keywords defined.
        std::string Stage(Stage stage, const std::vector<std::string>& keywords) const;

        std::string shared;
        std::string vertex;
        std::string fragment;
    };

    /// The vertex inputs that every program has, by their places.
    static constexpr std::array<std::pair<unsigned, const char*>, 5> Attributes{
        {{0, "in_position"}, {1, "in_color"}, {2, "in_uv"}, {3, "in_uv2"}, {4, "in_normal"}}};

    /// What a material without a shader draws with: the main texture, tinted by the vertices and by "_Color".
    static constexpr std::string_view BuiltIn = R"(uniform sampler2D _MainTex;
uniform vec4 _Color;
#vertex
out vec4 v_color;
out vec2 v_uv;
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
    v_color = in_color * _Color;
    v_uv = in_uv;
}
#fragment
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv) * v_color;
}
)";

    /// Throws for a file without stages, and for a pass that lacks one.
    static ShaderSource Parse(std::string_view text);

    std::vector<Pass> passes;
};

}  // namespace Engine
