/*
 * Moves a cart with a collision trigger into a wall and out again, and checks which Lua functions
 * the contact reaches. CartMain collects lines in `heard`; Heard() returns them joined and empties
 * the list, so each check covers what came since the one before.
 */
#include "engine/physics/Collider.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "lua/LuaCollisionTrigger.h"
#include "lua/LuaHost.h"

using LuaFramework::LuaManager;
using testing::IsEmpty;

namespace {

constexpr std::string_view CartMain = R"(
    function OnUpdate() end
    heard = {}
    function hear(line) heard[#heard + 1] = line end
    function Heard() local lines = table.concat(heard, "; ") heard = {} return lines end

    -- Its collision functions come only with its Awake, which runs before the trigger looks them up.
    Cart = {}
    function Cart.Awake(go)
        hear("awake " .. go.name)
        function Cart.OnCollisionEnter(o, c) hear("enter " .. o.name .. " " .. c.collider.name) end
        function Cart.OnCollisionStay(o, c) hear("stay " .. c.collider.name) end
        function Cart.OnCollisionExit(o, c) hear("exit " .. c.collider.name) end
    end
)";

class LuaCollisionTriggers : public Testing::LuaHost {
protected:
    void SetUp() override { Boot(CartMain); }
    static std::string Heard() { return LuaManager::GetFunc<std::string()>("Heard")(); }
};

TEST_F(LuaCollisionTriggers, ForwardEachContactToTheFunctionsThatAwakeDefined) {
    Engine::SceneObject& wall = Engine::SceneObject::Create("Wall");
    wall.AddComponent<Engine::BoxCollider>();
    Engine::SceneObject& cart = Engine::SceneObject::Create("Cart");
    // Starts clear of the wall, so that the first check sees Awake alone.
    cart.transform().SetPosition({5, 0, 0});
    cart.AddComponent<Engine::BoxCollider>();
    cart.AddComponent<LuaFramework::LuaCollisionTrigger>();
    EXPECT_EQ(Heard(), "awake Cart");

    cart.transform().SetPosition({0.5f, 0, 0});
    // The number of frames fixes the expected text: two frames in contact give one enter and one
    // stay, and the single frame after moving away gives the exit.
    Testing::StepFrames(2, 0.02);
    cart.transform().SetPosition({5, 0, 0});
    Testing::StepFrames(1, 0.02);
    EXPECT_EQ(Heard(), "enter Cart Wall; stay Wall; exit Wall");
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());
}

}  // namespace
