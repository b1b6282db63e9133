/*
 * Computes MD5 digests in several text forms, decides from a channel code whether a build is
 * overseas, and lists the files below a folder. Both recursive listings work the same way for each
 * folder: List splits its entries into files and sub-folders, FilesOutsideMeta filters the files,
 * and the method then calls itself for each sub-folder.
 */
#include "util/Tools.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/Resources.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "util/Encoding.h"

namespace XFramework {
namespace {

namespace fs = std::filesystem;
using Engine::Error;

constexpr std::string_view MetaExtension = ".meta";

std::string Md5OfFile(const std::string& path, int64_t& size) {
    Engine::File file(path, Engine::File::Mode::Read);
    size = file.Size();
    return Md5HexOfRest(file);
}

// Only the part from the last dot counts, and case matters: "a.png.meta" matches, "meta" and
// "a.META" do not.
bool IsMetaFile(const fs::path& file) {
    const std::string name = file.filename();
    const size_t dot = name.rfind('.');
    return dot != name.npos && std::string_view(name).substr(dot) == MetaExtension;
}

std::string WithSlashes(const fs::path& path) { return Engine::ReplaceAll(path.string(), "\\", "/"); }

/// What lies directly in a folder: its files and its sub-folders, each in the order that the file system lists them.
struct Listing {
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
};

Listing List(const std::string& path) {
    Listing listing;
    std::error_code error;
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        // The status of the entry itself, not of what a link points to, so a link to a folder is
        // not taken for a folder below.
        const fs::file_status status = entry->symlink_status(error);
        if (error) break;
        // A linked folder is not walked: a link that leads back up would make the walk endless.
        std::error_code unresolved;
        // The separate error code keeps a link without a target from ending the listing; such a
        // link goes to the files.
        const bool linkedFolder = fs::is_symlink(status) && fs::is_directory(entry->path(), unresolved);
        if (fs::is_directory(status))
            listing.folders.push_back(entry->path());
        else if (!linkedFolder)
            listing.files.push_back(entry->path());
    }
    // A failed step also ends the loop, so this check is what tells a failure from the end of the
    // folder.
    if (error) throw Error("cannot list {}: {}", path, error.message());
    return listing;
}

std::vector<std::string> FilesOutsideMeta(const Listing& listing) {
    std::vector<std::string> files;
    for (const fs::path& file : listing.files) {
        if (!IsMetaFile(file)) files.push_back(WithSlashes(file));
    }
    return files;
}

}  // namespace

std::string Tools::MD5File(const std::string& file, int64_t& size) {
    try {
        return Md5OfFile(file, size);
    } catch (const std::exception& error) {
        throw Error("md5file() fail, error:{}", error.what());
    }
}

bool Tools::isOverseas() {
    const std::optional<std::string> version = Engine::Resources::LoadText("Version");
    if (!version) return isOverseas("202");
    // "1.200.7" gives the field "200", which is in OHash; "1" has a single field and throws.
    const std::vector<std::string_view> fields = Engine::Split(*version, '.');
    if (fields.size() < 2) throw Engine::Error("the version \"{}\" has no channel", *version);
    return isOverseas(std::string(fields[1]));
}

std::string Tools::MD5String(std::string_view str) {
    Md5 md5;
    md5.Add(str);
    // Bytes 4 to 11 of the 16, which are digits 8 to 23 of the full hexadecimal text, counted from
    // 0.
    return Engine::ToUpper(ToHex(md5.Finish().substr(4, 8)));
}

std::string Tools::Md5Sum(std::string_view input) {
    std::string ascii;
    ascii.reserve(input.size());
    for (size_t position = 0; position < input.size();) {
        // This call moves the position on, so the loop has no step of its own. A character of
        // several bytes becomes a single "?".
        const char32_t character = Engine::NextCharacter(input, position);
        ascii += character < 0x80 ? static_cast<char>(character) : '?';
    }
    return Md5Hex(ascii);
}

void Tools::RecursiveFilePath(const std::string& path, std::vector<std::string>& allFilePath, bool isFirstRun) {
    if (isFirstRun) allFilePath.clear();
    const Listing listing = List(path);
    for (std::string& file : FilesOutsideMeta(listing)) allFilePath.push_back(std::move(file));
    // False keeps what the outer calls have collected.
    for (const fs::path& folder : listing.folders) RecursiveFilePath(folder.string(), allFilePath, false);
}

void Tools::RecursiveDirFilePath(const std::string& path, std::map<std::string, std::vector<std::string>>& allDirPath,
                                 bool isFirstRun) {
    if (isFirstRun) allDirPath.clear();
    const Listing listing = List(path);
    // The test looks at the unfiltered files: a folder with nothing but ".meta" files still gets
    // an entry, with an empty list.
    if (!listing.files.empty() && !allDirPath.emplace(path, FilesOutsideMeta(listing)).second) {
        throw Error("the files of {} are listed already", path);
    }
    for (const fs::path& folder : listing.folders) RecursiveDirFilePath(folder.string(), allDirPath, false);
}

void Tools::Reset(Engine::Transform& tfm) {
    tfm.SetLocalPosition({});
    tfm.SetLocalScale(Engine::Vector3(1));
    tfm.SetLocalRotation(Engine::Quaternion());
}

}  // namespace XFramework
