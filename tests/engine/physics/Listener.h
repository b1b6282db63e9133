/*
 * Gives the physics tests a component that turns each contact callback into a line of text, which
 * a test collects with Take after stepping frames.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/world/SceneObject.h"

namespace PhysicsTesting {

/// Writes down every contact that its object hears of, as "Enter other", "TriggerStay other" and so on.
class Listener final : public Engine::Component, public Engine::CollisionHandler {
public:
    std::vector<std::string> heard;
    std::function<void(const std::string&)> hook;

    // Leaves the list empty, so that the next check sees just what has come since this one.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

private:
    void Hear(const std::string& what, const Engine::Collider& other) {
        // The line is written before the hook runs, because a hook may destroy the other object,
        // whose name is read here.
        heard.push_back(what + " " + other.sceneObject().name());
        if (hook) hook(what);
    }
    void OnCollisionEnter(const Engine::Collision& c) override { Hear("Enter", *c.collider); }
    void OnCollisionStay(const Engine::Collision& c) override { Hear("Stay", *c.collider); }
    void OnCollisionExit(const Engine::Collision& c) override { Hear("Exit", *c.collider); }
    void OnTriggerEnter(Engine::Collider& other) override { Hear("TriggerEnter", other); }
    void OnTriggerStay(Engine::Collider& other) override { Hear("TriggerStay", other); }
    void OnTriggerExit(Engine::Collider& other) override { Hear("TriggerExit", other); }
};

}  // namespace PhysicsTesting
