#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Every reader of bytes from outside, behind one entry: the first byte of an input picks the reader, and the readers
// that have several ways in take the second byte to pick one. A reader may refuse the bytes with its own clear
// error; anything else that leaves it (a crash, another exception, a sanitizer's report) is a fault.
namespace Fuzz {

/// The readers by name, which is also the name of each one's corpus folder; the letter is its first byte.
struct Reader {
    std::string_view name;
    char letter;
};
inline constexpr Reader Readers[] = {{"zip", 'z'},   {"bundle", 'b'}, {"saved", 's'}, {"script", 'k'},
                                     {"table", 't'}, {"cjson", 'j'},  {"pb", 'p'},    {"markup", 'm'}};

/// The reader that an input's first byte picks: by its letter, or else by the byte's value.
const Reader& ReaderOf(unsigned char first);

/// The types that the readers make, on top of those of the engine's base and world.
void RegisterTypes();

}  // namespace Fuzz

/// Under libFuzzer, sets up what a test would: a scratch data folder, the types and a quiet log.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
