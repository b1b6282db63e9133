/*
 * Moves groups of files between sets by path prefix, without copying their bytes.
 */
#include "engine/assets/ContentFiles.h"

namespace Engine {

ContentFiles TakeFolder(ContentFiles& files, std::string_view folder) {
    ContentFiles taken;
    // Paths are sorted, so those with the prefix stand together from here. Taking "ui/" turns
    // "ui/a.png" into "a.png".
    for (auto it = files.lower_bound(std::string(folder)); it != files.end() && it->first.starts_with(folder);) {
        taken.emplace(it->first.substr(folder.size()), std::move(it->second));
        it = files.erase(it);
    }
    return taken;
}

void PutFolder(ContentFiles& files, std::string_view folder, ContentFiles added) {
    for (auto& [path, bytes] : added) files.insert_or_assign(std::string(folder) + path, std::move(bytes));
}

}  // namespace Engine
