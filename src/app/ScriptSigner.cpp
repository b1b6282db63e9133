/*
 * Loads an RSA private key from a PEM file and uses it to put a signature in front of scripts and
 * to export the matching public key as text. The constructor accepts the key or throws, so the
 * other two methods can rely on its kind and size. OpenSSL failures end as an Error that carries
 * the queued reason.
 */
#include "app/ScriptSigner.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <climits>

#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "util/Encoding.h"

namespace XFramework {
namespace {

using Engine::Error;

// 1024 bits are 128 bytes, which is SignatureLength: the two must change together.
constexpr int KeyBits = 1024;

EVP_PKEY* KeyOf(const std::shared_ptr<void>& key) { return static_cast<EVP_PKEY*>(key.get()); }

/// OpenSSL's reason for the last failure, and none left behind for the next.
std::string Reason() {
    char text[256] = "unknown reason";
    // Takes the earliest queued error; with an empty queue the default text stays.
    if (const unsigned long code = ERR_get_error()) ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return text;
}

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

/// A key that is locked by a pass phrase is refused rather than asked for.
int NoPassPhrase(char*, int, int, void*) { return 0; }

}  // namespace

ScriptSigner::ScriptSigner(const std::string& keyFile) {
    const std::string pem = Engine::ReadFile(keyFile);
    // The buffer's length is an int, and a negative one would make OpenSSL look for a terminating
    // zero instead.
    if (pem.size() > INT_MAX) throw Error("{} holds no private key", keyFile);
    const Bio in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    EVP_PKEY* key = in ? PEM_read_bio_PrivateKey(in.get(), nullptr, &NoPassPhrase, nullptr) : nullptr;
    if (!key) throw Error("{} holds no private key: {}", keyFile, Reason());
    // Owned before the check below, so that a key of the wrong kind is freed when that throws.
    m_key = std::shared_ptr<void>(key, [](void* held) { EVP_PKEY_free(static_cast<EVP_PKEY*>(held)); });
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA || EVP_PKEY_get_bits(key) != KeyBits)
        throw Error("{} holds no {}-bit RSA key, which scripts are signed with", keyFile, KeyBits);
}

std::string ScriptSigner::Sign(std::string_view script) const {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::string signedScript(SignatureLength, '\0');
    // Goes in as the room available and comes back as the bytes written.
    size_t length = signedScript.size();
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, KeyOf(m_key)) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signedScript.data()), &length,
                       reinterpret_cast<const unsigned char*>(script.data()), script.size()) != 1 ||
        length != SignatureLength) {
        throw Error("a script cannot be signed: {}", Reason());
    }
    // A script of 5 bytes gives 133: 128 of signature, then the script unchanged.
    return signedScript.append(script);
}

std::string ScriptSigner::PublicKeyText() const {
    const Bio out(BIO_new(BIO_s_mem()), &BIO_free);
    if (!out || i2b_PublicKey_bio(out.get(), KeyOf(m_key)) <= 0)
        throw Error("the public key cannot be written: {}", Reason());
    // Points into the memory of `out`, which must live until the text is made.
    char* blob = nullptr;
    const long size = BIO_get_mem_data(out.get(), &blob);
    return ToBase64(std::string_view(blob, static_cast<size_t>(size)));
}

}  // namespace XFramework
