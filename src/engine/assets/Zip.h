#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentFiles.h"
#include "engine/base/Object.h"

// Zip archives, which hold the package, the bundles and downloaded content.
namespace Engine {

/// Every file of an archive, checked against its checksum. Throws an Error for anything that is not a whole, sound
/// archive. Folders are left out.
ContentFiles ReadZip(std::string_view archive);
/// One file of the archive at `path`; nothing when the archive lacks it. Throws when the archive cannot be read.
std::optional<std::string> ReadZipEntry(const std::string& path, std::string_view entry);
/// The files in the order of their names, compressed, with fixed times: the same files give the same bytes.
std::string WriteZip(const ContentFiles& files, std::string_view comment = {});

// Entry names that lack the archive format's UTF-8 mark are in a code page, given by its Windows number: 850 for
// DOS Western European, 936 for simplified Chinese, 65001 for UTF-8.

/// One entry of an archive's directory.
struct ZipEntry {
    /// In UTF-8, as the archive holds it: "/" between folders, and at the end of a folder's name.
    std::string name;
    /// What the archive claims; reading checks it, but nothing should be sized by it before.
    uint64_t size = 0;

    bool isFolder() const { return name.empty() || name.ends_with('/'); }
};

/// An archive file, read entry by entry. Any thread may use one, but one thread at a time.
class ZipReader {
public:
    /// Throws when the file is missing or is not a whole, consistent archive.
    ZipReader(const std::string& path, int codePage);
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    ~ZipReader();

    /// In the order of the archive's directory.
    const std::vector<ZipEntry>& entries() const { return m_entries; }

    /// Hands the entry's data to `take` piece by piece. Throws once the data turns out not to match its checksum or
    /// its size, so what was handed over counts only when this returns.
    void Read(size_t index, const std::function<void(std::string_view)>& take);
    std::string Read(size_t index);

private:
    struct State;

    std::unique_ptr<State> m_state;
    std::vector<ZipEntry> m_entries;
};

/// An archive file that is being written: compressed entries dated when they are added, each named in the code
/// page when that can spell the name and in UTF-8 otherwise. The file changes only when `Finish` succeeds.
class ZipWriter : public Object {
public:
    static void Describe(TypeBuilder<ZipWriter>& type);

    ZipWriter(std::string path, int codePage);
    ~ZipWriter() override;

    const std::string& path() const { return m_path; }

    /// Throws for a name that the archive holds already.
    void Add(const std::string& name, std::string bytes);
    /// Writes the archive in one step. Nothing can be added afterwards.
    void Finish();

private:
    struct State;

    std::string m_path;
    std::unique_ptr<State> m_state;
    /// The archive reads what was added only when it is written.
    std::deque<std::string> m_contents;
};

}  // namespace Engine
