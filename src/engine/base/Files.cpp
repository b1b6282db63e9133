#include "engine/base/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/base/Error.h"
#include "engine/base/Strings.h"

namespace Engine {
namespace {

[[noreturn]] void Fail(std::string_view action, const std::string& path, int code = errno) {
    throw Error("cannot {} {}: {}", action, path, std::generic_category().message(code));
}

/// The system would read a path only as far as its first zero byte, and so reach another file.
bool IsWellFormed(std::string_view path) { return path.find('\0') == path.npos; }

const char* Checked(const std::string& path) {
    if (!IsWellFormed(path)) Fail("use", path, EINVAL);
    return path.c_str();
}

int OpenFlags(File::Mode mode) {
    if (mode == File::Mode::Read) return O_RDONLY;
    return O_WRONLY | O_CREAT | (mode == File::Mode::Append ? O_APPEND : O_TRUNC);
}

bool HasKind(const std::string& path, mode_t kind) {
    struct stat status {};
    return IsWellFormed(path) && stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == kind;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? "." : folder;
}

std::string PrepareDraft(const std::string& path) {
    CreateFolderOf(path);
    return DraftOf(path);
}

// The new name is safe once its folder is flushed. Not every file system can do that; the content is safe anyway.
void FlushFolderOf(const std::string& path) {
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    fsync(folder);
    close(folder);
}

void RenameDurably(const std::string& source, const std::string& target) {
    if (rename(Checked(source), Checked(target)) != 0) Fail("replace", target);
    FlushFolderOf(target);
}

void DeleteAll(const std::string& path) {
    std::error_code error;
    std::filesystem::remove_all(Checked(path), error);
    if (error) Fail("delete", path, error.value());
}

/// Afterwards `source` holds what `target` held, if anything.
void SwapFolders(const std::string& source, const std::string& target) {
    if (renameat2(AT_FDCWD, Checked(source), AT_FDCWD, Checked(target), RENAME_EXCHANGE) == 0) {
        FlushFolderOf(target);
        return;
    }
    if (errno != EINVAL && errno != ENOSYS) Fail("replace", target);
    // A file system that cannot swap: the old folder must go first, while the new one is whole beside it.
    DeleteAll(target);
    RenameDurably(source, target);
}

}  // namespace

File::File(std::string path, Mode mode)
    : m_path(std::move(path)), m_descriptor(open(Checked(m_path), OpenFlags(mode) | O_CLOEXEC, 0666)) {
    if (m_descriptor < 0) Fail("open", m_path);
}

File::~File() { close(m_descriptor); }

size_t File::Read(char* buffer, size_t size) {
    size_t filled = 0;
    while (filled < size) {
        const ssize_t count = read(m_descriptor, buffer + filled, size - filled);
        if (count == 0) break;
        if (count < 0 && errno != EINTR) Fail("read", m_path);
        if (count > 0) filled += count;
    }
    return filled;
}

void File::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(m_descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR) Fail("write", m_path);
        if (count > 0) bytes.remove_prefix(count);
    }
}

void File::Seek(int64_t offset) {
    if (lseek(m_descriptor, offset, SEEK_SET) < 0) Fail("seek in", m_path);
}

int64_t File::Size() const {
    struct stat status {};
    if (fstat(m_descriptor, &status) != 0) Fail("measure", m_path);
    return status.st_size;
}

void File::Flush() {
    if (fsync(m_descriptor) != 0) Fail("flush", m_path);
}

AtomicFile::AtomicFile(const std::string& path, bool durable)
    : m_path(path), m_draft(PrepareDraft(path), File::Mode::Overwrite), m_durable(durable) {}

AtomicFile::~AtomicFile() {
    if (!m_committed) unlink(m_draft.path().c_str());
}

void AtomicFile::Commit() {
    if (m_durable) {
        m_draft.Flush();
        RenameDurably(m_draft.path(), m_path);
    } else if (rename(Checked(m_draft.path()), Checked(m_path)) != 0) {
        Fail("replace", m_path);
    }
    m_committed = true;
}

AtomicFolder::AtomicFolder(std::string path) : m_path(std::move(path)), m_draft(DraftOf(m_path)) {
    // One left by a killed process.
    DeleteAll(m_draft);
}

AtomicFolder::~AtomicFolder() {
    std::error_code ignored;
    if (!m_committed) std::filesystem::remove_all(m_draft, ignored);
}

void AtomicFolder::Commit() {
    if (!FolderExists(m_draft))
        DeleteAll(m_path);
    else if (!FolderExists(m_path))
        RenameDurably(m_draft, m_path);
    else
        SwapFolders(m_draft, m_path);
    m_committed = true;
    // What is left is the old content, and the target is complete without it.
    std::error_code ignored;
    std::filesystem::remove_all(m_draft, ignored);
}

/// One name a target, so that a draft left by a killed process is taken over by the next write.
std::string DraftOf(const std::string& path) { return path + ".writing"; }

std::string ReadFile(const std::string& path) {
    File file(path, File::Mode::Read);
    std::string bytes(file.Size(), '\0');
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    // Some files report no size, or grow while they are read.
    char rest[4096];
    while (const size_t count = file.Read(rest, sizeof rest)) bytes.append(rest, count);
    return bytes;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    AtomicFile file(path);
    file.Write(bytes);
    file.Commit();
}

void ReplaceFile(const std::string& source, const std::string& target) {
    File(source, File::Mode::Read).Flush();
    RenameDurably(source, target);
}

bool FileExists(const std::string& path) { return HasKind(path, S_IFREG); }
bool FolderExists(const std::string& path) { return HasKind(path, S_IFDIR); }

void CreateFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(Checked(path), error);
    if (error) Fail("create the folder", path, error.value());
}

void CreateFolderOf(const std::string& filePath) { CreateFolder(FolderOf(filePath)); }

bool StaysInsideFolder(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.starts_with('/') || !IsWellFormed(relativePath)) return false;
    const std::vector<std::string_view> names = Split(relativePath, '/');
    // "." and empty names are the folder itself.
    const bool namesSomething =
        std::ranges::any_of(names, [](std::string_view name) { return name != "." && !name.empty(); });
    return namesSomething && relativePath.find('\\') == relativePath.npos &&
           std::ranges::find(names, "..") == names.end();
}

bool IsPlainFileName(std::string_view name) {
    return StaysInsideFolder(name) && name != "." && name.find('/') == name.npos;
}

}  // namespace Engine
