/*
 * Lets many images share one sprite and changes them together. The group list holds the data,
 * while two tables lead from a name or an index to a group id, which is then searched for in the
 * list. Items register with a group and from then on receive each sprite the group is given.
 * Initialize must run first: it fills the tables and creates the item lists, and without them
 * lookups find nothing and registrations are ignored. The manager loads one such asset through the
 * asset service and forwards calls to it.
 */
#include "content/ImageGroups.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "content/AssetService.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/world/SceneObject.h"

namespace XFramework::UI {

void ImageGroup::Describe(Engine::TypeBuilder<ImageGroup>& type) {
    // The bound items are a plain field beside the saved ones: they are filled by items
    // registering while the program runs.
    type.Saved("id", &ImageGroup::id)
        .Saved("name", &ImageGroup::name)
        .Saved("atlas", &ImageGroup::atlas)
        .Saved("spriteName", &ImageGroup::spriteName)
        .Saved("sprite", &ImageGroup::sprite)
        .Field("images", &ImageGroup::images);
}

// ---- ImageGroups

void ImageGroups::Describe(Engine::TypeBuilder<ImageGroups>& type) {
    using Self = ImageGroups;
    using Group = std::optional<ImageGroup>;
    // Scripts get copies of groups; what they change on a group goes through the operations below.
    auto copy = [](const ImageGroup* group) { return group ? Group(*group) : Group(); };
    // The two table properties build a fresh map of group copies on each read. Editing such a copy
    // changes nothing here, and assigning a map back takes over its keys and group ids, not the
    // other contents of the groups.
    type.Constructor<>()
        .Saved("mGroupAllocIndex", &Self::mGroupAllocIndex)
        .Saved("mGroupsList", &Self::mGroupsList)
        .Property("mGroupsLookupTable", &Self::lookupByName, &Self::SetLookupByName)
        .Property("mGroupsIdsLookupTable", &Self::lookupById, &Self::SetLookupById)
        .Method("Initialize", &Self::Initialize)
        .Method("Destroy", &Self::Destroy)
        .Method("GetGroup", [copy](Self& self, const std::string& name) { return copy(self.GetGroup(name)); })
        .Method("GetGroup", [copy](Self& self, int groupIndex) { return copy(self.GetGroup(groupIndex)); })
        .Method("GetGroups", [](const Self& self) { return self.mGroupsList; })
        .Method("RenameGroup", &Self::RenameGroup)
        .Method("RegisterImage", &Self::RegisterImage)
        .Method("UnregisterImage", &Self::UnregisterImage)
        .Method("SetGroupSprite", &Self::SetGroupSprite)
        .Method("ResetGroupImageItems", &Self::ResetGroupImageItems)
        .Method("InsertGroup", &Self::InsertGroup)
        .Method("RemoveGroup", &Self::RemoveGroup)
        .Method("GetGroupSprite", &Self::GetGroupSprite)
        .Method("GetGroupSpriteName", &Self::GetGroupSpriteName)
        .Method("GetGroupSpriteAtlas", &Self::GetGroupSpriteAtlas);
}

void ImageGroups::Initialize(bool force) {
    // Compares counts alone. After InsertGroup there may be four groups listed against three ids,
    // so an unforced call rebuilds; a change that leaves the count equal, such as a name edited
    // directly in the list, needs force.
    if (!force && m_byId.size() == mGroupsList.size()) return;
    m_byName.clear();
    m_byId.clear();
    for (ImageGroup& group : mGroupsList) {
        // When two groups share a name, the later one in the list wins the table entry.
        m_byName.insert_or_assign(group.name, group.id);
        m_byId.insert_or_assign(group.id, group.id);
        // An item list that already exists is kept, so a rebuild does not unbind the registered
        // items.
        if (!group.images) group.images.emplace();
    }
}

// Items are not told and keep showing what they show. With the item lists gone, RegisterImage
// ignores calls until Initialize has created them again.
void ImageGroups::Destroy() {
    for (ImageGroup& group : mGroupsList) {
        if (!group.images) continue;
        group.images.reset();
        group.sprite = {};
    }
    m_byName.clear();
    m_byId.clear();
}

// The pointer leads into mGroupsList, so it holds only until a group is added or removed. Keep the
// id or the name for longer use.
ImageGroup* ImageGroups::GetGroup(const std::string& name) {
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : Listed(found->second);
}

// The argument is a key of the id table, not a position in the list. Initialize makes each key
// equal to its group's id.
ImageGroup* ImageGroups::GetGroup(int groupIndex) {
    const auto found = m_byId.find(groupIndex);
    return found == m_byId.end() ? nullptr : Listed(found->second);
}

bool ImageGroups::RenameGroup(const std::string& oldName, const std::string& newName) {
    const auto found = m_byName.find(oldName);
    if (found == m_byName.end()) return false;
    ImageGroup* group = Listed(found->second);
    if (!group) return false;
    const auto taken = m_byName.find(newName);
    // A name blocks the rename only if it leads to a different group that is still listed.
    // Renaming a group to its own name succeeds, and an entry left behind by a removed group is
    // overwritten.
    if (taken != m_byName.end() && taken->second != found->second && Listed(taken->second)) return false;
    // Copied because erasing the entry below invalidates the iterator it is read from.
    const int id = found->second;
    group->name = newName;
    m_byName.erase(found);
    m_byName.insert_or_assign(newName, id);
    return true;
}

void ImageGroups::RegisterImage(int groupIndex, ImageGroupItem* image) {
    ImageGroup* group = GetGroup(groupIndex);
    if (!image || !image->IsAlive() || !group || !group->images) return;
    auto& images = *group->images;
    // An item may register repeatedly, from Start, from OnEnable or by script, yet must be listed
    // once: UnregisterImage erases a single entry.
    if (std::find(images.begin(), images.end(), image) == images.end()) images.emplace_back(image);
    // Brings a late item in line with its group at once, and also runs for an item already listed.
    // A group without a sprite leaves the item's picture alone.
    if (group->sprite) image->SetImageSprite(group->sprite.Get());
}

// Removes the binding alone; the item goes on showing the last sprite it was given.
void ImageGroups::UnregisterImage(int groupIndex, ImageGroupItem* image) {
    ImageGroup* group = GetGroup(groupIndex);
    if (!image || !image->IsAlive() || !group || !group->images) return;
    auto& images = *group->images;
    const auto found = std::find(images.begin(), images.end(), image);
    if (found != images.end()) images.erase(found);
}

void ImageGroups::SetGroupSprite(const std::string& groupName, const std::string& spriteName) {
    ImageGroup* group = GetGroup(groupName);
    if (!group || !group->atlas) return;
    Engine::Sprite* sprite = group->atlas->GetSprite(spriteName);
    // An atlas without that sprite leaves the group's former sprite and sprite name in place.
    if (!sprite) return;
    group->spriteName = spriteName;
    // Stored as well as shown, so that items registering later receive the same sprite.
    group->sprite = sprite;
    ShowOnItems(*group);
}

// Pushes the stored sprite out again, for example after SetImageSprite gave one item a different
// picture. If the group has no sprite, its items are handed null.
void ImageGroups::ResetGroupImageItems(const std::string& groupName) {
    if (ImageGroup* group = GetGroup(groupName)) ShowOnItems(*group);
}

void ImageGroups::InsertGroup(const std::string& groupName, Engine::Atlas* altas) {
    if (ImageGroup* group = GetGroup(groupName)) {
        group->atlas = altas;
        // For an existing group the sprite is looked up under the group's own name. Without an
        // atlas the group ends up with no sprite, and its items are handed null.
        group->sprite = altas ? altas->GetSprite(groupName) : nullptr;
        ShowOnItems(*group);
        return;
    }
    // Ids are never given twice, so once they are used up no group can be added.
    if (mGroupAllocIndex == std::numeric_limits<int>::max())
        throw Engine::Error("there is no group id left for the group \"{}\"", groupName);
    ImageGroup& group = mGroupsList.emplace_back();
    // Takes the current number, then advances it: starting from 1, the first group gets id 1 and
    // the counter moves to 2.
    group.id = mGroupAllocIndex++;
    group.name = groupName;
    group.atlas = altas;
}

void ImageGroups::RemoveGroup(const ImageGroup& group) {
    // The group is known by its id: scripts hand in copies.
    const int id = group.id;
    // The id was copied out first because the argument may be an element of mGroupsList itself,
    // which the last erase shifts or destroys. Names are matched by the id they lead to, so the
    // entry goes whatever name the caller's copy carries.
    std::erase_if(m_byName, [id](const auto& entry) { return entry.second == id; });
    m_byId.erase(id);
    std::erase_if(mGroupsList, [id](const ImageGroup& listed) { return listed.id == id; });
}

// Null stands both for an unknown group and for a group that has no sprite yet.
Engine::Sprite* ImageGroups::GetGroupSprite(const std::string& groupName) {
    const ImageGroup* group = GetGroup(groupName);
    return group ? group->sprite.Get() : nullptr;
}

// Here the two cases differ: none means there is no such group, while an empty string means the
// group exists without a sprite name.
std::optional<std::string> ImageGroups::GetGroupSpriteName(const std::string& groupName) {
    const ImageGroup* group = GetGroup(groupName);
    return group ? std::optional(group->spriteName) : std::nullopt;
}

Engine::Atlas* ImageGroups::GetGroupSpriteAtlas(const std::string& groupName) {
    const ImageGroup* group = GetGroup(groupName);
    return group ? group->atlas.Get() : nullptr;
}

std::map<std::string, ImageGroup> ImageGroups::lookupByName() const {
    std::map<std::string, ImageGroup> table;
    for (const auto& [name, id] : m_byName) {
        // Ids whose group has left the list are passed over, so the result can be smaller than the
        // table.
        if (const ImageGroup* group = Listed(id)) table.emplace(name, *group);
    }
    return table;
}

// Keeps the given keys even where they differ from the group's own name. A later rebuild by
// Initialize replaces them with the names in the list.
void ImageGroups::SetLookupByName(const std::map<std::string, ImageGroup>& table) {
    m_byName.clear();
    for (const auto& [name, group] : table) m_byName.emplace(name, group.id);
}

std::map<int, ImageGroup> ImageGroups::lookupById() const {
    std::map<int, ImageGroup> table;
    for (const auto& [key, id] : m_byId) {
        if (const ImageGroup* group = Listed(id)) table.emplace(key, *group);
    }
    return table;
}

void ImageGroups::SetLookupById(const std::map<int, ImageGroup>& table) {
    m_byId.clear();
    for (const auto& [key, group] : table) m_byId.emplace(key, group.id);
}

// Reuses the const search. Casting const away is allowed because this overload is called on an
// object that is not const.
ImageGroup* ImageGroups::Listed(int id) { return const_cast<ImageGroup*>(std::as_const(*this).Listed(id)); }

const ImageGroup* ImageGroups::Listed(int id) const {
    // A linear search from the front, so the first group with the id is found should the list hold
    // two.
    const auto found = std::ranges::find(mGroupsList, id, &ImageGroup::id);
    return found == mGroupsList.end() ? nullptr : &*found;
}

void ImageGroups::ShowOnItems(ImageGroup& group) {
    if (!group.images) return;
    // A copy, since showing a sprite may reach a script that rebinds items. Destroyed items are passed over.
    const std::vector<Engine::Ref<ImageGroupItem>> items = *group.images;
    // Read before the loop because a script reached from an item may add or remove groups and so
    // move this one in memory. The group is not touched again after this, and every item gets the
    // same sprite.
    Engine::Sprite* sprite = group.sprite.Get();
    for (const Engine::Ref<ImageGroupItem>& item : items) {
        if (item) item->SetImageSprite(sprite);
    }
}

// ---- ImageGroupItem

void ImageGroupItem::Describe(Engine::TypeBuilder<ImageGroupItem>& type) {
    using Self = ImageGroupItem;
    // Writing GroupIndex changes the number alone and leaves registrations as they are;
    // SwitchGroup changes both.
    type.Saved("mImageGroups", &Self::mImageGroups)
        .Saved("mGroupIndex", &Self::mGroupIndex)
        .Property("ImageGroups", &Self::imageGroups, &Self::SetImageGroups)
        .Property("GroupIndex", &Self::groupIndex, &Self::SetGroupIndex)
        .Method("RegisterItem", &Self::RegisterItem)
        .Method("UnregisterItem", &Self::UnregisterItem)
        .Method("SetImageSprite", &Self::SetImageSprite)
        .Method("SwitchGroup", &Self::SwitchGroup);
}

void ImageGroupItem::SetImageGroups(ImageGroups* groups) {
    // Has to come before the assignment, while mImageGroups still leads to the asset that lists
    // the item. Passing null just unbinds.
    if (mImageGroups) mImageGroups->UnregisterImage(mGroupIndex, this);
    mImageGroups = groups;
    if (mImageGroups) mImageGroups->RegisterImage(mGroupIndex, this);
}

void ImageGroupItem::RegisterItem() {
    if (mImageGroups) mImageGroups->RegisterImage(mGroupIndex, this);
}

void ImageGroupItem::UnregisterItem() {
    if (mImageGroups) mImageGroups->UnregisterImage(mGroupIndex, this);
}

// Does nothing until Start has found the components. If the object has both an image and a sprite
// renderer, both are changed.
void ImageGroupItem::SetImageSprite(Engine::Sprite* sprite) {
    if (mImage) mImage->SetOverrideSprite(sprite);
    if (mSprite) mSprite->sprite = sprite;
}

void ImageGroupItem::SwitchGroup(const std::string& name) {
    if (!mImageGroups) return;
    const ImageGroup* group = mImageGroups->GetGroup(name);
    if (!group) return;
    const int id = group->id;
    // Must run before mGroupIndex changes, since UnregisterItem reads it to know which group to
    // leave. Going from group 2 to 5, the item leaves 2, stores 5 and joins 5; an unknown name has
    // already returned with the binding intact.
    UnregisterItem();
    mGroupIndex = id;
    RegisterItem();
}

void ImageGroupItem::Start() {
    mImage = GetComponent<Engine::Image>();
    mSprite = GetComponent<Engine::SpriteRenderer>();
    // Registers after the components are found, so the group's sprite reaches them. A registration
    // made before this point lists the item but has nothing to draw on.
    RegisterItem();
}

// ---- ImageGroupsManager

void ImageGroupsManager::Describe(Engine::TypeBuilder<ImageGroupsManager>& type) {
    using Self = ImageGroupsManager;
    type.Constructor<>()
        .Static("Initialize", &Self::Initialize)
        .StaticProperty("Instance", &Self::Instance)
        .Field("mImageGroups", &Self::mImageGroups)
        .Method("LoadImageGroups", &Self::LoadImageGroups)
        .Method("RegisterImage", &Self::RegisterImage)
        .Method("UnregisterImage", &Self::UnregisterImage)
        .Method("SetGroupSprite", &Self::SetGroupSprite)
        .Method("GetGroupSprite", &Self::GetGroupSprite)
        .Method("GetGroupSpriteName", &Self::GetGroupSpriteName)
        .Method("GetGroupSpriteAtlas", &Self::GetGroupSpriteAtlas);
}

void ImageGroupsManager::Initialize() { msInstance = Engine::New<ImageGroupsManager>(); }

void ImageGroupsManager::LoadImageGroups(const std::string& bundleName, const std::string& filename,
                                         Engine::Action callback) {
    // The callback checks this reference again when the load reports back, as the manager may be
    // gone by then.
    Engine::Ref<ImageGroupsManager> self(this);
    auto loaded = [self, bundleName, filename, callback](Engine::NamedObject* object) {
        // Gives null for a missing object as well as for one of another type, so both count as a
        // failed load. The caller's callback is then not run; the log is the one sign.
        auto* groups = dynamic_cast<ImageGroups*>(object);
        if (!groups || !self) {
            Engine::Log::Error("*** Load Image Groups Failed ! [" + bundleName + "] , [" + filename + "]");
            return;
        }
        // Set and initialised before the callback runs, so the callback can already use the
        // manager to look up groups and change sprites.
        self->mImageGroups = groups;
        groups->Initialize(true);
        if (callback) callback();
    };
    Service::AssetService* service = Service::AssetService::instance();
    if (!service) {
        Engine::Log::Error("*** Load Image Groups Failed ! [" + bundleName + "] , [" + filename +
                           "]: the asset service has not started");
        return;
    }
    service->LoadAsset(bundleName, filename, loaded, true);
}

// Like the other forwarding methods below, this does nothing, or returns null or none, until an
// asset has been loaded.
void ImageGroupsManager::RegisterImage(int groupIndex, ImageGroupItem* image) {
    if (mImageGroups) mImageGroups->RegisterImage(groupIndex, image);
}

void ImageGroupsManager::UnregisterImage(int groupIndex, ImageGroupItem* image) {
    if (mImageGroups) mImageGroups->UnregisterImage(groupIndex, image);
}

void ImageGroupsManager::SetGroupSprite(const std::string& groupName, const std::string& spriteName) {
    if (mImageGroups) mImageGroups->SetGroupSprite(groupName, spriteName);
}

Engine::Sprite* ImageGroupsManager::GetGroupSprite(const std::string& groupName) {
    return mImageGroups ? mImageGroups->GetGroupSprite(groupName) : nullptr;
}

std::optional<std::string> ImageGroupsManager::GetGroupSpriteName(const std::string& groupName) {
    return mImageGroups ? mImageGroups->GetGroupSpriteName(groupName) : std::nullopt;
}

Engine::Atlas* ImageGroupsManager::GetGroupSpriteAtlas(const std::string& groupName) {
    return mImageGroups ? mImageGroups->GetGroupSpriteAtlas(groupName) : nullptr;
}

}  // namespace XFramework::UI
