#include "net/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "net/DownloadService.h"
#include "net/HttpService.h"
#include "net/WebSocketService.h"
#include "net/ZipService.h"

namespace XFramework {
namespace {

void RegisterDownloads() {
    using namespace Service;
    Engine::RegisterEnum<Download::State>("XFramework.Service.Download.State",
                                          {{"Wait", Download::State::Wait},
                                           {"Downloading", Download::State::Downloading},
                                           {"Done", Download::State::Done},
                                           {"Success", Download::State::Success},
                                           {"Error", Download::State::Error}});
    Engine::Register<ZqDownloadHandler, Engine::ScriptedDownloadHandler>("XFramework.Service.ZqDownloadHandler")
        .Hidden();
    Engine::Register<DownloadRequest>("XFramework.Service.DownloadRequest");
    Engine::Register<DownloadBatch>("XFramework.Service.DownloadBatch");
    Engine::Register<DownloadService, Engine::Component>("XFramework.Service.DownloadService");
}

void RegisterHttp() {
    using namespace Service;
    Engine::Register<HttpRequestOperation>("XFramework.Service.HttpRequestOperation").Hidden();
    Engine::Register<HttpService, Engine::Component>("XFramework.Service.HttpService");
}

void RegisterWebSocket() {
    Engine::Register<Service::WebSocketService, Engine::Component>("XFramework.Service.WebSocketService");
}

}  // namespace

void RegisterNetTypes() {
    RegisterDownloads();
    RegisterHttp();
    Engine::Register<Service::ZipService, Engine::Component>("XFramework.Service.ZipService");
    RegisterWebSocket();
}

}  // namespace XFramework
