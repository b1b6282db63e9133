#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8, and nothing here depends on the device's locale.
namespace Engine {

/// Only the ASCII letters change.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
std::string_view Trim(std::string_view text);
/// Empty fields are kept. The fields point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// A decimal number with an optional sign and white space around it; nothing for any other text.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

/// At most seven significant digits, with no exponent and no trailing zeros.
std::string FloatToText(float value);

/// Reads the character at `position` and moves past it. A broken sequence gives U+FFFD for one byte.
char32_t NextCharacter(std::string_view text, size_t& position);
void AppendCharacter(std::string& text, char32_t character);
/// False for broken sequences, overlong forms, surrogates and code points beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);

/// Broken sequences and lone surrogates become U+FFFD.
std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u16string_view text);

}  // namespace Engine
