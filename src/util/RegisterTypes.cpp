#include "util/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "util/FileUtils.h"

namespace XFramework {

void RegisterUtilTypes() {
    Engine::RegisterEnum<SearchOption>("XFramework.SearchOption", {{"TopDirectoryOnly", SearchOption::TopDirectoryOnly},
                                                                   {"AllDirectories", SearchOption::AllDirectories}});
    Engine::Register<FileUtils>("XFramework.FileUtils");
}

}  // namespace XFramework
