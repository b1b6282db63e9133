/*
 * Registers the engine modules that the animation tests use, followed by the test components, and
 * gives Listener its message methods, which all end in one function that notes them.
 */
#include "Listener.h"
#include "TimelineProbe.h"
#include "engine/animation/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/base/Strings.h"
#include "engine/base/Time.h"
#include "engine/input/RegisterTypes.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/RegisterTypes.h"
#include "engine/ui/RegisterTypes.h"
#include "support/Testing.h"

namespace AnimationTesting {

// A message whose name is missing here finds no receiver on this component, which the test of
// "OnWave" relies on.
void Listener::Describe(Engine::TypeBuilder<Listener>& type) {
    type.Method("OnStep", [](Listener& self) { self.Hear("OnStep"); })
        .Method("OnLand", [](Listener& self) { self.Hear("OnLand"); })
        .Method("OnSplashEnd", [](Listener& self) { self.Hear("OnSplashEnd"); });
}

void Listener::Hear(const std::string& message) {
    // The message is in the list before the hook is called, so a hook that changes the animator
    // cannot disturb the order of what was heard.
    heard.push_back(message + "@" + Engine::FloatToText(static_cast<float>(Engine::Time::time())));
    if (hook) hook(message);
}

}  // namespace AnimationTesting

void Testing::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterAnimationTypes();
    Engine::RegisterInputTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterUITypes();
    Engine::Register<AnimationTesting::Listener, Engine::Component>("Test.Listener");
    AnimationTesting::RegisterTimelineProbes();
}
