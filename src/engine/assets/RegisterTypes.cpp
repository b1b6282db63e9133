#include "engine/assets/RegisterTypes.h"

#include "engine/assets/Asset.h"
#include "engine/assets/RegisterGraphicAssets.h"
#include "engine/assets/TextAsset.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {

void RegisterAssetTypes() {
    Register<Asset, NamedObject>("Engine.Asset");
    Register<TextAsset, Asset>("Engine.TextAsset")
        .Property("text", &TextAsset::text)
        .Property("bytes", &TextAsset::bytes);
    RegisterGraphicAssets();
}

}  // namespace Engine
