#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/LoadRequest.h"
#include "engine/meta/Type.h"

namespace Engine {

class AssetBundleRequest;
class AssetRequest;
class AssetStore;

/// An open bundle file. It is closed by `Unload`, after which every `Ref` to it reads empty, or with its last `Ref`.
///
/// A load gives an `Asset`, or for a template its dormant `SceneObject`, and the same one each time while that lives.
/// Names match in any letter case; a null type takes whatever has the name. The bundles that an asset refers to must
/// be open when it is loaded. Content that cannot be read is logged as an error and gives nothing.
class AssetBundle final : public Asset {
public:
    static void Describe(TypeBuilder<AssetBundle>& type);

    /// Reads and checks the file on a worker. The path may lead into the package.
    static Ref<AssetBundleRequest> LoadFromFileAsync(std::string path);
    /// The bytes of a bundle file. The same input gives the same bytes.
    static std::string Build(const std::string& name, ContentFiles files);
    /// The open bundle of that name, or null.
    static AssetBundle* FindOpen(std::string_view name);
    static std::vector<AssetBundle*> AllOpen();

    explicit AssetBundle(std::unique_ptr<AssetStore> store);
    ~AssetBundle() override;

    Ref<NamedObject> LoadAsset(std::string_view name, const Type* type = nullptr);
    template <class T>
    Ref<T> LoadAsset(std::string_view name) {
        return LoadAsset(name, &TypeOf<T>()).template As<T>();
    }
    std::vector<Ref<NamedObject>> LoadAllAssets(const Type* type = nullptr);
    Ref<AssetRequest> LoadAssetAsync(std::string name, const Type* type = nullptr);
    Ref<AssetRequest> LoadAllAssetsAsync(const Type* type = nullptr);

    /// Closes the bundle, and either destroys what was loaded from it or leaves that to its holders.
    void Unload(bool destroyLoadedObjects);

    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;
    /// The JSON of one of its scenes, or null; while the bundle is open.
    const std::string* FindScene(std::string_view name) const;
    /// Lets go of what nobody else holds.
    void ReleaseUnused();

private:
    void End() override;

    std::unique_ptr<AssetStore> m_store;
};

/// A bundle file that is being opened.
class AssetBundleRequest final : public LoadRequest {
public:
    explicit AssetBundleRequest(std::string path);

    /// Empty until the request is done, and when the file is missing or is no valid bundle. Nothing is logged.
    const Ref<AssetBundle>& assetBundle() const { return m_bundle; }
    /// Why there is none: "not a valid asset bundle", or another reason.
    const std::string& error() const { return m_error; }

    /// For one whose bundle nobody wants any more: what it has opened is closed with its objects, and what it has
    /// not opened yet it never opens, so that another file of the same bundle may open in its place.
    void Abandon();

private:
    struct Job;

    bool Advance() override;

    std::shared_ptr<Job> m_job;
    Ref<AssetBundle> m_bundle;
    std::string m_error;
    bool m_abandoned = false;
};

/// One asset or all assets that are being loaded. It gives none if the bundle is closed first.
class AssetRequest final : public LoadRequest {
public:
    /// Without a name it loads all.
    AssetRequest(AssetBundle& bundle, std::optional<std::string> name, const Type* type);

    Ref<NamedObject> asset() const { return m_assets.empty() ? nullptr : m_assets.front(); }
    const std::vector<Ref<NamedObject>>& allAssets() const { return m_assets; }

private:
    bool Advance() override;

    Ref<AssetBundle> m_bundle;
    std::optional<std::string> m_name;
    const Type* m_type;
    std::vector<Ref<NamedObject>> m_assets;
};

}  // namespace Engine
