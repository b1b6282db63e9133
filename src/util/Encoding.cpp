/*
 * Converts bytes to hexadecimal and Base64 text, decodes Base64, and computes MD5 digests through
 * OpenSSL. The decoder's table is built at compile time from the encoder's alphabet, so the two
 * cannot disagree. An `Md5` is started by its constructor, fed by `Add` as often as needed and
 * closed by one `Finish`; a failing OpenSSL call becomes an exception.
 */
#include "util/Encoding.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/base/Error.h"
#include "engine/base/Files.h"

namespace XFramework {
namespace {

constexpr std::string_view Base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t NoDigit = -1;
constexpr int8_t WhiteSpace = -2;

constexpr std::array<int8_t, 256> Base64Values = [] {
    std::array<int8_t, 256> values{};
    // Zero is the value of the digit "A", so unused entries need a mark of their own.
    values.fill(NoDigit);
    for (size_t i = 0; i < Base64Digits.size(); ++i) values[Base64Digits[i]] = static_cast<int8_t>(i);
    for (const char space : {' ', '\t', '\r', '\n'}) values[space] = WhiteSpace;
    return values;
}();

[[noreturn]] void ThrowNotBase64() { throw Engine::Error("the text is not Base64"); }

EVP_MD_CTX* AsContext(const std::shared_ptr<void>& context) { return static_cast<EVP_MD_CTX*>(context.get()); }

void CheckDigest(bool succeeded) {
    if (!succeeded) throw Engine::Error("cannot compute an MD5");
}

}  // namespace

std::string ToHex(std::string_view bytes) {
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) text.append({Digits[byte >> 4], Digits[byte & 15]});
    return text;
}

std::string ToBase64(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t start = 0; start < bytes.size(); start += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - start);
        uint32_t group = 0;
        // Missing bytes count as zero, so a group always has 24 bits. The cast keeps bytes from
        // 0x80 up from spreading a sign over the group.
        for (size_t i = 0; i < 3; ++i) group = group << 8 | (i < count ? static_cast<uint8_t>(bytes[start + i]) : 0);
        // A group of `count` bytes needs `count` + 1 digits: the single byte "M" (77) gives 19 and
        // 16, hence "TQ==".
        for (size_t i = 0; i < 4; ++i) text += i <= count ? Base64Digits[group >> (18 - 6 * i) & 63] : '=';
    }
    return text;
}

std::string FromBase64(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    size_t digits = 0;
    size_t padding = 0;
    for (const uint8_t character : text) {
        const int8_t value = Base64Values[character];
        if (value == WhiteSpace) continue;
        if (character == '=') {
            ++padding;
            continue;
        }
        // Padding may only end the text, so a digit after "=" is refused.
        if (value == NoDigit || padding > 0) ThrowNotBase64();
        // Older digits may shift out at the top, as only the low byte is used. For "TQ==", 19 and
        // then 16 make 1232, and 1232 >> 4 is 77, "M" again.
        bits = bits << 6 | value;
        // Each digit of a group but the first completes a byte.
        if (const size_t place = digits++ % 4) bytes += static_cast<char>(bits >> (6 - 2 * place));
    }
    // Unpadded text such as "TQ" is refused; empty text passes and gives no bytes.
    if (padding > 2 || (digits + padding) % 4 != 0) ThrowNotBase64();
    return bytes;
}

// The pointer carries its own deleter, which keeps OpenSSL out of the header. Copies of an `Md5`
// share one context, so bytes added to one count for the other.
Md5::Md5() : m_context(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    CheckDigest(m_context && EVP_DigestInit_ex(AsContext(m_context), EVP_md5(), nullptr) == 1);
}

void Md5::Add(std::string_view bytes) {
    CheckDigest(EVP_DigestUpdate(AsContext(m_context), bytes.data(), bytes.size()) == 1);
}

// Closes the context without starting it again: neither `Add` nor a second `Finish` may follow.
std::string Md5::Finish() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned size = 0;
    CheckDigest(EVP_DigestFinal_ex(AsContext(m_context), digest.data(), &size) == 1);
    return {digest.begin(), digest.begin() + size};
}

std::string Md5Hex(std::string_view bytes) {
    Md5 md5;
    md5.Add(bytes);
    return ToHex(md5.Finish());
}

// Starts at the file's current position and reads until nothing is left, so the caller finds the
// file at its end.
std::string Md5HexOfRest(Engine::File& file) {
    Md5 md5;
    std::array<char, 16384> block;
    while (const size_t count = file.Read(block.data(), block.size())) md5.Add({block.data(), count});
    return ToHex(md5.Finish());
}

}  // namespace XFramework
