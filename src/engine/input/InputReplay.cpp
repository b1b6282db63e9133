/*
 * Reads pointer events from text and feeds them to Input at their frames. Parse splits the text
 * into lines, drops what follows a '#', has ParseEvent check the words against the Verbs table,
 * and sorts the events by frame. PostUntil then walks the sorted list with m_next, which only
 * moves forward, so an event is posted once.
 */
#include "engine/input/InputReplay.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/base/Time.h"

namespace Engine {
namespace {

using Kind = PointerAction::Kind;

struct Verb {
    std::string_view name;
    Kind kind;
    /// Numbers after the frame and the verb, and how many of them may be left out.
    size_t numbers;
    size_t optional;
};

// The numbers are x, y and an optional finger; for the wheel they are notches, x and y, all
// required, so its finger stays 0.
constexpr std::array<Verb, 6> Verbs{{{"down", Kind::Down, 3, 1},
                                     {"move", Kind::Move, 3, 1},
                                     {"up", Kind::Up, 3, 1},
                                     {"cancel", Kind::Cancel, 3, 1},
                                     {"leave", Kind::Leave, 0, 0},
                                     {"wheel", Kind::Move, 3, 0}}};

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (const std::string_view word : Split(line, ' ')) {
        if (!Trim(word).empty()) words.push_back(Trim(word));
    }
    return words;
}

template <class T>
T Number(std::string_view word, std::string_view what) {
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character that does not fit, so the end is checked too: "12px"
    // parses as 12 but is refused.
    if (error != std::errc() || end != word.data() + word.size()) throw Error("\"{}\" is not {}", word, what);
    return value;
}

InputReplay::Event ParseEvent(const std::vector<std::string_view>& words) {
    InputReplay::Event event;
    event.frame = Number<int64_t>(words[0], "a frame number");
    if (event.frame < 1) throw Error("frames are counted from 1");
    if (words.size() < 2) throw Error("the frame {} has no event", event.frame);
    const auto verb = std::ranges::find(Verbs, words[1], &Verb::name);
    if (verb == Verbs.end()) throw Error("\"{}\" is not an event", words[1]);
    const size_t numbers = words.size() - 2;
    // For "5 down 100 200" two numbers are left, which meets 3 - 1, and the finger stays 0. A
    // fourth number is refused, as is any after "leave".
    if (numbers > verb->numbers || numbers < verb->numbers - verb->optional) {
        throw Error("\"{}\" takes {} numbers", verb->name, verb->numbers - verb->optional);
    }
    event.action.kind = verb->kind;
    event.wheel = verb->name == "wheel";
    size_t next = 2;
    if (event.wheel) event.notches = Number<float>(words[next++], "a number of notches");
    if (verb->numbers > 0) {
        event.action.position = {Number<float>(words[next], "a position"),
                                 Number<float>(words[next + 1], "a position")};
        next += 2;
    }
    if (next < words.size()) event.action.fingerId = Number<int>(words[next], "a finger");
    if (event.action.fingerId < 0) throw Error("fingers are counted from 0");
    return event;
}

}  // namespace

InputReplay InputReplay::Parse(std::string_view text) {
    InputReplay replay;
    size_t number = 0;
    for (std::string_view line : Split(text, '\n')) {
        // Counted before blank and comment lines are skipped, so an error gives the line's place
        // in the whole text.
        ++number;
        if (const size_t comment = line.find('#'); comment != line.npos) line = line.substr(0, comment);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        try {
            replay.m_events.push_back(ParseEvent(words));
        } catch (const Error& error) {
            throw Error("line {} of the input: {}", number, error.what());
        }
    }
    // Lines of one frame keep their order.
    std::ranges::stable_sort(replay.m_events, {}, &Event::frame);
    return replay;
}

InputReplay InputReplay::Load(const std::string& path) { return Parse(ReadFile(path)); }

void InputReplay::PostForNextFrame() { PostUntil(Time::frameCount() + 1); }

void InputReplay::PostUntil(int64_t frame) {
    // Stopping at the first later event is enough because the list is sorted: with events at
    // frames 1, 3 and 3, a call for 2 posts one and a call for 3 the other two.
    for (; m_next < m_events.size() && m_events[m_next].frame <= frame; ++m_next) {
        const Event& event = m_events[m_next];
        if (event.wheel)
            Input::PostWheel(event.notches, event.action.position);
        else
            Input::Post(event.action);
    }
}

}  // namespace Engine
