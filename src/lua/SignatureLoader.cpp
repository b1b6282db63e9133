/*
 * Stands between a source of script bytes and the VM, and hands on a script once its RSA signature
 * over SHA-1 has been checked. The key and the digest are prepared at construction and reused for
 * each script. `Load` asks the source, then `load_and_verify` cuts the signature off the front and
 * passes both parts to `Verifies`. A script that is not found comes back as nothing, while a short
 * or badly signed one throws.
 */
#include "lua/SignatureLoader.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "engine/base/Error.h"
#include "util/Encoding.h"

namespace LuaFramework {
namespace {

const unsigned char* Unsigned(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

std::shared_ptr<void> ImportKey(std::string_view publicKey) {
    const std::string blob = XFramework::FromBase64(publicKey);
    // `b2i_PublicKey` moves the pointer it is given past what it has read, so it gets one of its
    // own.
    const unsigned char* reading = Unsigned(blob);
    const std::shared_ptr<EVP_PKEY> key(b2i_PublicKey(&reading, static_cast<long>(blob.size())), &EVP_PKEY_free);
    if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) {
        ERR_clear_error();
        throw Engine::Error("the script key is not an RSA public-key blob");
    }
    // A longer key would sign with more bytes than a script file keeps for its signature.
    if (EVP_PKEY_get_size(key.get()) != static_cast<int>(SignatureLoader::SignatureLength)) {
        throw Engine::Error("the script key has {} bits, not 1024", EVP_PKEY_get_bits(key.get()));
    }
    return key;
}

std::shared_ptr<void> FetchSha1() {
    const std::shared_ptr<EVP_MD> sha(EVP_MD_fetch(nullptr, "SHA1", nullptr), &EVP_MD_free);
    if (!sha) throw Engine::Error("SHA-1 is not available");
    return sha;
}

}  // namespace

SignatureLoader::SignatureLoader(std::string_view publicKey, Source loader)
    : userLoader(std::move(loader)), rsa(ImportKey(publicKey)), sha(FetchSha1()) {}

SignatureLoader::operator Engine::LuaVm::Loader() { return Engine::LuaVm::Loader(this, &SignatureLoader::Load); }

std::optional<std::string> SignatureLoader::Load(const std::string& name) const {
    auto [skip, bytes] = userLoader(name);
    // When the source sets the skip flag, the bytes go back whole, with nothing cut from the
    // front.
    if (!bytes || skip) return bytes;
    return load_and_verify(name, bytes);
}

std::optional<std::string> SignatureLoader::load_and_verify(const std::string& filepath,
                                                            const std::optional<std::string>& data) const {
    if (!data) return std::nullopt;
    // A file of exactly 128 bytes passes this test and is verified as an empty script; one of 1000
    // bytes splits into 128 of signature and 872 of script.
    if (data->size() < SignatureLength) throw Engine::Error(filepath + " length less than 128!");
    const std::string_view signature = std::string_view(*data).substr(0, SignatureLength);
    const std::string_view script = std::string_view(*data).substr(SignatureLength);
    if (!Verifies(signature, script)) throw Engine::Error(filepath + " has invalid signature!");
    return std::string(script);
}

// True on a result of exactly 1 from both calls; a mismatch, an OpenSSL error or a failed context
// allocation all give false.
bool SignatureLoader::Verifies(std::string_view signature, std::string_view script) const {
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // RSA keys verify with PKCS #1 v1.5 padding unless told otherwise.
    const bool valid =
        context &&
        EVP_DigestVerifyInit(context.get(), nullptr, static_cast<const EVP_MD*>(sha.get()), nullptr,
                             static_cast<EVP_PKEY*>(rsa.get())) == 1 &&
        EVP_DigestVerify(context.get(), Unsigned(signature), signature.size(), Unsigned(script), script.size()) == 1;
    // A signature that does not verify leaves its reasons queued, where they would mislead the next user.
    ERR_clear_error();
    return valid;
}

}  // namespace LuaFramework
