// What the signature check adds to loading scripts: a thousand signed modules, against the same modules loaded
// unchecked plus a thousand bare verifications of their signatures.

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Error.h"
#include "engine/script/LuaVm.h"
#include "lua/SignatureLoader.h"
#include "support/Bench.h"
#include "util/Encoding.h"

namespace {

constexpr int ModuleCount = 1000;

/// Frees a handle of the C library with its own function. A named type, not a lambda in the alias: each use of
/// such an alias may be a type of its own, and then a handle cannot be returned or moved.
template <class T, void (*Free)(T*)>
struct FreeWith {
    void operator()(T* each) const { Free(each); }
};

template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, FreeWith<T, Free>>;

const unsigned char* Unsigned(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

/// A fresh key from the openssl command, as the packer's keys are made; it lives in a scratch file only.
Owned<EVP_PKEY, EVP_PKEY_free> MakeKey() {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "script-load-bench.pem";
    if (std::system(("openssl genrsa -out " + path.string() + " 1024 2>/dev/null").c_str()) != 0) {
        throw Engine::Error("openssl genrsa failed");
    }
    FILE* const file = std::fopen(path.c_str(), "r");
    if (!file) throw Engine::Error("cannot read the key");
    Owned<EVP_PKEY, EVP_PKEY_free> key(PEM_read_PrivateKey(file, nullptr, nullptr, nullptr));
    std::fclose(file);
    std::filesystem::remove(path);
    if (!key) throw Engine::Error("cannot read the key");
    return key;
}

/// The Base64 public-key blob that the application ships beside its scripts.
std::string PublicKeyText(EVP_PKEY* key) {
    const Owned<BIO, BIO_free_all> memory(BIO_new(BIO_s_mem()));
    if (i2b_PublicKey_bio(memory.get(), key) <= 0) throw Engine::Error("cannot write the public key");
    char* bytes = nullptr;
    const long length = BIO_get_mem_data(memory.get(), &bytes);
    return XFramework::ToBase64(std::string_view(bytes, static_cast<size_t>(length)));
}

std::string Sign(EVP_PKEY* key, std::string_view script) {
    const Owned<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    std::string signature(128, '\0');
    size_t length = signature.size();
    if (EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, Unsigned(script),
                       script.size()) != 1) {
        throw Engine::Error("cannot sign");
    }
    return signature + std::string(script);
}

bool Verify(EVP_PKEY* key, std::string_view signedFile) {
    const Owned<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    return EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key) == 1 &&
           EVP_DigestVerify(context.get(), Unsigned(signedFile), 128, Unsigned(signedFile.substr(128)),
                            signedFile.size() - 128) == 1;
}

/// A module of the size and shape of a game's UI module: a table of a few functions.
std::string ModuleSource(int index) {
    std::string source = "local M = {name = 'Module" + std::to_string(index) + "'}\n";
    for (int function = 0; function < 12; ++function) {
        source += "function M.f" + std::to_string(function) +
                  "(a, b)\n    local t = {}\n    for i = 1, a do t[#t + 1] = i * b end\n    return #t, M.name\nend\n";
    }
    return source + "return M\n";
}

struct Scripts {
    Owned<EVP_PKEY, EVP_PKEY_free> key = MakeKey();
    std::string publicKey = PublicKeyText(key.get());
    std::map<std::string, std::string> plain;
    std::map<std::string, std::string> signed_;

    Scripts() {
        for (int index = 0; index < ModuleCount; ++index) {
            const std::string name = "Modules/M" + std::to_string(index);
            plain[name] = ModuleSource(index);
            signed_[name] = Sign(key.get(), plain[name]);
        }
    }

    static std::optional<std::string> Find(const std::map<std::string, std::string>& files, const std::string& name) {
        const auto found = files.find(name);
        return found == files.end() ? std::nullopt : std::optional(found->second);
    }

    /// Requires every module in a new VM whose one loader is `loader`.
    static void RequireAll(const Engine::LuaVm::Loader& loader) {
        Engine::LuaVm vm;
        vm.AddLoader(loader);
        vm.Run("for i = 0, " + std::to_string(ModuleCount - 1) + " do assert(require('Modules/M' .. i).f0) end");
    }
};

void SignedModules(benchmark::State& state) {
    const Scripts scripts;
    const Engine::Ref<LuaFramework::SignatureLoader> signatureLoader = Engine::New<LuaFramework::SignatureLoader>(
        scripts.publicKey, LuaFramework::SignatureLoader::Source([&](const std::string& name) {
            return std::pair(false, Scripts::Find(scripts.signed_, name));
        }));
    const auto loader = static_cast<Engine::LuaVm::Loader>(*signatureLoader);
    const Engine::LuaVm::Loader plainLoader(
        [&](const std::string& name) { return Scripts::Find(scripts.plain, name); });

    Bench::Compare(
        state, [&] { Scripts::RequireAll(loader); },
        [&] {
            Scripts::RequireAll(plainLoader);
            for (const auto& [name, file] : scripts.signed_) {
                if (!Verify(scripts.key.get(), file)) throw Engine::Error("{} does not verify", name);
            }
        });
}

}  // namespace

void Bench::RegisterTypes() {}

BENCHMARK(SignedModules)->Unit(benchmark::kMillisecond)->MinTime(3);
