/*
 * Registers the asset types and the loading types, and hooks pending load requests into the frame.
 * Bases are registered before the types derived from them: `Asset` ahead of the assets,
 * `LoadRequest` ahead of its two special requests.
 */
#include "engine/assets/RegisterTypes.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/RegisterGraphicAssets.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Zip.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Frame.h"

namespace Engine {
namespace {

void RegisterLoading() {
    Register<LoadRequest, Waitable>("Engine.LoadRequest").Hidden().Property("isDone", &LoadRequest::isDone);
    Register<AssetBundleRequest, LoadRequest>("Engine.AssetBundleRequest").Hidden();
    Register<AssetRequest, LoadRequest>("Engine.AssetRequest").Hidden().Property("asset", &AssetRequest::asset);
    // `Load` is overloaded, so the lambda picks the version that takes a type; the null default
    // lets callers leave the type out.
    Register<Resources>("Engine.Resources")
        .Static("Load", [](std::string_view name, const Type* type) { return Resources::Load(name, type); }, {nullptr});
    RegisterEnum<LoadSceneMode>("Engine.LoadSceneMode",
                                {{"Single", LoadSceneMode::Single}, {"Additive", LoadSceneMode::Additive}});
    RegisterEnum<UnloadSceneOptions>(
        "Engine.UnloadSceneOptions",
        {{"None", UnloadSceneOptions::None}, {"UnloadUnusedAssets", UnloadSceneOptions::UnloadUnusedAssets}});
    Register<SceneLoader>("Engine.SceneLoader").Static("LoadScene", &SceneLoader::Load, {0});
    // Requests move forward when `AdvanceAll` runs; without this hook, a routine that waits for
    // one would go on waiting.
    Frame::On(Frame::Phase::Host, &LoadRequest::AdvanceAll);
}

}  // namespace

// `Asset` has to stay first, since the registrations below it, and those in
// `RegisterGraphicAssets`, name it as their base.
void RegisterAssetTypes() {
    Register<Asset, NamedObject>("Engine.Asset");
    Register<TextAsset, Asset>("Engine.TextAsset")
        .Property("text", &TextAsset::text)
        .Property("bytes", &TextAsset::bytes);
    Register<AudioClip, Asset>("Engine.AudioClip");
    Register<AssetBundle, Asset>("Engine.AssetBundle");
    Register<AssetBundleManifest, Asset>("Engine.AssetBundleManifest");
    Register<ZipWriter>("Engine.ZipWriter");
    RegisterGraphicAssets();
    RegisterLoading();
}

}  // namespace Engine
