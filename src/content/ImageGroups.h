#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/base/Delegate.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/world/Component.h"

namespace XFramework::UI {

class ImageGroupItem;

/// One group of images that share a sprite: the atlas it is taken from, and the items that show it.
struct ImageGroup {
    static void Describe(Engine::TypeBuilder<ImageGroup>& type);

    int id = 0;
    std::string name;
    Engine::Ref<Engine::Atlas> atlas;
    std::string spriteName;
    Engine::Ref<Engine::Sprite> sprite;
    /// The bound items; absent until the groups are first initialised.
    std::optional<std::vector<Engine::Ref<ImageGroupItem>>> images;
};

/// Named groups of images, saved as a data asset, that scripts re-skin a group at a time.
class ImageGroups final : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<ImageGroups>& type);

    /// Rebuilds the lookup tables from the list, unless `force` is false and they already hold every group.
    void Initialize(bool force);
    /// Lets go of every item and sprite, and of the lookup tables.
    void Destroy();

    ImageGroup* GetGroup(const std::string& name);
    ImageGroup* GetGroup(int groupIndex);
    std::vector<ImageGroup>& GetGroups() { return mGroupsList; }
    bool RenameGroup(const std::string& oldName, const std::string& newName);

    void RegisterImage(int groupIndex, ImageGroupItem* image);
    void UnregisterImage(int groupIndex, ImageGroupItem* image);
    /// Takes the sprite of that name from the group's atlas and shows it on every item of the group.
    void SetGroupSprite(const std::string& groupName, const std::string& spriteName);
    void ResetGroupImageItems(const std::string& groupName);
    /// Gives an existing group another atlas, or appends a new group that the tables learn at the next `Initialize`.
    void InsertGroup(const std::string& groupName, Engine::Atlas* altas);
    void RemoveGroup(const ImageGroup& group);

    Engine::Sprite* GetGroupSprite(const std::string& groupName);
    std::optional<std::string> GetGroupSpriteName(const std::string& groupName);
    Engine::Atlas* GetGroupSpriteAtlas(const std::string& groupName);

    // Scripts see the tables as maps to the groups. They hold group ids, which stay true however scripts change the
    // list; a group that has left the list is no longer found.
    std::map<std::string, ImageGroup> lookupByName() const;
    void SetLookupByName(const std::map<std::string, ImageGroup>& table);
    std::map<int, ImageGroup> lookupById() const;
    void SetLookupById(const std::map<int, ImageGroup>& table);

    int mGroupAllocIndex = 1;
    std::vector<ImageGroup> mGroupsList;

private:
    /// The group of that id in the list, if it is still there.
    ImageGroup* Listed(int id);
    const ImageGroup* Listed(int id) const;
    void ShowOnItems(ImageGroup& group);

    std::map<std::string, int> m_byName;
    std::map<int, int> m_byId;
};

/// Binds a UI image or a sprite renderer on its object to one group of an `ImageGroups` asset, and shows the group's
/// sprite.
class ImageGroupItem final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ImageGroupItem>& type);

    ImageGroups* imageGroups() const { return mImageGroups.Get(); }
    /// Moves the item's registration from the asset it was bound to over to this one.
    void SetImageGroups(ImageGroups* groups);
    int groupIndex() const { return mGroupIndex; }
    void SetGroupIndex(int index) { mGroupIndex = index; }

    void RegisterItem();
    void UnregisterItem();
    void SetImageSprite(Engine::Sprite* sprite);
    /// Rebinds the item to the group of that name, when its asset has one.
    void SwitchGroup(const std::string& name);

    Engine::Ref<ImageGroups> mImageGroups;
    int mGroupIndex = 0;

private:
    void Start() override;
    void OnEnable() override { RegisterItem(); }
    void OnDisable() override { UnregisterItem(); }
    void OnDestroy() override { UnregisterItem(); }

    Engine::Ref<Engine::Image> mImage;
    Engine::Ref<Engine::SpriteRenderer> mSprite;
};

/// The process's one loaded `ImageGroups` asset, which scripts load from a bundle and re-skin through.
class ImageGroupsManager final : public Engine::Object {
public:
    static void Describe(Engine::TypeBuilder<ImageGroupsManager>& type);

    /// A new manager, which forgets the asset of the one before.
    static void Initialize();
    static ImageGroupsManager* Instance() { return msInstance.Get(); }

    void LoadImageGroups(const std::string& bundleName, const std::string& filename, Engine::Action callback);
    void RegisterImage(int groupIndex, ImageGroupItem* image);
    void UnregisterImage(int groupIndex, ImageGroupItem* image);
    void SetGroupSprite(const std::string& groupName, const std::string& spriteName);
    Engine::Sprite* GetGroupSprite(const std::string& groupName);
    std::optional<std::string> GetGroupSpriteName(const std::string& groupName);
    Engine::Atlas* GetGroupSpriteAtlas(const std::string& groupName);

    Engine::Ref<ImageGroups> mImageGroups;

private:
    static inline Engine::Ref<ImageGroupsManager> msInstance;
};

}  // namespace XFramework::UI
