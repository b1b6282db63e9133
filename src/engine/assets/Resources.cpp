/*
 * Holds the packaged resources and scenes and answers lookups in them. `Mount` fills the one
 * shared `Mounted`, which the other functions read; before that, lookups find nothing. References
 * between assets come back in through `FindForResource`, which turns to the resources or to an
 * open bundle.
 */
#include "engine/assets/Resources.h"

#include <memory>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"

namespace Engine {
namespace {

struct Mounted {
    // Null until the first `Mount`, hence the checks before each use.
    std::unique_ptr<AssetStore> resources;
    ContentFiles scenes;
};

Mounted& TheMounted() {
    static Immortal<Mounted> mounted;
    return *mounted;
}

Ref<NamedObject> FindForResource(const AssetAddress& address) {
    // An address without a bundle means the packaged resources themselves.
    if (address.bundle.empty()) return Resources::Load(address.name, address.type);
    // The bundle is not opened on demand: unless it is open already, the reference finds nothing.
    AssetBundle* bundle = AssetBundle::FindOpen(address.bundle);
    return bundle ? bundle->LoadAsset(address.name, address.type) : nullptr;
}

/// Done in the frame after it was asked for, as the engine's other unloads are.
class UnloadUnused final : public LoadRequest {
    // Answers true at once, so a single call from `AdvanceAll` finishes the request.
    bool Advance() override {
        if (TheMounted().resources) TheMounted().resources->ReleaseUnused();
        for (AssetBundle* bundle : AssetBundle::AllOpen()) bundle->ReleaseUnused();
        return true;
    }
};

}  // namespace

void Resources::Mount(ContentFiles resources, ContentFiles scenes) {
    TheMounted().resources =
        std::make_unique<AssetStore>(std::move(resources), AssetStore::Naming::ByPath, AssetFinder(&FindForResource));
    TheMounted().scenes = std::move(scenes);
}

Ref<NamedObject> Resources::Load(std::string_view name, const Type* type) {
    return TheMounted().resources ? TheMounted().resources->Load(name, type) : nullptr;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const Ref<TextAsset> text = Load<TextAsset>(name);
    return text ? std::optional<std::string>(text->text()) : std::nullopt;
}

// The constructor of `LoadRequest` puts the request in the pending list, so it runs even if the
// caller drops the result.
Ref<LoadRequest> Resources::UnloadUnusedAssets() { return New<UnloadUnused>(); }

// "Menu" looks up "Menu.json". The pointer leads into the mounted map and holds until the next
// `Mount`.
const std::string* Resources::FindScene(std::string_view name) {
    const auto found = TheMounted().scenes.find(std::string(name) + ".json");
    return found == TheMounted().scenes.end() ? nullptr : &found->second;
}

}  // namespace Engine
