/*
 * Exercises the Transform helpers, mostly through Lua scripts that build small hierarchies and
 * compare positions, scales and parents with worked-out numbers. The fixture defines a few Lua
 * globals that the scripts share. The template versions of FindChild and FindChilds are called
 * from C++ with a component type made for the purpose.
 */
#include "engine/meta/TypeBuilder.h"
#include "support/LuaTest.h"
#include "util/TransformExtension.h"

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;
using XFramework::Extension::TransformExtension;

namespace {

// The id tells one component from another when a search returns several.
struct Tag : Component {
    int id = 0;
};

class TransformExtensions : public Testing::LuaTest {
public:
    static void SetUpTestSuite() { Register<Tag, Component>("Toys.Tag"); }

    TransformExtensions() {
        // GoogleTest builds a new fixture for each test, so these globals are defined before its
        // own script runs. Calling make without a parent leaves the object at the top level.
        Run(R"(
            Option = XFramework.Extension.TransformOption
            function xyz(v) return {v.x, v.y, v.z} end
            function make(name, parent)
                local t = Engine.SceneObject(name).transform
                t.parent = parent
                return t
            end
        )");
    }
};

TEST_F(TransformExtensions, DoTransformResetsAsItsFlagsSayAndIgnoresTheExchanges) {
    // The child's world position starts at (8, 1, 3): the turned parent maps (1, 2, 3) to (-2, 1,
    // 3) and adds 10 to x. ResetLocal puts it on the parent with the parent's turn. ResetWorld
    // moves it to the world origin, which is (0, 10, 0) as the parent sees it, and keeps the scale
    // of 2. With both flags the scale becomes 1 and the world reset decides the position and
    // rotation. The exchange options change nothing here, since this call has no second transform.
    Run(R"(
        -- Under a parent that is moved and turned a quarter about z.
        local function placed()
            local parent = make("parent"):SetPosition(10, 0, 0):SetLocalEulerAngle(0, 0, 90)
            return make("t", parent):SetLocalPosition(1, 2, 3):SetLocalEulerAngle(0, 0, 30):SetLocalScale(2, 2, 2)
        end
        local function state(t)
            return {{t:GetLocalPosition()}, {t:GetLocalScale()}, {t:GetPosition()}, xyz(t.right), xyz(t.up)}
        end
        local untouched = state(placed())
        for _, case in ipairs {
            {Option.None, untouched},
            {Option.ExchangeParent, untouched},
            {Option.ExchangeLocal, untouched},
            {Option.ResetLocal, {{0, 0, 0}, {1, 1, 1}, {10, 0, 0}, {0, 1, 0}, {-1, 0, 0}}},
            {Option.ResetWorld, {{0, 10, 0}, {2, 2, 2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
            {Option.ResetLocal | Option.ResetWorld, {{0, 10, 0}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        } do
            local t = placed()
            assert(rawequal(t:DoTransform(case[1]), t))
            same(state(t), case[2])
        end
    )");
}

TEST_F(TransformExtensions, ExchangeParentSwapsParentsInEachOfItsModes) {
    // With None the parents swap and the world positions stay: a at (11, 0, 0) under B, which is
    // at (0, 20, 0) with scale 2, gets the local position (11 / 2, -20 / 2, 0) = (5.5, -10, 0).
    // ResetLocal puts each child on its new parent, and ExchangeLocal also swaps the local values.
    // ResetWorld does nothing, and neither does ResetLocal combined with ExchangeParent, so the
    // option is matched as a whole value here and not flag by flag.
    Run(R"(
        for _, case in ipairs {
            -- option, then where a and b end: parent, local position, world position
            {Option.None, {"B", {5.5, -10, 0}, {11, 0, 0}}, {"A", {-10, 22, 0}, {0, 22, 0}}},
            {Option.ResetLocal, {"B", {0, 0, 0}, {0, 20, 0}}, {"A", {0, 0, 0}, {10, 0, 0}}},
            {Option.ExchangeLocal, {"B", {0, 1, 0}, {0, 22, 0}}, {"A", {1, 0, 0}, {11, 0, 0}}},
            {Option.ResetWorld, {"A", {1, 0, 0}, {11, 0, 0}}, {"B", {0, 1, 0}, {0, 22, 0}}},
            {Option.ExchangeParent | Option.ResetLocal, {"A", {1, 0, 0}, {11, 0, 0}}, {"B", {0, 1, 0}, {0, 22, 0}}},
        } do
            local A = make("A"):SetPosition(10, 0, 0)
            local B = make("B"):SetPosition(0, 20, 0):SetLocalScale(2, 2, 2)
            local a = make("a", A):SetLocalPosition(1, 0, 0)
            local b = make("b", B):SetLocalPosition(0, 1, 0)
            assert(rawequal(a:ExchangeParent(b, case[1]), a))
            for i, t in ipairs {a, b} do
                same({t.parent.name, {t:GetLocalPosition()}, {t:GetPosition()}}, case[i + 1])
            end
        end

        local a = make("a"):SetLocalPosition(1, 2, 3):SetLocalScale(4, 4, 4)
        local b = make("b"):SetLocalEulerAngle(0, 90, 0)
        a:ExchangeLocal(b)
        same({{a:GetLocalPosition()}, {a:GetLocalScale()}, {a:GetLocalEulerAngle()}}, {{0, 0, 0}, {1, 1, 1}, {0, 90, 0}})
        same({{b:GetLocalPosition()}, {b:GetLocalScale()}, {b:GetLocalEulerAngle()}}, {{1, 2, 3}, {4, 4, 4}, {0, 0, 0}})
    )");
}

TEST_F(TransformExtensions, PerAxisSettersKeepTheOtherAxesInWorldSpaceUnderAMovedParent) {
    // The parent is turned and unevenly scaled, so changing one world axis changes several local
    // ones, and a setter that wrote to the local position would fail. The loop index doubles as
    // the axis number, 1 for x to 3 for z. SetWorld copies the world position and rotation but the
    // local scale, (1, 7, 1), without the parent's share. MoveTowards covers at most the given
    // distance: 2 of the 5 units to (0, 3, 4) gives (0, 1.2, 1.6), and a step of 10 stops at the
    // target.
    Run(R"(
        local parent = make("parent"):SetPosition(3, 4, 5):SetLocalEulerAngle(0, 45, 0):SetLocalScale(2, 3, 4)
        for axis, set in ipairs {"SetPositionX", "SetPositionY", "SetPositionZ"} do
            local t = make("t", parent):SetLocalPosition(1, 1, 1)
            local expected = {t:GetPosition()}
            expected[axis] = 5
            assert(rawequal(t[set](t, 5), t))
            same({t:GetPosition()}, expected)
        end

        local t = make("t", parent):ResetLocal():SetLocalPosition(1, 2, 3):SetLocalScaleY(7):SetLocalEulerAngleZ(30)
        same({{t:GetLocalPosition()}, {t:GetLocalScale()}, {t:GetLocalEulerAngle()}}, {{1, 2, 3}, {1, 7, 1}, {0, 0, 30}})
        local copy = make("copy"):SetWorld(t)
        same({{copy:GetPosition()}, {copy:GetLocalScale()}, xyz(copy.forward)}, {{t:GetPosition()}, {1, 7, 1}, xyz(t.forward)})
        copy:SetLocalPosition(make("source"):SetLocalPosition(9, 8, 7))
        same({copy:GetLocalPosition()}, {9, 8, 7})

        local mover = make("mover"):SetPosition(0, 0, 0)
        same(mover:GetDistance(0, 3, 4), 5)
        mover:MoveTowards(0, 3, 4, 2)
        same({mover:GetPosition()}, {0, 1.2, 1.6})
        mover:MoveTowards(0, 3, 4, 10)
        same({mover:GetPosition()}, {0, 3, 4})
        same(select("#", mover:SetEulerAngles(0, 0, 10)), 0)
    )");
}

TEST_F(TransformExtensions, FindChildsGivesTheDirectChildrenInOrderAndFillsAGivenTable) {
    // The grandchild "deep" must not show up, because the search goes one level down. The argument
    // may be a filter, a table to fill, or a table and then a filter. A given table is appended
    // to, so "given" stays in front and two calls add three and then two entries. The names helper
    // lets strings through because of that first entry. ActiveChilds takes either a plain boolean
    // or a function that decides for each child.
    Run(R"(
        local parent = make("parent")
        for _, name in ipairs {"c1", "c2", "c3"} do make(name, parent) end
        make("deep", parent:Find("c1"))
        local function names(list)
            local found = {}
            for i, t in ipairs(list) do found[i] = type(t) == "string" and t or t.name end
            return found
        end
        local notSecond = function(t) return t.name ~= "c2" end

        same(names(parent:FindChilds()), {"c1", "c2", "c3"})
        same(names(parent:FindChilds(notSecond)), {"c1", "c3"})
        local list = {"given"}
        parent:FindChilds(list)
        parent:FindChilds(list, notSecond)
        same(names(list), {"given", "c1", "c2", "c3", "c1", "c3"})
        same(#parent:Find("c3"):FindChilds(), 0)
        fails("FindChilds: expected a list", parent.FindChilds, parent, 4)

        local function active()
            local found = {}
            for i, t in ipairs(parent:FindChilds()) do found[i] = t.sceneObject.activeSelf end
            return found
        end
        assert(rawequal(parent:ActiveChilds(false), parent))
        same(active(), {false, false, false})
        parent:ActiveChilds(function(t) return t.name == "c3" end)
        same(active(), {false, false, true})
    )");
}

TEST_F(TransformExtensions, GenericFindChildsCollectsTheChildrensComponents) {
    SceneObject& parent = SceneObject::Create("parent");
    // The id 0 stands for a child without a Tag, so the children are c1 with a tag, c0 without,
    // and c3 with one.
    for (const int id : {1, 0, 3}) {
        SceneObject& child = SceneObject::Create("c" + std::to_string(id), &parent.transform());
        if (id) child.AddComponent<Tag>().id = id;
    }
    // Child 1 is c0, the one without a tag. Its own child carries id 9, which tells a search below
    // c0 from a search below the root.
    SceneObject::Create("t", &parent.transform().GetChild(1)).AddComponent<Tag>().id = 9;
    const auto ids = [](const std::vector<Tag*>& tags) {
        std::vector<int> found;
        found.reserve(tags.size());
        for (const Tag* tag : tags) found.push_back(tag->id);
        return found;
    };
    Transform& root = parent.transform();

    // The result skips c0 and does not go down to its tagged child, so 9 is absent.
    EXPECT_THAT(ids(TransformExtension::FindChilds<Tag>(root)), ElementsAre(1, 3));
    EXPECT_THAT(ids(TransformExtension::FindChilds<Tag>(root, [](Tag& tag) { return tag.id > 1; })), ElementsAre(3));
    std::vector<Tag*> list;
    TransformExtension::FindChilds<Tag>(root, &list);
    // The variable's type selects the overload that fills a list, and that overload must accept a
    // null list.
    std::vector<Tag*>* none = nullptr;
    TransformExtension::FindChilds<Tag>(root, none);
    EXPECT_THAT(ids(list), ElementsAre(1, 3));
    // With a path the search covers the children of the transform found there, not that transform
    // itself. A path that leads nowhere gives an empty list.
    EXPECT_THAT(ids(TransformExtension::FindChilds<Tag>(root, "c0")), ElementsAre(9));
    EXPECT_THAT(TransformExtension::FindChilds<Tag>(root, "c0/nothing"), IsEmpty());

    // FindChild looks on the very object at the path, so "c0" gives null although its child has a
    // tag, and a missing "c9" gives null as well.
    EXPECT_EQ(TransformExtension::FindChild<Tag>(root, "c0/t")->id, 9);
    EXPECT_EQ(TransformExtension::FindChild<Tag>(root, "c0"), nullptr);
    EXPECT_EQ(TransformExtension::FindChild<Tag>(root, "c9"), nullptr);
    EXPECT_THAT(TransformExtension::FindChilds(root),
                ElementsAre(&root.GetChild(0), &root.GetChild(1), &root.GetChild(2)));
}

}  // namespace
