#pragma once

#include "engine/world/SceneObject.h"

// A copy has the names, components and saved fields of its original, with references inside the original pointing
// at the same places inside the copy. Its components wake once all of it stands in its place.
namespace Engine {

/// Under `parent`, with the original's local placement; without one, at the root of the active scene.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
/// At the root of the active scene.
SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation);
/// In no scene, so that it can be set up before it wakes.
Ref<SceneObject> InstantiateDormant(const SceneObject& original);

/// A scene object as above; for a component, its counterpart in a copy of its object; for an asset, a new one with
/// the same saved fields.
Ref<NamedObject> InstantiateAny(NamedObject& original, Transform* parent = nullptr);

}  // namespace Engine
