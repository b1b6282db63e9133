#include "app/Packer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "app/ContentCheck.h"
#include "app/ContentFolder.h"
#include "app/ScriptSigner.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Package.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "util/Encoding.h"

namespace XFramework {
namespace {

namespace fs = std::filesystem;
using Engine::ContentFiles;
using Engine::Error;

// The names under which the player looks for what is packed.
constexpr std::string_view ScriptBundle = "luascripts";
/// The manifest bundle's own name, under which the player registers it.
constexpr std::string_view ManifestBundle = "Bundles";
constexpr std::string_view KeyResource = "key_ras.pub";
constexpr std::string_view TableResource = "InAppBundleInfoSet";
/// Below the package's assets/, as below the downloaded-bundle folder.
constexpr std::string_view PackagedBundles = "Bundles/";
constexpr std::string_view VersionFile = "Version.txt";
constexpr std::string_view TableFile = "BundleInfoSet.txt";
/// What the table says of a bundle that comes with the application.
constexpr int InApp = 0;

/// Everything that is written, all made before anything is.
struct Output {
    ContentFiles resources;
    ContentFiles scenes;
    std::string versionText;
    std::string manifestName;
    std::string manifest;
    std::string table;
    /// The bundles of the table, by hash name.
    ContentFiles bundles;
    /// By their names.
    ContentFiles languages;
};

bool IsSavedData(std::string_view path) { return Engine::ToLower(path).ends_with(".json"); }

/// The path of the text resource that the player finds by this name, if any.
std::optional<std::string> TextResource(const ContentFiles& resources, std::string_view name) {
    for (const auto& [path, bytes] : resources) {
        if (IsSavedData(path)) continue;
        if (Engine::ToLower(Engine::AssetNameOf(path, Engine::AssetStore::Naming::ByPath)) == Engine::ToLower(name))
            return path;
    }
    return std::nullopt;
}

/// The first `count` fields of a version text, read as the player reads them.
std::vector<int> VersionNumbers(const ContentFiles& resources, std::string_view name, size_t count,
                                std::string_view example) {
    const std::optional<std::string> path = TextResource(resources, name);
    if (!path) throw Error("resources/{}.txt is missing; it holds a version such as {}", name, example);
    const std::vector<std::string_view> fields = Engine::Split(WithoutByteOrderMark(resources.at(*path)), '.');
    std::vector<int> numbers;
    for (size_t i = 0; i < count; ++i) {
        const std::optional<int> number = i < fields.size() ? Engine::ParseInt(fields[i]) : std::nullopt;
        if (!number) throw Error("resources/{}: expected {} numbers between dots, such as {}", *path, count, example);
        numbers.push_back(*number);
    }
    return numbers;
}

/// The scene that the player starts with, and names that the packer keeps for what it makes itself.
void CheckNames(const ContentFolder& content) {
    for (const std::string_view name : {KeyResource, TableResource}) {
        for (const auto& [path, bytes] : content.resources) {
            if (Engine::ToLower(Engine::AssetNameOf(path, Engine::AssetStore::Naming::ByPath)) == Engine::ToLower(name))
                throw Error("resources/{}: the packer makes the resource \"{}\" itself", path, name);
        }
    }
    // The player looks bundles up by lower-case names, so that a name with capitals would never be found.
    for (const auto& [part, bundles] : {std::pair{"bundles/", &content.bundles}, {"languages/", &content.languages}}) {
        for (const auto& [name, files] : *bundles) {
            if (name != Engine::ToLower(name))
                throw Error("{}{}/: a bundle's name is written in lower case", part, name);
        }
    }
    if (content.bundles.contains(std::string(ScriptBundle)) || content.bundles.contains(std::string(ManifestBundle)))
        throw Error("bundles/: the packer makes the bundles \"{}\" and \"{}\" itself", ScriptBundle, ManifestBundle);
    if (!content.scenes.contains("First.json")) throw Error("scenes/First.json is missing; the player loads it first");
}

/// The asset that the player reads for a module: Basic/Main becomes basic_main.lua.bytes.
std::string ScriptAssetName(std::string_view module) {
    std::string name = Engine::ReplaceAll(Engine::ToLower(module), "/", "_");
    if (!name.ends_with(".lua")) name += ".lua";
    return name + ".bytes";
}

ContentFiles SignScripts(const ContentFiles& scripts, const ScriptSigner& signer) {
    ContentFiles signedScripts;
    for (const auto& [path, script] : scripts) {
        if (!path.ends_with(".lua")) throw Error("scripts/{}: a Lua module is a .lua file", path);
        const std::string name = ScriptAssetName(path);
        if (!signedScripts.emplace(name, signer.Sign(script)).second)
            throw Error("scripts/{}: another module becomes the asset {} too", path, name);
    }
    return signedScripts;
}

/// Signs the fallback scripts and adds the key that checks them all.
ContentFiles PackagedResources(ContentFiles resources, const ScriptSigner& signer) {
    for (auto& [path, bytes] : resources) {
        if (Engine::ToLower(path).starts_with("lua/")) bytes = signer.Sign(bytes);
    }
    resources.emplace(KeyResource, signer.PublicKeyText());
    return resources;
}

/// Builds the bundles of the table, each named by the MD5 of its bytes, and the table itself.
void BuildBundles(Output& output, std::map<std::string, ContentFiles> bundles, const std::string& version) {
    nlohmann::json rows = nlohmann::json::array();
    for (auto& [name, files] : bundles) {
        std::string bytes = Engine::AssetBundle::Build(name, std::move(files));
        std::string hash = Md5Hex(bytes);
        rows.push_back({{"BundleName", name}, {"HashCode", hash}, {"InVersion", version}, {"ResType", InApp}});
        output.bundles.emplace(std::move(hash), std::move(bytes));
    }
    output.table = nlohmann::json{{"BundleInfoList", std::move(rows)}}.dump(1, '\t');
}

Output Build(const ContentFolder& content, const ScriptSigner& signer) {
    Output output;
    const std::vector<int> version = VersionNumbers(content.resources, "Version", 4, "1.202.1.0");
    VersionNumbers(content.resources, "ShowVersion", 2, "1.0");
    CheckNames(content);
    Engine::AssetBundleManifest::Dependencies dependencies = CheckContent(content);

    output.versionText = content.resources.at(*TextResource(content.resources, "Version"));
    output.manifestName = fmt::format("Bundles_J_{}_{}", version[2], version[3]);
    std::map<std::string, ContentFiles> bundles = content.bundles;
    bundles.emplace(ScriptBundle, SignScripts(content.scripts, signer));
    dependencies.emplace(ScriptBundle, std::vector<std::string>());
    output.manifest = Engine::AssetBundleManifest::BuildBundle(std::string(ManifestBundle), dependencies);
    BuildBundles(output, std::move(bundles), std::string(Engine::Trim(WithoutByteOrderMark(output.versionText))));

    output.resources = PackagedResources(content.resources, signer);
    output.resources.emplace(std::string(TableResource) + ".txt", output.table);
    output.scenes = content.scenes;
    for (const auto& [name, files] : content.languages)
        output.languages.emplace(name, Engine::AssetBundle::Build(name, files));
    return output;
}

void WritePackage(const Output& output, const std::string& path) {
    ContentFiles assets;
    for (const auto& [hash, bytes] : output.bundles) assets.emplace(std::string(PackagedBundles) + hash, bytes);
    assets.emplace(std::string(PackagedBundles) + output.manifestName, output.manifest);
    Engine::WriteFile(path, Engine::Package::Build(output.resources, output.scenes, std::move(assets)));
}

/// An update takes the place of an earlier one; a folder that holds anything else is left alone.
bool IsEmptyOrAnUpdate(const std::string& folder) {
    if (!fs::exists(folder)) return true;
    if (!fs::is_directory(folder)) return false;
    const fs::path path(folder);
    return fs::is_empty(path) || (fs::exists(path / TableFile) && fs::exists(path / VersionFile));
}

void WriteUpdate(const Output& output, const std::string& folder) {
    ContentFiles files{{std::string(VersionFile), output.versionText},
                       {std::string(TableFile), output.table},
                       {output.manifestName, output.manifest}};
    for (const auto& [hash, bytes] : output.bundles) files.emplace(hash, bytes);
    for (const auto& [name, bytes] : output.languages) files.emplace(fmt::format("Bundles_{0}/{0}", name), bytes);
    // A failure on the way leaves the earlier update whole.
    Engine::AtomicFolder update(folder);
    for (const auto& [path, bytes] : files) Engine::WriteFile(update.draft() + "/" + path, bytes);
    update.Commit();
}

}  // namespace

void Packer::Run(const PackOptions& options) {
    if (!options.update.empty() && !IsEmptyOrAnUpdate(options.update))
        throw Error("{} holds files that are no update; name an empty folder or an earlier update", options.update);
    const ContentFolder content = ContentFolder::Read(options.source);
    const ScriptSigner signer(options.key);
    const Output output = Build(content, signer);
    WritePackage(output, options.out);
    if (!options.update.empty()) WriteUpdate(output, options.update);
}

}  // namespace XFramework
