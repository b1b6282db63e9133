#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/assets/DeviceCopy.h"

namespace Engine {

/// The text of a shader file (docs/rendering.md). It is compiled when it is first drawn with.
class Shader final : public Asset {
public:
    explicit Shader(std::string source) : m_source(std::move(source)) {}

    const std::string& source() const { return m_source; }

    mutable std::unique_ptr<DeviceCopy> deviceCopy;

private:
    std::string m_source;
};

}  // namespace Engine
