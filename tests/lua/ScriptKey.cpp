#include "lua/ScriptKey.h"

#include <cstdint>
#include <cstdio>

#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "support/Testing.h"
#include "util/Encoding.h"

namespace Testing {
namespace {

void AppendLittleEndian(std::string& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

/// The hexadecimal digits that follow `heading` on the indented lines below it, as bytes.
std::string HexBlockAfter(std::string_view text, std::string_view heading) {
    const size_t start = text.find(heading);
    if (start == std::string_view::npos) throw Engine::Error("no \"{}\" in the key's text", heading);
    std::string bytes;
    for (const std::string_view line : Engine::Split(text.substr(start + heading.size() + 1), '\n')) {
        if (!line.starts_with(' ')) break;
        for (const std::string_view pair : Engine::Split(Engine::Trim(line), ':')) {
            if (!pair.empty()) bytes += static_cast<char>(std::stoi(std::string(pair), nullptr, 16));
        }
    }
    return bytes;
}

uint32_t ExponentOf(std::string_view text) {
    constexpr std::string_view Heading = "publicExponent: ";
    const size_t start = text.find(Heading);
    if (start == std::string_view::npos) throw Engine::Error("no public exponent in the key's text");
    return static_cast<uint32_t>(std::stoul(std::string(text.substr(start + Heading.size()))));
}

}  // namespace

std::string Shell(const std::string& command) {
    FILE* const pipe = popen(command.c_str(), "r");
    if (!pipe) throw Engine::Error("cannot run {}", command);
    std::string output;
    char buffer[4096];
    while (const size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
    if (pclose(pipe) != 0) throw Engine::Error("failed: {}", command);
    return output;
}

std::string PublicKeyBlob(std::string_view keyText) {
    // The modulus is printed big-endian, with a leading zero byte when its top bit is set.
    std::string modulus = HexBlockAfter(keyText, "modulus:");
    if (modulus.starts_with('\0')) modulus.erase(0, 1);
    constexpr uint8_t PublicKeyBlobType = 0x06;
    constexpr uint8_t BlobVersion = 0x02;
    constexpr uint32_t RsaKeyExchange = 0xA400;
    constexpr uint32_t RsaPublicMagic = 0x31415352;  // "RSA1"
    std::string blob{static_cast<char>(PublicKeyBlobType), static_cast<char>(BlobVersion), 0, 0};
    AppendLittleEndian(blob, RsaKeyExchange);
    AppendLittleEndian(blob, RsaPublicMagic);
    AppendLittleEndian(blob, static_cast<uint32_t>(modulus.size() * 8));
    AppendLittleEndian(blob, ExponentOf(keyText));
    blob.append(modulus.rbegin(), modulus.rend());
    return blob;
}

ScriptKey::ScriptKey(int bits) : m_path(ScratchFile("")) {
    Shell("openssl genrsa -out " + m_path + " " + std::to_string(bits) + " 2>/dev/null");
}

std::string ScriptKey::PublicKeyText() const {
    return XFramework::ToBase64(PublicKeyBlob(Shell("openssl rsa -in " + m_path + " -noout -text 2>/dev/null")));
}

std::string ScriptKey::Sign(std::string_view script) const {
    const std::string path = ScratchFile(script);
    return Shell("openssl dgst -sha1 -sign " + m_path + " " + path) + std::string(script);
}

std::string ScratchFile(std::string_view bytes) {
    static int made = 0;
    const std::string path = ScratchFolder() + "/file" + std::to_string(++made);
    Engine::WriteFile(path, bytes);
    return path;
}

}  // namespace Testing
