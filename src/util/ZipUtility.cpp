/*
 * Extracts and packs zip archives through the engine's reader and writer. One way out streams each
 * entry unconverted into a single flat folder; the other rebuilds the archive's folders and passes
 * whole entries through a byte conversion, which packing undoes. Both check an entry's name before
 * they write that entry. Packing walks the folder tree recursively, and one prefix length handed
 * down through the levels turns file paths into entry names. The operations share only the static
 * code page.
 */
#include "util/ZipUtility.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/assets/Zip.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "util/FileUtils.h"

namespace XFramework {
namespace {

using Engine::Log;

/// What follows the last "/", empty for a folder.
std::string_view FileNameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// An empty folder gives the bare name: a "/" put before it would turn a relative path into one
// from the root.
std::string Join(const std::string& folder, std::string_view name) {
    return folder.empty() ? std::string(name) : folder + "/" + std::string(name);
}

/// The name without what follows its last dot.
std::string_view WithoutExtension(std::string_view fileName) { return fileName.substr(0, fileName.rfind('.')); }

// No filter lets every file through. Names must match exactly after the last dot is cut:
// "a.tar.gz" is looked up as "a.tar".
bool IsFiltered(std::string_view fileName, const ZipUtility::Filter& filterList) {
    return filterList && std::ranges::find(*filterList, WithoutExtension(fileName)) != filterList->end();
}

bool IsSameFile(const std::filesystem::path& a, const std::string& b) {
    // Taking the error code keeps a failed comparison from throwing: while no archive stands at
    // `b` yet, the answer is simply false.
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

/// The target is replaced, in one rename, only once the entry has matched its checksum; until then the old file
/// stands whole. A download can be fetched again, so this does not wait for the disk.
void ExtractFile(Engine::ZipReader& reader, size_t index, const std::string& target) {
    Engine::AtomicFile draft(target, false);
    reader.Read(index, [&](std::string_view piece) { draft.Write(piece); });
    draft.Commit();
}

void ExtractKeepingPath(Engine::ZipReader& reader, size_t index, const std::string& outPath) {
    const std::string& name = reader.entries()[index].name;
    if (!Engine::StaysInsideFolder(name)) throw Engine::Error("the entry {} would leave {}", name, outPath);
    const std::string target = Join(outPath, name);
    const size_t slash = name.rfind('/');
    // For "a/b/c.txt" and "out" this is "out/a/b". The entry "a/b/" gives the same folder and then
    // stops at its empty file name, so empty folders are made too.
    const std::string folder = slash == name.npos ? outPath : Join(outPath, std::string_view(name).substr(0, slash));
    if (!folder.empty()) Engine::CreateFolder(folder);
    const std::string_view fileName = FileNameOf(name);
    if (fileName.empty()) return;
    // The conversion needs the entire content, so this entry is held in memory rather than
    // streamed in pieces.
    Engine::WriteFile(target, FileUtils::ConvertToBytes(reader.Read(index), std::string(fileName)));
}

}  // namespace

void ZipUtility::Describe(Engine::TypeBuilder<ZipUtility>& type) {
    type.StaticProperty(
            "code", [] { return code.load(); }, [](int value) { code = value; })
        .Static("GetZipFileCount", &GetZipFileCount)
        .Static("UnZip", &UnZip)
        .Static("UnZipDir", &UnZipDir)
        .Static("CreateZip", &CreateZip)
        .Static("CreateZipFiles", &CreateZipFiles);
}

int ZipUtility::GetZipFileCount(const std::string& zipFile) {
    return static_cast<int>(Engine::ZipReader(zipFile, code).entries().size());
}

void ZipUtility::UnZip(const std::string& zipFile, const std::string& targetDir, const Engine::Action& callBack) {
    const int codePage = code;
    Engine::CreateFolder(targetDir);
    Engine::ZipReader reader(zipFile, codePage);
    for (size_t i = 0; i < reader.entries().size(); ++i) {
        const std::string& name = reader.entries()[i].name;
        const std::string_view fileName = FileNameOf(name);
        if (!fileName.empty()) {
            // The last part of a name can still be "..", as in "a/..", so it is checked before it
            // is joined. Entries of the same file name from different folders share one target,
            // and the later replaces the earlier.
            if (!Engine::IsPlainFileName(fileName)) throw Engine::Error("the entry {} would leave {}", name, targetDir);
            ExtractFile(reader, i, Join(targetDir, fileName));
        }
        // Outside the condition, so that a full run makes as many calls as `GetZipFileCount`
        // counts entries.
        callBack();
    }
}

void ZipUtility::UnZipDir(const std::string& zipPath, const std::string& outPath,
                          const Engine::Delegate<void(std::string)>& callBack) {
    if (!Engine::FileExists(zipPath)) {
        callBack("fail");
        return Log::Error("没有此文件路径：" + zipPath);
    }
    const int codePage = code;
    Log::Info("zipPath===>" + zipPath);
    Engine::ZipReader reader(zipPath, codePage);
    try {
        for (size_t i = 0; i < reader.entries().size(); ++i) ExtractKeepingPath(reader, i, outPath);
        callBack("success");
    } catch (const std::exception& error) {
        Log::Error("unzip error: {}", error.what());
        callBack("fail");
    }
}

void ZipUtility::CreateZip(std::string sourceFilePath, const std::string& destinationZipFilePath,
                           const Filter& filterList, const Engine::Delegate<void(std::string)>& callback) {
    const int codePage = code;
    if (!sourceFilePath.ends_with('/')) sourceFilePath += '/';
    if (!Engine::FolderExists(sourceFilePath)) throw Engine::Error("there is no folder {}", sourceFilePath);
    const Engine::Ref<Engine::ZipWriter> writer = Engine::New<Engine::ZipWriter>(destinationZipFilePath, codePage);
    // The length includes the slash ensured above, so names start without one: with "data/" it is
    // 5, and "data/sub/a.txt" becomes "sub/a.txt".
    CreateZipFiles(sourceFilePath, *writer, static_cast<int>(sourceFilePath.size()), filterList);
    writer->Finish();
    callback(destinationZipFilePath);
}

void ZipUtility::CreateZipFiles(const std::string& sourceFilePath, Engine::ZipWriter& zipStream, int subIndex,
                                const Filter& filterList) {
    for (const std::filesystem::directory_entry& each : std::filesystem::directory_iterator(sourceFilePath)) {
        // Built on the folder as it was passed in, so that the path keeps the prefix that
        // `subIndex` measures at every depth.
        const std::string path = (std::filesystem::path(sourceFilePath) / each.path().filename()).string();
        if (each.is_directory()) {
            // Only files are added, so a folder without any leaves no trace in the archive.
            CreateZipFiles(path, zipStream, subIndex, filterList);
            continue;
        }
        const std::string fileName = each.path().filename().string();
        // An archive written into the folder that it packs would otherwise hold its own older self.
        if (IsFiltered(fileName, filterList) || IsSameFile(each.path(), zipStream.path())) continue;
        // Held within the path, since `substr` throws beyond its end: -1 keeps the whole path, and
        // a number past the end gives an empty name.
        const std::string name = path.substr(std::min(path.size(), static_cast<size_t>(std::max(subIndex, 0))));
        zipStream.Add(name, FileUtils::ConvertToExplain(Engine::ReadFile(path), name));
    }
}

}  // namespace XFramework
