#include "app/ContentFolder.h"

#include <filesystem>

#include "engine/base/Error.h"
#include "engine/base/Files.h"

namespace XFramework {
namespace {

namespace fs = std::filesystem;
using Engine::ContentFiles;
using Engine::Error;

constexpr std::string_view HostClassFolder = "java";

/// Editors and version control leave their own files about.
bool Hidden(const fs::path& path) { return path.filename().string().starts_with('.'); }

/// The files below `folder`, by their paths from it. `shown` is how messages name the folder.
ContentFiles ReadFiles(const fs::path& folder, const std::string& shown) {
    ContentFiles files;
    const auto options = fs::directory_options::follow_directory_symlink;
    for (auto it = fs::recursive_directory_iterator(folder, options); it != fs::recursive_directory_iterator(); ++it) {
        if (Hidden(it->path())) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory()) continue;
        const std::string path = fs::relative(it->path(), folder).generic_string();
        if (!it->is_regular_file()) throw Error("{}{}: is no file", shown, path);
        files.emplace(path, Engine::ReadFile(it->path().string()));
    }
    return files;
}

/// A folder of folders, each of which is one bundle.
std::map<std::string, ContentFiles> ReadBundles(const fs::path& folder, const std::string& shown) {
    std::map<std::string, ContentFiles> bundles;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (Hidden(entry.path())) continue;
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory()) throw Error("{}{}: every bundle is a folder of its own", shown, name);
        bundles.emplace(name, ReadFiles(entry.path(), shown + name + "/"));
    }
    return bundles;
}

}  // namespace

ContentFolder ContentFolder::Read(const std::string& folder) {
    if (!Engine::FolderExists(folder)) throw Error("{} is no folder", folder);
    ContentFolder content;
    const std::map<std::string, ContentFiles*> flat{
        {"resources", &content.resources}, {"scenes", &content.scenes}, {"scripts", &content.scripts}};
    const std::map<std::string, std::map<std::string, ContentFiles>*> nested{{"bundles", &content.bundles},
                                                                             {"languages", &content.languages}};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (Hidden(entry.path())) continue;
        const std::string part = entry.path().filename().string();
        // The host application's own Java classes, which the player takes with --java: no content of the package.
        if (part == HostClassFolder && entry.is_directory()) continue;
        const auto files = flat.find(part);
        const auto bundles = nested.find(part);
        if (!entry.is_directory() || (files == flat.end() && bundles == nested.end())) {
            throw Error(
                "{}: a content folder holds only the folders resources/, scenes/, scripts/, bundles/, "
                "languages/ and java/",
                part);
        }
        if (files != flat.end()) *files->second = ReadFiles(entry.path(), part + "/");
        if (bundles != nested.end()) *bundles->second = ReadBundles(entry.path(), part + "/");
    }
    return content;
}

}  // namespace XFramework
