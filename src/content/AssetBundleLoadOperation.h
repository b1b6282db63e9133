#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/meta/Type.h"
#include "engine/world/NamedObject.h"
#include "engine/world/Routine.h"

namespace Engine {
class AssetRequest;
class LoadRequest;
}  // namespace Engine

namespace AssetBundles {

/// The bundle references that one load has taken. Each names the opening of the bundle's file that it was counted
/// on, so that giving it back never takes a reference that a later opening of the same bundle has counted.
struct BundleReferences {
    struct Held {
        static void Describe(Engine::TypeBuilder<Held>& type);

        std::string name;
        uint64_t opening = 0;
    };

    static void Describe(Engine::TypeBuilder<BundleReferences>& type);

    /// Nothing when the load could not start its bundle.
    std::optional<Held> bundle;
    std::vector<Held> dependencies;
};

/// One load out of one bundle, which the bundle registry steps once a frame until it has issued its request. A routine
/// can wait for it: it is done once its content has loaded, or once its bundle has failed.
class AssetBundleLoadOperation : public Engine::Waitable {
public:
    static void Describe(Engine::TypeBuilder<AssetBundleLoadOperation>& type);

    bool KeepWaiting() final { return !IsDone(); }

    /// One step of the registry's pump: true keeps the operation in its list.
    virtual bool Update() = 0;
    virtual bool IsDone() = 0;

    /// What the registry took for this load, for whoever gives it back.
    BundleReferences references;
};

/// A load of one asset or of all of a bundle's assets.
class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
public:
    /// The loaded object, whatever its type; none until the load is done.
    virtual Engine::Ref<Engine::NamedObject> GetAsset() = 0;
    /// Every loaded object; none until the load is done.
    virtual std::optional<std::vector<Engine::Ref<Engine::NamedObject>>> GetAllAssets();

    /// None when the object is not a T.
    template <class T>
    Engine::Ref<T> GetAsset() {
        return GetAsset().As<T>();
    }
    /// None when any of them is not a T.
    template <class T>
    std::optional<std::vector<Engine::Ref<T>>> GetAllAssets() {
        std::optional<std::vector<Engine::Ref<Engine::NamedObject>>> all = GetAllAssets();
        if (!all) return std::nullopt;
        std::vector<Engine::Ref<T>> typed;
        for (const Engine::Ref<Engine::NamedObject>& asset : *all) {
            T* one = asset.As<T>();
            if (!one) return std::nullopt;
            typed.emplace_back(one);
        }
        return typed;
    }
};

/// A scene out of a scene bundle, loaded once the bundle and its dependencies are open.
class AssetBundleLoadLevelOperation final : public AssetBundleLoadOperation {
public:
    static void Describe(Engine::TypeBuilder<AssetBundleLoadLevelOperation>& type);

    AssetBundleLoadLevelOperation(std::string assetbundleName, std::string levelName, bool isAdditive, bool isAsync);

    bool Update() override;
    bool IsDone() override;

    /// Makes the operation end with this error at once: its bundle was never asked for.
    void Fail(std::string error) { m_DownloadingError = std::move(error); }

private:
    std::string m_AssetBundleName;
    std::string m_LevelName;
    bool m_IsAdditive;
    bool m_IsAsync;
    bool m_IsDone = false;
    std::string m_DownloadingError;
    Engine::Ref<Engine::LoadRequest> m_Request;
};

/// One asset, by name and, when a type is given, of that type.
class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
public:
    /// A null type takes the named object whatever its type.
    AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName, const Engine::Type* type,
                                      bool async);

    bool Update() override;
    bool IsDone() override;
    Engine::Ref<Engine::NamedObject> GetAsset() override;
    using AssetBundleLoadAssetOperation::GetAsset;

    /// Makes the operation end with this error at once: its bundle was never asked for.
    void Fail(std::string error) { m_DownloadingError = std::move(error); }

protected:
    std::string m_AssetBundleName;
    std::string m_AssetName;
    std::string m_DownloadingError;
    const Engine::Type* m_Type;
    Engine::Ref<Engine::AssetRequest> m_Request;
    bool m_async;
    bool m_IsDone = false;
    Engine::Ref<Engine::NamedObject> m_asset;
};

/// The manifest of a manifest bundle, which it registers once it has loaded.
class AssetBundleLoadManifestOperation final : public AssetBundleLoadAssetOperationFull {
public:
    AssetBundleLoadManifestOperation(std::string bundleName, std::string assetName, const Engine::Type* type);

    bool Update() override;
    bool IsDone() override;

private:
    /// Set once the step that saw the request finish has registered what it gave, so that whoever waits for this
    /// operation finds the manifest registered, whatever the order of the frame.
    bool m_registered = false;
};

/// Every asset of a bundle, of one type when a type is given.
class AssetBundleLoadAllAssetsOperationFull final : public AssetBundleLoadAssetOperation {
public:
    AssetBundleLoadAllAssetsOperationFull(std::string bundleName, const Engine::Type* type, bool async);

    bool Update() override;
    bool IsDone() override;
    /// An all-assets load has no single asset: this throws.
    Engine::Ref<Engine::NamedObject> GetAsset() override;
    std::optional<std::vector<Engine::Ref<Engine::NamedObject>>> GetAllAssets() override;
    using AssetBundleLoadAssetOperation::GetAllAssets;
    using AssetBundleLoadAssetOperation::GetAsset;

    /// Makes the operation end with this error at once: its bundle was never asked for.
    void Fail(std::string error) { m_DownloadingError = std::move(error); }

private:
    std::string m_AssetBundleName;
    /// Never set: an all-assets load names no asset.
    std::string m_AssetName;
    std::string m_DownloadingError;
    const Engine::Type* m_Type;
    Engine::Ref<Engine::AssetRequest> m_Request;
    bool m_async;
    std::vector<Engine::Ref<Engine::NamedObject>> m_assets;
    bool m_IsDone = false;
};

/// Hands out an object that is already there, for runs of the editors without bundles.
class AssetBundleLoadAssetOperationSimulation final : public AssetBundleLoadAssetOperation {
public:
    explicit AssetBundleLoadAssetOperationSimulation(Engine::Ref<Engine::NamedObject> simulatedObject)
        : m_SimulatedObject(std::move(simulatedObject)) {}

    bool Update() override { return false; }
    bool IsDone() override { return true; }
    Engine::Ref<Engine::NamedObject> GetAsset() override { return m_SimulatedObject; }
    using AssetBundleLoadAssetOperation::GetAsset;

private:
    Engine::Ref<Engine::NamedObject> m_SimulatedObject;
};

/// Hands out objects that are already there, for runs of the editors without bundles.
class AssetBundleLoadAllAssetsOperationSimulation final : public AssetBundleLoadAssetOperation {
public:
    explicit AssetBundleLoadAllAssetsOperationSimulation(std::vector<Engine::Ref<Engine::NamedObject>> simulatedObject)
        : m_SimulatedObject(std::move(simulatedObject)) {}

    bool Update() override { return false; }
    bool IsDone() override { return true; }
    /// Throws, as for every all-assets load.
    Engine::Ref<Engine::NamedObject> GetAsset() override;
    std::optional<std::vector<Engine::Ref<Engine::NamedObject>>> GetAllAssets() override { return m_SimulatedObject; }
    using AssetBundleLoadAssetOperation::GetAllAssets;
    using AssetBundleLoadAssetOperation::GetAsset;

private:
    std::vector<Engine::Ref<Engine::NamedObject>> m_SimulatedObject;
};

}  // namespace AssetBundles
