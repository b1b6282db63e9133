/*
 * Hands out copies of template objects and takes them back for reuse. A spawn finds or creates the
 * entry for its template and goes through HandOut, which lets the entry choose or make the copy
 * and then notes it in _AllActive. A despawn goes through TakeBack, which finds the entry that has
 * the copy out, makes it idle there and removes the note. Messages sent to copies on the way can
 * call back into the pool, so the loops here index the entry list afresh or walk a snapshot of it.
 */
#include "core/Pool.h"

#include <algorithm>
#include <utility>

#include "core/PoolService.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace XFramework::Service::Pools {
namespace {

using Engine::Overload;
using Engine::Quaternion;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Vector3;

}  // namespace

void Pool::Describe(Engine::TypeBuilder<Pool>& type) {
    type.Field("container", &Pool::container)
        .Saved("_PoolOptions", &Pool::_PoolOptions)
        .Method("PreLoad", &Pool::PreLoad)
        .Method("Spawn", Overload<SceneObject&, Vector3, Quaternion>(&Pool::Spawn))
        .Method("Spawn", Overload<SceneObject&>(&Pool::Spawn))
        .Method("Spawn", Overload<const std::string&, Vector3, Quaternion>(&Pool::Spawn))
        .Method("Spawn", Overload<const std::string&>(&Pool::Spawn))
        .Method("Despawn", Overload<SceneObject*>(&Pool::Despawn))
        .Method("Despawn", Overload<SceneObject*, float>(&Pool::Despawn))
        .Method("DestroyUnused", &Pool::DestroyUnused)
        .Method("DestroyPrefabCount", &Pool::DestroyPrefabCount)
        .Indexer(&Pool::At)
        .Property("Count", &Pool::Count);
}

void Pool::Awake() {
    // A missing service, or a name that the service refuses, is only logged. The pool still sets
    // its container and preloads, so it works for code that reaches it directly.
    if (PoolService* service = PoolService::instance.Get())
        service->Add(*this);
    else
        Engine::Log::Error("Pool {} cannot register: there is no pool service", name());
    container = transform();
    PreLoad();
}

void Pool::OnDestroy() {
    _AllActive.clear();
    for (const Ref<PoolOptions>& options : std::vector(_PoolOptions)) {
        if (options) options->ClearUp();
    }
}

void Pool::PreLoad() {
    // A callback of a new copy may add entries, so the list is read afresh each time.
    for (size_t i = 0; i < _PoolOptions.size(); ++i) {
        // Copied, not bound by reference: an entry added during the loop may move the vector's
        // storage.
        const Ref<PoolOptions> options = _PoolOptions[i];
        // The total includes copies that are handed out, so a repeated call only tops up. With
        // preLoad 5, two copies out and one idle, it makes two more.
        while (options && options->totalCount() < options->preLoad) {
            SceneObject* copy = options->PreLoad(options->prefab.Get(), Vector3(), Quaternion());
            // With no template the total never grows, so without this break the loop would not
            // end.
            if (!copy) break;
            copy->transform().SetParent(container.Get());
        }
    }
}

SceneObject* Pool::Spawn(SceneObject& prefab, Vector3 position, Quaternion rotation) {
    // Entries match on the identity of the template, not its name, so two templates that share a
    // name get separate entries.
    const auto found = std::ranges::find_if(
        _PoolOptions, [&](const Ref<PoolOptions>& options) { return options && options->prefab == &prefab; });
    if (found != _PoolOptions.end()) return HandOut(*found, position, rotation);
    // An entry made here starts with preLoad 0 and no limit, so it makes as many copies as are
    // asked for until someone sets its fields.
    const Ref<PoolOptions> options = Engine::New<PoolOptions>();
    options->prefab = prefab;
    _PoolOptions.push_back(options);
    return HandOut(options, position, rotation);
}

SceneObject* Pool::Spawn(SceneObject& prefab) { return Spawn(prefab, Vector3(), Quaternion()); }

SceneObject* Pool::Spawn(const std::string& prefabName, Vector3 position, Quaternion rotation) {
    // The first entry whose template bears the name wins. A name alone gives nothing to copy from,
    // so an unknown one yields null and, unlike the overload that takes a prefab, adds no entry.
    const auto found = std::ranges::find_if(_PoolOptions, [&](const Ref<PoolOptions>& options) {
        return options && options->prefab && options->prefab->name() == prefabName;
    });
    return found != _PoolOptions.end() ? HandOut(*found, position, rotation) : nullptr;
}

SceneObject* Pool::Spawn(const std::string& prefabName) { return Spawn(prefabName, Vector3(), Quaternion()); }

// The entry is taken by value because callers pass an element of _PoolOptions, and an OnSpawn
// handler that spawns a new template may move that vector while Activate runs.
SceneObject* Pool::HandOut(Ref<PoolOptions> options, Vector3 position, Quaternion rotation) {
    const Ref<SceneObject> copy = options->Activate(position, rotation);
    // Null means that the entry is at its limit, or that the copy was destroyed while it was being
    // activated.
    if (!copy) return nullptr;
    _AllActive.push_back(copy);
    if (container && copy->transform().parent() != container.Get()) copy->transform().SetParent(container.Get());
    return copy.Get();
}

void Pool::Despawn(SceneObject* instance) {
    // TakeBack does the work inside this condition. Only a live object that no entry has handed
    // out reaches the warning, for example a copy that is despawned twice.
    if (!instance || !instance->IsAlive() || TakeBack(*instance)) return;
    Engine::Log::Warning("Can't despawn - Prefab not found: {} in Pool {}", instance->name(), name());
}

void Pool::Despawn(SceneObject* instance, float time) { StartRoutine(YieldDespawn({instance, time})); }

// The parameter is taken by value so that it lives in the coroutine's frame; a reference could
// dangle once the caller returns during the wait.
Engine::Routine Pool::YieldDespawn(PoolTimeObject delayed) {
    co_await Engine::Seconds{delayed.time};
    // Calls TakeBack directly, so a copy that was already returned during the wait passes without
    // the warning of Despawn.
    if (delayed.instance) TakeBack(*delayed.instance);
}

void Pool::DespawnAll() {
    for (size_t i = 0; i < _PoolOptions.size(); ++i) {
        const Ref<PoolOptions> options = _PoolOptions[i];
        if (!options) continue;
        // A copy that something else destroyed can never come back, and would keep this loop from its end.
        options->DropDead();
        // Walks a snapshot, since each Despawn edits the active list. The search skips copies that
        // an earlier one's OnDespawn handler has already returned, which would otherwise log a
        // warning.
        for (const Ref<SceneObject>& copy : std::vector(options->active)) {
            if (copy && std::find(options->active.begin(), options->active.end(), copy) != options->active.end()) {
                Despawn(copy.Get());
            }
        }
    }
}

bool Pool::TakeBack(SceneObject& instance) {
    for (size_t i = 0; i < _PoolOptions.size(); ++i) {
        const Ref<PoolOptions> options = _PoolOptions[i];
        // Only the active lists are searched, so a copy that is already idle counts as not found.
        if (!options || std::find(options->active.begin(), options->active.end(), &instance) == options->active.end()) {
            continue;
        }
        // Whoever had the copy may have moved it under another parent. It returns to the container
        // before Deactivate, so its OnDespawn handlers already find it there.
        if (container && instance.transform().parent() != container.Get()) {
            instance.transform().SetParent(container.Get());
        }
        options->Deactivate(instance);
        // Erases the first match only. If an OnDespawn handler caused the copy to be spawned
        // again, HandOut has appended a second note for it, and that one must stay.
        if (const auto found = std::find(_AllActive.begin(), _AllActive.end(), &instance); found != _AllActive.end()) {
            _AllActive.erase(found);
        }
        return true;
    }
    return false;
}

void Pool::DestroyUnused(bool limitToPreLoad) {
    for (const Ref<PoolOptions>& options : std::vector(_PoolOptions)) {
        if (options) options->ClearUpUnused(limitToPreLoad);
    }
}

void Pool::DestroyPrefabCount(SceneObject& prefab, int count) {
    const auto found = std::ranges::find_if(
        _PoolOptions, [&](const Ref<PoolOptions>& options) { return options && options->prefab == &prefab; });
    if (found != _PoolOptions.end())
        (*found)->DestroyCount(count);
    else
        Engine::Log::Error("Prefab to destroy count of Pool {} not found: {}", name(), prefab.name());
}

SceneObject* Pool::At(int index) {
    // Destroyed copies go first, so positions can shift between calls. With A, B and C out and B
    // destroyed elsewhere, index 1 gives C.
    std::erase(_AllActive, nullptr);
    if (index < 0 || std::cmp_greater_equal(index, _AllActive.size())) {
        throw Engine::Error("{} is no position among the {} copies that Pool {} has handed out", index,
                            _AllActive.size(), name());
    }
    return _AllActive[static_cast<size_t>(index)].Get();
}

int Pool::Count() {
    // The purge makes the number match the positions that At accepts, and is why this getter
    // cannot be const.
    std::erase(_AllActive, nullptr);
    return static_cast<int>(_AllActive.size());
}

}  // namespace XFramework::Service::Pools
