#pragma once

#include <cstdint>
#include <string>

namespace XFramework {

/// Numbers as the UI shows them, and random draws on a scale of 10000.
/// Floats are written in one form throughout: at most seven significant digits and never an exponent.
class Mathx {
public:
    /// "," between groups of three integer digits. Every digit of the number is kept, whatever `floatBit` says.
    static std::string toThousandString(int64_t number, int floatBit, bool fix0);
    static std::string toThousandString(int number, int floatBit, bool fix0) {
        return toThousandString(int64_t{number}, floatBit, fix0);
    }
    /// With a positive `floatBit` the float is floored to that many decimals first; `fix0` then pads a fraction that
    /// exists with zeros up to that many digits.
    static std::string toThousandString(float number, int floatBit, bool fix0);
    /// Floored to `floatBit` decimals; to a whole number when `floatBit` is not positive.
    static float clipFloat(float number, int floatBit);
    /// From ten million on, in units of ten thousand ("万", or "w" in the art font); above 9,999,999,999 in units of
    /// one hundred million ("亿", or "y").
    static std::string numberAbbr(int64_t number, int floatBit, bool artFont);
    /// With a positive `floatBit`, makes sure that the text has a "." with at least one digit after it.
    static std::string fixFloat0(std::string number, int floatBit);

    /// From `min`, included, to `max`, excluded.
    static int randomInt(int min, int max);
    /// Whether a draw from 0 to 9999 is at most `rate` * 10000.
    static bool randomTrue(float rate);
    static bool randomFalse(float rate);
    static bool randomBool(bool boolVal, float rate) { return boolVal ? randomTrue(rate) : randomFalse(rate); }
};

}  // namespace XFramework
