#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/ContentFiles.h"

// Zip archives, which hold the package, the bundles and downloaded content.
namespace Engine {

/// Every file of an archive, checked against its checksum. Throws an Error for anything that is not a whole, sound
/// archive. Folders are left out.
ContentFiles ReadZip(std::string_view archive);
/// One file of the archive at `path`; nothing when the archive lacks it. Throws when the archive cannot be read.
std::optional<std::string> ReadZipEntry(const std::string& path, std::string_view entry);
/// The files in the order of their names, compressed, with fixed times: the same files give the same bytes.
std::string WriteZip(const ContentFiles& files, std::string_view comment = {});

}  // namespace Engine
