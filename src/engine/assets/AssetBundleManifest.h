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
    /// The bytes of a manifest bundle of that name, for these direct dependencies.
    static std::string BuildBundle(const std::string& bundleName, const Dependencies& dependencies);

    /// Direct and indirect, each once and never the bundle itself; none for an unknown name.
    std::vector<std::string> GetAllDependencies(const std::string& bundleName) const;
    std::vector<std::string> GetDirectDependencies(const std::string& bundleName) const;
    /// Every bundle that it knows.
    std::vector<std::string> GetAllAssetBundles() const;

private:
    Dependencies m_dependencies;
};

}  // namespace Engine
