#pragma once

#include <map>
#include <string>

namespace Engine {

/// The bytes of files by their relative paths, with "/" between folders.
using ContentFiles = std::map<std::string, std::string>;

/// The files below `folder`, which ends in "/", taken out of `files` and named from there.
ContentFiles TakeFolder(ContentFiles& files, std::string_view folder);
/// Adds `added` to `files`, below `folder`.
void PutFolder(ContentFiles& files, std::string_view folder, ContentFiles added);

}  // namespace Engine
