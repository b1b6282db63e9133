#include "util/IOUtility.h"

#include <fnmatch.h>

#include <vector>

#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"

namespace XFramework {
namespace {

namespace fs = std::filesystem;

constexpr size_t CopyBlockSize = size_t{64} * 1024;

/// Only "*" and "?" are special, and "*.*" also takes names without an extension.
std::string ToGlob(const std::string& pattern) {
    return pattern == "*.*" ? "*" : Engine::ReplaceAll(pattern, "[", "[[]");
}

std::vector<fs::directory_entry> FindFiles(const std::string& folder, const std::string& pattern, SearchOption option) {
    if (!Engine::FolderExists(folder)) throw Engine::Error("there is no folder {}", folder);
    const std::string glob = ToGlob(pattern);
    std::vector<fs::directory_entry> files;
    for (fs::recursive_directory_iterator entry(folder), end; entry != end; ++entry) {
        if (option != SearchOption::AllDirectories) entry.disable_recursion_pending();
        if (entry->is_regular_file() && fnmatch(glob.c_str(), entry->path().filename().c_str(), FNM_NOESCAPE) == 0) {
            files.push_back(*entry);
        }
    }
    return files;
}

}  // namespace

bool IOUtility::ExistFile(const std::string& path) { return Engine::FileExists(path); }
bool IOUtility::ExistDir(const std::string& path) { return Engine::FolderExists(path); }

void IOUtility::DeleteFile(const std::string& path) {
    if (ExistDir(path)) throw Engine::Error("cannot delete {}: it is a folder", path);
    DeleteFileSafe(path);
}

void IOUtility::DeleteFileSafe(const std::string& path) {
    if (ExistFile(path)) fs::remove(path);
}

std::string IOUtility::GetFileDir(const std::string& filePath) { return fs::path(filePath).parent_path(); }
void IOUtility::CheckDir(const std::string& path) { Engine::CreateFolder(path); }
void IOUtility::CheckFileDir(const std::string& filePath) { Engine::CreateFolderOf(filePath); }

void IOUtility::ClearDir(const std::string& path) {
    DeleteDir(path);
    CreateDir(path);
}

void IOUtility::DeleteDir(const std::string& path) {
    if (ExistDir(path)) fs::remove_all(path);
}

void IOUtility::CreateDir(const std::string& path) { Engine::CreateFolder(path); }

void IOUtility::CopyFile(const std::string& source, const std::string& target) {
    Engine::File original(source, Engine::File::Mode::Read);
    Engine::AtomicFile copy(target);
    std::string block(CopyBlockSize, '\0');
    while (const size_t count = original.Read(block.data(), block.size())) copy.Write({block.data(), count});
    copy.Commit();
}

void IOUtility::CopyDir(const std::string& sourceDir, const std::string& destDir, const std::string& searchPattern,
                        SearchOption option, const FileFilter& filter) {
    for (const fs::directory_entry& file : FindFiles(sourceDir, searchPattern, option)) {
        if (filter && !filter(file)) continue;
        const std::string& path = file.path().native();
        CopyFile(path, destDir + path.substr(sourceDir.size()));
    }
}

}  // namespace XFramework
