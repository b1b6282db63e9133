#pragma once

namespace SDKS {

void RegisterSdkTypes();

}  // namespace SDKS
