/*
 * Keeps the copies of one template in two lists and moves them between the two. Activate takes
 * from the front of the idle list and Deactivate appends to its end, so the copy that has been
 * idle longest is reused first. Both send the copy a message whose handlers may destroy it or
 * change the lists, so its state is tested again afterwards. References to destroyed copies stay
 * in the lists until DropDead removes them, which is why methods that rely on list sizes call it
 * first.
 */
#include "core/PoolOptions.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Instantiate.h"

namespace XFramework::Service::Pools {
namespace {

using Engine::Ref;
using Engine::SceneObject;

// Skips references to destroyed copies, so totalCount is right without a purge and can stay const.
size_t CountLive(const std::vector<Ref<SceneObject>>& copies) {
    return std::ranges::count_if(copies, [](const Ref<SceneObject>& copy) { return static_cast<bool>(copy); });
}

}  // namespace

void PoolOptions::Describe(Engine::TypeBuilder<PoolOptions>& type) {
    type.Record()
        .Constructor<>()
        .Saved("prefab", &PoolOptions::prefab)
        .Saved("preLoad", &PoolOptions::preLoad)
        .Saved("limit", &PoolOptions::limit)
        .Saved("maxCount", &PoolOptions::maxCount)
        .Property("totalCount", &PoolOptions::totalCount)
        .Method("PreLoad", &PoolOptions::PreLoad)
        .Method("Activate", &PoolOptions::Activate)
        .Method("Deactivate", &PoolOptions::Deactivate)
        .Method("ClearUpUnused", &PoolOptions::ClearUpUnused)
        .Method("DestroyCount", &PoolOptions::DestroyCount)
        .Method("ClearUp", &PoolOptions::ClearUp);
}

void PoolTimeObject::Describe(Engine::TypeBuilder<PoolTimeObject>& type) {
    type.Saved("instance", &PoolTimeObject::instance).Saved("time", &PoolTimeObject::time);
}

SceneObject* PoolOptions::PreLoad(SceneObject* prefab, Engine::Vector3 position, Engine::Quaternion rotation) {
    if (!prefab) {
        Engine::Log::Warning("Prefab in pool empty! Please check references.");
        return nullptr;
    }
    SceneObject& copy = MakeCopy(*prefab, position, rotation);
    copy.SetActive(false);
    inactive.emplace_back(copy);
    return &copy;
}

SceneObject* PoolOptions::Activate(Engine::Vector3 position, Engine::Quaternion rotation) {
    // Otherwise a destroyed copy could be picked from the front of the idle list, or count against
    // the limit.
    DropDead();
    Ref<SceneObject> copy;
    // Idle copies are used before the limit is looked at. With maxCount 2, two copies out and one
    // idle, a third call succeeds; only a call that needs a new copy gets null.
    if (!inactive.empty()) {
        copy = inactive.front();
        inactive.erase(inactive.begin());
    } else if (limit && std::cmp_greater_equal(active.size(), maxCount)) {
        return nullptr;
    } else if (prefab) {
        copy = MakeCopy(*prefab, position, rotation);
    } else {
        throw Engine::Error("Prefab in pool empty! Please check references.");
    }
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    // Listed before it is switched on, so that code which runs in response can already despawn it.
    active.push_back(copy);
    copy->SetActive(true);
    // Switching the copy on may run code that destroys it, hence the second test.
    if (copy) copy->BroadcastMessage("OnSpawn");
    return copy.Get();
}

void PoolOptions::Deactivate(SceneObject& obj) {
    std::erase(active, &obj);
    // The search prevents a second listing, which would later hand the same copy to two callers.
    if (std::find(inactive.begin(), inactive.end(), &obj) == inactive.end()) inactive.emplace_back(obj);
    obj.BroadcastMessage("OnDespawn");
    // What the copy heard may have handed it out again.
    if (std::find(inactive.begin(), inactive.end(), &obj) != inactive.end()) obj.SetActive(false);
}

void PoolOptions::ClearUpUnused(bool limitToPreLoad) {
    DropDead();
    // A negative preLoad would turn into a huge size_t and keep everything, so it counts as 0.
    // With preLoad 3 and five idle copies, the last two go.
    DestroyIdleFrom(limitToPreLoad ? static_cast<size_t>(std::max(preLoad, 0)) : 0);
}

void PoolOptions::DestroyCount(int count) {
    if (count < 0) throw Engine::Error("Destroy Count value: {} is out of range", count);
    DropDead();
    if (std::cmp_less(inactive.size(), count)) {
        Engine::Log::Warning(
            "Destroy Count value: {} is greater than inactive Count: {}. Destroying all available inactive objects of "
            "type: {}. Use ClearUpUnused(false) instead to achieve the same.",
            count, inactive.size(), prefab ? prefab->name() : std::string());
        ClearUpUnused(false);
        return;
    }
    // The count becomes the first position to destroy: five idle copies and a count of 2 give 3,
    // so positions 4 and 3 go.
    DestroyIdleFrom(inactive.size() - static_cast<size_t>(count));
}

void PoolOptions::ClearUp() {
    active.clear();
    inactive.clear();
    prefab = nullptr;
}

void PoolOptions::DropDead() {
    std::erase(active, nullptr);
    std::erase(inactive, nullptr);
}

int PoolOptions::totalCount() const { return static_cast<int>(CountLive(active) + CountLive(inactive)); }

SceneObject& PoolOptions::MakeCopy(const SceneObject& original, Engine::Vector3 position, Engine::Quaternion rotation) {
    SceneObject& copy = Engine::Instantiate(original, position, rotation);
    // The number is padded to three digits but not cut: the first copy's name ends in 001, the
    // thousandth's in 1000.
    copy.SetName(fmt::format("{}{:03}", copy.name(), ++index));
    return copy;
}

void PoolOptions::DestroyIdleFrom(size_t first) {
    // The newest go first.
    for (size_t i = inactive.size(); i-- > first;) Engine::Destroy(inactive[i]);
    // Without the test, a first position beyond the end would make resize grow the list with null
    // entries.
    if (inactive.size() > first) inactive.resize(first);
}

}  // namespace XFramework::Service::Pools
