/*
 * Builds the application's zip file, mounts it and reads single files out of it. `Build` puts its
 * three groups below folder prefixes, and `Open` takes two of them back out and hands them to
 * `Resources`. `Read` keeps no state and works from the location alone.
 */
#include "engine/assets/Package.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Zip.h"
#include "engine/base/Application.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"

namespace Engine {
namespace {

constexpr std::string_view JarPrefix = "jar:file://";
constexpr std::string_view JarSeparator = "!/";

}  // namespace

void Package::Open(const std::string& path) {
    ContentFiles files;
    try {
        files = ReadZip(ReadFile(path));
    } catch (const Error& error) {
        throw Error("{} is no package: {}", path, error.what());
    }
    // What stays in `files`, such as assets/, is dropped when `Open` returns; `Read` fetches those
    // files from the zip by path.
    ContentFiles resources = TakeFolder(files, "resources/");
    ContentFiles scenes = TakeFolder(files, "scenes/");
    Resources::Mount(std::move(resources), std::move(scenes));
    Application::dataPath = path;
}

std::string Package::Build(ContentFiles resources, ContentFiles scenes, ContentFiles assets) {
    ContentFiles files;
    PutFolder(files, "resources/", std::move(resources));
    PutFolder(files, "scenes/", std::move(scenes));
    PutFolder(files, "assets/", std::move(assets));
    return WriteZip(files);
}

std::string Package::Read(const std::string& location) {
    if (!location.starts_with(JarPrefix)) return ReadFile(location);
    const size_t separator = location.find(JarSeparator);
    if (separator == std::string::npos) throw Error("{} names no file inside a package", location);
    const std::string package = location.substr(JarPrefix.size(), separator - JarPrefix.size());
    const std::string_view entry = std::string_view(location).substr(separator + JarSeparator.size());
    std::optional<std::string> bytes = ReadZipEntry(package, entry);
    if (!bytes) throw Error("{} is not in the package", location);
    return std::move(*bytes);
}

}  // namespace Engine
