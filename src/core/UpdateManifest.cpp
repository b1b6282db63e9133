/*
 * Describes the saved fields of the update records, which nest: a FileList holds modules and an
 * AssetModule holds files. The quoted names are separate from the C++ names, so renaming a field
 * leaves them unchanged.
 */
#include "core/UpdateManifest.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework::Service::Updates {

void AssetFile::Describe(Engine::TypeBuilder<AssetFile>& type) {
    type.Saved("path", &AssetFile::path).Saved("md5", &AssetFile::md5);
}

void AssetModule::Describe(Engine::TypeBuilder<AssetModule>& type) {
    type.Saved("name", &AssetModule::name).Saved("version", &AssetModule::version).Saved("files", &AssetModule::files);
}

void FileList::Describe(Engine::TypeBuilder<FileList>& type) {
    type.Saved("platform", &FileList::platform)
        .Saved("version", &FileList::version)
        .Saved("modules", &FileList::modules);
}

}  // namespace XFramework::Service::Updates
