#pragma once

#include <optional>
#include <string>

#include "engine/assets/ContentFiles.h"
#include "engine/assets/LoadRequest.h"
#include "engine/meta/Type.h"
#include "engine/world/NamedObject.h"

namespace Engine {

/// The assets that are packaged with the application. Loads behave as those of an `AssetBundle`.
class Resources {
public:
    /// Makes these files the packaged resources and scenes, in place of any before. Opening the package does it.
    static void Mount(ContentFiles resources, ContentFiles scenes = {});

    /// By path, without the extension: "Version", "Lua/Basic/Main.lua". Empty when there is none.
    static Ref<NamedObject> Load(std::string_view name, const Type* type = nullptr);
    template <class T>
    static Ref<T> Load(std::string_view name) {
        return Load(name, &TypeOf<T>()).template As<T>();
    }
    /// The text of a text resource.
    static std::optional<std::string> LoadText(std::string_view name);

    /// Destroys a resource or a bundle's asset at once. A later load reads it again.
    static void UnloadAsset(NamedObject& asset) { asset.DestroyNow(); }
    /// Releases every loaded asset, of the bundles too, that nothing refers to any more.
    static Ref<LoadRequest> UnloadUnusedAssets();

    /// The JSON of a packaged scene, by its name; null when there is none.
    static const std::string* FindScene(std::string_view name);
};

}  // namespace Engine
