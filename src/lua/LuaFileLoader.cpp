#include "lua/LuaFileLoader.h"

#include <algorithm>
#include <filesystem>

#include "content/AssetService.h"
#include "core/Platform.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Application.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"

namespace LuaFramework {
namespace {

using Engine::AssetBundle;
using Engine::Ref;

constexpr std::string_view ScriptBundle = "luascripts";
constexpr std::string_view LuaExtension = ".lua";

using BundleOpened = Engine::Delegate<void(AssetBundle*)>;
using XFramework::Service::AssetService;

AssetService& Content() {
    AssetService* content = AssetService::instance();
    if (!content) throw Engine::Error("script bundles open only once the asset service has started");
    return *content;
}

bool IsRooted(const std::string& path) { return std::filesystem::path(path).has_root_path(); }

std::string WithoutLuaExtension(const std::string& name) {
    return name.ends_with(LuaExtension) ? name.substr(0, name.size() - LuaExtension.size()) : name;
}

std::string WithLuaExtension(std::string name) {
    return name.ends_with(LuaExtension) ? name : name.append(LuaExtension);
}

/// The script bundle keeps module "Basic/Main" in its file "basic_main.lua.bytes", which it names without the
/// extension of the file, as it names all its assets.
std::string ScriptAssetName(const std::string& module) {
    return WithLuaExtension(Engine::ReplaceAll(Engine::ToLower(module), "/", "_"));
}

/// Takes a script's bytes and lets go of its asset at once, so that no script text outlives its compilation.
std::optional<std::string> TakeBytes(const Ref<Engine::TextAsset>& asset) {
    if (!asset) return std::nullopt;
    std::string bytes = asset->bytes();
    Engine::Resources::UnloadAsset(*asset);
    return bytes;
}

}  // namespace

LuaFileLoader& LuaFileLoader::Instance() {
    if (!instance) instance = Engine::New<LuaFileLoader>();
    return *instance;
}

void LuaFileLoader::Init() {
    if (!beZip) Instance().AddSearchPath(luaDir(), false);
}

std::string LuaFileLoader::luaDir() { return Engine::Application::dataPath + "/Script/Lua"; }
std::string LuaFileLoader::luaResDir() { return XFramework::Platform::runtimeAssetBundlePath(); }

LuaFileLoader::LuaFileLoader() = default;

bool LuaFileLoader::AddSearchPath(const std::string& path, bool front) {
    if (std::ranges::find(searchPaths, path) != searchPaths.end()) return false;
    searchPaths.insert(front ? searchPaths.begin() : searchPaths.end(), path);
    return true;
}

bool LuaFileLoader::RemoveSearchPath(const std::string& path) { return std::erase(searchPaths, path) > 0; }

void LuaFileLoader::AddSearchBundle(const std::string& name, const Engine::Action& callBack) {
    if (beZip) {
        callBack();
        return;
    }
    AssetService& content = Content();
    // A name that the bundle-hash table lacks is logged there, and ends here.
    const std::optional<std::string> path = content.GetAssetBundleFullHashPath(name, false);
    if (!path) return;
    content.LoadBundleFromFileAsync(
        *path, BundleOpened(this, [this, name, callBack](AssetBundle* bundle) { Keep(name, bundle, callBack); }));
}

void LuaFileLoader::Keep(const std::string& name, Ref<AssetBundle> bundle, const Engine::Action& callBack) {
    // A bundle that opens after a reset belongs to no loader: kept open, it would stop the next loader's copy
    // from opening, and its continuation would run scripts on the new VM.
    if (disposed) {
        if (bundle) bundle->Unload(true);
        return;
    }
    // The engine opens a bundle once, so that asking again for a kept bundle gives nothing: the kept one stays in
    // use, and the continuation runs all the same.
    const auto kept = zipMap.find(name);
    if (bundle || kept == zipMap.end() || !kept->second) zipMap.insert_or_assign(name, std::move(bundle));
    callBack();
}

void LuaFileLoader::RemoveSearchBundle(const std::string& name) {
    const auto found = zipMap.find(name);
    if (found == zipMap.end()) return;
    const Ref<AssetBundle> bundle = std::move(found->second);
    zipMap.erase(found);
    if (bundle) bundle->Unload(true);
}

std::optional<std::string> LuaFileLoader::ReadFile(const std::string& fileName) {
    if (std::optional<std::string> bytes = ReadZipFile(fileName)) return bytes;
    return ReadResourceFile(fileName);
}

std::optional<std::string> LuaFileLoader::ReadZipFile(const std::string& fileName) {
    // Every module comes from the one script bundle, whatever bundle its name might suggest.
    const auto found = zipMap.find(ScriptBundle);
    if (found == zipMap.end() || !found->second) return std::nullopt;
    return TakeBytes(found->second->LoadAsset<Engine::TextAsset>(ScriptAssetName(fileName)));
}

std::optional<std::string> LuaFileLoader::ReadResourceFile(const std::string& fileName) {
    return TakeBytes(Engine::Resources::Load<Engine::TextAsset>("Lua/" + WithLuaExtension(fileName)));
}

std::optional<std::string> LuaFileLoader::FindFile(const std::string& fileName) const {
    if (fileName.empty()) return std::string();
    if (IsRooted(fileName)) return WithLuaExtension(fileName);
    const std::string name = WithoutLuaExtension(fileName);
    for (const std::string& path : searchPaths) {
        std::string candidate = Engine::ReplaceAll(path, "?", name);
        if (Engine::FileExists(candidate)) return candidate;
    }
    return std::nullopt;
}

std::string LuaFileLoader::FindFileError(const std::string& fileName) const {
    if (IsRooted(fileName)) return fileName;
    const std::string name = WithoutLuaExtension(fileName);
    std::string text;
    for (const std::string& path : searchPaths) text += "\n\tno file '" + path + "'";
    text += "\n\tno file './Resources/" + name + ".lua'";
    text += "\n\tno file '" + luaResDir() + "/" + name + ".lua'";
    return Engine::ReplaceAll(text, "?", name);
}

void LuaFileLoader::Dispose() {
    const Ref<LuaFileLoader> keep(this);
    if (instance == this) instance = nullptr;
    disposed = true;
    searchPaths.clear();
    for (auto& [name, bundle] : std::exchange(zipMap, {})) {
        if (bundle) bundle->Unload(true);
    }
}

}  // namespace LuaFramework
