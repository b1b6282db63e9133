/*
 * Casts rays from Lua through PhysicsTools at two boxes on the z axis and checks which one is hit.
 * The near box is on the Ignore Raycast layer, so a plain cast passes through it, while a cast
 * with a layer mask can pick it out. The screen centre is handed to the script as the global
 * "centre".
 */
#include "engine/base/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "support/LuaTest.h"

namespace {

class PhysicsTools : public Testing::LuaTest {};

TEST_F(PhysicsTools, CastFromLuaWithTheDefaultReachAndLayersOrTheGivenOnes) {
    Engine::SceneObject& far = Engine::SceneObject::Create("far");
    far.transform().SetPosition({0, 0, 9000});
    far.AddComponent<Engine::BoxCollider>();
    Engine::SceneObject& hidden = Engine::SceneObject::Create("hidden");
    hidden.transform().SetPosition({0, 0, 3});
    hidden.SetLayer(Engine::Layers::IgnoreRaycast);
    hidden.AddComponent<Engine::BoxCollider>();
    Engine::SceneObject::Create("eye").AddComponent<Engine::Camera>();
    Set("centre", Engine::Vector2(Engine::Screen::width() / 2.0f, Engine::Screen::height() / 2.0f));
    // Mask 4 selects the hidden box's layer. That box is centred at z = 3 and its front face is at
    // 2.5, so a reach of 10 hits it. A reach of 2 falls short even with mask -1, which has every
    // bit set.
    Run(R"(
        local ray = Engine.Ray(Engine.Vector3(0, 0, 0), Engine.Vector3(0, 0, 1))
        local ok, hit = PhysicsTools.Raycast(ray)
        assert(ok and hit.collider.name == "far", "the default reach is 9999 and skips Ignore Raycast")
        ok, hit = PhysicsTools.RaycastLayer(ray, 10, 4)
        assert(ok and hit.collider.name == "hidden" and math.abs(hit.point.z - 2.5) < 1e-3)
        assert(not PhysicsTools.RaycastLayer(ray, 2, -1))
        ok, hit = PhysicsTools.Raycast(Engine.Camera.main:ScreenPointToRay(centre))
        assert(ok and hit.collider.name == "far", "a ray under the pointer, from the camera")
        assert(PhysicsTools() ~= nil)
    )");
}

}  // namespace
