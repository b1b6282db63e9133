#pragma once

#include <string>

#include "engine/assets/Asset.h"

namespace Engine {

/// The bytes of a content file.
class TextAsset final : public Asset {
public:
    explicit TextAsset(std::string bytes) : m_bytes(std::move(bytes)) {}

    const std::string& bytes() const { return m_bytes; }
    /// The bytes without a leading byte-order mark.
    std::string text() const { return m_bytes.substr(m_bytes.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0); }

private:
    static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

    std::string m_bytes;
};

}  // namespace Engine
