#include "lua/ShellContent.h"

#include <algorithm>

#include "content/AssetService.h"
#include "core/Platform.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Package.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "support/Testing.h"

namespace Testing {
namespace {

using XFramework::Service::AssetService;

constexpr std::string_view Version = "1.202.3.0";
constexpr std::string_view ManifestName = "Bundles_J_3_0";

std::string HashName(const std::string& bytes) { return fmt::format("{:016x}", std::hash<std::string>{}(bytes)); }

std::string TableJson(const std::string& hash) {
    return fmt::format(R"({{"BundleInfoList": [{{"BundleName": "luascripts", "HashCode": "{}", "InVersion": "1", )"
                       R"("ResType": 0}}]}})",
                       hash);
}

std::string Manifest() { return Engine::AssetBundleManifest::BuildBundle("Bundles", {{"luascripts", {}}}); }

}  // namespace

Engine::ContentFiles ShellContent::Signed(const Scripts& scripts) const {
    Engine::ContentFiles assets;
    for (const auto& [module, source] : scripts) {
        std::string asset = Engine::ToLower(module);
        std::ranges::replace(asset, '/', '_');
        assets[asset + ".lua.bytes"] = key.Sign(source);
    }
    return assets;
}

void ShellContent::Package(const Engine::ContentFiles& bundle, Engine::ContentFiles resources, bool withTable) {
    const std::string file = Engine::AssetBundle::Build("luascripts", bundle);
    resources.try_emplace("Version.txt", Version);
    resources.try_emplace("ShowVersion.txt", "1.0");
    resources["key_ras.pub.txt"] = key.PublicKeyText();
    if (withTable) resources["InAppBundleInfoSet.txt"] = TableJson(HashName(file));
    const Engine::ContentFiles assets{{"Bundles/" + HashName(file), file},
                                      {"Bundles/" + std::string(ManifestName), Manifest()}};
    const std::string path = ScratchFolder() + "/game.package";
    Engine::WriteFile(path, Engine::Package::Build(std::move(resources), {}, assets));
    Engine::Package::Open(path);
}

void ShellContent::Start() {
    bool found = false;
    AssetService::Init([&found] { found = true; });
    if (!found) return;
    bool loaded = false;
    AssetService::instance()->LoadManifest("Bundles", [&loaded] { loaded = true; });
    if (!StepUntil([&loaded] { return loaded; })) throw Engine::Error("the manifest never loaded");
}

void ShellContent::Download(const std::string& bundleFile) {
    const std::string folder = XFramework::Platform::runtimeAssetBundlePath();
    Engine::WriteFile(folder + HashName(bundleFile), bundleFile);
    Engine::WriteFile(folder + "BundleInfoSet.txt", TableJson(HashName(bundleFile)));
    Engine::WriteFile(folder + "Version.txt", std::string(Version));
    Engine::WriteFile(folder + std::string(ManifestName), Manifest());
}

}  // namespace Testing
