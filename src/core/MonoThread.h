#pragma once

#include <deque>

#include "engine/world/Component.h"

namespace XFramework::Service {

/// Runs the routines that it is handed one after another: each starts once the one before it has ended.
class MonoThread : public Engine::Component {
public:
    void Excute(Engine::Routine en);

    /// True while the runner works through the queue.
    bool m_runing = false;

private:
    Engine::Routine Run();

    std::deque<Engine::Routine> m_queue;
    Engine::Ref<Engine::RoutineHandle> m_runner;
};

}  // namespace XFramework::Service
