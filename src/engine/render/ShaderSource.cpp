/*
 * Splits a shader's text into passes and stages, and joins a stage into GLSL again. `Parse` sends
 * each line to the string that the last marker chose, then checks that every pass is complete.
 * `Stage` can then be called for any set of keywords without parsing again.
 */
#include "engine/render/ShaderSource.h"

#include <fmt/format.h>

#include "engine/base/Error.h"
#include "engine/base/Strings.h"

namespace Engine {
namespace {

constexpr std::string_view VertexInputs = R"(in vec3 in_position;
in vec4 in_color;
in vec2 in_uv;
in vec2 in_uv2;
in vec3 in_normal;
uniform mat4 _ObjectToClip;
uniform mat4 _ObjectToWorld;
)";

/// A marker line, or nothing for a line of GLSL.
enum class Marker { None, Pass, Vertex, Fragment };

Marker MarkerOf(std::string_view line) {
    line = Trim(line);
    if (line == "#pass") return Marker::Pass;
    if (line == "#vertex") return Marker::Vertex;
    if (line == "#fragment") return Marker::Fragment;
    return Marker::None;
}

// A stage of nothing but white space counts as missing. Passes are numbered from 0.
void Check(const ShaderSource::Pass& pass, size_t number) {
    if (Trim(pass.vertex).empty()) throw Error("pass {} has no vertex stage", number);
    if (Trim(pass.fragment).empty()) throw Error("pass {} has no fragment stage", number);
}

}  // namespace

// GLSL wants the version line before everything else. The keywords come before the shader's own
// text, so that its `#ifdef` lines see them.
std::string ShaderSource::Pass::Stage(ShaderSource::Stage stage, const std::vector<std::string>& keywords) const {
    std::string text = "#version 300 es\n";
    for (const std::string& keyword : keywords) text += fmt::format("#define {} 1\n", keyword);
    text += "precision highp float;\nprecision highp int;\n";
    if (stage == Stage::Vertex) text += VertexInputs;
    text += shared;
    text += stage == Stage::Vertex ? vertex : fragment;
    return text;
}

ShaderSource ShaderSource::Parse(std::string_view text) {
    ShaderSource source;
    // Text before the first pass marker is shared by every pass; text before a pass's first stage, by its stages.
    std::string common;
    // Points into the last pass. Adding a pass may move the others in memory, so each marker sets
    // it anew after `beginPass`.
    std::string* into = &common;
    bool inPass = false;
    const auto beginPass = [&] {
        source.passes.push_back({common});
        inPass = true;
    };
    for (const std::string_view line : Split(text, '\n')) {
        switch (MarkerOf(line)) {
            case Marker::Pass:
                beginPass();
                into = &source.passes.back().shared;
                break;
            case Marker::Vertex:
            case Marker::Fragment:
                // Without a pass marker, the first stage opens pass 0. A second "#vertex" in the
                // same pass adds to the text of the first.
                if (!inPass) beginPass();
                into = MarkerOf(line) == Marker::Vertex ? &source.passes.back().vertex : &source.passes.back().fragment;
                break;
            case Marker::None: into->append(line).push_back('\n'); break;
        }
    }
    if (source.passes.empty()) throw Error("there is no \"#vertex\" and no \"#fragment\" stage");
    for (size_t number = 0; number < source.passes.size(); ++number) Check(source.passes[number], number);
    return source;
}

}  // namespace Engine
