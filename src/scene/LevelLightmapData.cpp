/*
 * Switches a level between stored lighting scenarios and captures the current baked lighting into
 * such a scenario. Storing gathers the lightmaps and placements of static renderers into a
 * component on a child object; switching takes the old scenario's textures out of the
 * LightmapManager, adds the new ones and gives each renderer the slot it gets back. A switch may
 * also exchange lighting scenes in a routine that runs on over later frames. Indexes in stored
 * renderer infos refer to the scenario's own lists, not to the registry's slots.
 */
#include "scene/LevelLightmapData.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "content/AssetService.h"
#include "engine/assets/SceneLoader.h"
#include "engine/base/Application.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/script/LuaVm.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "scene/LightmapManager.h"

using namespace Engine;

namespace XFramework {
namespace {

// A bounds-checked lookup that gives null for an index such as -1 or one past the end. The pointer
// goes into the list itself, so it must not be kept across a change to that list.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

Ref<Texture> TextureAt(const std::vector<Ref<Texture>>& list, int index) {
    const Ref<Texture>* found = At(list, index);
    return found ? *found : Ref<Texture>();
}

// Turns the runtime type of the error into readable text. The demangler allocates its result with
// malloc, hence the unique_ptr that calls free; if it fails, the mangled name is returned.
std::string TypeNameOf(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                               &std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

/// The position of the texture in the list, which it joins at the end when it is not there yet.
int PlaceOf(std::vector<Ref<Texture>>& list, const Ref<Texture>& texture) {
    const auto found = std::ranges::find(list, texture);
    if (found != list.end()) return static_cast<int>(found - list.begin());
    list.push_back(texture);
    return static_cast<int>(list.size()) - 1;
}

// Also true for a list with no entries.
bool AllEmpty(const std::vector<Ref<Texture>>& list) {
    return std::ranges::none_of(list, [](const Ref<Texture>& texture) { return bool(texture); });
}

std::vector<Renderer*> RenderersOfOpenScenes() {
    std::vector<Renderer*> renderers;
    for (const SceneObject* root : Scenes::AllRoots()) {
        const std::vector<Renderer*> found = root->GetComponentsInChildren<Renderer>(true);
        renderers.insert(renderers.end(), found.begin(), found.end());
    }
    return renderers;
}

/// The baked lightmaps that static renderers use, and where each renderer finds its own. The three lists stay
/// parallel: a lightmap's direction and shadow mask stand at its colour texture's position.
struct UsedLightmaps {
    std::vector<Ref<Texture>> colors, directions, shadows;
    std::vector<RendererInfo> infos;
};

bool IsLightmapped(const Renderer& renderer) {
    return renderer.isStatic && renderer.lightmapIndex != Renderer::NoLightmap &&
           renderer.lightmapIndex != Renderer::UnlitByLightmap;
}

// Renumbers the lightmaps so that only those in use are stored, in the order they are first met.
// Renderers whose baked colours are A, B and A get places 0, 1 and 0, with two textures kept and
// three infos written.
UsedLightmaps CollectLightmaps(const std::vector<Renderer*>& renderers) {
    UsedLightmaps used;
    for (Renderer* renderer : renderers) {
        if (!IsLightmapped(*renderer)) continue;
        const LightmapData* entry = At(BakedLighting::lightmaps(), renderer->lightmapIndex);
        // An index beyond the baked list, or an entry without a colour texture, leaves the
        // renderer out of the infos altogether.
        if (!entry || !entry->color) continue;
        const size_t known = used.colors.size();
        const int place = PlaceOf(used.colors, entry->color);
        // The colour list grows only when the texture is new. Adding the direction and mask just
        // then, even if they are empty, keeps the three lists the same length.
        if (used.colors.size() > known) {
            used.directions.push_back(entry->direction);
            used.shadows.push_back(entry->shadowMask);
        }
        used.infos.push_back({renderer, place, renderer->lightmapScaleOffset});
    }
    return used;
}

}  // namespace

void LevelLightmapData::Describe(TypeBuilder<LevelLightmapData>& type) {
    type.Saved("latestBuildHasReltimeLights", &LevelLightmapData::latestBuildHasReltimeLights)
        .Saved("allowLoadingLightingScenes", &LevelLightmapData::allowLoadingLightingScenes)
        .Saved("applyLightmapScaleAndOffset", &LevelLightmapData::applyLightmapScaleAndOffset)
        .SavedOnly("lightingScenariosData", &LevelLightmapData::lightingScenariosData)
        .Saved("lightingScenesNames", &LevelLightmapData::lightingScenesNames)
        .Saved("currentLightingScenario", &LevelLightmapData::currentLightingScenario)
        .Saved("previousLightingScenario", &LevelLightmapData::previousLightingScenario)
        .Saved("lightingScenariosCount", &LevelLightmapData::lightingScenariosCount)
        .Saved("verbose", &LevelLightmapData::verbose)
        .Method("LoadLightingScenario", &LevelLightmapData::LoadLightingScenario)
        .Method("ApplyRendererInfo", &LevelLightmapData::ApplyRendererInfo)
        .Method("LoadLightProbes", &LevelLightmapData::LoadLightProbes)
        .Method("StoreLightmapInfos", &LevelLightmapData::StoreLightmapInfos)
        .Method("LoadLightmaps", &LevelLightmapData::LoadLightmaps);
}

// --- switching -------------------------------------------------------------------------------------------------

void LevelLightmapData::LoadLightingScenario(int index, Action callback) {
    if (index == currentLightingScenario) return;
    // The scenario and the registry are both looked up before any field changes, so a failure here
    // leaves the current scenario in force.
    LightingScenarioData& next = Scenario(index);
    LightmapManager* registry = LightmapManager::Instance();
    if (!registry) throw Error("the scene has no LightmapManager, so its lighting scenario cannot change");

    // On the first switch there is nothing to leave, so previous is set to the new index, which
    // skips the removal below. Going from -1 to 2 gives previous 2; going on to 0 gives previous 2
    // and current 0.
    previousLightingScenario = currentLightingScenario == -1 ? index : currentLightingScenario;
    if (previousLightingScenario != index) RemoveLightmapsOf(previousLightingScenario);
    currentLightingScenario = index;
    BakedLighting::SetLightmapMode(next.lightmapsMode);
    if (allowLoadingLightingScenes) {
        // Kept in a member because the switch ends in a later call, when LightingSceneArrived
        // hands control back to the caller.
        this->callback = std::move(callback);
        StartRoutine(SwitchSceneCoroutine(SceneNameOf(previousLightingScenario), SceneNameOf(index)));
    } else if (callback) {
        // With no lighting scene to wait for, the callback runs at once, before the renderers are
        // relit and the probes loaded.
        callback();
    }
    if (applyLightmapScaleAndOffset) RelightRenderers(next);
    // Comes after both the removals and the additions, so the registry is flushed once for the
    // whole switch.
    registry->FlushLightmaps(false);
    LoadLightProbes(index);
}

void LevelLightmapData::RemoveLightmapsOf(int index) {
    const LightingScenarioData* previous = FindScenario(index);
    // RelightRenderers adds nothing to the registry when the flag is off, so there is nothing to
    // take out either. A missing scenario is accepted here, unlike in Scenario. The caller has
    // already made sure that the registry exists.
    if (!applyLightmapScaleAndOffset || !previous) return;
    for (const RendererInfo& info : previous->rendererInfos) {
        if (const Ref<Texture>* color = At(previous->lightmaps, info.lightmapIndex)) {
            // Called once per renderer info, not once per texture: three infos sharing a lightmap
            // make three calls.
            LightmapManager::Instance()->RemoveLightmap(*color);
        }
    }
}

void LevelLightmapData::RelightRenderers(const LightingScenarioData& scenario) {
    for (const RendererInfo& info : scenario.rendererInfos) {
        Ref<Texture> color = TextureAt(scenario.lightmaps, info.lightmapIndex);
        // The registry keys its slots by colour texture; an info without one has no lightmap to give.
        if (!color) continue;
        Ref<Texture> direction = TextureAt(scenario.lightmapsDir, info.lightmapIndex);
        Ref<Texture> shadow = TextureAt(scenario.shadowMasks, info.lightmapIndex);
        if (!info.renderer) continue;
        // The renderer takes the slot the registry returns, not the stored index. An info with
        // index 1 whose texture lands in slot 4 sets 4.
        info.renderer->lightmapIndex =
            LightmapManager::Instance()->AddLightmap(std::move(color), std::move(direction), std::move(shadow));
        info.renderer->lightmapScaleOffset = info.lightmapOffsetScale;
    }
}

// The names are taken by value because the routine continues after the caller's strings are gone.
Routine LevelLightmapData::SwitchSceneCoroutine(std::string sceneToUnload, std::string sceneToLoad) {
    // On a first switch both names are equal, so nothing is unloaded. A scene that is not open is
    // skipped as well.
    if (!sceneToUnload.empty() && sceneToUnload != sceneToLoad && Scenes::Find(sceneToUnload)) {
        const Ref<LoadRequest> unloading = SceneLoader::UnloadAsync(sceneToUnload);
        while (!unloading->isDone()) co_await EndOfFrame();
    }
    if (!sceneToLoad.empty()) {
        Service::AssetService* assets = Service::AssetService::instance();
        if (!assets) throw Error("the asset service has not started, so the lighting scene cannot load");
        // The load finishes later, so the callback holds a Ref and tests it before use instead of
        // relying on a bare `this`.
        const Ref<LevelLightmapData> self(this);
        assets->LoadScene(sceneToLoad, sceneToLoad, true, true, [self, sceneToLoad] {
            if (self) self->LightingSceneArrived(sceneToLoad);
        });
    }
    // Applies the probes again after any unloading. It reads the current index rather than one
    // saved at the start, so a switch made during the wait is respected.
    LoadLightProbes(currentLightingScenario);
}

void LevelLightmapData::LightingSceneArrived(const std::string& name) {
    LuaVm::CollectGarbage();
    // A bundle that failed leaves no scene to make active; whoever waits for the switch still hears that it ended.
    if (Scene* arrived = Scenes::Find(name)) Scenes::SetActive(*arrived);
    // The member is emptied before the call, so the callback runs once and may start another
    // switch that stores its own callback.
    if (Action waiting = std::exchange(callback, nullptr)) waiting();
}

void LevelLightmapData::LoadLightProbes(int index) {
    try {
        // Scenario throws for a missing index; the catch below turns that into a warning, so
        // missing probes do not stop a switch.
        BakedLighting::lightProbes().SetBakedProbes(Scenario(index).lightProbes);
    } catch (const Error&) {
        Log::Warning("Warning, error when trying to load lightprobes for scenario " + std::to_string(index));
    }
}

// Writes the stored indexes to the renderers unchanged, whereas RelightRenderers translates them
// into registry slots. They fit a lightmap list in the scenario's own order, such as LoadLightmaps
// returns.
void LevelLightmapData::ApplyRendererInfo(const std::vector<RendererInfo>& infos) {
    try {
        for (const RendererInfo& info : infos) {
            if (!info.renderer) continue;
            // Renderers are never batched together here, so each keeps a placement of its own.
            info.renderer->lightmapIndex = info.lightmapIndex;
            info.renderer->lightmapScaleOffset = info.lightmapOffsetScale;
        }
    } catch (const Error& error) {
        Log::Error("Error in ApplyRendererInfo:" + TypeNameOf(error));
    }
}

// Builds entries in stored order, so entry i matches an info with index i. A missing scenario
// throws, while one without lightmaps gives a warning and no value.
std::optional<std::vector<LightmapData>> LevelLightmapData::LoadLightmaps(int index) {
    const LightingScenarioData& scenario = Scenario(index);
    if (scenario.lightmaps.empty()) {
        Log::Warning("No lightmaps stored in scenario " + std::to_string(index));
        return std::nullopt;
    }
    const bool directional = scenario.lightmapsMode != LightmapMode::NonDirectional;
    std::vector<LightmapData> entries;
    for (size_t i = 0; i < scenario.lightmaps.size(); ++i) {
        const int at = static_cast<int>(i);
        // Direction or mask lists shorter than the colours are allowed: TextureAt gives an empty
        // reference for the positions they lack.
        entries.push_back({scenario.lightmaps[i], directional ? TextureAt(scenario.lightmapsDir, at) : nullptr,
                           scenario.shadowMasks.empty() ? nullptr : TextureAt(scenario.shadowMasks, at)});
    }
    return entries;
}

// --- storing ---------------------------------------------------------------------------------------------------

void LevelLightmapData::StoreLightmapInfos(int index) {
    // The name identifies the object that will hold the data, so it is checked before anything is
    // created. This also rejects negative indexes before Store uses them as positions.
    const std::string* name = At(lightingScenesNames, index);
    if (!name) throw Error("there is no lighting scene name for scenario {}", index);
    LightingScenarioData& scenario = ScenarioHolder(*name);

    const LightmapMode mode = BakedLighting::lightmapMode();
    const bool directional = mode != LightmapMode::NonDirectional;
    const std::vector<Renderer*> renderers = RenderersOfOpenScenes();
    if (Application::isEditor()) Log::Info(fmt::format("stored info for {} meshrenderers", renderers.size()));
    UsedLightmaps used = CollectLightmaps(renderers);

    scenario.lightmapsMode = mode;
    scenario.lightmaps = std::move(used.colors);
    // Without directional lightmaps the list is stored empty rather than as a row of empty
    // textures. Shadow masks get the same treatment below when no lightmap has one.
    scenario.lightmapsDir = directional ? std::move(used.directions) : std::vector<Ref<Texture>>();
    scenario.hasRealtimeLights = latestBuildHasReltimeLights;
    scenario.shadowMasks = AllEmpty(used.shadows) ? std::vector<Ref<Texture>>() : std::move(used.shadows);
    scenario.rendererInfos = std::move(used.infos);
    scenario.lightProbes = BakedLighting::lightProbes().bakedProbes();
    Store(index, scenario);
}

// Reuses the direct child with this name, so storing again overwrites the same component instead
// of adding another. Two scenarios with the same scene name would therefore share one component.
LightingScenarioData& LevelLightmapData::ScenarioHolder(const std::string& name) {
    for (Transform* child : transform().children()) {
        if (child->sceneObject().name() == name) return child->sceneObject().GetOrAddComponent<LightingScenarioData>();
    }
    SceneObject& holder = SceneObject::Create(name);
    holder.transform().SetParent(&transform(), true);
    return holder.AddComponent<LightingScenarioData>();
}

void LevelLightmapData::Store(int index, LightingScenarioData& scenario) {
    if (static_cast<int>(lightingScenariosData.size()) < index + 1) {
        // The list holds at most `index` entries here, so this only ever pads it. Storing index 3
        // in a list of one leaves slots 1 and 2 empty and brings the size to 4.
        lightingScenariosData.resize(index);
        lightingScenariosData.insert(lightingScenariosData.begin() + index, scenario);
    } else {
        lightingScenariosData[index] = scenario;
    }
    lightingScenariosCount = static_cast<int>(lightingScenariosData.size());
    if (static_cast<int>(lightingScenesNames.size()) >= lightingScenariosCount)
        scenario.sceneName = lightingScenesNames[index];
    else
        lightingScenesNames.assign(lightingScenariosCount, "");
}

// --- lookups ---------------------------------------------------------------------------------------------------

LightingScenarioData* LevelLightmapData::FindScenario(int index) const {
    // Null means either an index outside the list or a slot left empty by Store; callers need not
    // tell them apart.
    const Ref<LightingScenarioData>* found = At(lightingScenariosData, index);
    return found ? found->Get() : nullptr;
}

// For callers that cannot go on without the scenario; FindScenario serves those that can.
LightingScenarioData& LevelLightmapData::Scenario(int index) const {
    LightingScenarioData* scenario = FindScenario(index);
    if (!scenario) throw Error("there is no lighting scenario {}", index);
    return *scenario;
}

std::string LevelLightmapData::SceneNameOf(int index) const {
    const std::string* name = At(lightingScenesNames, index);
    // An unknown index gives an empty name, which SwitchSceneCoroutine takes as no scene to unload
    // or load.
    return name ? *name : std::string();
}

}  // namespace XFramework
