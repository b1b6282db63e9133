#pragma once

#include <string>
#include <string_view>

namespace Testing {

/// Runs a shell command and gives what it wrote to its standard output. A failure throws.
std::string Shell(const std::string& command);

/// The CryptoAPI public-key blob of the RSA key that `openssl rsa -text` describes: from its modulus and exponent.
std::string PublicKeyBlob(std::string_view keyText);

/// A new RSA key from the openssl command, which also signs scripts with it: the judge of what the shell accepts.
class ScriptKey {
public:
    explicit ScriptKey(int bits = 1024);

    const std::string& privateKeyPath() const { return m_path; }
    /// What the packaged resource "key_ras.pub" holds: the Base64 text of the public-key blob.
    std::string PublicKeyText() const;
    /// A signed script file: the signature of the script's bytes, then the script.
    std::string Sign(std::string_view script) const;

private:
    std::string m_path;
};

/// A scratch file with these bytes, under a name of its own.
std::string ScratchFile(std::string_view bytes);

}  // namespace Testing
