#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class File;
}

namespace XFramework {

/// Two lower-case digits a byte.
std::string ToHex(std::string_view bytes);

/// The standard alphabet, padded, on one line.
std::string ToBase64(std::string_view bytes);
/// White space is skipped. Throws for anything else that is not Base64.
std::string FromBase64(std::string_view text);

/// An MD5 of bytes that come in pieces.
class Md5 {
public:
    Md5();
    void Add(std::string_view bytes);
    /// The 16 bytes of the digest.
    std::string Finish();

private:
    std::shared_ptr<void> m_context;
};

/// 32 lower-case digits.
std::string Md5Hex(std::string_view bytes);
/// 32 lower-case digits for what is left to read of the file, read in blocks.
std::string Md5HexOfRest(Engine::File& file);

/// A text file's text: some editors put a mark before it.
inline std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.substr(text.starts_with("\xEF\xBB\xBF") ? 3 : 0);
}

}  // namespace XFramework
