#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "scene/LightingScenarioData.h"

namespace XFramework {

/// Switches the scene between its baked lighting scenarios (day and night, say), as Lua asks: it re-lights the
/// renderers that the scenario lists through the lightmap registry, sets the lightmap mode and the light probes,
/// and swaps the additive lighting scene of the old scenario for that of the new one. A lighting scene's name is
/// also the name of the bundle that holds it.
class LevelLightmapData : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LevelLightmapData>& type);

    /// Switches to scenario `index`; `callback` runs once the new lighting scene has arrived, or at once when
    /// lighting scenes are not loaded. Nothing happens for the scenario that is current. An index without a
    /// scenario, and a scene without a lightmap registry, fail before anything changes.
    void LoadLightingScenario(int index, Engine::Action callback);
    /// Gives renderers their stored lightmap index and placement. The first failure ends it, logged.
    void ApplyRendererInfo(const std::vector<RendererInfo>& infos);
    /// The scene's light probes take the measurements of scenario `index`; a failure is logged as a warning.
    void LoadLightProbes(int index);
    /// Captures the baked lighting of the open scenes into scenario `index`, made on a child named after its
    /// lighting scene when there is none.
    void StoreLightmapInfos(int index);
    /// The scenario's lightmaps as entries of the lightmap list; none, with a warning, for one that has none.
    std::optional<std::vector<Engine::LightmapData>> LoadLightmaps(int index);

    bool latestBuildHasReltimeLights = false;
    bool allowLoadingLightingScenes = true;
    bool applyLightmapScaleAndOffset = true;
    std::vector<Engine::Ref<LightingScenarioData>> lightingScenariosData;
    std::vector<std::string> lightingScenesNames{""};
    int currentLightingScenario = -1;
    int previousLightingScenario = -1;
    /// What to call when the switch in progress is complete.
    Engine::Action callback;
    int lightingScenariosCount = 0;
    /// Extra lines in the log while running in the editor.
    bool verbose = false;

private:
    LightingScenarioData& Scenario(int index) const;
    LightingScenarioData* FindScenario(int index) const;
    std::string SceneNameOf(int index) const;
    void RemoveLightmapsOf(int index);
    void RelightRenderers(const LightingScenarioData& scenario);
    void LightingSceneArrived(const std::string& name);
    LightingScenarioData& ScenarioHolder(const std::string& name);
    void Store(int index, LightingScenarioData& scenario);

    Engine::Routine SwitchSceneCoroutine(std::string sceneToUnload, std::string sceneToLoad);
};

}  // namespace XFramework
