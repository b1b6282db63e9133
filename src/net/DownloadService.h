#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/IService.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/world/Component.h"
#include "engine/world/Routine.h"
#include "net/ZqDownloadHandler.h"

namespace XFramework::Service {

/// Raises an event that has listeners. What a listener throws is logged, and the download goes on.
template <class... Args, class... Given>
void RaiseGuarded(const Engine::Event<Args...>& event, const Given&... args) {
    if (event.HasListeners()) Engine::Guarded([&] { event.Invoke(args...); });
}

class Download {
public:
    enum class State : int32_t { Wait = 0, Downloading = 1, Done = 2, Success = 4, Error = 8 };
};

/// One file to fetch: where from, where to, and how far it has come.
class DownloadRequest : public Engine::Object {
public:
    static void Describe(Engine::TypeBuilder<DownloadRequest>& type);

    /// Makes the handler at once, so a target that cannot be written fails here.
    DownloadRequest(std::string downloadUrl, std::string savePath, int64_t size);

    /// Runs one attempt on the given component, and leaves the request in Success or Error.
    static Engine::Routine Download(Engine::Ref<DownloadRequest> request);
    /// Runs one attempt on the service object; what scripts reach as `Download`.
    Engine::Ref<Engine::RoutineHandle> Run();
    /// Back to Wait, with a fresh handler for the same target.
    void Reset();

    Engine::Ref<ZqDownloadHandler> downloadHandler;
    std::string downloadUrl;
    std::string savePath;
    /// The size that the caller expects; it only counts towards a batch's total.
    int64_t size = 0;
    Download::State state = Download::State::Wait;
};

/// Files fetched under one name, whose progress is reported together.
class DownloadBatch : public Engine::Object {
public:
    static void Describe(Engine::TypeBuilder<DownloadBatch>& type);

    DownloadBatch() = default;
    /// Requests for these files, which are not queued. Without sizes they count as 0.
    DownloadBatch(const std::vector<std::string>& urls, const std::vector<std::string>& paths,
                  const std::optional<std::vector<int64_t>>& sizes, std::string name);

    void AddRequest(const Engine::Ref<DownloadRequest>& request);
    Engine::Ref<DownloadRequest> AddRequest(const std::string& url, const std::string& path, int64_t size);
    /// Follows the requests and reports them; gives the batch's state.
    virtual Download::State Update();

    std::vector<Engine::Ref<DownloadRequest>> requests;
    int64_t size = 0;
    int64_t downloadedBytes = 0;
    int32_t count = 0;
    int32_t downloadedCount = 0;
    std::string name;
    Download::State state = Download::State::Wait;
};

/// Fetches files for content updates, a few at a time, resuming each from its partial file. After a failure, or
/// while the device is offline, it pauses and looks at the network again at an interval; it retries without end.
class DownloadService : public Engine::Component, public IService {
public:
    using ProgressEvent = Engine::Event<int64_t, int64_t>;
    using CompleteEvent = Engine::Event<bool>;
    using BatchEvent = Engine::Event<std::string, int64_t, int64_t>;
    using ProgressAction = Engine::Delegate<void(int64_t, int64_t)>;
    using CompleteAction = Engine::Delegate<void(bool)>;

    static void Describe(Engine::TypeBuilder<DownloadService>& type);

    /// Makes the service object "DownloadService".
    static void Init();
    std::string_view servicename() const override { return "DownloadService"; }

    /// Queues a file; the two callbacks become the only listeners of `onProgress` and `onComplete`.
    static void Start(const std::string& downloadUrl, const std::string& savePath, const ProgressAction& action,
                      const CompleteAction& complete, int64_t size);
    static void Start(const std::string& downloadUrl, const std::string& savePath, int64_t size);
    /// Queues the files of a batch, which then reports under its name.
    static void Start(const std::vector<std::string>& downloadUrls, const std::vector<std::string>& savePaths,
                      const std::optional<std::vector<int64_t>>& sizes, const std::string& batchName);
    static void DeleteEvent(const ProgressAction& action, const CompleteAction& complete);

    // Shared by every download and every batch.
    static ProgressEvent& onProgress();
    static CompleteEvent& onComplete();
    static BatchEvent& onBatchCount();
    static BatchEvent& onBatchBytes();

    /// Keep partial files and resume them; otherwise each attempt starts from nothing.
    static inline bool breakPointResume = false;
    static inline int32_t maxDownloading = 1;
    /// Seconds between looks at the network while paused.
    static inline float netcheckInterval = 3;

    static inline Engine::Ref<DownloadService> s_instance;

    std::deque<Engine::Ref<DownloadRequest>> m_waitRequests;
    std::vector<Engine::Ref<DownloadRequest>> m_downloadingRequests;
    std::vector<Engine::Ref<DownloadBatch>> m_batches;
    bool m_netchecking = false;
    float m_timer = 0;

protected:
    void Update() override;

private:
    friend class DownloadRequest;

    static DownloadService& Instance();
    void Queue(const Engine::Ref<DownloadRequest>& request) { m_waitRequests.push_back(request); }
    void SchedulePass();
    void TakeSlots();
    void FollowSlots();
    void UpdateBatches();

    std::vector<Engine::Ref<DownloadRequest>> m_removeRequests;
    std::vector<Engine::Ref<DownloadBatch>> m_removeBatches;
};

}  // namespace XFramework::Service
