#pragma once

namespace XFramework {

void RegisterContentTypes();

}  // namespace XFramework
