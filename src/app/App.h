#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/world/Component.h"

namespace XFramework {

/// The root of the running shell, on the object "App": it starts the services in their fixed order, and steps the
/// schedules once a frame.
class App final : public Engine::Component {
public:
    /// Makes the object "App", kept across scene loads, then starts the services. It checks nothing, so a second
    /// call would make a second set; the launcher calls it once.
    static void Startup(const Engine::Action& callBack);
    /// The component that `Startup` made; null before it.
    static App* inst();

    // A registry of services that nothing uses, since each service keeps itself in its own statics: these do
    // nothing, and the two containers below stay empty.
    template <class T>
    static void AddService() {}
    template <class T>
    static void GetService() {}
    template <class T>
    static void RemoveService() {}

private:
    void Update() override;

    /// Services by name.
    std::map<std::string, Engine::Ref<Engine::Object>, std::less<>> m_serviceDic;
    /// Each an `IUpdate`, updated after the schedules.
    std::vector<Engine::Ref<Engine::Object>> m_updateList;
};

}  // namespace XFramework
