/*
 * Copies object trees, components and single assets or records so that references inside the
 * copied part point to the copies. `Copier` works in two passes: it first makes the objects and
 * notes each original with its copy, then fills the saved fields, looking up the references it
 * meets. The first pass must be complete before the second, or a field that refers to a later
 * sibling would keep the original. `Place` then puts a finished tree under a parent or into the
 * active scene.
 */
#include "engine/world/Instantiate.h"

#include <unordered_map>

#include "engine/base/Error.h"
#include "engine/meta/Type.h"
#include "engine/world/Scenes.h"

namespace Engine {
namespace {

class Copier {
public:
    Ref<SceneObject> Copy(const SceneObject& original) {
        const Ref<SceneObject> copy = CopyStructure(original, nullptr);
        CopyFields();
        return copy;
    }

    /// An asset or a record.
    Object& CopyAlone(Object& original) {
        const Ref<Object> copy = TypeOf(original).Create();
        if (!copy) throw Error("a {} cannot be copied", TypeOf(original).fullName());
        // Only queues the copy, and `CopyFields` fills it later. Records that refer to one another
        // in a ring therefore end at the lookup in `m_copies` and do not recurse.
        Pair(original, *copy);
        return *copy;
    }

    void CopyFields() {
        // Records are found on the way and join the list.
        for (size_t i = 0; i < m_unfilled.size(); ++i) {
            // Taken by value, since `Repoint` may add a record to the list and move its storage
            // while this pair is in use.
            const auto [original, copy] = m_unfilled[i];
            for (const Field* field : TypeOf(*original).savedFields())
                field->Set(*copy, Repoint(field->Get(*original)));
        }
    }

    Object& CopyOf(const Object& original) const { return *m_copies.at(&original); }

private:
    void Pair(Object& original, Object& copy) {
        m_copies.emplace(&original, &copy);
        m_unfilled.emplace_back(&original, &copy);
    }

    Ref<SceneObject> CopyStructure(const SceneObject& original, Transform* parent) {
        const Ref<SceneObject> copy = SceneObject::CreateDormant(original.name());
        copy->SetActive(original.activeSelf());
        copy->SetLayer(original.layer());
        copy->transform().SetParent(parent, false);
        copy->rectTransform().CopyFrom(original.rectTransform());
        // The object and its transform are entered for lookup but not queued for filling: their
        // name, active state, layer and rectangle are copied right here.
        m_copies.emplace(&original, copy.Get());
        m_copies.emplace(&original.transform(), &copy->transform());

        for (const Ref<Component>& component : original.components()) {
            // The new object already has a transform.
            if (component == &original.transform()) continue;
            Component* added = copy->AddComponent(TypeOf(*component));
            if (!added) throw Error("a {} cannot be copied", TypeOf(*component).fullName());
            Pair(*component, *added);
        }
        for (const Transform* child : original.transform().children()) {
            CopyStructure(child->sceneObject(), &copy->transform());
        }
        return copy;
    }

    Value Repoint(Value value) {
        switch (value.kind()) {
            case Value::Kind::Object: return value.object() ? RepointObject(*value.object()) : Value();
            case Value::Kind::Struct: return value.IsPlain() ? value : RepointStruct(std::move(value));
            default: return value.IsTable() ? RepointTable(value) : value;
        }
    }

    Value RepointObject(Object& object) {
        // Two fields that share a record share its copy too: the first makes it and the second
        // finds it here. An object outside the copied part that is not a record stays shared with
        // the original.
        if (const auto found = m_copies.find(&object); found != m_copies.end()) return Ref<Object>(found->second);
        return Ref<Object>(TypeOf(object).isRecord() ? CopyAlone(object) : object);
    }

    Value RepointStruct(Value value) {
        const Receiver receiver = Receiver::Of(value);
        for (const Field* field : value.type().savedFields()) field->Set(receiver, Repoint(field->Get(receiver)));
        return value;
    }

    Value RepointTable(const Value& table) {
        Value::Map entries = table.Entries();
        Value::List items;
        for (auto& [key, item] : entries) {
            item = Repoint(std::move(item));
            // Collects items for as long as the keys come as 1, 2, 3 and so on. Keys 1 and 2 give
            // two items for two entries, so the result is a list; keys 1 and 3 give one item for
            // two, so it stays a map. An empty table becomes an empty list.
            if (key == Value(items.size() + 1)) items.push_back(item);
        }
        return items.size() == entries.size() ? Value(std::move(items)) : Value(std::move(entries));
    }

    std::unordered_map<const Object*, Object*> m_copies;
    std::vector<std::pair<Object*, Object*>> m_unfilled;
};

SceneObject& Place(SceneObject& copy, Transform* parent) {
    if (parent)
        copy.transform().SetParent(parent, false);
    else
        copy.MoveToScene(Scenes::active());
    return copy;
}

}  // namespace

Ref<SceneObject> InstantiateDormant(const SceneObject& original) { return Copier().Copy(original); }

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    return Place(*InstantiateDormant(original), parent);
}

SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation) {
    SceneObject& copy = *InstantiateDormant(original);
    // Set before `Place`, so the copy enters the scene already in position.
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(rotation);
    return Place(copy, nullptr);
}

Ref<NamedObject> InstantiateAny(NamedObject& original, Transform* parent) {
    if (const auto* object = dynamic_cast<SceneObject*>(&original)) return Instantiate(*object, parent);
    Copier copier;
    if (const auto* component = dynamic_cast<Component*>(&original)) {
        // A component cannot be copied without its object, so the whole tree below that object is
        // copied and the matching component is looked up afterwards. A transform is found as well,
        // through its own entry in `m_copies`.
        Place(*copier.Copy(component->sceneObject()), parent);
        return static_cast<NamedObject&>(copier.CopyOf(original));
    }
    auto& copy = static_cast<NamedObject&>(copier.CopyAlone(original));
    copy.SetName(original.name());
    copier.CopyFields();
    return copy;
}

}  // namespace Engine
