#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace XFramework {

enum class SearchOption { TopDirectoryOnly = 0, AllDirectories = 1 };

/// Plain file and folder helpers. A failure of the file system is thrown.
class IOUtility {
public:
    using FileFilter = std::function<bool(const std::filesystem::directory_entry&)>;

    static bool ExistFile(const std::string& path);
    static bool ExistDir(const std::string& path);
    static void DeleteFile(const std::string& path);
    static void DeleteFileSafe(const std::string& path);
    static std::string GetFileDir(const std::string& filePath);
    static void CheckDir(const std::string& path);
    static void CheckFileDir(const std::string& filePath);
    static void ClearDir(const std::string& path);
    static void DeleteDir(const std::string& path);
    static void CreateDir(const std::string& path);

    /// The target holds its old content or all of the new one at every moment.
    static void CopyFile(const std::string& source, const std::string& target);
    /// Copies the files whose names match the pattern (with "*" and "?") and that pass the filter, overwriting.
    /// A target is `destDir` followed by what follows `sourceDir` in the file's path.
    static void CopyDir(const std::string& sourceDir, const std::string& destDir, const std::string& searchPattern,
                        SearchOption option, const FileFilter& filter = nullptr);
};

}  // namespace XFramework
