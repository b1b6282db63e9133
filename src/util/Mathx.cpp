#include "util/Mathx.h"

#include <cmath>
#include <string_view>

#include "engine/base/Random.h"
#include "engine/base/Strings.h"

namespace XFramework {
namespace {

constexpr int RandomScale = 10000;

/// From this magnitude on, a float has no fraction left to floor.
constexpr float WholeFloats = 8388608.0f;

struct Abbreviation {
    int64_t unit;
    std::string_view suffix;
    std::string_view artSuffix;
};

Abbreviation AbbreviationOf(int64_t number) {
    if (number < 10'000'000) return {1, "", ""};
    if (number <= 9'999'999'999) return {10'000, "万", "w"};
    return {100'000'000, "亿", "y"};
}

bool AllDigits(std::string_view text) { return text.find_first_not_of("0123456789") == text.npos; }

std::string GroupThousands(std::string_view digits) {
    if (!AllDigits(digits)) return std::string(digits);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

/// The sign, the integer part in groups of three, and the fraction as it stands or padded by `fix0`.
std::string Assemble(bool negative, std::string_view text, int floatBit, bool fix0) {
    const size_t point = text.rfind('.');
    std::string fraction(point == text.npos ? std::string_view() : text.substr(point));
    if (floatBit > 0 && fix0 && !fraction.empty() && fraction.size() - 1 < static_cast<size_t>(floatBit)) {
        fraction.append(floatBit - (fraction.size() - 1), '0');
    }
    return (negative ? "-" : "") + GroupThousands(text.substr(0, point)) + fraction;
}

}  // namespace

std::string Mathx::toThousandString(int64_t number, int floatBit, bool fix0) {
    // The magnitude of the most negative number does not fit the signed type.
    const auto magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    return Assemble(number < 0, std::to_string(magnitude), floatBit, fix0);
}

std::string Mathx::toThousandString(float number, int floatBit, bool fix0) {
    const float magnitude = std::fabs(number);
    const std::string text = Engine::FloatToText(floatBit > 0 ? clipFloat(magnitude, floatBit) : magnitude);
    return Assemble(number < 0, text, floatBit, fix0);
}

float Mathx::clipFloat(float number, int floatBit) {
    const auto scale = static_cast<float>(floatBit > 0 ? std::pow(10.0, floatBit) : 1.0);
    const float scaled = number * scale;
    // Scaling such a number would only add rounding, or overflow.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= WholeFloats) return number;
    return std::floor(scaled) / scale;
}

std::string Mathx::numberAbbr(int64_t number, int floatBit, bool artFont) {
    const Abbreviation abbreviation = AbbreviationOf(number);
    float quotient = static_cast<float>(static_cast<double>(number) / static_cast<double>(abbreviation.unit));
    if (floatBit > 0) quotient = clipFloat(quotient, floatBit);
    return Engine::FloatToText(quotient).append(artFont ? abbreviation.artSuffix : abbreviation.suffix);
}

std::string Mathx::fixFloat0(std::string number, int floatBit) {
    if (floatBit <= 0) return number;
    const size_t point = number.find('.');
    if (point == number.npos) return number + ".0";
    if (point + 1 == number.size()) number += '0';
    return number;
}

int Mathx::randomInt(int min, int max) { return Engine::Random::Range(min, max); }

bool Mathx::randomTrue(float rate) {
    return rate * RandomScale >= static_cast<float>(Engine::Random::Range(0, RandomScale));
}

bool Mathx::randomFalse(float rate) {
    return rate * RandomScale < static_cast<float>(Engine::Random::Range(0, RandomScale));
}

}  // namespace XFramework
