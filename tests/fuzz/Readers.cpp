#include "fuzz/Readers.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "content/AssetService.h"
#include "content/BundleInfoSet.h"
#include "core/CoroutineService.h"
#include "core/Platform.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SavedObjects.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Zip.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/meta/RegisterTypes.h"
#include "engine/physics/RegisterTypes.h"
#include "engine/script/LuaVm.h"
#include "engine/script/Modules.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/StyledText.h"
#include "engine/world/Frame.h"
#include "engine/world/RegisterTypes.h"
#include "engine/world/SceneObject.h"
#include "lua/LuaFileLoader.h"
#include "lua/SignatureLoader.h"
#include "support/toolkit/ToolkitTypes.h"
#include "ui/EmojiText.h"
#include "ui/HyperlinkTexts.h"
#include "util/Encoding.h"
#include "util/FileUtils.h"
#include "util/ZipUtility.h"

namespace Fuzz {
namespace {

using Engine::Ref;

/// Between the parts of an input that a reader takes as several texts.
constexpr std::string_view Separator = "\n--\n";

/// The reader's own refusal is a clear error, and that is all that may leave it.
template <class Body>
void Attempt(Body&& body) {
    try {
        body();
    } catch (const Engine::Error&) {
    }
}

std::vector<std::string> Parts(std::string_view input) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t end = input.find(Separator, start);
        parts.emplace_back(input.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + Separator.size();
    }
}

/// A folder of the data folder that each input finds empty.
std::string Scratch() {
    std::string folder = Engine::Application::persistentDataPath + "/fuzz/";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    Engine::CreateFolder(folder);
    return folder;
}

/// Whatever an archive holds, unpacking it writes nowhere but into the folder that it is unpacked into.
void ExpectOnlyBelow(const std::string& scratch, const std::vector<std::string>& allowed) {
    const std::filesystem::path top = std::filesystem::path(Engine::Application::persistentDataPath).parent_path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
        const std::string path = entry.path().string();
        if (!path.starts_with(scratch)) continue;
        const bool inside = std::any_of(allowed.begin(), allowed.end(),
                                        [&](const std::string& folder) { return (path + "/").starts_with(folder); });
        if (!inside && path != scratch + "archive.zip") {
            std::fprintf(stderr, "unpacking wrote outside its folder: %s\n", path.c_str());
            std::abort();
        }
    }
}

// ---- zip archives

void ReadArchive(std::string_view bytes) {
    Attempt([&] { Engine::ReadZip(bytes); });
    const std::string scratch = Scratch();
    const std::string path = scratch + "archive.zip";
    Engine::WriteFile(path, bytes);
    Attempt([&] {
        Engine::ZipReader reader(path, 936);
        for (size_t index = 0; index < reader.entries().size(); ++index) {
            if (!reader.entries()[index].isFolder()) Attempt([&] { reader.Read(index); });
        }
    });
    Attempt([&] { Engine::ReadZipEntry(path, "a/b.txt"); });
    Attempt([&] { XFramework::ZipUtility::GetZipFileCount(path); });
    const std::string flat = scratch + "flat/";
    const std::string tree = scratch + "tree/";
    Attempt([&] { XFramework::ZipUtility::UnZip(path, flat, Engine::Action([] {})); });
    Attempt(
        [&] { XFramework::ZipUtility::UnZipDir(path, tree, Engine::Delegate<void(std::string)>([](std::string) {})); });
    ExpectOnlyBelow(scratch, {flat, tree});
}

// ---- bundles and saved objects

void Settle() {
    Engine::Frame::Step(1.0 / 60);
    Engine::Frame::Step(1.0 / 60);
}

/// Opens a bundle file as the bundle registry does, and loads every asset of it as each kind that it may be.
void OpenBundle(const std::string& path) {
    const Ref<Engine::AssetBundleRequest> request = Engine::AssetBundle::LoadFromFileAsync(path);
    while (!request->isDone()) {
        std::this_thread::yield();
        Engine::Frame::Step(1.0 / 60);
    }
    const Ref<Engine::AssetBundle> bundle = request->assetBundle();
    if (!bundle) return;
    bundle->LoadAllAssets();
    bundle->LoadAllAssets(&Engine::TypeOf<Engine::Sprite>());
    bundle->LoadAllAssets(&Engine::TypeOf<Engine::SceneObject>());
    for (const std::string& scene : bundle->GetAllScenePaths()) {
        if (const std::string* json = bundle->FindScene(scene)) {
            Attempt([&] {
                const Engine::SavedFile saved = Engine::ReadSavedFile(*json, scene, nullptr);
                for (const Ref<Engine::SceneObject>& root : saved.roots) Engine::Destroy(root);
            });
        }
    }
    bundle->Unload(true);
}

/// Mode 0: the bytes as a bundle file. Mode 1: the parts as a bundle's files, name and then contents, which it builds.
void ReadBundle(int mode, std::string_view bytes) {
    const std::string path = Scratch() + "fuzz.bundle";
    if (mode == 0) {
        Engine::WriteFile(path, bytes);
    } else {
        const std::vector<std::string> parts = Parts(bytes);
        Engine::ContentFiles files;
        for (size_t index = 0; index + 1 < parts.size(); index += 2) files[parts[index]] = parts[index + 1];
        // Names that no archive can hold are the packer's to refuse.
        std::string built;
        Attempt([&] { built = Engine::AssetBundle::Build("fuzz", std::move(files)); });
        if (built.empty()) return;
        Engine::WriteFile(path, built);
    }
    OpenBundle(path);
    Settle();
}

/// A finder that knows one asset, "pixel" in any bundle, and gives nothing for every other name.
Ref<Engine::NamedObject> FindPixel(const Engine::AssetAddress& address) {
    static const Ref<Engine::Texture> pixel = Engine::New<Engine::Texture>(1, 1);
    return address.name == "pixel" ? Ref<Engine::NamedObject>(pixel) : nullptr;
}

/// Mode 0: a scene, template or data asset; mode 1: any JSON document as plain values.
void ReadSaved(int mode, std::string_view bytes) {
    if (mode == 0) {
        Attempt([&] {
            const Engine::SavedFile saved = Engine::ReadSavedFile(bytes, "fuzz.json", Engine::AssetFinder(&FindPixel));
            for (const Ref<Engine::SceneObject>& root : saved.roots) Engine::Destroy(root);
            if (saved.asset) Engine::Destroy(saved.asset);
        });
    } else {
        Engine::KindOfSavedFile(bytes);
        Attempt([&] { Engine::ReadJson(bytes, "fuzz.json"); });
    }
    Settle();
}

// ---- the key blob and signed scripts

/// A new key's public half as the packaged resource holds it: the Base64 text of its CryptoAPI blob.
std::string NewPublicKeyText() {
    const std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_RSA_gen(1024), &EVP_PKEY_free);
    const std::unique_ptr<BIO, int (*)(BIO*)> memory(BIO_new(BIO_s_mem()), &BIO_free);
    if (!key || !memory || i2b_PublicKey_bio(memory.get(), key.get()) <= 0) throw Engine::Error("no key");
    char* data = nullptr;
    const long length = BIO_get_mem_data(memory.get(), &data);
    return XFramework::ToBase64(std::string_view(data, static_cast<size_t>(length)));
}

const LuaFramework::SignatureLoader& Verifier() {
    static Engine::Immortal<LuaFramework::SignatureLoader> loader(NewPublicKeyText());
    return *loader;
}

/// Mode 0: the key's text; 1: the key's blob; 2: a signed script; 3: a module's name.
void ReadScript(int mode, std::string_view bytes) {
    switch (mode) {
        case 0: Attempt([&] { LuaFramework::SignatureLoader{bytes}; }); break;
        case 1: Attempt([&] { LuaFramework::SignatureLoader{XFramework::ToBase64(bytes)}; }); break;
        case 2: Attempt([&] { Verifier().load_and_verify("fuzz.lua", std::string(bytes)); }); break;
        default: {
            LuaFramework::LuaFileLoader& loader = LuaFramework::LuaFileLoader::Instance();
            const std::string name(bytes);
            Attempt([&] { loader.FindFile(name); });
            Attempt([&] { loader.FindFileError(name); });
            Attempt([&] { loader.ReadFile(name); });
        }
    }
}

// ---- version and table files

/// The asset service over packaged resources that hold the versions and no bundle-hash table.
XFramework::Service::AssetService& Service(const std::string& version, const std::string& showVersion) {
    static std::string mounted;
    if (mounted != version + '\0' + showVersion) {
        Engine::Resources::Mount({{"Version.txt", version}, {"ShowVersion.txt", showVersion}});
        mounted = version + '\0' + showVersion;
    }
    static const bool started = [] {
        XFramework::Service::CoroutineService::Init();
        XFramework::Service::AssetService::Init(nullptr);
        return true;
    }();
    (void)started;
    return *XFramework::Service::AssetService::instance();
}

/// A data file of the downloads or of the player, under the data-file key and under another, and as Base64.
void ReadDataFile(std::string_view bytes) {
    using XFramework::FileUtils;
    constexpr std::string_view Key = "0123456789abcdef";
    Attempt([&] { FileUtils::ConvertToExplain(std::string(bytes), "table.bytes"); });
    Attempt([&] { FileUtils::DecryptToBytes(bytes, Key); });
    Attempt([&] { FileUtils::DecryptBytes(bytes, Key); });
    Attempt([&] { FileUtils::Decrypt(bytes, Key); });
}

/// Mode 0: the bundle-hash table; 1: the downloaded version; 2: the packaged versions, one part each; 3: a data file.
void ReadTable(int mode, std::string_view bytes) {
    if (mode == 0) {
        Attempt([&] { XFramework::BundleInfoSet::Parse(bytes, "BundleInfoSet.txt"); });
        return;
    }
    if (mode == 3) return ReadDataFile(bytes);
    const std::vector<std::string> parts = Parts(bytes);
    XFramework::Service::AssetService& service =
        mode == 1 ? Service("1.202.3.0", "2.5") : Service(parts[0], parts.size() > 1 ? parts[1] : "");
    const std::string folder = XFramework::Platform::runtimeAssetBundlePath();
    Engine::CreateFolder(folder);
    if (mode == 1) Engine::WriteFile(folder + "Version.txt", bytes);
    Attempt([&] { service.LoadVersion(); });
}

// ---- cjson and pb

/// One VM for every input, which lives as long as the process: it knows cjson, pb and the known schema.
Engine::LuaVm& Vm() {
    static Engine::Immortal<Engine::LuaVm> vm;
    static const bool ready = [] {
        vm->AddModule("cjson", &Engine::OpenCjson);
        vm->AddModule("pb", &Engine::OpenPb);
        vm->SetGlobal("schema", Engine::ToValue(Engine::ReadFile(XF_FUZZ_SCHEMA)));
        vm->Run("cjson = require('cjson') pb = require('pb') assert(pb.load(schema))");
        return true;
    }();
    (void)ready;
    return *vm;
}

void RunWithInput(std::string_view source, std::string_view bytes) {
    Engine::LuaVm& vm = Vm();
    vm.SetGlobal("input", Engine::ToValue(std::string(bytes)));
    vm.Run(source);
    // What the input left is freed now, so that the leak check finds as many frees as allocations.
    vm.Run("collectgarbage()");
}

/// Decodes the text and, when it is JSON, encodes what it gave.
void ReadCjson(std::string_view bytes) {
    RunWithInput("local ok, value = pcall(cjson.decode, input) if ok then pcall(cjson.encode, value) end", bytes);
}

/// Mode 0: a descriptor set, loaded into a VM of its own; mode 1: a message of the known schema, encoded again.
void ReadPb(int mode, std::string_view bytes) {
    if (mode == 0) {
        Engine::LuaVm vm;
        vm.AddModule("pb", &Engine::OpenPb);
        vm.SetGlobal("input", Engine::ToValue(std::string(bytes)));
        vm.Run("require('pb').load(input)");
        return;
    }
    RunWithInput(R"(
        local ok, message = pcall(pb.decode, 'demo.Sample', input)
        if ok then pb.encode('demo.Sample', message) end)",
                 bytes);
}

// ---- text markup

/// Mode 0: the styled-text parse alone; 1: every kind of text that shows what players write; 2: the emoji table.
void ReadMarkup(int mode, std::string_view bytes) {
    using namespace XFramework::UI;
    const std::string text(bytes);
    if (mode == 0) {
        Engine::StyledText().Parse(bytes, true);
        LinkImageText::GetOutputText_Nomal(text);
        return;
    }
    if (mode == 2) {
        EmojiText::Init(text);
        return;
    }
    EmojiText::Init("id\tkey\tname\tx\ty\tsize\n1\t[smile]\tsmile\t0\t0\t0.5\n");
    Engine::SceneObject& canvas = Engine::SceneObject::Create("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    const auto add = [&]<class T>(T*) {
        Engine::SceneObject& object = Engine::SceneObject::Create("text", &canvas.transform());
        object.transform().rectTransform().SetSizeDelta({300, 200});
        T& shown = object.AddComponent<T>();
        shown.SetFontSize(12);
        shown.SetText(text);
    };
    add(static_cast<Engine::Text*>(nullptr));
    add(static_cast<EmojiText*>(nullptr));
    add(static_cast<LinkImageText*>(nullptr));
    add(static_cast<TextHyperlink*>(nullptr));
    Engine::Frame::Step(1.0 / 60);
    Engine::Destroy(canvas);
    Settle();
}

}  // namespace

const Reader& ReaderOf(unsigned char first) {
    for (const Reader& reader : Readers) {
        if (reader.letter == static_cast<char>(first)) return reader;
    }
    return Readers[first % std::size(Readers)];
}

void RegisterTypes() {
    Testing::RegisterToolkitTypes();
    Engine::RegisterPhysicsTypes();
}

/// Sets up what a test would: a scratch data folder, the types and a quiet log.
void PrepareAlone() {
    std::string top = std::filesystem::temp_directory_path() / "xframework-fuzz-XXXXXX";
    if (!mkdtemp(top.data())) std::abort();
    Engine::Application::persistentDataPath = top + "/data";
    Engine::CreateFolder(Engine::Application::persistentDataPath);
    Engine::Log::SetEnabled(false);
    Engine::RegisterBaseTypes();
    Engine::RegisterWorldTypes();
    RegisterTypes();
}

}  // namespace Fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::PrepareAlone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view name = Fuzz::ReaderOf(data[0]).name;
    // A run may keep to one reader, so that its minutes go to that reader alone.
    if (const char* only = std::getenv("XF_FUZZ_ONLY"); only && name != only) return -1;
    const int mode = size > 1 ? data[1] : 0;
    const std::string_view bytes = input.substr(std::min<size_t>(size, 2));
    using namespace Fuzz;
    if (name == "zip") ReadArchive(input.substr(1));
    if (name == "bundle") ReadBundle(mode % 2, bytes);
    if (name == "saved") ReadSaved(mode % 2, bytes);
    if (name == "script") ReadScript(mode % 4, bytes);
    if (name == "table") ReadTable(mode % 4, bytes);
    if (name == "cjson") ReadCjson(input.substr(1));
    if (name == "pb") ReadPb(mode % 2, bytes);
    if (name == "markup") ReadMarkup(mode % 3, bytes);
    return 0;
}
