#include "util/GameObjectExtension.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/world/Instantiate.h"

namespace XFramework::Extension {
namespace {

using Engine::Component;
using Engine::SceneObject;

}  // namespace

void GameObjectExtension::Describe(Engine::TypeBuilder<SceneObject>& type) {
    // Lambdas pick the plain forms out of the generic ones. `SetActive()` stands beside the object's own
    // `SetActive(active)`, and the count of arguments tells them apart.
    type.Method("AddChild", &AddChild)
        .Method("AddPrefabChild",
                [](SceneObject& self, const SceneObject& original, const std::string& name,
                   TransformOption option) -> SceneObject& { return AddPrefabChild(self, original, name, option); })
        .Method(
            "AddEmptyChild",
            [](SceneObject& self, std::string name) -> SceneObject& { return AddEmptyChild(self, std::move(name)); })
        .Method("SetName", &SetName)
        .Method("SetLayer", &SetLayer)
        .Method("SetActive", [](SceneObject& self) -> SceneObject& { return SetActive(self); })
        .Method("SetInactive", [](SceneObject& self) -> SceneObject& { return SetInactive(self); })
        .Method("SetDontDestroy", [](SceneObject& self) -> SceneObject& { return SetDontDestroy(self); });
}

void GameObjectExtension::Describe(Engine::TypeBuilder<Component>& type) {
    // Every component class below inherits these, and Lua receives the very component back, of its own class.
    type.Method("SetActive", [](Component& self) -> Component& { return SetActive(self); })
        .Method("SetInactive", [](Component& self) -> Component& { return SetInactive(self); })
        .Method("SetDontDestroy", [](Component& self) -> Component& { return SetDontDestroy(self); });
}

SceneObject& GameObjectExtension::AddChild(SceneObject& object, SceneObject& child, TransformOption option) {
    child.transform().SetParent(&object.transform());
    TransformExtension::DoTransform(child.transform(), option);
    return child;
}

SceneObject& GameObjectExtension::AddPrefabChild(SceneObject& object, const SceneObject& original,
                                                 const std::string& name, TransformOption option) {
    SceneObject& copy = Engine::Instantiate(original);
    SetName(copy, name);
    return AddChild(object, copy, option);
}

SceneObject& GameObjectExtension::AddEmptyChild(SceneObject& object, std::string name) {
    SceneObject& child = SceneObject::Create(std::move(name), &object.transform());
    TransformExtension::ResetLocal(child.transform());
    return child;
}

SceneObject& GameObjectExtension::SetName(SceneObject& object, std::string name) {
    if (!name.empty()) object.SetName(std::move(name));
    return object;
}

SceneObject& GameObjectExtension::SetLayer(SceneObject& object, std::string_view name, bool recrusive) {
    const int layer = Engine::Layers::NameToLayer(name);
    if (!recrusive) {
        object.SetLayer(layer);
    } else {
        object.ForEachInTree([layer](SceneObject& each) { each.SetLayer(layer); });
    }
    return object;
}

SceneObject& GameObjectExtension::SetActive(SceneObject& object) {
    object.SetActive(true);
    return object;
}

SceneObject& GameObjectExtension::SetInactive(SceneObject& object) {
    object.SetActive(false);
    return object;
}

SceneObject& GameObjectExtension::SetDontDestroy(SceneObject& object) {
    object.KeepAcrossScenes();
    return object;
}

Component& GameObjectExtension::AddComponentSafe(SceneObject& object, const Engine::Type& type) {
    Component* component = object.AddComponent(type);
    if (!component) throw Engine::Error("组件 [" + type.fullName() + "] 添加失败！");
    return *component;
}

}  // namespace XFramework::Extension
