#pragma once

#include <memory>
#include <string>

#include "core/IService.h"
#include "engine/world/Component.h"

namespace XFramework::Service {

/// Unpacks downloaded archives into folders on the worker threads, and tells each caller once a frame how far its
/// archive has come, as (entries done, entries in the archive), until the two are equal.
class ZipService : public Engine::Component, public IService {
public:
    using Progress = Engine::Delegate<void(int, int)>;

    static void Describe(Engine::TypeBuilder<ZipService>& type);

    /// Makes the service object "ZipService".
    static void Init();
    static ZipService* Instance() { return s_instance.Get(); }
    std::string_view servicename() const override { return "ZipService"; }

    /// Counts the entries at once, so an archive that cannot be read is thrown to the caller; the first report comes
    /// before this returns. An extraction that fails is logged and reported once as (-1, entries in the archive).
    void StartUnZip(const std::string& zipFile, const std::string& targetDir, Progress callBack);

    static inline Engine::Ref<ZipService> s_instance;

private:
    struct Extraction;

    static Engine::Routine YieldUnZip(std::shared_ptr<Extraction> extraction, int total, Progress callBack);
};

}  // namespace XFramework::Service
