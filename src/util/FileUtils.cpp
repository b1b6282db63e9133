#include "util/FileUtils.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>

#include "DataFileKey.h"
#include "engine/animation/Gradient.h"
#include "engine/assets/Texture.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/meta/TypeBuilder.h"
#include "util/Encoding.h"

namespace XFramework {
namespace {

namespace fs = std::filesystem;
using Engine::Error;
using Engine::Log;

constexpr std::string_view Base64Extension = ".txt";
constexpr std::string_view CipherExtension = ".bytes";
constexpr std::array<std::string_view, 3> ExtensionsNewestFirst{".v3", CipherExtension, Base64Extension};

constexpr std::u32string_view ChineseSymbols = U"。？！，、；：“”‘’（）《》〈〉【】『』「」﹃﹄〔〕…—～﹏￥";

/// What is drawn as an emoji by itself, and the marks that make one of the character before them.
constexpr std::pair<char32_t, char32_t> EmojiRanges[] = {
    {0x20E3, 0x20E3}, {0x231A, 0x231B}, {0x23E9, 0x23F3}, {0x23F8, 0x23FA}, {0x25FD, 0x25FE},   {0x2600, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0xFE0F, 0xFE0F}, {0x1F000, 0x1FAFF},
};

std::string_view ExtensionOf(std::string_view path) {
    const size_t mark = path.find_last_of("./");
    return mark != path.npos && path[mark] == '.' ? path.substr(mark) : std::string_view();
}

std::string WithExtension(std::string_view path, std::string_view extension) {
    path.remove_suffix(ExtensionOf(path).size());
    return std::string(path).append(extension);
}

std::string DataPath(const std::string& fileName) {
    if (!Engine::StaysInsideFolder(fileName)) {
        throw Error("\"{}\" names no file in the persistent-data folder", fileName);
    }
    if (Engine::Application::persistentDataPath.empty()) throw Error("there is no persistent-data folder");
    return Engine::Application::persistentDataPath + "/" + fileName;
}

void DeleteOlderSiblings(const std::string& path) {
    bool older = false;
    for (const std::string_view extension : ExtensionsNewestFirst) {
        if (const std::string sibling = WithExtension(path, extension); older && Engine::FileExists(sibling)) {
            Log::Info("Delete Old Version:{}", sibling);
            IOUtility::DeleteFile(sibling);
        }
        older = older || extension == ExtensionOf(path);
    }
}

enum class Direction { Decipher = 0, Encipher = 1 };

const EVP_CIPHER* CipherFor(std::string_view key) {
    switch (key.size()) {
        case 16: return EVP_aes_128_ecb();
        case 24: return EVP_aes_192_ecb();
        case 32: return EVP_aes_256_ecb();
        default: throw Error("a key has 16, 24 or 32 bytes, not {}", key.size());
    }
}

const unsigned char* Unsigned(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

std::string RunCipher(Direction direction, std::string_view input, std::string_view key) {
    const EVP_CIPHER* cipher = CipherFor(key);
    if (input.size() > INT_MAX - EVP_MAX_BLOCK_LENGTH) throw Error("the data is too long for the cipher");

    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    auto* target = reinterpret_cast<unsigned char*>(output.data());
    int body = 0;
    int tail = 0;
    if (!context ||
        !EVP_CipherInit_ex(context.get(), cipher, nullptr, Unsigned(key), nullptr, static_cast<int>(direction)) ||
        !EVP_CipherUpdate(context.get(), target, &body, Unsigned(input), static_cast<int>(input.size())) ||
        !EVP_CipherFinal_ex(context.get(), target + body, &tail)) {
        ERR_clear_error();
        throw Error("the data is damaged, or the key is not the one that it was enciphered with");
    }
    output.resize(body + tail);
    return output;
}

std::string EncipherToBase64(const std::optional<std::string>& bytes, const std::optional<std::string>& key) {
    if (!bytes || !key) throw Error("both the data and the key are needed to encipher");
    return ToBase64(RunCipher(Direction::Encipher, *bytes, *key));
}

/// Absolute, free of links, and with no separator at its end.
fs::path RealPath(const std::string& path) {
    if (path.empty() || path.find('\0') != path.npos) throw Error("\"{}\" is not a path", path);
    const fs::path real = fs::weakly_canonical(fs::absolute(path));
    return real.has_filename() ? real : real.parent_path();
}

bool IsWithin(const fs::path& path, const fs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

std::string Md5OfTail(const std::string& path, int64_t length) {
    Engine::File file(path, Engine::File::Mode::Read);
    const int64_t size = file.Size();
    if (size == 0) {
        Log::Error("文空间");
        return {};
    }
    if (length < 0) throw Error("the length is negative");
    file.Seek(size - std::min(size, length));
    return Md5HexOfRest(file);
}

template <class Predicate>
bool AnyCharacter(std::string_view text, Predicate matches) {
    for (size_t position = 0; position < text.size();) {
        if (matches(Engine::NextCharacter(text, position))) return true;
    }
    return false;
}

}  // namespace

const std::string_view FileUtils::PrivateKey = DataFileKey;

void FileUtils::SetData(const std::string& fileName, std::string_view content) {
    SetDataBytes(fileName, EncryptToBytes(content, PrivateKey));
}

void FileUtils::SetDataBytes(const std::string& fileName, std::string_view content) {
    const std::string path = DataPath(fileName);
    Engine::WriteFile(path, content);
    DeleteOlderSiblings(path);
}

std::string FileUtils::GetData(const std::string& fileName) {
    const std::string path = DataPath(fileName);
    if (ExistsFile(path)) return DecryptBytes(Engine::ReadFile(path), PrivateKey);
    const std::string sibling = WithExtension(path, Base64Extension);
    return ExistsFile(sibling) ? Decrypt(WithoutByteOrderMark(Engine::ReadFile(sibling)), PrivateKey) : "";
}

std::string FileUtils::UnGetData(const std::string& fileName) {
    const std::string path = DataPath(fileName);
    return ExistsFile(path) ? Engine::ReadFile(path) : "";
}

std::optional<std::string> FileUtils::TryProtoBytes(std::string& fileName) {
    const std::string path = DataPath(fileName);
    if (ExistsFile(path)) return Engine::ReadFile(path);
    fileName = WithExtension(fileName, CipherExtension);
    return std::nullopt;
}

bool FileUtils::DeletePath(const std::string& fileName) {
    IOUtility::DeleteDir(DataPath(fileName));
    return true;
}

std::string FileUtils::EncryptToBytes(std::string_view bytes, std::string_view key) {
    return RunCipher(Direction::Encipher, bytes, key);
}

std::string FileUtils::DecryptToBytes(std::string_view bytes, std::string_view key) {
    return RunCipher(Direction::Decipher, bytes, key);
}

std::string FileUtils::DecryptBytes(std::string_view bytes, std::string_view key) { return DecryptToBytes(bytes, key); }

std::string FileUtils::Encrypt(const std::optional<std::string>& text, const std::optional<std::string>& key) {
    try {
        return EncipherToBase64(text, key);
    } catch (const Error& error) {
        Log::Error(error.what());
        return {};
    }
}

std::string FileUtils::Encrypt_2(const std::optional<std::string>& bytes, const std::optional<std::string>& key) {
    try {
        return EncipherToBase64(bytes, key);
    } catch (const Error&) {
        return {};
    }
}

std::string FileUtils::Encrypt_Base64(const std::optional<std::string>& text) { return text ? ToBase64(*text) : ""; }

std::string FileUtils::Decrypt(std::string_view base64, std::string_view key) {
    return DecryptBytes(FromBase64(base64), key);
}

std::string FileUtils::ConvertToBytes(std::string buffer, const std::string& fileName) {
    return ExtensionOf(fileName) == CipherExtension ? EncryptToBytes(buffer, PrivateKey) : std::move(buffer);
}

std::string FileUtils::ConvertToExplain(std::string buffer, const std::string& fileName) {
    return ExtensionOf(fileName) == CipherExtension ? DecryptToBytes(buffer, PrivateKey) : std::move(buffer);
}

std::optional<std::string> FileUtils::ReadBytesFromFile(const std::optional<std::string>& path) {
    if (!path || !ExistsFile(*path)) return std::nullopt;
    try {
        return Engine::ReadFile(*path);
    } catch (const std::exception&) {
        Log::Info("can not loadFile At {}", *path);
        return std::nullopt;
    }
}

void FileUtils::WriteData(std::string_view data, const std::string& path) { Engine::WriteFile(path, data); }
void FileUtils::WriteText(std::string_view text, const std::string& path) { Engine::WriteFile(path, text); }

void FileUtils::SafelyCopyFile(const std::string& sourcePath, const std::string& targetPath) {
    if (!ExistsFile(sourcePath)) return Log::Info("找不到文件{}", sourcePath);
    IOUtility::CopyFile(sourcePath, targetPath);
}

void FileUtils::CopyDirectory(const std::string& source, const std::string& dest, const std::string& searchPattern,
                              SearchOption option) {
    if (!ExistsDir(source)) throw Error("there is no folder {}", source);
    const fs::path from = RealPath(source);
    const fs::path to = RealPath(dest);
    if (from == to) return;
    if (IsWithin(from, to) || IsWithin(from, Engine::DraftOf(to))) {
        throw Error("cannot replace {} by a folder inside it", dest);
    }
    // The old folder stays as it is until the copy is whole.
    Engine::AtomicFolder copy(to);
    IOUtility::CopyDir(from, copy.draft(), searchPattern, option,
                       [&](const fs::directory_entry& file) { return !IsWithin(file.path(), to); });
    copy.Commit();
}

bool FileUtils::RenameFile(const std::string& originFilePath, const std::string& targetFilePath, bool) {
    if (!ExistsFile(originFilePath)) return false;
    if (ExistsFile(targetFilePath)) throw Error("cannot move a file to {}: it exists already", targetFilePath);
    Engine::ReplaceFile(originFilePath, targetFilePath);
    return true;
}

void FileUtils::SafelyDeleteDir(const std::string& dir, bool recursive) {
    if (recursive)
        IOUtility::DeleteDir(dir);
    else if (ExistsDir(dir))
        fs::remove(dir);
}

int64_t FileUtils::GetFileSize(const std::string& filePath) {
    return ExistsFile(filePath) ? static_cast<int64_t>(fs::file_size(filePath)) : 0;
}

std::string FileUtils::GetMD5HashFromFile(const std::string& fileName, int64_t lastLen) {
    try {
        return ExistsFile(fileName) ? Md5OfTail(fileName, lastLen) : "";
    } catch (const Error& error) {
        throw Error("GetMD5HashFromFile() fail,error:{}", error.what());
    }
}

Engine::Ref<Engine::Texture> FileUtils::GetCloudNightTexture(const Engine::Gradient& gradient) {
    constexpr int Width = 256;
    if (*nightCloudTexture) return *nightCloudTexture;
    const auto texture = Engine::New<Engine::Texture>(Width, 1);
    texture->filter = Engine::TextureFilter::Bilinear;
    texture->wrap = Engine::TextureWrap::Clamp;
    for (int x = 0; x < Width; ++x) texture->SetPixel(x, 0, gradient.Evaluate(static_cast<float>(x) / (Width - 1)));
    texture->Apply();
    return *nightCloudTexture = texture;
}

bool FileUtils::CheckChineseSymbol(std::string_view text) {
    return AnyCharacter(text, [](char32_t character) { return ChineseSymbols.find(character) != ChineseSymbols.npos; });
}

bool FileUtils::CheckEmoji(std::string_view text) {
    return AnyCharacter(text, [](char32_t character) {
        return std::ranges::any_of(
            EmojiRanges, [&](const auto& range) { return character >= range.first && character <= range.second; });
    });
}

void FileUtils::Describe(Engine::TypeBuilder<FileUtils>& type) {
    type.StaticField("PrivateKey", &PrivateKey)
        .StaticField("pb_ext", &pb_ext)
        .StaticField("nightCloudTexture", &*nightCloudTexture)
        .Static("SetData", &SetData)
        .Static("SetDataBytes", &SetDataBytes)
        .Static("GetData", &GetData)
        .Static("UnGetData", &UnGetData)
        .Static("TryProtoBytes", &TryProtoBytes)
        .Static("DeletePath", &DeletePath)
        .Static("EncryptToBytes", &EncryptToBytes)
        .Static("DecryptToBytes", &DecryptToBytes)
        .Static("DecryptBytes", &DecryptBytes)
        .Static("Encrypt", &Encrypt)
        .Static("Encrypt_2", &Encrypt_2)
        .Static("Encrypt_Base64", &Encrypt_Base64)
        .Static("Decrypt", &Decrypt)
        .Static("ConvertToBytes", &ConvertToBytes)
        .Static("ConvertToExplain",
                [](std::string buffer, std::string& fileName) { return ConvertToExplain(std::move(buffer), fileName); })
        .Static("ReadBytesFromFile", &ReadBytesFromFile)
        .Static("WriteData", &WriteData)
        .Static("WriteText", &WriteText)
        .Static("SafelyCopyFile", &SafelyCopyFile)
        .Static("CopyDirectory", &CopyDirectory)
        .Static("RenameFile", &RenameFile)
        .Static("MakeSureDirExist", &MakeSureDirExist)
        .Static("MakeSureFileDirExists", &MakeSureFileDirExists)
        .Static("ResetDirectory", &ResetDirectory)
        .Static("SafelyDeleteDir", &SafelyDeleteDir)
        .Static("SafelyDeleteFile", &SafelyDeleteFile)
        .Static("ResetFile", &ResetFile)
        .Static("GetFileSize", &GetFileSize)
        .Static("ExistsFile", &ExistsFile)
        .Static("ExistsDir", &ExistsDir)
        .Static("GetMD5HashFromFile", &GetMD5HashFromFile)
        .Static("GetCloudNightTexture", &GetCloudNightTexture)
        .Static("CheckChineseSymbol", &CheckChineseSymbol)
        .Static("CheckEmoji", &CheckEmoji);
}

}  // namespace XFramework
