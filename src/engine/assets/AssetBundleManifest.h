#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace Engine {

/// Which bundles each bundle refers to.
class AssetBundleManifest final : public Asset {
public:
    using Dependencies = std::map<std::string, std::vector<std::string>>;

    /// Its name in the manifest bundle.
    static constexpr std::string_view AssetName = "AssetBundleManifest";

    static void Describe(TypeBuilder<AssetBundleManifest>& type);
    /// The bytes of a manifest bundle for these direct dependencies.
    static std::string BuildBundle(const Dependencies& dependencies);

    /// Direct and indirect, each once and never the bundle itself; none for an unknown name.
    std::vector<std::string> GetAllDependencies(const std::string& bundleName) const;

private:
    Dependencies m_dependencies;
};

}  // namespace Engine
