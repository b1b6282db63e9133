#pragma once

#include <string>

#include "engine/world/Component.h"

namespace Engine {
class Animator;
class SceneObject;
}  // namespace Engine

namespace XFramework {

/// Boots the shell from an object of the first scene: it starts the Lua host and the platform bridges, applies the
/// device settings, starts the channel's platform SDKs, holds the splash while the services start, and hands over to
/// Lua's main script. It removes itself once Lua is ready.
class Launcher : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Launcher>& type);

    bool ConsoleEnabled = true;
    /// Switches the engine log on, and lets Lua's lines through; when clear, the engine log passes errors alone.
    bool LogEnabled = true;
    bool RunInBackground = true;
    int32_t targetFrameRate = 60;
    /// Shown when the splash ends.
    Engine::Ref<Engine::SceneObject> loading;

private:
    void Awake() override;
    void Start() override;

    Engine::Routine YieldStart();
    void StartHost();
    void ApplyDeviceSettings();
    /// The second field of the packaged version text; "202" without one.
    static std::string ChannelCode();
    /// Starts the splash for the channel, and gives how long it holds before the services start.
    float BeginSplash(const std::string& channel);
    void EndSplash();
    /// Called by the content once the services have started.
    void LogicStart();
    /// Lua's ready report.
    void OnLaunchComplete();

    float splashTime = 6.0F;
    /// The whole splash on an overseas channel.
    float logoTime = 3.0F;
    Engine::Ref<Engine::Animator> animator;
};

}  // namespace XFramework
