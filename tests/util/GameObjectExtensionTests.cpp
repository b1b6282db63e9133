/*
 * Tests the helpers of GameObjectExtension, mostly from Lua, where they appear as methods of scene
 * objects and components, and then from C++ for the template forms. The Lua scripts build small
 * object trees, call the helpers and compare names, places, layers and active flags. Helpers that
 * change an object give back the value they were called on, which is what lets calls be chained.
 * Solitary supplies the one case in which a component is refused.
 */
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Scenes.h"
#include "support/LuaTest.h"
#include "util/GameObjectExtension.h"

using namespace Engine;
using XFramework::Extension::GameObjectExtension;

namespace {

/// An object takes one at most.
struct Solitary : Component {
    // Asks about the object as it stands, so the first Solitary joins and a second is turned away.
    // This is how the last test makes AddComponentSafe fail.
    bool CanJoin(const SceneObject& object) const override { return !object.GetComponent<Solitary>(); }
};

class ObjectExtensions : public Testing::LuaTest {
public:
    // The registered name serves twice: Lua reaches the type as Toys.Solitary, and the error
    // message quotes it.
    static void SetUpTestSuite() { Register<Solitary, Component>("Toys.Solitary"); }

    // These are Lua globals because a local would end with this chunk, before the test's own Run.
    // The braces gather the three returned coordinates into one table that can be compared.
    ObjectExtensions() {
        Run(R"(
            Option = XFramework.Extension.TransformOption
            function at(object) return {object.transform:GetPosition()} end
            function localAt(object) return {object.transform:GetLocalPosition()} end
        )");
    }
};

// With the root at (10, 0, 0), None keeps the child at (1, 2, 3) in the world, ResetLocal puts it
// at the root's place, and ResetWorld puts it at the world's origin. An empty name keeps the
// template's name. AddPrefabChild makes a copy, whereas AddChild moves the given object itself,
// hence the rawequal.
TEST_F(ObjectExtensions, ChildrenComeUnderTheObjectKeepingTheirPlaceUnlessTheOptionResetsIt) {
    Run(R"(
        local root = Engine.SceneObject("Root")
        root.transform:SetPosition(10, 0, 0)
        local template = Engine.SceneObject("Prefab")
        template.transform:SetPosition(1, 2, 3)

        local named = root:AddPrefabChild(template, "Named", Option.None)
        local unnamed = root:AddPrefabChild(template, "", Option.ResetLocal)
        assert(named ~= template and unnamed ~= template)
        same({named.name, unnamed.name, template.name}, {"Named", "Prefab", "Prefab"})
        assert(named.transform.parent == root.transform and unnamed.transform.parent == root.transform)
        same({at(named), localAt(unnamed)}, {{1, 2, 3}, {0, 0, 0}})

        local empty = root:AddEmptyChild("Empty")
        same({empty.name, at(empty)}, {"Empty", {10, 0, 0}})
        assert(empty.transform.parent == root.transform)
        assert(rawequal(root:AddChild(template, Option.ResetWorld), template))
        same({template.transform.parent.name, at(template)}, {"Root", {0, 0, 0}})

        assert(rawequal(root:SetName(""), root) and root:SetName("Renamed").name == "Renamed")
    )");
}

// The tree lists root, a, leaf, a1 and a11 in that order. Without the flag only root changes; with
// it the call on a reaches a1 and a11 two levels down but leaves root and leaf at 5, the number of
// the "UI" layer.
TEST_F(ObjectExtensions, SetLayerWithTheFlagReachesEveryDescendant) {
    Run(R"(
        Engine.Layers.Define(8, "Actors")
        local root = Engine.SceneObject("root")
        local function child(name, parent)
            local object = Engine.SceneObject(name)
            object.transform.parent = parent.transform
            return object
        end
        local a = child("a", root)
        local tree = {root, a, child("leaf", root), child("a1", a)}
        tree[5] = child("a11", tree[4])
        local function layers()
            local found = {}
            for i, object in ipairs(tree) do found[i] = object.layer end
            return found
        end

        assert(rawequal(root:SetLayer("Actors", false), root))
        same(layers(), {8, 0, 0, 0, 0})
        root:SetLayer("UI", true)
        same(layers(), {5, 5, 5, 5, 5})
        a:SetLayer("Actors", true)
        same(layers(), {5, 8, 5, 8, 8})
    )");
}

// Called on a component, a helper acts on the object that owns it yet returns the component, so
// SetActive():SetDontDestroy() still ends with solitary. SetActive without an argument means true.
TEST_F(ObjectExtensions, ComponentFormsActOnTheObjectAndGiveBackTheComponent) {
    Run(R"(
        o = Engine.SceneObject("o")
        local solitary = o:AddComponent(Toys.Solitary)
        assert(rawequal(solitary:SetInactive(), solitary) and not o.activeSelf)
        assert(rawequal(o.transform:SetActive(), o.transform) and o.activeSelf)
        assert(rawequal(o:SetInactive(), o) and not o.activeSelf)
        assert(rawequal(o:SetActive(), o) and o.activeSelf)
        o:SetActive(false)
        assert(not o.activeSelf)
        assert(rawequal(solitary:SetActive():SetDontDestroy(), solitary) and o.activeSelf)
    )");
    // The script leaves o global so that it can be fetched here. SetDontDestroy has moved the
    // object to the scene of kept objects.
    EXPECT_EQ(Eval<SceneObject*>("o")->scene(), &Scenes::kept());
}

TEST_F(ObjectExtensions, ComponentHelpersAddWhatIsMissingAndNameTheTypeThatTheObjectRefuses) {
    SceneObject& object = SceneObject::Create("object");
    Solitary& first = GameObjectExtension::GetComponentSafe<Solitary>(object);
    // The same address shows that the second call found the component and did not try to add
    // another.
    EXPECT_EQ(&GameObjectExtension::GetComponentSafe<Solitary>(object), &first);
    // The inner handler checks the text and throws again, because EXPECT_THROW has to see the
    // exception to check its type.
    EXPECT_THROW(
        {
            try {
                GameObjectExtension::AddComponentSafe<Solitary>(object);
            } catch (const Error& error) {
                EXPECT_STREQ(error.what(), "组件 [Toys.Solitary] 添加失败！");
                throw;
            }
        },
        Error);

    Solitary& added = GameObjectExtension::AddEmptyChild<Solitary>(object, "child");
    EXPECT_EQ(added.transform().parent(), &object.transform());
    // The copy brings its own Solitary along, and that one must be returned, since adding another
    // would be refused. The empty name keeps "child".
    Solitary& copied = GameObjectExtension::AddPrefabChild<Solitary>(object, added.sceneObject(), "", {});
    EXPECT_NE(&copied, &added);
    EXPECT_EQ(copied.name(), "child");

    EXPECT_FALSE(GameObjectExtension::IsNull(&object));
    // DestroyNow has done its work when it returns, so the next line can ask at once and needs no
    // frame in between.
    object.DestroyNow();
    EXPECT_TRUE(GameObjectExtension::IsNull(&object));
    EXPECT_TRUE(GameObjectExtension::IsNull(nullptr));
}

}  // namespace
