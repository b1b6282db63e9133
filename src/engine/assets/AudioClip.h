#pragma once

#include <string>

#include "engine/assets/Asset.h"

namespace Engine {

/// A sound file as it was packed. The engine does not play it.
class AudioClip final : public Asset {
public:
    explicit AudioClip(std::string bytes) : m_bytes(std::move(bytes)) {}

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

}  // namespace Engine
