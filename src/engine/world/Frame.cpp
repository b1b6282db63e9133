/*
 * Runs one frame as a fixed sequence: registered phase work, component ticks and routine resumes
 * take turns on the calling thread. Starts come before the fixed steps, so a component enabled by
 * the input, pointer or host work is started before its first tick, while one enabled later in the
 * frame waits for the next. Pause, focus and quit go to the components outside that sequence.
 */
#include "engine/world/Frame.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/base/WorkerPool.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Scenes.h"

namespace Engine {
namespace {

/// A frame that is further behind than this skips the rest, or catching up would slow the next one in turn.
constexpr int MostFixedSteps = 50;

// How far the fixed steps have come, on the scale of `Time::time()`. It trails the frame's time by
// what is left over.
double fixedTime = 0;

Event<>& WorkOf(Frame::Phase phase) {
    static Immortal<std::array<Event<>, static_cast<size_t>(Frame::Phase::Count)>> phases;
    return (*phases)[static_cast<size_t>(phase)];
}

void Run(Frame::Phase phase) {
    WorkOf(phase).ForEach([](Action::Target& work) { Guarded([&] { work.Call(); }); });
}

template <class Tell>
void TellComponents(Tell tell) {
    // Gathered in full before the first call, since a callback may add or destroy objects. The
    // loop below therefore checks again that a component is alive.
    std::vector<Component*> all;
    for (const SceneObject* root : Scenes::AllRoots()) {
        const std::vector<Component*> found = root->GetComponentsInChildren<Component>();
        all.insert(all.end(), found.begin(), found.end());
    }
    for (Component* component : all) {
        if (component->IsAlive() && component->isAwake()) Guarded([&] { tell(*component); });
    }
}

}  // namespace

void Frame::On(Phase phase, const Action& work) { WorkOf(phase).AddListener(work); }

void Frame::Step(double seconds) {
    Time::Advance(seconds);
    Run(Phase::Input);
    Run(Phase::Pointer);
    Run(Phase::Host);
    Component::RunStarts();
    RunFixedSteps();
    Component::RunTicks(Component::FrameTick);
    RoutineHandle::ResumeAll(RoutineHandle::Step::Frame);
    Run(Phase::Animation);
    Component::RunTicks(Component::LateTick);
    DestroyDoomed();
    Run(Phase::Layout);
    Run(Phase::Meshes);
    Run(Phase::Draw);
    Run(Phase::Gui);
    RoutineHandle::ResumeAll(RoutineHandle::Step::EndOfFrame);
    Object::FreeEnded();
}

void Frame::RunFixedSteps() {
    constexpr double length = Time::FixedStepLength;
    // Fixed callbacks read the fixed length as their delta time; the frame's own value is put back
    // after the loop.
    const float frameLength = std::exchange(Time::s_deltaTime, Time::fixedDeltaTime());
    // At 80 step lengths behind, this moves `fixedTime` up to 50 behind and drops 30. At 2.5
    // behind it changes nothing: two steps run, and half a length stays for the next frame.
    fixedTime = std::max(fixedTime, Time::time() - MostFixedSteps * length);
    for (int step = 0; step < MostFixedSteps && Time::Reached(Time::time(), fixedTime + length); ++step) {
        fixedTime += length;
        Component::RunTicks(Component::FixedTick);
        Run(Phase::Contacts);
        RoutineHandle::ResumeAll(RoutineHandle::Step::Fixed);
    }
    Time::s_deltaTime = frameLength;
}

void Frame::Pause(bool paused) {
    TellComponents([&](Component& component) { component.OnApplicationPause(paused); });
}

void Frame::Focus(bool focused) {
    TellComponents([&](Component& component) { component.OnApplicationFocus(focused); });
}

void Frame::Quit() {
    TellComponents([](Component& component) { component.OnApplicationQuit(); });
    Scenes::CloseAll();
    DestroyDoomed();
    Object::FreeEnded();
    // The workers stop last, so they are still there for callbacks that the closing of the scenes
    // sets off.
    WorkerPool::Stop();
}

}  // namespace Engine
