#pragma once

#include <charconv>
#include <optional>
#include <string>

// A save that tells whether it is whole: a generation, then a body that only that generation gives.
namespace Saving {

inline constexpr std::string_view SaveName = "save/progress.bytes";
/// Large enough that writing it takes a while.
inline constexpr size_t BodySize = 256 * 1024;

inline std::string Body(long generation) {
    std::string body(BodySize, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + (generation + i / 7) % 26);
    return body;
}

inline std::string MakeSave(long generation) { return std::to_string(generation) + "\n" + Body(generation) + "end"; }

/// The generation of a whole save, or none for anything else.
inline std::optional<long> ParseSave(const std::string& save) {
    const size_t line = save.find('\n');
    if (line == std::string::npos || line == 0) return std::nullopt;
    long generation = 0;
    const auto [end, error] = std::from_chars(save.data(), save.data() + line, generation);
    if (error != std::errc() || end != save.data() + line || save != MakeSave(generation)) return std::nullopt;
    return generation;
}

}  // namespace Saving
