#pragma once

#include "engine/base/Delegate.h"

namespace Engine {

/// The frame as a function. The player calls it, and so do tests.
class Frame {
public:
    /// The places in a frame where the other folders of the engine do their work, in order.
    enum class Phase {
        /// Devices are read.
        Input,
        /// Pointer events are delivered.
        Pointer,
        /// Host messages, web transfers and loads are handed to the main thread.
        Host,
        /// In every fixed step, after the fixed updates.
        Contacts,
        /// After the updates and the routines.
        Animation,
        /// After the late updates and destruction.
        Layout,
        Meshes,
        Draw,
        /// The immediate-mode GUI, over what was drawn.
        Gui,
        Count,
    };

    /// Adds work to a phase of every frame. An exception ends that work alone, and is logged.
    static void On(Phase phase, const Action& work);

    /// Runs one frame that lasts `seconds` of real time.
    static void Step(double seconds);

    static void Pause(bool paused);
    static void Focus(bool focused);
    /// Tells the components that the application quits, then destroys every object and stops the workers.
    static void Quit();

private:
    static void RunFixedSteps();
};

}  // namespace Engine
