#include "util/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "util/FileUtils.h"
#include "util/Navigate.h"

namespace XFramework {
namespace {

// Mathx, Tools and ObjectUtility serve C++ alone.
void RegisterToolTypes() { Engine::Register<Performance::Navigate>("Performance.Navigate"); }

}  // namespace

void RegisterUtilTypes() {
    Engine::RegisterEnum<SearchOption>("XFramework.SearchOption", {{"TopDirectoryOnly", SearchOption::TopDirectoryOnly},
                                                                   {"AllDirectories", SearchOption::AllDirectories}});
    Engine::Register<FileUtils>("XFramework.FileUtils");
    RegisterToolTypes();
}

}  // namespace XFramework
