#include "engine/assets/RegisterTypes.h"

#include "engine/assets/Asset.h"
#include "engine/assets/RegisterGraphicAssets.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {

void RegisterAssetTypes() {
    Register<Asset, NamedObject>("Engine.Asset");
    RegisterGraphicAssets();
}

}  // namespace Engine
