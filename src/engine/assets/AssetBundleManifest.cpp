/*
 * Keeps a table of which bundles each bundle refers to, and walks it to find everything that must
 * be open with a given one. The table travels as a saved data asset, the one content file of a
 * bundle of its own; the keys that BuildBundle writes have to match the field that Describe names.
 */
#include "engine/assets/AssetBundleManifest.h"

#include <nlohmann/json.hpp>

#include <set>

#include "engine/assets/AssetBundle.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {

void AssetBundleManifest::Describe(TypeBuilder<AssetBundleManifest>& type) {
    type.SavedOnly("dependencies", &AssetBundleManifest::m_dependencies)
        .Method("GetAllDependencies", &AssetBundleManifest::GetAllDependencies);
}

std::string AssetBundleManifest::BuildBundle(const std::string& bundleName, const Dependencies& dependencies) {
    const nlohmann::json manifest = {{"type", "Engine.AssetBundleManifest"}, {"dependencies", dependencies}};
    return AssetBundle::Build(bundleName, {{std::string(AssetName) + ".json", manifest.dump(1, '\t')}});
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundleName) const {
    std::vector<std::string> all;
    // Starting with the bundle itself keeps it out of the result and ends cycles. If a needs b and
    // c, both need d, and d needs a, the rounds are b c, then d d, then a, and the result is b, c,
    // d.
    std::set<std::string> seen{bundleName};
    // Breadth first, so that the nearest come first.
    for (std::vector<std::string> next = GetDirectDependencies(bundleName); !next.empty();) {
        std::vector<std::string> further;
        for (std::string& name : next) {
            if (!seen.insert(name).second) continue;
            // Has to come before the name is moved away below.
            for (std::string& deeper : GetDirectDependencies(name)) further.push_back(std::move(deeper));
            all.push_back(std::move(name));
        }
        next = std::move(further);
    }
    return all;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundleName) const {
    const auto found = m_dependencies.find(bundleName);
    return found == m_dependencies.end() ? std::vector<std::string>() : found->second;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& [name, dependencies] : m_dependencies) names.push_back(name);
    return names;
}

}  // namespace Engine
