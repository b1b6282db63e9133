/*
 * Builds a package file and a folder of downloaded bundles on disk, then starts the asset service
 * on them. Bundle gathers content in memory, Package writes and opens what has been gathered, and
 * Start runs the service, so they are called in that order. The Download methods write beside the
 * package and must run before the step that reads their files.
 */
#include "ContentFixture.h"

#include "content/AssetService.h"
#include "core/CoroutineService.h"
#include "core/Platform.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Package.h"
#include "engine/base/Files.h"

namespace Testing {

using XFramework::Service::AssetService;

ContentTest::ContentTest() {
    XFramework::Service::CoroutineService::Init();
    using Until = Engine::Delegate<void(Engine::Delegate<bool()>)>;
    // Throwing stops a script whose condition is not met, so it does not go on with a load that
    // has not finished.
    Set("waitfor", Until([](const Engine::Delegate<bool()>& done) {
            if (!StepUntil(done)) throw Engine::Error("waited in vain");
        }));
    Run("A = XFramework.Service.AssetService");
}

// Adds to memory alone, so a bundle given after Package is missing from the opened package until
// Package runs again.
void ContentTest::Bundle(const std::string& name, Engine::ContentFiles files, std::vector<std::string> depends) {
    const std::string bytes = Engine::AssetBundle::Build(name, std::move(files));
    const std::string hash = HashName(bytes);
    packaged[name] = hash;
    dependencies[name] = std::move(depends);
    m_assets["Bundles/" + hash] = bytes;
}

void ContentTest::Package(const std::string& version, const std::string& showVersion) {
    Engine::ContentFiles resources{{"Version.txt", version}, {"ShowVersion.txt", showVersion}};
    if (!packaged.empty()) resources["InAppBundleInfoSet.txt"] = TableJson(packaged);
    Engine::ContentFiles assets = m_assets;
    // The manifest of the packaged version, under the name that the version gives it.
    const size_t main = version.find('.', version.find('.') + 1) + 1;
    const size_t sub = version.find('.', main) + 1;
    assets[fmt::format("Bundles/Bundles_J_{}_{}", version.substr(main, sub - main - 1), version.substr(sub))] =
        Engine::AssetBundleManifest::BuildBundle("Bundles", dependencies);
    const std::string path = ScratchFolder() + "/game.package";
    Engine::WriteFile(path, Engine::Package::Build(resources, scenes, assets));
    Engine::Package::Open(path);
}

// The flag is read right after Init, so a start without a callback leaves M set but loads no
// manifest.
void ContentTest::Start() {
    bool started = false;
    AssetService::Init([&started] { started = true; });
    Run("M = A.instance");
    if (!started) return;
    bool loaded = false;
    AssetService::instance()->LoadManifest("Bundles", [&loaded] { loaded = true; });
    EXPECT_TRUE(StepUntil([&] { return loaded; }));
}

std::string ContentTest::DownloadedFolder() { return XFramework::Platform::runtimeAssetBundlePath(); }

std::string ContentTest::Download(const std::string& name, const Engine::ContentFiles& files) {
    const std::string bytes = Engine::AssetBundle::Build(name, files);
    const std::string hash = HashName(bytes);
    // The name is appended directly, so the folder path has to end in a separator.
    Engine::WriteFile(DownloadedFolder() + hash, bytes);
    return hash;
}

void ContentTest::DownloadManifest(int main, int sub, const Dependencies& depends) {
    Engine::WriteFile(DownloadedFolder() + fmt::format("Bundles_J_{}_{}", main, sub),
                      Engine::AssetBundleManifest::BuildBundle("Bundles", depends));
}

void ContentTest::DownloadTable(const std::map<std::string, std::string>& table) {
    Engine::WriteFile(DownloadedFolder() + "BundleInfoSet.txt", TableJson(table));
}

void ContentTest::DownloadVersion(const std::string& text) {
    Engine::WriteFile(DownloadedFolder() + "Version.txt", text);
}

// std::hash is stable within one run, which is enough for names made and compared there.
std::string ContentTest::HashName(const std::string& bytes) {
    return fmt::format("{:016x}", std::hash<std::string>{}(bytes));
}

// Rows follow the map's name order, which tests that index the list rely on. Names are not
// escaped.
std::string ContentTest::TableJson(const std::map<std::string, std::string>& table) {
    std::string rows;
    for (const auto& [name, hash] : table) {
        if (!rows.empty()) rows += ", ";
        rows += fmt::format(R"({{"BundleName": "{}", "HashCode": "{}", "InVersion": "1", "ResType": 0}})", name, hash);
    }
    return R"({"BundleInfoList": [)" + rows + "]}";
}

}  // namespace Testing
