#pragma once

#include <string>

#include "engine/assets/LoadRequest.h"
#include "engine/world/Scenes.h"

namespace Engine {

enum class UnloadSceneOptions {
    None = 0,
    /// Also releases the assets that nothing refers to once the scene has gone.
    UnloadUnusedAssets = 1,
};

/// Loads scenes by name, from an open bundle or else from the package. A scene that is missing or cannot be read is
/// logged as an error, and the open scenes stay as they are.
class SceneLoader {
public:
    static Scene* Load(std::string_view name, LoadSceneMode mode);
    static Ref<LoadRequest> LoadAsync(std::string name, LoadSceneMode mode);
    static Ref<LoadRequest> UnloadAsync(std::string name, UnloadSceneOptions options = UnloadSceneOptions::None);
};

}  // namespace Engine
