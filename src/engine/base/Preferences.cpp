/*
 * Keeps each preference in a file named by its key, so both methods check the key before they
 * touch the disk. A key without a file reads as the default.
 */
#include "engine/base/Preferences.h"

#include "engine/base/Application.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"

namespace Engine {
namespace {

std::string PathOf(const std::string& key) {
    if (!IsPlainFileName(key)) throw Error("\"{}\" cannot be the key of a preference", key);
    return Application::persistentDataPath + "/preferences/" + key;
}

}  // namespace

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    const std::string path = PathOf(key);
    return FileExists(path) ? ReadFile(path) : defaultValue;
}

void Preferences::SetString(const std::string& key, const std::string& value) { WriteFile(PathOf(key), value); }

}  // namespace Engine
