#pragma once

#include "engine/assets/AssetBundleManifest.h"

namespace XFramework {

struct ContentFolder;

/// Reads every scene, template and data asset of a content folder against the type registry, as the player will read
/// them, and throws an Error that names the file and the place of the first mistake. Gives the bundles that each
/// bundle refers to; language bundles refer to no other bundle, and nothing refers to them.
Engine::AssetBundleManifest::Dependencies CheckContent(const ContentFolder& content);

}  // namespace XFramework
