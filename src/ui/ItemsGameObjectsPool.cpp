#include "ui/ItemsGameObjectsPool.h"

#include "engine/world/Instantiate.h"

namespace XFramework::UI {

ItemsGameObjectsPool::ItemPool& ItemsGameObjectsPool::PoolOf(const SceneObject& original) {
    return msItemsPoolTable[const_cast<SceneObject*>(&original)];
}

Engine::Transform& ItemsGameObjectsPool::AttachNode() {
    if (!msItemPoolsAttachNodeTransform) {
        SceneObject& node = SceneObject::Create("CenterScrollViewItemPool");
        node.KeepAcrossScenes();
        msItemPoolsAttachNodeTransform = &node.transform();
    }
    return *msItemPoolsAttachNodeTransform;
}

Engine::SceneObject& ItemsGameObjectsPool::AllocItem(const SceneObject& original, Engine::Transform* parent) {
    ItemPool& pool = PoolOf(original);
    SceneObject* copy = nullptr;
    // Something else may have destroyed a parked copy.
    while (!copy && !pool.freeItemsStack.empty()) {
        copy = pool.freeItemsStack.back().Get();
        pool.freeItemsStack.pop_back();
    }
    if (!copy) copy = &Engine::Instantiate(original);
    copy->SetActive(false);
    copy->transform().SetParent(parent ? parent : &AttachNode(), false);
    return *copy;
}

void ItemsGameObjectsPool::ReleaseItem(const SceneObject& original, SceneObject& copy) {
    // Lists hand their own content as the parent, so the node may not exist yet; it is made here too, or no copy
    // would ever be parked and every rebuild would make its items anew.
    copy.SetActive(false);
    copy.transform().SetParent(&AttachNode(), false);
    PoolOf(original).freeItemsStack.emplace_back(&copy);
}

void ItemsGameObjectsPool::ClearAllPoolsFreeItems() {
    for (auto& [original, pool] : msItemsPoolTable) {
        for (const Engine::Ref<SceneObject>& parked : pool.freeItemsStack) Engine::Destroy(parked);
    }
    msItemsPoolTable.clear();
}

}  // namespace XFramework::UI
