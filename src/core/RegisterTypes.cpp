#include "core/RegisterTypes.h"

#include "core/Platform.h"
#include "core/Settings.h"
#include "core/UpdateManifest.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework {
namespace {

void RegisterPlatform() {
    Engine::Register<Platform>("XFramework.Platform");
    Engine::Register<Settings, Engine::Asset>("XFramework.Settings");
    Engine::Register<Settings::Item>("XFramework.Settings.Item").Hidden();
}

/// Only content reaches these.
void RegisterUpdateManifest() {
    using namespace Service::Updates;
    Engine::Register<FileList>("XFramework.Service.Updates.FileList").Hidden();
    Engine::Register<AssetModule>("XFramework.Service.Updates.AssetModule").Hidden();
    Engine::Register<AssetFile>("XFramework.Service.Updates.AssetFile").Hidden();
}

}  // namespace

void RegisterCoreTypes() {
    RegisterPlatform();
    RegisterUpdateManifest();
}

}  // namespace XFramework
