#pragma once

#include <string>
#include <vector>

#include "engine/world/Component.h"

namespace AnimationTesting {

/// Hears the messages that clips send, each with the scaled time at which it came.
class Listener : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Listener>& type);

    std::vector<std::string> heard;
    /// Runs after each message is noted.
    Engine::Delegate<void(const std::string&)> hook;

private:
    void Hear(const std::string& message);
};

}  // namespace AnimationTesting
