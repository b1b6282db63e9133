#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Bytes are held in std::string, as Lua holds them. Every failure throws an Error that names the path.
namespace Engine {

/// An open file, closed with this object.
class File {
public:
    enum class Mode { Read, Overwrite, Append };

    File(std::string path, Mode mode);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    /// Fills the buffer as far as the file reaches, and returns how far that is.
    size_t Read(char* buffer, size_t size);
    void Write(std::string_view bytes);
    void Seek(int64_t offset);
    int64_t Size() const;
    /// Returns once what was written has reached the disk.
    void Flush();

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    int m_descriptor;
};

/// Writes a file so that its path holds the whole old content or the whole new one at every moment, even if the
/// process or the device dies. Without `Commit` nothing changes. A missing folder is created.
class AtomicFile {
public:
    /// A file that is not `durable` is still whole or absent for every reader, but may be lost to a power cut: what
    /// can be fetched again needs no wait for the disk.
    explicit AtomicFile(const std::string& path, bool durable = true);
    ~AtomicFile();

    void Write(std::string_view bytes) { m_draft.Write(bytes); }
    void Commit();

private:
    std::string m_path;
    File m_draft;
    bool m_durable;
    bool m_committed = false;
};

/// Builds a folder beside its target and then puts it in the target's place, so that a failure on the way leaves the
/// old folder whole. Without `Commit` nothing changes.
class AtomicFolder {
public:
    explicit AtomicFolder(std::string path);
    AtomicFolder(const AtomicFolder&) = delete;
    AtomicFolder& operator=(const AtomicFolder&) = delete;
    ~AtomicFolder();

    /// Where the new content goes. It need not exist until something is put there.
    const std::string& draft() const { return m_draft; }
    /// When nothing was put in the draft, the target is deleted.
    void Commit();

private:
    std::string m_path;
    std::string m_draft;
    bool m_committed = false;
};

/// The name under which the new content of a file or folder is built.
std::string DraftOf(const std::string& path);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);
/// Puts a finished file in the place of `target` in one step that survives a power cut.
void ReplaceFile(const std::string& source, const std::string& target);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
void CreateFolder(const std::string& path);
void CreateFolderOf(const std::string& filePath);

/// Whether a path that came from outside names something below the folder that it is joined to.
bool StaysInsideFolder(std::string_view relativePath);
/// Whether it also names no sub-folder.
bool IsPlainFileName(std::string_view name);

}  // namespace Engine
