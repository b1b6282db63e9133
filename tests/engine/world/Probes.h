#pragma once

#include <string>
#include <vector>

#include "engine/world/SceneObject.h"

// Components that let a test see what the world did, and when.
namespace Probes {

/// Adds an entry, with the frame in which it was made, to the journal of the test.
void Note(std::string entry);
/// Empties the journal and gives its entries.
std::vector<std::string> TakeJournal();
/// Empties the journal and gives it frame by frame: "1: Update Late | 2: Update".
std::string TakeTimeline();

/// Notes each of its callbacks as "name Callback" and then hands the callback's name to its hook, which may do
/// anything there.
class Probe : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Probe>& type);

    Engine::Delegate<void(const std::string&)> hook;

protected:
    void Awake() override { Notice("Awake"); }
    void OnEnable() override { Notice("OnEnable"); }
    void Start() override { Notice("Start"); }
    void OnDisable() override { Notice("OnDisable"); }
    void OnDestroy() override { Notice("OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        Notice(paused ? "OnApplicationPause true" : "OnApplicationPause false");
    }
    void OnApplicationFocus(bool focused) override {
        Notice(focused ? "OnApplicationFocus true" : "OnApplicationFocus false");
    }
    void OnApplicationQuit() override { Notice("OnApplicationQuit"); }

private:
    void FixedUpdate() override { Notice("FixedUpdate"); }
    void Update() override { Notice("Update"); }
    void LateUpdate() override { Notice("LateUpdate"); }

    void Notice(const std::string& callback);
};

/// Notes the steps of a frame in short: "Fixed", "Update", "Late". Its `onUpdate` runs after the note.
class Clock : public Engine::Component {
public:
    Engine::Action onUpdate;

private:
    void FixedUpdate() override { Note("Fixed"); }
    void Update() override;
    void LateUpdate() override { Note("Late"); }
};

/// Saved references for a copy to re-point.
class Linker : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Linker>& type);

    Engine::Ref<Engine::SceneObject> inner;
    Engine::Ref<Engine::SceneObject> outer;
    Engine::Ref<Probe> probe;
    std::vector<Engine::Ref<Engine::SceneObject>> many;
    int count = 0;
    /// Whether `inner` lay inside this object when it woke.
    bool sawOwnChild = false;

protected:
    void Awake() override;
};

/// A component without per-frame callbacks.
class Still : public Engine::Component {};

}  // namespace Probes
