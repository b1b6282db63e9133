/*
 * Lists a folder tree as paths relative to it; sorting is needed because the directory walk has no
 * fixed order that tests could compare.
 */
#include "FileFixtures.h"

#include <algorithm>
#include <filesystem>

namespace Testing {

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(std::filesystem::relative(entry.path(), folder).native() + (entry.is_directory() ? "/" : ""));
    }
    std::ranges::sort(names);
    return names;
}

}  // namespace Testing
