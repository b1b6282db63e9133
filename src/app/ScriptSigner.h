#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace XFramework {

/// Signs scripts with the content's private key, in the form that the player checks before it runs one.
class ScriptSigner {
public:
    /// What a 1024-bit key gives, and what comes before every signed script.
    static constexpr size_t SignatureLength = 128;

    /// Reads a PEM file of a 1024-bit RSA private key, which `openssl genrsa 1024` makes. Throws for any other.
    explicit ScriptSigner(const std::string& keyFile);

    /// The signature over the script, RSASSA-PKCS1-v1_5 with SHA-1, followed by the script.
    std::string Sign(std::string_view script) const;
    /// The text that the player checks with: the public key's CryptoAPI blob in Base64.
    std::string PublicKeyText() const;

private:
    std::shared_ptr<void> m_key;
};

}  // namespace XFramework
