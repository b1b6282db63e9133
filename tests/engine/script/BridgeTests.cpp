/*
 * Registers a few C++ classes with the type system and drives them from Lua scripts, to pin down
 * how calls, values, errors and lifetimes cross between the two. The types are registered once for
 * the suite, while each test gets a fresh fixture whose constructor stores a new gadget in the Lua
 * global g. Scripts check with the helpers same and fails, and step lets the engine do the work it
 * has put off. After a script the C++ side often looks at the same gadget, to see that a change
 * really arrived there.
 */
#include <map>

#include "engine/base/Files.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "support/LuaTest.h"

using namespace Engine;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

enum class Mood { Calm = 1, Loud = 4 };

struct Gadget : Object {
    // The four Pick overloads overlap on purpose: the one taking any Value comes before the one
    // taking a string, yet a string has to reach the latter. The name "secret" shares its storage
    // with "small" but is there for saving, so scripts are refused it.
    static void Describe(TypeBuilder<Gadget>& type) {
        type.Constructor<>()
            .Field("big", &Gadget::big)
            .Field("small", &Gadget::small)
            .Field("mood", &Gadget::mood)
            .Field("data", &Gadget::data)
            .Field("numbers", &Gadget::numbers)
            .Field("names", &Gadget::names)
            .Field("callback", &Gadget::callback)
            .Field("onChange", &Gadget::onChange)
            .Field("friend", &Gadget::friend_)
            .SavedOnly("secret", &Gadget::small)
            .StaticField("shared", &shared)
            .Method("Pick", [](Gadget&, int) { return std::string("integer"); })
            .Method("Pick", [](Gadget&, float) { return std::string("number"); })
            .Method("Pick", [](Gadget&, const Value&) { return std::string("anything"); })
            .Method("Pick", [](Gadget&, const std::string&, int extra) { return std::to_string(extra); }, {7})
            .Method("Fire", [](Gadget& self, int n) { return self.callback(n); })
            .Method("Parse", [](Gadget&, const std::string& text) { return FromValue<int>(Value(text)); })
            .Static("Divide", &Divide)
            .Indexer([](Gadget& self, int index) { return self.small + index; },
                     [](Gadget& self, int index, int value) { self.small = value - index; });
    }

    // A script passes a, b and the note. The pointer is purely a result and takes no argument,
    // while the string reference is both read and given back. Divide(7, 4, "odd") therefore
    // returns false, 3 and "odd!".
    static bool Divide(int a, int* remainder, int b, std::string& note) {
        *remainder = a % b;
        note += "!";
        return *remainder == 0;
    }

    static inline int shared = 3;
    int64_t big = 0;
    int small = 0;
    Mood mood = Mood::Calm;
    Value data;
    std::vector<int> numbers;
    std::map<std::string, int> names;
    Delegate<int(int)> callback;
    Event<int, const std::string&> onChange;
    Ref<SceneObject> friend_;
};

struct Widget : Gadget {};
// A class that is never registered, as the shell keeps classes of its own that scripts need not name.
struct Wrapper {
    virtual ~Wrapper() = default;
};
// Wrapper comes first, so the Object part normally does not start at the address of the whole.
// Reading a field through the bridge works only if the pointer is adjusted.
struct Secret : Wrapper, Widget {};

class LuaBridge : public Testing::LuaTest {
public:
    static void SetUpTestSuite() {
        Register<Gadget>("Toys.Gadget");
        // Hidden keeps the name out of the Toys table, though objects of the class still work in
        // scripts.
        Register<Widget, Gadget>("Toys.Widget").Hidden();
        RegisterEnum<Mood>("Toys.Gadget.Mood", {{"Calm", Mood::Calm}, {"Loud", Mood::Loud}});
    }
    LuaBridge() { Run("g = Toys.Gadget()"); }
    Gadget& gadget() { return *Eval<Gadget*>("g"); }
};

TEST_F(LuaBridge, CallsChooseOverloadsFillDefaultsAndReturnOutArguments) {
    // Pick("x", nil) gives 7 because nil stands for a missing argument and takes the default. The
    // indexer stores 10 - 2 = 8 in small, so that g[5] reads 8 + 5 = 13.
    Run(R"(
        same({g:Pick(1), g:Pick(1.5), g:Pick({}), g:Pick("x"), g:Pick("x", 2), g:Pick("x", nil)},
             {"integer", "number", "anything", "7", "2", "7"})
        same({Toys.Gadget.Divide(7, 4, "odd")}, {false, 3, "odd!"})
        g[2] = 10
        same({g.small, g[5]}, {8, 13})
        Toys.Gadget.shared = Toys.Gadget.shared + 1
    )");
    EXPECT_EQ(Gadget::shared, 4);
}

TEST_F(LuaBridge, IntegersStayIntegersAndAreNeverCut) {
    // 2^53 + 1 has no exact double, so it would come back changed if the bridge passed integers
    // through floats. 4.0 is accepted as it is whole. The refused values are one above the largest
    // int, a fraction, NaN, a number far too large, and a string, which is not converted even
    // though it holds digits.
    Run(R"(
        for _, n in ipairs {math.maxinteger, math.mininteger, (1 << 53) + 1} do
            g.big, g.data = n, n
            assert(g.big == n and g.data == n and math.type(g.big) == "integer")
        end
        g.small, g.mood = 4.0, Toys.Gadget.Mood.Loud
        assert(math.type(g.small) == "integer" and g.mood == 4)
        for _, bad in ipairs {1 << 31, 0.5, 0 / 0, 1e300, "4"} do
            fails("Gadget.small", function() g.small = bad end)
        end
    )");
}

TEST_F(LuaBridge, MistakesAreErrorsThatNameTheMember) {
    Set("w", New<Widget>());
    // Arguments are counted as the script passes them: b is argument 2, though it is the third C++
    // parameter. Destroy takes effect at the next step, so the object is still alive right after
    // the call; later the field that refers to it reads as nil, while its members raise errors.
    // Assigning the destroyed object to a field at the end must not raise one.
    Run(R"(
        fails("Gadget.Divide: argument 2: expected integer, got string", Toys.Gadget.Divide, 1, "2", "")
        fails("Gadget.Fire", g.Fire, g, 1, 2)
        -- A conversion inside a method is not taken for a mismatch of its arguments.
        fails("Gadget.Parse: argument 1: expected string, got the integer 5", g.Parse, g, 5)
        fails("Gadget.Parse: expected integer, got string", g.Parse, g, "5")
        fails("Gadget.Fire", g.Fire, io.stdout, 1)
        fails("Gadget.Fire", g.Fire, Engine.Vector3(), 1)
        fails("Gadget.nothing", function() return g.nothing end)
        fails("Gadget.secret", function() g.secret = 1 end)
        fails("Gadget.nothing", function() Toys.Gadget.nothing = 1 end)
        fails("Time.time is read-only", function() Engine.Time.time = 1 end)
        assert(rawget(Toys, "Widget") == nil and w:Pick(1) == "integer")

        local o = Engine.SceneObject("gone")
        local t, SetActive = o.transform, o.SetActive
        assert(Engine.SceneObject.Find("gone") == o and rawequal(t.sceneObject, o))
        g.friend = o
        Engine.Destroy(o)
        assert(Engine.IsAlive(o))
        step()
        assert(not Engine.IsAlive(o) and g.friend == nil)
        fails("position: the object has been destroyed", function() return t.position end)
        fails("SetActive: the object has been destroyed", SetActive, o, true)
        g.friend = o
    )");
}

TEST_F(LuaBridge, ContainersAreLiveViewsAndStructsAreCopies) {
    // The list goes from {1, 2, 3} to {0, 1, 2, 3} by the insert, to {0, 1, 2} by the remove and
    // to {0, 9, 2} by the assignment. The rejected {1, "x"} must not leave a half-written list
    // behind. The position is (1, 2, 3) * 2 - (1, 1, 1) = (1, 3, 5) and ignores the later change
    // to p. A table with only y leaves the other coordinates at zero.
    Run(R"(
        g.numbers = {1, 2, 3}
        local view = g.numbers
        table.insert(view, 1, 0)
        table.remove(view)
        view[2] = 9
        fails("outside the list", function() view[9] = 1 end)
        fails("expected integer", function() g.numbers = {1, "x"} end)
        assert(#view == 3 and view[0] == nil and view[4] == nil and view == g.numbers)

        g.names.a, g.names.b = 1, 2
        g.names.a = nil
        local seen = {}
        for key, value in pairs(g.names) do seen[key] = value end
        same(seen, {b = 2})

        local t = Engine.SceneObject().transform
        local p = Engine.Vector3(1, 2, 3) * 2 - Engine.Vector3.one
        t.position = p
        p.x = 50
        assert(t.position == Engine.Vector3(1, 3, 5))
        t.position = {y = 4}
        t.sizeDelta = Engine.Vector3(1, 2, 3)
        same({tostring(t.position), tostring(t.sizeDelta)}, {'(0, 4, 0)', '(1, 2)'})
        fails("no saved field", function() t.position = {q = 1} end)
    )");
    EXPECT_THAT(gadget().numbers, ElementsAre(0, 9, 2));
}

TEST_F(LuaBridge, AnUnregisteredClassShowsAsTheRegisteredClassItExtends) {
    const Ref<Secret> secret = New<Secret>();
    secret->small = 5;
    Set("secret", Ref<Object>(secret));
    Run(R"(
        same({secret.small, secret:Pick(1)}, {5, "integer"})
        fails("Widget.missing: there is no such member", function() return secret.missing end)
    )");
    // The type found is the nearest registered ancestor, even though that one is hidden from
    // scripts.
    EXPECT_EQ(TypeOf(*secret).fullName(), "Toys.Widget");
}

TEST_F(LuaBridge, TheSameFunctionIsTheSameCallbackAndMayChangeItsOwnList) {
    // The listener removes itself and adds another while the event is being invoked; the new one
    // is first called by the next Invoke, hence "once1" and then "late2". replaceSelf drops the
    // last engine reference to itself and collects garbage while it runs, so the call in progress
    // has to keep it alive. The second Fire finds no callback and gets 0.
    Run(R"(
        local heard = {}
        local function late(n) heard[#heard + 1] = "late" .. n end
        local function once(n, text)
            heard[#heard + 1] = text .. n
            g.onChange:RemoveListener(once)
            g.onChange:AddListener(late)
        end
        g.onChange:AddListener(once)
        g.onChange:Invoke(1, "once")
        g.onChange:Invoke(2, "once")
        same(heard, {"once1", "late2"})

        local function replaceSelf(n) g.callback = nil; collectgarbage(); return n + 1 end
        g.callback, g.data = replaceSelf, heard
        assert(g.callback == replaceSelf and g.data == heard)
        same({g:Fire(1), g:Fire(1)}, {2, 0})
    )");
}

TEST_F(LuaBridge, AnErrorKeepsTheTracebackOfItsOriginAndRecursionIsAnError) {
    // The callback is made inside a routine and fails there after a yield, with a C++ call between
    // it and the routine; the traceback must still reach down to culprit. In the second half each
    // Fire opens a new coroutine that calls Fire again, so the nesting has to be bounded across
    // coroutines.
    Run(R"(
        local function culprit() error("boom") end
        local function outer() culprit() end
        Engine.SceneObject().transform:StartRoutine(function()
            g.callback = outer
            coroutine.yield()
            g:Fire(1)
        end)
        step()
        g.callback = function(n) return coroutine.wrap(function() return g:Fire(n) end)() end
        fails("overflow", g.Fire, g, 1)
    )");
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(AllOf(HasSubstr("boom"), HasSubstr("'culprit'"))));
}

TEST_F(LuaBridge, WhatEitherSideDropsIsReleased) {
    // Work left over from earlier is finished first, so that it cannot change the population
    // between the two counts.
    Testing::StepFrames();
    const size_t before = Object::Population();
    // Each closure captures its own i, so there are 100 distinct functions, and the weak keys do
    // not keep them alive. A function is held by its gadget and the gadget by its Lua value, so
    // the functions can go only after the gadgets: hence a second collection after the step.
    Run(R"(
        local watch = setmetatable({}, {__mode = "k"})
        for i = 1, 100 do
            local f = function() return i end
            watch[f] = true
            Toys.Gadget().callback = f
        end
        collectgarbage()
        step()
        collectgarbage()
        assert(next(watch) == nil)
    )");
    EXPECT_EQ(Object::Population(), before);
}

TEST_F(LuaBridge, AClosedVmIsNeverEnteredEvenWhenItClosesItself) {
    // Keeps the gadget alive once the VM that created it is closed.
    const Ref<Gadget> held = gadget();
    Set("close", Action([&] { lua.Close(); }));
    // Closing the VM runs the __gc handler, which tries to install a new callback at the worst
    // moment.
    Run(R"(
        Engine.SceneObject().transform:StartRoutine(function() coroutine.yield(); print("routine") end)
        g.onChange:AddListener(function() print("listener") end)
        g.data = {}
        keep = setmetatable({}, {__gc = function() g.callback = function() return 5 end end})
        g.callback = function(n) close(); return n * 2 end
    )");
    // The call that closes the VM still finishes and returns 4 * 2 = 8. The next one gives 0, not
    // the 5 of the callback that the handler tried to install; the listener and the routine stay
    // silent as well.
    EXPECT_EQ(held->callback(4), 8);
    EXPECT_EQ(held->callback(4), 0);
    held->onChange.Invoke(1, "");
    Testing::StepFrames(2);
    EXPECT_THAT(Testing::TakeLog(), ElementsAre());
    EXPECT_THROW(lua.Run(""), Error);

    // Another VM sees the table and the function of the closed one as nil.
    LuaVm next;
    next.SetGlobal("g", held);
    EXPECT_TRUE(next.Run("return g.data == nil and g.callback == nil").flag());
}

TEST_F(LuaBridge, RequireReachesOnlyLoaders) {
    WriteFile(Testing::ScratchFolder() + "/stray.lua", "return 1");
    Set("folder", Testing::ScratchFolder());
    // A loader answers with source, with nothing when the name is not its own, or with an
    // exception, whose text reaches the script.
    lua.AddLoader([](const std::string& name) -> std::optional<std::string> {
        if (name == "refused") throw Error("no way");
        return name == "known" ? std::optional("return ...") : std::nullopt;
    });
    // The source "return ..." hands back the module name that require passes in. The stray file
    // exists in the folder that package.path names, so "not found" shows that the path is not
    // searched. Precompiled chunks from string.dump are refused too.
    Run(R"(
        same(require("known"), "known")
        fails("no way", require, "refused")
        package.path = folder .. "/?.lua"
        fails("module 'stray' not found", require, "stray")
        assert(loadfile == nil and dofile == nil, "scripts from the disk run only through the loaders")
        assert(load(string.dump(function() end)) == nil)
    )");
}

}  // namespace
