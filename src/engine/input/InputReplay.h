#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace Engine {

/// Pointer events to play back by frame, read from a plain text of a line an event (docs/input.md).
class InputReplay {
public:
    struct Event {
        /// The frame that first sees the event, counted from 1.
        int64_t frame = 1;
        PointerAction action;
        /// Only for a turn of the wheel, which is posted with the action's position.
        float notches = 0;
        bool wheel = false;
    };

    /// Throws for a line that is not an event, naming the line.
    static InputReplay Parse(std::string_view text);
    static InputReplay Load(const std::string& path);

    /// Posts the events of the frame that is about to run, and any of earlier frames that have not gone yet.
    void PostForNextFrame();
    /// The same for a frame that the caller counts.
    void PostUntil(int64_t frame);

    const std::vector<Event>& events() const { return m_events; }

private:
    std::vector<Event> m_events;
    size_t m_next = 0;
};

}  // namespace Engine
