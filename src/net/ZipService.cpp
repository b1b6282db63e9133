#include "net/ZipService.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "util/ZipUtility.h"

namespace XFramework::Service {

/// What the worker and the main thread share of one extraction.
struct ZipService::Extraction {
    Extraction(std::string zipFile, std::string targetDir)
        : zipFile(std::move(zipFile)), targetDir(std::move(targetDir)) {}

    const std::string zipFile;
    const std::string targetDir;
    std::atomic<int> done = 0;
    /// Written before `failed` is set, and read only after it has been seen set.
    std::string error;
    std::atomic<bool> failed = false;
};

void ZipService::Describe(Engine::TypeBuilder<ZipService>& type) {
    type.Static("Init", &Init)
        .StaticProperty("Instance", &Instance)
        .Property("servicename", &ZipService::servicename)
        .Method("StartUnZip", &ZipService::StartUnZip);
}

void ZipService::Init() {
    Engine::SceneObject& object = Engine::SceneObject::Create("ZipService");
    object.KeepAcrossScenes();
    s_instance = object.AddComponent<ZipService>();
}

void ZipService::StartUnZip(const std::string& zipFile, const std::string& targetDir, Progress callBack) {
    const int total = ZipUtility::GetZipFileCount(zipFile);
    auto extraction = std::make_shared<Extraction>(zipFile, targetDir);
    // The routine makes its first report before the worker starts, so that it is always the report of nothing done.
    StartRoutine(YieldUnZip(extraction, total, std::move(callBack)));
    Engine::WorkerPool::Run([extraction] {
        try {
            ZipUtility::UnZip(extraction->zipFile, extraction->targetDir,
                              [&extraction] { extraction->done.fetch_add(1, std::memory_order_release); });
        } catch (const std::exception& error) {
            extraction->error = error.what();
            extraction->failed.store(true, std::memory_order_release);
        }
    });
}

Engine::Routine ZipService::YieldUnZip(std::shared_ptr<Extraction> extraction, int total, Progress callBack) {
    while (true) {
        if (extraction->failed.load(std::memory_order_acquire)) {
            Engine::Log::Error("cannot unzip {} into {}: {}", extraction->zipFile, extraction->targetDir,
                               extraction->error);
            callBack(-1, total);
            co_return;
        }
        // An archive that grew since it was counted ends here too.
        const int done = extraction->done.load(std::memory_order_acquire);
        if (done >= total) {
            callBack(done, done);
            co_return;
        }
        callBack(done, total);
        co_await Engine::NextFrame();
    }
}

}  // namespace XFramework::Service
