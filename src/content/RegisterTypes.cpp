/*
 * Registers the content types with the engine's type system under the names scripts know them by.
 * RegisterContentTypes is the way in and calls one helper for each area; the remaining functions
 * here are private to the file. Types marked Hidden are kept from scripts, which work through the
 * services instead. Besides registering types, it adds a delayed scene load to the coroutine
 * service.
 */
#include "content/RegisterTypes.h"

#include "content/AssetBundleLoadOperation.h"
#include "content/AssetBundleManager.h"
#include "content/AssetHolder.h"
#include "content/AssetService.h"
#include "content/BundleInfoSet.h"
#include "content/CacheService.h"
#include "content/GameObjectsPool.h"
#include "content/ImageGroups.h"
#include "content/MonoStringData.h"
#include "content/WordFilterService.h"
#include "core/CoroutineService.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework {
namespace {

using Engine::Component;
using Engine::Register;
using LevelCallback = Engine::Delegate<void(AssetBundles::AssetBundleLoadLevelOperation*)>;

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// references to the caller's objects could dangle across a wait. With frames at 2 it waits twice
// and then calls back; with 0 or less it calls back without waiting.
Engine::Routine YieldHandOver(int frames, Engine::Ref<AssetBundles::AssetBundleLoadLevelOperation> operation,
                              LevelCallback callback) {
    for (; frames > 0; --frames) co_await Engine::NextFrame();
    callback(operation.Get());
}

/// Hands over, `frames` frames later, an asynchronous scene load that nothing steps yet: whoever takes it steps it.
Service::CoroutineService::Handle WaitForFrames(int frames, std::string assetbundleName, std::string levelName,
                                                bool isAdditive, LevelCallback callback) {
    // The operation is created right away; just its handover is delayed.
    auto operation = Engine::New<AssetBundles::AssetBundleLoadLevelOperation>(std::move(assetbundleName),
                                                                              std::move(levelName), isAdditive, true);
    // The handle belongs to the waiting coroutine, not to the scene load, which reaches the caller
    // through the callback.
    return Service::CoroutineService::Execute(YieldHandOver(frames, std::move(operation), std::move(callback)));
}

void RegisterBundles() {
    using namespace AssetBundles;
    // The strings are spelled exactly like the enumerators, LOADIND included; scripts depend on
    // that spelling.
    Engine::RegisterEnum<AssetBundleLoadState>("AssetBundles.AssetBundleLoadState",
                                               {{"DONTLOAD", AssetBundleLoadState::DONTLOAD},
                                                {"LOADFAILED", AssetBundleLoadState::LOADFAILED},
                                                {"LOADIND", AssetBundleLoadState::LOADIND},
                                                {"LOADSUCCEED", AssetBundleLoadState::LOADSUCCEED}});
    // Lua reaches bundles through the asset service alone.
    Register<AssetBundleManager, Component>("AssetBundles.AssetBundleManager").Hidden();
    Register<BundleReferences::Held>("AssetBundles.BundleReferences.Held").Hidden();
    Register<BundleReferences>("AssetBundles.BundleReferences").Hidden();
    // The second type argument names the base. The two operations below build on this one, so it
    // is registered ahead of them.
    Register<AssetBundleLoadOperation, Engine::Waitable>("AssetBundles.AssetBundleLoadOperation").Hidden();
    Register<AssetBundleLoadLevelOperation, AssetBundleLoadOperation>("AssetBundles.AssetBundleLoadLevelOperation")
        .Hidden();
    Register<AssetBundleLoadAssetOperation, AssetBundleLoadOperation>("AssetBundles.AssetBundleLoadAssetOperation")
        .Hidden();
    // Extends the coroutine service rather than registering it. The function sits here because it
    // ties that service to the bundle operations.
    Engine::Extend<Service::CoroutineService>().Static("WaitForFrames", &WaitForFrames);
}

void RegisterServices() {
    Engine::RegisterEnum<ResType>("XFramework.ResType", {{"InApp", ResType::InApp},
                                                         {"DownLoadBeforeStart", ResType::DownLoadBeforeStart},
                                                         {"DownLoadBackGround", ResType::DownLoadBackGround}});
    // The registered name repeats the type's spelling, BunldeInfoItem; correcting one without the
    // other would make them differ.
    Register<BunldeInfoItem>("XFramework.BunldeInfoItem").Hidden();
    Register<BundleInfoSet>("XFramework.BundleInfoSet").Hidden();
    Register<Service::GameObjectsPool, Component>("XFramework.Service.GameObjectsPool").Hidden();
    Register<Service::AssetService, Component>("XFramework.Service.AssetService");
    Register<Service::Cache::CacheOption, Engine::Waitable>("XFramework.Service.Cache.CacheOption").Hidden();
    Register<Service::Cache::CacheOperate>("XFramework.Service.Cache.CacheOperate").Hidden();
    Register<Service::CacheService>("XFramework.Service.CacheService");
}

// The pair and list types can stay hidden because the component's indexer and Get methods hand
// scripts plain text.
void RegisterStringData() {
    Register<MonoStringData::Kvp>("XFramework.MonoStringData.Kvp").Hidden();
    Register<MonoStringData::Map>("XFramework.MonoStringData.Map").Hidden();
    Register<MonoStringData, Component>("XFramework.MonoStringData");
}

void RegisterImageGroups() {
    // Visible, unlike many of the helper types above, because GetGroup and GetGroups hand scripts
    // copies of groups whose fields they read.
    Register<UI::ImageGroup>("XFramework.UI.ImageGroup");
    Register<UI::ImageGroups, Engine::Asset>("XFramework.UI.ImageGroups");
    Register<UI::ImageGroupItem, Component>("XFramework.UI.ImageGroupItem");
    Register<UI::ImageGroupsManager>("XFramework.UI.ImageGroupsManager");
}

}  // namespace

// Must run before scripts use any of these types by name. A new content type belongs in the helper
// for its area, or directly here if it stands alone like the word filter.
void RegisterContentTypes() {
    RegisterBundles();
    RegisterServices();
    RegisterHolderTypes();
    RegisterStringData();
    RegisterImageGroups();
    Register<Service::WordFilterService>("XFramework.Service.WordFilterService");
}

}  // namespace XFramework
