#include "core/MonoThread.h"

namespace XFramework::Service {

void MonoThread::Excute(Engine::Routine en) {
    m_queue.push_back(std::move(en));
    // While the runner takes its first step it has no handle yet. One that was stopped with its object left the
    // flag set, and would hold up the queue for good.
    if (m_runing && (!m_runner || m_runner->isRunning())) return;
    m_runner = nullptr;
    m_runner = StartRoutine(Run());
}

Engine::Routine MonoThread::Run() {
    m_runing = true;
    while (!m_queue.empty()) {
        Engine::Routine next = std::move(m_queue.front());
        m_queue.pop_front();
        const Engine::Ref<Engine::Waitable> running = StartRoutine(std::move(next));
        co_await running;
    }
    m_runing = false;
}

}  // namespace XFramework::Service
