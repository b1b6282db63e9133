#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "util/IOUtility.h"

namespace Engine {
class Gradient;
class Texture;
}  // namespace Engine

namespace XFramework {

/// The game's data files and their cipher, file helpers for Lua, and two checks of what players type.
/// No write or copy harms the file that it replaces before the new one is whole.
class FileUtils {
public:
    static void Describe(Engine::TypeBuilder<FileUtils>& type);

    /// The key of the data files: the build setting XF_DATA_FILE_KEY.
    static const std::string_view PrivateKey;
    static inline std::string pb_ext = ".v3";
    /// Made by `GetCloudNightTexture` when first asked for, and kept while the process lives.
    static inline Engine::Immortal<Engine::Ref<Engine::Texture>> nightCloudTexture;

    // Data files are named relative to the persistent-data folder; a name that leaves it is an error.
    // Writing one deletes its siblings of older formats: ".v3" is newer than ".bytes", and that than ".txt".
    static void SetData(const std::string& fileName, std::string_view content);
    static void SetDataBytes(const std::string& fileName, std::string_view content);
    /// Falls back to the ".txt" sibling, which holds Base64, and then to the empty text.
    static std::string GetData(const std::string& fileName);
    /// The file's text without deciphering.
    static std::string UnGetData(const std::string& fileName);
    /// When there is no such file, the name becomes that of its ".bytes" sibling.
    static std::optional<std::string> TryProtoBytes(std::string& fileName);
    static bool DeletePath(const std::string& fileName);

    // The cipher is AES in ECB mode with PKCS7 padding, under a key of 16, 24 or 32 bytes.
    static std::string EncryptToBytes(std::string_view bytes, std::string_view key);
    static std::string DecryptToBytes(std::string_view bytes, std::string_view key);
    static std::string DecryptBytes(std::string_view bytes, std::string_view key);
    /// As Base64. A failure is logged and gives the empty text.
    static std::string Encrypt(const std::optional<std::string>& text, const std::optional<std::string>& key);
    /// As `Encrypt`, but a failure is not logged.
    static std::string Encrypt_2(const std::optional<std::string>& bytes, const std::optional<std::string>& key);
    /// Base64 alone, with no cipher.
    static std::string Encrypt_Base64(const std::optional<std::string>& text);
    static std::string Decrypt(std::string_view base64, std::string_view key);
    /// These two apply the data-file key to the content of a ".bytes" file, and leave any other as it is.
    static std::string ConvertToBytes(std::string buffer, const std::string& fileName);
    static std::string ConvertToExplain(std::string buffer, const std::string& fileName);

    static std::optional<std::string> ReadBytesFromFile(const std::optional<std::string>& path);
    static void WriteData(std::string_view data, const std::string& path);
    static void WriteText(std::string_view text, const std::string& path);
    static void SafelyCopyFile(const std::string& sourcePath, const std::string& targetPath);
    /// Replaces `dest` by the matching files of `source`. A source within `dest` is an error.
    static void CopyDirectory(const std::string& source, const std::string& dest, const std::string& searchPattern,
                              SearchOption option);
    /// False when there is nothing to move. An existing target is an error.
    static bool RenameFile(const std::string& originFilePath, const std::string& targetFilePath, bool deleteOrigin);
    static void MakeSureDirExist(const std::string& dir) { IOUtility::CheckDir(dir); }
    static void MakeSureFileDirExists(const std::string& filePath) { IOUtility::CheckFileDir(filePath); }
    static void ResetDirectory(const std::string& dir) { IOUtility::ClearDir(dir); }
    static void SafelyDeleteDir(const std::string& dir, bool recursive);
    static void SafelyDeleteFile(const std::string& file) { IOUtility::DeleteFileSafe(file); }
    static void ResetFile(const std::string& file) { IOUtility::DeleteFileSafe(file); }
    static int64_t GetFileSize(const std::string& filePath);
    static bool ExistsFile(const std::string& filePath) { return IOUtility::ExistFile(filePath); }
    static bool ExistsDir(const std::string& dirPath) { return IOUtility::ExistDir(dirPath); }
    /// The MD5 of the file's last `lastLen` bytes; the empty text for a missing or empty file.
    static std::string GetMD5HashFromFile(const std::string& fileName, int64_t lastLen);

    /// The night colours of the clouds across a texture 256 pixels wide. The first caller's gradient serves them all.
    static Engine::Ref<Engine::Texture> GetCloudNightTexture(const Engine::Gradient& gradient);

    /// Whether the text holds full-width punctuation.
    static bool CheckChineseSymbol(std::string_view text);
    static bool CheckEmoji(std::string_view text);
};

}  // namespace XFramework
