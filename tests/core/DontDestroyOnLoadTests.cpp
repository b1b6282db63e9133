/*
 * Shows that the component carries its object, children included, over a scene change that
 * destroys the others, and then takes itself off.
 */
#include "core/DontDestroyOnLoad.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Scenes.h"
#include "support/Testing.h"

using namespace Engine;

namespace {

TEST(DontDestroyOnLoad, KeepsItsObjectAcrossSceneLoadsAndRemovesItself) {
    const Ref<SceneObject> kept = SceneObject::CreateDormant("kept");
    kept->AddComponent<XFramework::DontDestroyOnLoad>();
    // The child is neither listed for the scene nor given the component, so it can survive only
    // through its parent.
    const Ref<SceneObject> child = SceneObject::CreateDormant("child");
    child->transform().SetParent(&kept->transform(), false);
    const Ref<SceneObject> other = SceneObject::CreateDormant("other");
    Scenes::Open("First", {kept, other}, LoadSceneMode::Single);
    Testing::StepFrames();
    EXPECT_EQ(kept->GetComponent<XFramework::DontDestroyOnLoad>(), nullptr);

    Scenes::Open("Second", {}, LoadSceneMode::Single);
    Testing::StepFrames();
    EXPECT_TRUE(kept && child);
    // A Ref reads as false once its object is destroyed.
    EXPECT_FALSE(other);
    EXPECT_EQ(kept->scene(), &Scenes::kept());
}

}  // namespace
