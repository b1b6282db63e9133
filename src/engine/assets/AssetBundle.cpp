/*
 * Builds bundle files, and opens them in two stages: a worker reads, checks and unpacks the bytes
 * into a shared job, then the request's Advance turns the finished job into an AssetBundle with a
 * store of its own. The constructor enters the bundle in one list of open bundles, which FindOpen
 * searches and through which the assets of one bundle reach those of another. End takes it out and
 * drops the store, after which loads and look-ups on it find nothing. The list has no lock, and
 * the worker does not touch it.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <atomic>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Package.h"
#include "engine/assets/Zip.h"
#include "engine/base/WorkerPool.h"
#include "engine/meta/TypeBuilder.h"

// A bundle file is a zip archive. The entry ".bundle" holds the bundle's name, and the archive's comment a checksum
// of every byte before it, so that a file that is cut short or has a flipped byte anywhere is found out at once.
namespace Engine {
namespace {

constexpr std::string_view NameEntry = ".bundle";
constexpr std::string_view ChecksumTag = "xfb1:";
// The tag's 5 characters and 16 hex digits make 21. The fixed length lets Unpack find the checksum
// from the end, before it parses anything.
constexpr size_t ChecksumLength = ChecksumTag.size() + 16;
constexpr std::string_view Invalid = "not a valid asset bundle";

/// 64-bit FNV-1a: every change of a single byte changes it.
uint64_t Checksum(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325;
    for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
    return hash;
}

std::string ChecksumText(std::string_view bytes) { return fmt::format("{}{:016x}", ChecksumTag, Checksum(bytes)); }

// These are plain pointers, so being listed keeps no bundle alive. Each one has to leave the list
// in End, or the list would point to a dead object.
std::vector<AssetBundle*>& OpenBundles() {
    static Immortal<std::vector<AssetBundle*>> open;
    return *open;
}

/// The files of a bundle, and its name among them.
ContentFiles Unpack(std::string_view bytes, std::string& name) {
    // Must come before the subtraction below, which would wrap around for a shorter input.
    if (bytes.size() < ChecksumLength) throw Error(std::string(Invalid));
    const std::string_view body = bytes.substr(0, bytes.size() - ChecksumLength);
    if (bytes.substr(body.size()) != ChecksumText(body)) throw Error(std::string(Invalid));
    ContentFiles files;
    try {
        files = ReadZip(bytes);
    } catch (const Error&) {
        throw Error(std::string(Invalid));
    }
    const auto found = files.find(std::string(NameEntry));
    if (found == files.end() || found->second.empty()) throw Error(std::string(Invalid));
    name = std::move(found->second);
    // Taken out so that the store does not offer the name entry as an asset.
    files.erase(found);
    return files;
}

Ref<NamedObject> FindInOpenBundle(const AssetAddress& address) {
    AssetBundle* bundle = AssetBundle::FindOpen(address.bundle);
    return bundle ? bundle->LoadAsset(address.name, address.type) : nullptr;
}

}  // namespace

void AssetBundle::Describe(TypeBuilder<AssetBundle>& type) {
    type.Method("LoadAsset",
                [](AssetBundle& self, std::string_view name, const Type* of) { return self.LoadAsset(name, of); },
                {nullptr})
        .Method("LoadAllAssets", &AssetBundle::LoadAllAssets, {nullptr})
        .Method("Unload", &AssetBundle::Unload);
}

Ref<AssetBundleRequest> AssetBundle::LoadFromFileAsync(std::string path) {
    return New<AssetBundleRequest>(std::move(path));
}

std::string AssetBundle::Build(const std::string& name, ContentFiles files) {
    files.insert_or_assign(std::string(NameEntry), name);
    // The zeros hold the checksum's place. The archive records the length of its comment in bytes
    // that the checksum covers, so the comment must have its final length before the sum is taken,
    // and the replacement must be exactly as long.
    std::string bytes = WriteZip(files, std::string(ChecksumLength, '0'));
    const std::string checksum = ChecksumText(std::string_view(bytes).substr(0, bytes.size() - ChecksumLength));
    bytes.replace(bytes.size() - ChecksumLength, ChecksumLength, checksum);
    return bytes;
}

AssetBundle* AssetBundle::FindOpen(std::string_view name) {
    for (AssetBundle* bundle : OpenBundles()) {
        if (bundle->name() == name) return bundle;
    }
    return nullptr;
}

// Gives a copy, so a caller can unload bundles while walking through it.
std::vector<AssetBundle*> AssetBundle::AllOpen() { return OpenBundles(); }

AssetBundle::AssetBundle(std::unique_ptr<AssetStore> store) : m_store(std::move(store)) {
    OpenBundles().push_back(this);
}

AssetBundle::~AssetBundle() = default;

Ref<NamedObject> AssetBundle::LoadAsset(std::string_view name, const Type* type) {
    return m_store ? m_store->Load(name, type) : nullptr;
}

std::vector<Ref<NamedObject>> AssetBundle::LoadAllAssets(const Type* type) {
    return m_store ? m_store->LoadAll(type) : std::vector<Ref<NamedObject>>();
}

Ref<AssetRequest> AssetBundle::LoadAssetAsync(std::string name, const Type* type) {
    return New<AssetRequest>(*this, std::move(name), type);
}

Ref<AssetRequest> AssetBundle::LoadAllAssetsAsync(const Type* type) {
    return New<AssetRequest>(*this, std::nullopt, type);
}

// The objects must be destroyed here, while the store still holds them; the release in End only
// lets go.
void AssetBundle::Unload(bool destroyLoadedObjects) {
    if (m_store) m_store->ReleaseAll(destroyLoadedObjects);
    End();
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    return m_store ? m_store->AssetNames() : std::vector<std::string>();
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    return m_store ? m_store->SceneNames() : std::vector<std::string>();
}

const std::string* AssetBundle::FindScene(std::string_view name) const {
    return m_store ? m_store->FindScene(name) : nullptr;
}

void AssetBundle::ReleaseUnused() {
    if (m_store) m_store->ReleaseUnused();
}

void AssetBundle::End() {
    // Leaves the list first, so that nothing can find the bundle by name while its assets are
    // being released.
    std::erase(OpenBundles(), this);
    // Its assets belong to their holders from now on.
    if (m_store) m_store->ReleaseAll(false);
    m_store.reset();
    Asset::End();
}

/// What the worker hands back. `done` is written last, with release, and read with acquire.
struct AssetBundleRequest::Job {
    std::atomic<bool> done = false;
    std::string name;
    ContentFiles files;
    std::string error;
};

AssetBundleRequest::AssetBundleRequest(std::string path) : m_job(std::make_shared<Job>()) {
    // The worker shares ownership of the job and does not capture the request, which may therefore
    // go away before the reading ends.
    WorkerPool::Run([job = m_job, path = std::move(path)] {
        try {
            job->files = Unpack(Package::Read(path), job->name);
        } catch (const std::exception& error) {
            // An exception is carried over as text, and done is set in either case, so a failed
            // read also finishes the request.
            job->error = error.what();
        }
        job->done.store(true, std::memory_order_release);
    });
}

void AssetBundleRequest::Abandon() {
    m_abandoned = true;
    if (m_bundle) m_bundle->Unload(true);
    m_bundle = nullptr;
    // A request still in progress gets this message from Advance instead. An earlier error is
    // kept, as it says more.
    if (isDone() && m_error.empty()) m_error = "the request was abandoned";
}

bool AssetBundleRequest::Advance() {
    if (!m_job->done.load(std::memory_order_acquire)) return false;
    // Leaves m_job null, so Advance must not run again once it has returned true.
    const std::shared_ptr<Job> job = std::move(m_job);
    if (m_abandoned) {
        m_error = "the request was abandoned";
    } else if (!job->error.empty()) {
        // The order matters: a failed job may have no name, so the error is looked at before the
        // name. The name is compared only now because several files may be read at once, and the
        // first request to get here takes it.
        m_error = job->error;
    } else if (AssetBundle::FindOpen(job->name)) {
        m_error = fmt::format("another asset bundle named \"{}\" is open", job->name);
    } else {
        auto store = std::make_unique<AssetStore>(std::move(job->files), AssetStore::Naming::ByFileName,
                                                  AssetFinder(&FindInOpenBundle));
        m_bundle = New<AssetBundle>(std::move(store));
        m_bundle->SetName(job->name);
    }
    return true;
}

AssetRequest::AssetRequest(AssetBundle& bundle, std::optional<std::string> name, const Type* type)
    : m_bundle(bundle), m_name(std::move(name)), m_type(type) {}

bool AssetRequest::Advance() {
    // The bundle was closed before its turn came; the request finishes with no assets.
    if (!m_bundle) return true;
    if (m_name) {
        if (Ref<NamedObject> asset = m_bundle->LoadAsset(*m_name, m_type)) m_assets.push_back(std::move(asset));
    } else {
        m_assets = m_bundle->LoadAllAssets(m_type);
    }
    // A finished request no longer keeps the bundle open.
    m_bundle = nullptr;
    return true;
}

}  // namespace Engine
