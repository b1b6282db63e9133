#include "app/App.h"

#include "content/AssetService.h"
#include "content/CacheService.h"
#include "core/CoroutineService.h"
#include "core/IService.h"
#include "core/PoolService.h"
#include "core/ScheduleService.h"
#include "engine/world/SceneObject.h"
#include "net/DownloadService.h"
#include "net/HttpService.h"
#include "net/WebSocketService.h"
#include "net/ZipService.h"

namespace XFramework {
namespace {

Engine::Ref<App>& Instance() {
    static Engine::Immortal<Engine::Ref<App>> inst;
    return *inst;
}

}  // namespace

void App::Startup(const Engine::Action& callBack) {
    Engine::SceneObject& object = Engine::SceneObject::Create("App");
    Instance() = &object.AddComponent<App>();
    object.KeepAcrossScenes();
    Service::CacheService::Init();
    Service::CoroutineService::Init();
    Service::PoolService::Init();
    Service::ScheduleService::Init();
    Service::HttpService::Init();
    Service::DownloadService::Init();
    Service::ZipService::Init();
    // It calls back before it returns, once it has found the bundle-hash table.
    Service::AssetService::Init(callBack);
    Service::WebSocketService::Init();
}

App* App::inst() { return Instance().Get(); }

void App::Update() {
    // A schedule's callback that throws ends the whole step for this frame.
    Service::ScheduleService::Update();
    for (size_t i = 0; i < m_updateList.size(); ++i) {
        if (auto* each = m_updateList[i].As<Service::IUpdate>()) each->Update();
    }
}

}  // namespace XFramework
