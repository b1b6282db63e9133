#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"

namespace Engine {
class ZipWriter;
}

namespace XFramework {

/// Zip archives of content and of players' data: counting entries, extracting a download flat into one folder,
/// and extracting and packing folder trees. Archives hold ".bytes" data files in the clear; on the device they stay
/// enciphered with the data-file key.
class ZipUtility {
public:
    using Filter = std::optional<std::vector<std::string>>;

    static void Describe(Engine::TypeBuilder<ZipUtility>& type);

    /// The code page of entry names that an archive does not mark as UTF-8, by its Windows number. Each operation
    /// reads it once, as it starts.
    static inline std::atomic<int> code = 850;

    /// Folder entries count too. Throws for a missing or damaged archive.
    static int GetZipFileCount(const std::string& zipFile);
    /// Writes every file into `targetDir` itself, whatever folder it stands in, and calls back after each entry,
    /// folders included, on the thread that runs it. Throws on the first fault; what was written stays.
    static void UnZip(const std::string& zipFile, const std::string& targetDir, const Engine::Action& callBack);
    /// Keeps the archive's folders and enciphers ".bytes" files. Reports "success" or "fail" to the callback, and
    /// throws only for an archive that exists but cannot be opened.
    static void UnZipDir(const std::string& zipPath, const std::string& outPath,
                         const Engine::Delegate<void(std::string)>& callBack);
    /// Packs the files under the folder, deciphering ".bytes" files; a file whose name without its extension is in
    /// the filter stays out. The archive changes only once it is whole, and is then named to the callback.
    static void CreateZip(std::string sourceFilePath, const std::string& destinationZipFilePath,
                          const Filter& filterList, const Engine::Delegate<void(std::string)>& callback);
    /// Adds the files under a folder, named by their paths without the first `subIndex` characters.
    static void CreateZipFiles(const std::string& sourceFilePath, Engine::ZipWriter& zipStream, int subIndex,
                               const Filter& filterList);
};

}  // namespace XFramework
