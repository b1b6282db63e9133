/*
 * Handles text as UTF-8 bytes: letter case, trimming, splitting, numbers and conversion to and
 * from UTF-16. The parsers share one template that accepts a text only as a whole. Both
 * conversions replace what is malformed instead of failing, through the same two functions that
 * read and append a single character.
 */
#include "engine/base/Strings.h"

#include <fmt/core.h>
#include <utf8cpp/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace Engine {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// Only the 26 ASCII letters move. The bytes of longer UTF-8 characters lie outside that range and
// stay as they are.
std::string ShiftLetters(std::string_view text, char from, char to) {
    std::string result(text);
    for (char& c : result) {
        if (c >= from && c < from + 26) c = static_cast<char>(c - from + to);
    }
    return result;
}

template <class Number>
std::optional<Number> Parse(std::string_view text) {
    text = Trim(text);
    // `from_chars` takes a minus but no plus. The plus of "+-5" is left in place so that the text
    // is refused rather than read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Stopping early counts as failure, so "12px" gives nothing, as does a number that does not
    // fit the type.
    if (error != std::errc() || stop != end) return {};
    return number;
}

bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

}  // namespace

std::string ToLower(std::string_view text) { return ShiftLetters(text, 'A', 'a'); }
std::string ToUpper(std::string_view text) { return ShiftLetters(text, 'a', 'A'); }

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(blanks);
    return first == text.npos ? std::string_view() : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The fields point into `text`, which must outlive them. Empty fields are kept: "a,,b" gives
// three, and an empty text gives one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
        fields.push_back(text.substr(0, end));
    }
    fields.push_back(text);
    return fields;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // The search resumes behind each match, so inserted text is not searched again. An empty
    // `from` would match forever, so it leaves the text unchanged.
    for (size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
        result.append(text.substr(0, at)).append(to);
    }
    return result.append(text);
}

std::optional<int> ParseInt(std::string_view text) { return Parse<int>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return Parse<int64_t>(text); }

std::optional<float> ParseFloat(std::string_view text) {
    const std::optional<float> number = Parse<float>(text);
    // `from_chars` also reads words such as "inf" and "nan", which are refused here.
    return number && std::isfinite(*number) ? number : std::nullopt;
}

std::string FloatToText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // "d.dddddde+XX" gives the seven digits and the place of the point.
    const std::string scientific = fmt::format("{:.6e}", std::abs(value));
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, 6);
    // 1234.5 is "1.234500e+03": the digits are 1234500 and the point comes after 4 of them.
    const int point = ParseInt(scientific.substr(9)).value_or(0) + 1;
    // For 0.05 the point is at -1, so two zeros go in front: 005000000, which becomes 0.05000000
    // and then 0.05.
    if (point < 1) digits.insert(0, 1 - point, '0');
    if (point > 7) digits.append(point - 7, '0');
    digits.insert(std::max(point, 1), ".");
    // The point is already in place, so this cannot eat the zeros of a whole number such as 100.
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.ends_with('.')) digits.pop_back();
    return value < 0 ? "-" + digits : digits;
}

// `position` must be inside the text. A malformed sequence gives the replacement and moves on by
// one byte only, so a valid character right after a stray byte is still read.
char32_t NextCharacter(std::string_view text, size_t& position) {
    const char* first = text.data() + position;
    const auto lead = static_cast<unsigned char>(*first);
    ++position;
    if (lead < 0x80) return lead;

    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // The length is compared first, so that the validity check never reads past the end.
    if (position - 1 + length > text.size() || !utf8::is_valid(first, first + length)) return Replacement;
    position += length - 1;
    return utf8::unchecked::next(first);
}

void AppendCharacter(std::string& text, char32_t character) {
    const bool valid = character <= 0x10FFFF && !IsSurrogate(character);
    // The unchecked append does no validation, so surrogates and values beyond Unicode are
    // replaced beforehand.
    utf8::unchecked::append(valid ? character : Replacement, std::back_inserter(text));
}

bool IsValidUtf8(std::string_view text) { return utf8::is_valid(text.begin(), text.end()); }

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (size_t position = 0; position < text.size();) {
        const char32_t character = NextCharacter(text, position);
        if (character > 0xFFFF) {
            // U+1F600 leaves 0xF600, whose upper bits give 0xD83D and whose lower ten give 0xDE00.
            units += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + (character & 0x3FF));
        } else {
            units += static_cast<char16_t>(character);
        }
    }
    return units;
}

std::string ToUtf8(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t character = text[i];
        const bool pair = (character & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00;
        // Takes the second half along by advancing `i`. A half without its partner goes on alone
        // and is replaced when appended.
        if (pair) character = 0x10000 + ((character & 0x3FF) << 10) + (text[++i] & 0x3FF);
        AppendCharacter(bytes, character);
    }
    return bytes;
}

}  // namespace Engine
