#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/script/LuaVm.h"

namespace LuaFramework {

/// The VM's loader of scripts: it hands the VM a module only when the module's signature verifies against the
/// application's public key. A signed file is a 128-byte RSA signature (PKCS #1 v1.5 over SHA-1) of the rest of it,
/// followed by the script.
class SignatureLoader : public Engine::Object {
public:
    /// From a module's name to whether to skip the check, and the module's signed bytes or nothing.
    using Source = Engine::Delegate<std::pair<bool, std::optional<std::string>>(const std::string&)>;

    static constexpr size_t SignatureLength = 128;

    /// `publicKey` is the Base64 text of a 1024-bit RSA key in the CryptoAPI public-key blob. Throws when it is not.
    SignatureLoader(std::string_view publicKey, Source loader);
    explicit SignatureLoader(std::string_view publicKey) : SignatureLoader(publicKey, nullptr) {}

    /// The function that the VM calls with the name that `require` was given. It holds this loader.
    explicit operator Engine::LuaVm::Loader();

    /// The script of the signed bytes, without the signature; nothing for no bytes. Throws, naming `filepath`, when
    /// the bytes are too short or their signature does not verify.
    std::optional<std::string> load_and_verify(const std::string& filepath,
                                               const std::optional<std::string>& data) const;

private:
    std::optional<std::string> Load(const std::string& name) const;
    bool Verifies(std::string_view signature, std::string_view script) const;

    Source userLoader;
    std::shared_ptr<void> rsa;
    std::shared_ptr<void> sha;
};

}  // namespace LuaFramework
