#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"

// What an update server lists of the files that it offers, module by module. Content carries these records;
// nothing in the shell reads or writes them yet.
namespace XFramework::Service::Updates {

struct AssetFile {
    static void Describe(Engine::TypeBuilder<AssetFile>& type);

    std::string path;
    std::string md5;
};

struct AssetModule {
    static void Describe(Engine::TypeBuilder<AssetModule>& type);

    std::string name;
    std::string version;
    std::vector<AssetFile> files;
};

struct FileList {
    static void Describe(Engine::TypeBuilder<FileList>& type);

    std::string platform;
    std::string version;
    std::vector<AssetModule> modules;
};

}  // namespace XFramework::Service::Updates
