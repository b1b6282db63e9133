#include "sdk/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "sdk/SDKPlatform.h"

namespace SDKS {

void RegisterSdkTypes() {
    Engine::Register<MayJson>("SDKS.MayJson");
    Engine::Register<SDKPlatform, Engine::Component>("SDKS.SDKPlatform");
}

}  // namespace SDKS
