#include "lua/ZelmoUtil.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Graphic.h"

namespace LuaFramework {

// Scripts cannot name a C++ template's type, so they pass the type itself, and a transform stands for its object.
void ZelmoUtil::Describe(Engine::TypeBuilder<ZelmoUtil>& type) {
    type.Static("SetColor", &SetColor)
        .Static("GetComponent", &GetComponent)
        .Static("GetOrAddComponent", [](Engine::SceneObject& gameObject,
                                        const Engine::Type& of) { return GetOrAddComponent(gameObject, of); })
        .Static("GetOrAddComponent", [](const Engine::Transform& transform, const Engine::Type& of) {
            return GetOrAddComponent(transform.sceneObject(), of);
        });
}

void ZelmoUtil::SetColor(Engine::Graphic& graphic, float r, float g, float b, float a) {
    graphic.SetColor({r, g, b, a});
}

Engine::Component* ZelmoUtil::GetComponent(const Engine::SceneObject& gameObject, const Engine::Type& type) {
    return gameObject.GetComponent(type);
}

Engine::Component* ZelmoUtil::GetOrAddComponent(Engine::SceneObject& gameObject, const Engine::Type& type) {
    Engine::Component* found = gameObject.GetComponent(type);
    return found ? found : gameObject.AddComponent(type);
}

}  // namespace LuaFramework
