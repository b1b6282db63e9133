#include "net/DownloadService.h"

#include <algorithm>

#include "engine/base/Application.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/web/WebRequest.h"
#include "engine/world/SceneObject.h"

namespace XFramework::Service {

using Engine::Ref;
using State = Download::State;

void DownloadRequest::Describe(Engine::TypeBuilder<DownloadRequest>& type) {
    type.Constructor<std::string, std::string, int64_t>()
        .ReadOnly("downloadHandler", &DownloadRequest::downloadHandler)
        .ReadOnly("downloadUrl", &DownloadRequest::downloadUrl)
        .ReadOnly("savePath", &DownloadRequest::savePath)
        .ReadOnly("size", &DownloadRequest::size)
        .ReadOnly("state", &DownloadRequest::state)
        .Method("Download", &DownloadRequest::Run)
        .Method("Reset", &DownloadRequest::Reset);
}

DownloadRequest::DownloadRequest(std::string downloadUrl, std::string savePath, int64_t size)
    : downloadHandler(Engine::New<ZqDownloadHandler>(savePath)),
      downloadUrl(std::move(downloadUrl)),
      savePath(std::move(savePath)),
      size(size) {}

Engine::Routine DownloadRequest::Download(Ref<DownloadRequest> request) {
    request->state = State::Downloading;
    const Ref<ZqDownloadHandler> handler = request->downloadHandler;
    if (Engine::Guarded([&] { handler->Open(); })) {
        const Ref<Engine::WebRequest> web = Engine::New<Engine::WebRequest>("GET", request->downloadUrl);
        // Sent also from 0, so that every answer can be told from one that ignores ranges.
        web->SetRequestHeader("Range", fmt::format("bytes={}-", handler->downloadLength));
        web->downloadHandler = handler;
        if (Engine::Guarded([&] { web->SendWebRequest(); })) co_await Ref<Engine::Waitable>(web);
        web->Dispose();
    }
    // Only a whole file moved over its target succeeds; anything short of that is tried again.
    if (handler->completed()) {
        request->state = State::Success;
    } else {
        handler->ErrorDispose();
        request->state = State::Error;
    }
}

Ref<Engine::RoutineHandle> DownloadRequest::Run() {
    // A handler serves one attempt: one that has ended, or is running, would write into a file it has let go of.
    if (state != State::Wait) throw Engine::Error("the download of {} runs from Wait only; Reset it first", savePath);
    return DownloadService::Instance().StartRoutine(Download(Ref<DownloadRequest>(this)));
}

void DownloadRequest::Reset() {
    // A handler that cannot be made leaves the request failed, to be reset again later.
    downloadHandler = Engine::New<ZqDownloadHandler>(savePath);
    state = State::Wait;
}

void DownloadBatch::Describe(Engine::TypeBuilder<DownloadBatch>& type) {
    type.Constructor<>()
        .Factory([](const std::vector<std::string>& urls, const std::vector<std::string>& paths,
                    const std::optional<std::vector<int64_t>>& sizes,
                    std::string name) { return Engine::New<DownloadBatch>(urls, paths, sizes, std::move(name)); })
        .Method("AddRequest", Engine::Overload<const Ref<DownloadRequest>&>(&DownloadBatch::AddRequest))
        .Method("AddRequest",
                Engine::Overload<const std::string&, const std::string&, int64_t>(&DownloadBatch::AddRequest))
        .Method("Update", &DownloadBatch::Update)
        .Field("requests", &DownloadBatch::requests)
        .Field("size", &DownloadBatch::size)
        .Field("downloadedBytes", &DownloadBatch::downloadedBytes)
        .Field("count", &DownloadBatch::count)
        .Field("downloadedCount", &DownloadBatch::downloadedCount)
        .Field("name", &DownloadBatch::name)
        .Field("state", &DownloadBatch::state);
}

namespace {

void CheckLists(const std::vector<std::string>& urls, const std::vector<std::string>& paths,
                const std::optional<std::vector<int64_t>>& sizes) {
    if (paths.size() != urls.size()) throw Engine::Error("{} URLs were given with {} paths", urls.size(), paths.size());
    if (sizes && sizes->size() != urls.size())
        throw Engine::Error("{} URLs were given with {} sizes", urls.size(), sizes->size());
}

}  // namespace

DownloadBatch::DownloadBatch(const std::vector<std::string>& urls, const std::vector<std::string>& paths,
                             const std::optional<std::vector<int64_t>>& sizes, std::string name)
    : name(std::move(name)) {
    CheckLists(urls, paths, sizes);
    for (size_t i = 0; i < urls.size(); ++i) AddRequest(urls[i], paths[i], sizes ? (*sizes)[i] : 0);
}

void DownloadBatch::AddRequest(const Ref<DownloadRequest>& request) {
    if (!request) throw Engine::Error("a batch takes a request, not nil");
    requests.push_back(request);
    // Sizes come from scripts, and the totals are only for reports: held at the end of their range, never wrapped.
    count = Engine::SaturatingAdd(count, 1);
    size = Engine::SaturatingAdd(size, request->size);
}

Ref<DownloadRequest> DownloadBatch::AddRequest(const std::string& url, const std::string& path, int64_t size) {
    Ref<DownloadRequest> request = Engine::New<DownloadRequest>(url, path, size);
    AddRequest(request);
    return request;
}

State DownloadBatch::Update() {
    if (state == State::Wait) {
        if (std::ranges::any_of(requests, [](const auto& request) { return request->state != State::Wait; }))
            state = State::Downloading;
    } else if (state == State::Downloading) {
        downloadedCount = static_cast<int32_t>(
            std::ranges::count_if(requests, [](const auto& request) { return request->state == State::Success; }));
        downloadedBytes = 0;
        for (const auto& request : requests) downloadedBytes += request->downloadHandler->downloadLength;
        if (downloadedCount == count) {
            requests.clear();
            state = State::Done;
        }
        RaiseGuarded(DownloadService::onBatchCount(), name, int64_t{count}, int64_t{downloadedCount});
        RaiseGuarded(DownloadService::onBatchBytes(), name, size, downloadedBytes);
    }
    return state;
}

void DownloadService::Describe(Engine::TypeBuilder<DownloadService>& type) {
    using Strings = const std::vector<std::string>&;
    type.Static("Init", &Init)
        .Property("servicename", &DownloadService::servicename)
        .Static("Start", Engine::Overload<const std::string&, const std::string&, const ProgressAction&,
                                          const CompleteAction&, int64_t>(&Start))
        .Static("Start", Engine::Overload<const std::string&, const std::string&, int64_t>(&Start))
        .Static(
            "Start",
            Engine::Overload<Strings, Strings, const std::optional<std::vector<int64_t>>&, const std::string&>(&Start))
        .Static("DeleteEvent", &DeleteEvent)
        .StaticProperty("onProgress", &onProgress)
        .StaticProperty("onComplete", &onComplete)
        .StaticProperty("onBatchCount", &onBatchCount)
        .StaticProperty("onBatchBytes", &onBatchBytes)
        .StaticField("breakPointResume", &breakPointResume)
        .StaticField("maxDownloading", &maxDownloading)
        .StaticField("netcheckInterval", &netcheckInterval)
        .StaticProperty("s_instance", [] { return s_instance; })
        .Property("m_waitRequests",
                  [](const DownloadService& self) {
                      return std::vector<Ref<DownloadRequest>>(self.m_waitRequests.begin(), self.m_waitRequests.end());
                  })
        .ReadOnly("m_downloadingRequests", &DownloadService::m_downloadingRequests)
        .ReadOnly("m_batches", &DownloadService::m_batches)
        .Field("m_netchecking", &DownloadService::m_netchecking)
        .Field("m_timer", &DownloadService::m_timer);
}

void DownloadService::Init() {
    Engine::SceneObject& object = Engine::SceneObject::Create("DownloadService");
    object.KeepAcrossScenes();
    s_instance = object.AddComponent<DownloadService>();
}

DownloadService& DownloadService::Instance() {
    if (!s_instance) throw Engine::Error("DownloadService has not been started");
    return *s_instance;
}

void DownloadService::Start(const std::string& downloadUrl, const std::string& savePath, const ProgressAction& action,
                            const CompleteAction& complete, int64_t size) {
    Start(downloadUrl, savePath, size);
    onProgress().RemoveAllListeners();
    if (action) onProgress().AddListener(action);
    onComplete().RemoveAllListeners();
    if (complete) onComplete().AddListener(complete);
}

void DownloadService::Start(const std::string& downloadUrl, const std::string& savePath, int64_t size) {
    DownloadService& service = Instance();
    service.Queue(Engine::New<DownloadRequest>(downloadUrl, savePath, size));
}

void DownloadService::Start(const std::vector<std::string>& downloadUrls, const std::vector<std::string>& savePaths,
                            const std::optional<std::vector<int64_t>>& sizes, const std::string& batchName) {
    DownloadService& service = Instance();
    // Every request is made before any is queued, so a target that cannot be written queues nothing.
    const Ref<DownloadBatch> batch = Engine::New<DownloadBatch>(downloadUrls, savePaths, sizes, batchName);
    for (const Ref<DownloadRequest>& request : batch->requests) service.Queue(request);
    service.m_batches.push_back(batch);
}

void DownloadService::DeleteEvent(const ProgressAction& action, const CompleteAction& complete) {
    if (onProgress().HasListeners()) onProgress().RemoveListener(action);
    if (onComplete().HasListeners()) onComplete().RemoveListener(complete);
}

DownloadService::ProgressEvent& DownloadService::onProgress() {
    static Engine::Immortal<ProgressEvent> event;
    return *event;
}

DownloadService::CompleteEvent& DownloadService::onComplete() {
    static Engine::Immortal<CompleteEvent> event;
    return *event;
}

DownloadService::BatchEvent& DownloadService::onBatchCount() {
    static Engine::Immortal<BatchEvent> event;
    return *event;
}

DownloadService::BatchEvent& DownloadService::onBatchBytes() {
    static Engine::Immortal<BatchEvent> event;
    return *event;
}

void DownloadService::Update() {
    const bool reachable = Engine::Application::internetReachability != Engine::NetworkReachability::NotReachable;
    if (!reachable) m_netchecking = true;
    if (!m_netchecking) {
        SchedulePass();
        return;
    }
    m_timer += Engine::Time::deltaTime();
    if (m_timer > netcheckInterval) {
        m_timer = 0;
        if (reachable) m_netchecking = false;
    }
}

void DownloadService::SchedulePass() {
    TakeSlots();
    FollowSlots();
    UpdateBatches();
}

void DownloadService::TakeSlots() {
    while (static_cast<int64_t>(m_downloadingRequests.size()) < maxDownloading && !m_waitRequests.empty()) {
        m_downloadingRequests.push_back(m_waitRequests.front());
        m_waitRequests.pop_front();
    }
}

void DownloadService::FollowSlots() {
    m_removeRequests.clear();
    for (size_t i = 0; i < m_downloadingRequests.size(); ++i) {
        const Ref<DownloadRequest> request = m_downloadingRequests[i];
        switch (request->state) {
            case State::Wait: StartRoutine(DownloadRequest::Download(request)); break;
            case State::Success: m_removeRequests.push_back(request); break;
            case State::Error:
                // A target that has become unwritable is tried again after the pause, like a failed transfer.
                Engine::Guarded([&] { request->Reset(); });
                m_netchecking = true;
                break;
            default: break;
        }
    }
    std::erase_if(m_downloadingRequests,
                  [&](const Ref<DownloadRequest>& request) { return std::ranges::count(m_removeRequests, request); });
    m_removeRequests.clear();
}

void DownloadService::UpdateBatches() {
    m_removeBatches.clear();
    for (size_t i = 0; i < m_batches.size(); ++i) {
        const Ref<DownloadBatch> batch = m_batches[i];
        if (batch->Update() == State::Done) m_removeBatches.push_back(batch);
    }
    std::erase_if(m_batches,
                  [&](const Ref<DownloadBatch>& batch) { return std::ranges::count(m_removeBatches, batch); });
    m_removeBatches.clear();
}

}  // namespace XFramework::Service
