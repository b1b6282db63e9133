/*
 * Checks the object holder and string data components through Lua, on assets loaded from two
 * packaged bundles. The fixture builds the bundles, opens the package, starts the service and
 * defines the script function load, which the tests use to fetch an asset and wait for it.
 */
#include "ContentFixture.h"

namespace {

// Both bundles have an asset named Dup with different text, so a result shows which one was found.
class Holders : public Testing::ContentTest {
protected:
    Holders() {
        Bundle("words", {{"Dup.txt", "second"}});
        Bundle("holders",
               {{"Dup.txt", "first"},
                {"One.txt", "one"},
                {"List.json",
                 R"({"type": "XFramework.ObjectHolder",
                     "list": [{"asset": "dup"}, {"asset": "one"}, {"asset": "dup", "bundle": "words"}]})"},
                {"Strings.json", R"({"name": "Strings", "components": [
                     {"type": "XFramework.MonoObjectHolder", "list": [{"asset": "one"}]},
                     {"type": "XFramework.MonoStringData", "m_Map": [
                         {"m_Name": "a", "m_Map": [{"k": "x", "v": "1"}, {"k": "y", "v": "2"}]},
                         {"m_Name": "b", "m_Map": [{"k": "x", "v": "3"}]}]}]})"}},
               {"words"});
        Package();
        Start();
        Run(R"(
            function load(name)
                local got
                M:LoadAsset("holders", name, function(o) got = o end, true)
                waitfor(function() return got ~= nil end)
                return got
            end
        )");
    }
};

TEST_F(Holders, AHolderGivesItsAssetsByPositionFromZeroAndByNameTheFirstOfThatName) {
    // 4294967296 is 2^32, which would become position 0 if cut to 32 bits. Positions out of range
    // read as nil, so the table built from them equals an empty one.
    Run(R"(
        local h = load("List")
        same(h.count, 3)
        same({h[0].text, h[1].text, h[2].text}, {"first", "one", "second"})
        same({h[-1], h[3], h[4294967296]}, {})
        same(h:Find("Dup").text, "first")
        same(h:Find("none"), nil)

        local o = Engine.Instantiate(load("Strings"))
        local m = o:GetComponent(XFramework.MonoObjectHolder)
        same(m:FindObject("One").text, "one")
        m:Clear()
        same(m.count, 0)
    )");
}

TEST_F(Holders, StringDataIsReadByPositionOrKeyAndAWriteThatFindsNothingChangesNothing) {
    // Map a holds x=1 and y=2, map b holds x=3. One index or key finds its value in map a here,
    // while Get("b", "x") and Get(1, 0) both give "3". Lookups that fail stand last in the lists,
    // so their nils leave no gap before the expected values.
    Run(R"(
        local d = Engine.Instantiate(load("Strings")):GetComponent(XFramework.MonoStringData)
        same({d[0], d[1], d["x"], d["y"]}, {"1", "2", "1", "2"})
        same({d[2], d["z"], d[4294967296]}, {})
        -- A map named and a key: from that map, not from the first that has the key.
        same({d:Get("b", "x"), d:Get(1, 0), d:Get("c", "x"), d:Get(2, 0), d:Get(0, 5)}, {"3", "3"})
        same({d:Get(1), d:Get("y")}, {"2", "2"})

        d[1] = "two"
        d["x"] = "one"
        d["z"] = "ignored"
        d[7] = "ignored"
        same({d:Get(0, 0), d:Get(0, 1), d:Get("z")}, {"one", "two"})
        same(#d.m_Map[1].m_Map, 2)

        local empty = Engine.SceneObject("empty"):AddComponent(XFramework.MonoStringData)
        empty[0] = "x"
        empty["k"] = "x"
        same({empty[0], empty["k"], empty:Get(0, 0), empty:Get("a", "k")}, {})
    )");
}

}  // namespace
