/*
 * Checks reading, changing, installing and loading of the settings, both from Lua and from C++.
 * The fixture builds a Settings object by filling its saved list in the way content does and then
 * installs it, and the static getters read whatever is installed at that moment. A default stands
 * in for a missing key only: absent settings or a malformed number raise an error instead.
 */
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Settings.h"
#include "engine/assets/Resources.h"
#include "engine/meta/Type.h"
#include "support/LuaTest.h"

using Engine::Value;
using XFramework::Settings;

namespace {

class SettingsFromLua : public Testing::LuaTest {
protected:
    /// Installs settings made as content makes them, from their saved list.
    Engine::Ref<Settings> Install(std::initializer_list<std::pair<std::string, std::string>> items) {
        // Each item becomes a two-element list, key then value, the short form that Fill accepts
        // beside the map form used in the packaged JSON.
        Value::List list;
        for (const auto& [key, value] : items) list.push_back(Value::List{key, value});
        Engine::Ref<Settings> settings = Engine::New<Settings>();
        // Filling by the saved name runs the same conversion as loading content, so the tests
        // cover that as well.
        Engine::TypeOf<Settings>().Fill(*settings, Value::Map{{"m_list", list}});
        Settings::Install(settings);
        return settings;
    }

    /// The saved list, as content would read it back.
    static std::vector<std::pair<std::string, std::string>> SavedList(Settings& settings) {
        const Value saved = Engine::TypeOf<Settings>().FindSavedField("m_list")->Get(settings);
        std::vector<std::pair<std::string, std::string>> items;
        for (const Settings::Item& item : Engine::FromValue<std::vector<Settings::Item>>(saved)) {
            items.emplace_back(item.key, item.value);
        }
        return items;
    }
};

// Each getter raises even when given a default, since there is no list in which the key could be
// missing.
TEST_F(SettingsFromLua, FailBeforeAnyAreInstalled) {
    Run(R"(
        local S = XFramework.Settings
        for _, call in ipairs {
            function() return S.GetInt("a") end, function() return S.GetFloat("a", 1) end,
            function() return S.GetString("a") end, function() return S.GetBool("a", true) end,
            function() S.Set("a", "1") end,
        } do
            fails("there are no settings", call)
        end
    )");
    // Installing null counts as having none.
    Settings::Install(nullptr);
    EXPECT_THROW(Settings::GetString("a", "b"), Engine::Error);
}

// With "a" present twice, reads and Set use the first item and leave the second alone; a new key
// is added at the end. Keys are case-sensitive. Spaces around a number and an exponent are
// accepted, so " -2.5e1 " reads as -25.
TEST_F(SettingsFromLua, ReadTheFirstItemOfAKeyAndChangeIt) {
    const Engine::Ref<Settings> settings = Install({{"a", "1"}, {"a", "2"}, {"rate", " -2.5e1 "}, {"name", "Tom"}});
    Run(R"(
        local S = XFramework.Settings
        same({S.GetInt("a"), S.GetFloat("rate"), S.GetString("name"), S.GetString("A", "none")}, {1, -25, "Tom", "none"})
        same({S.GetInt("missing"), S.GetFloat("missing", 0.5), S.GetString("missing"), S.GetBool("missing")},
             {0, 0.5, "", false})

        S.Set("a", "3")
        S.Set("new", "7")
        same({S.GetInt("a"), S.GetInt("new")}, {3, 7})
        assert(S() ~= nil)
    )");
    EXPECT_THAT(SavedList(*settings), testing::ElementsAre(testing::Pair("a", "3"), testing::Pair("a", "2"),
                                                           testing::Pair("rate", " -2.5e1 "),
                                                           testing::Pair("name", "Tom"), testing::Pair("new", "7")));
    // Installing replaces the whole list, so the key added above is gone.
    Install({{"a", "1"}});
    EXPECT_EQ(Settings::GetString("new", "gone"), "gone");
}

// An item that exists but is not recognised, even an empty one, gives false despite a default of
// true.
TEST_F(SettingsFromLua, KnowTrueFromAnyLetterCaseOfTrueAndYesAndFromOne) {
    Install({{"yes", "YeS"}, {"true", "TRUE"}, {"one", "1"}, {"on", "on"}, {"two", "2"}, {"empty", ""}});
    Run(R"(
        local S = XFramework.Settings
        same({S.GetBool("yes"), S.GetBool("true"), S.GetBool("one")}, {true, true, true})
        same({S.GetBool("on", true), S.GetBool("two", true), S.GetBool("empty", true)}, {false, false, false})
        same(S.GetBool("missing", true), true)
    )");
}

// The default of 7 does not hide the bad value. "huge" consists of digits but exceeds a 32-bit
// integer, and "1.5" fails as an integer yet reads as a float.
TEST_F(SettingsFromLua, RefuseNumbersInAnyOtherForm) {
    Install({{"fraction", "1.5"}, {"comma", "1,5"}, {"word", "ten"}, {"empty", ""}, {"huge", "99999999999"}});
    Run(R"(
        local S = XFramework.Settings
        fails('the setting "fraction" is "1.5", which is not an integer', S.GetInt, "fraction", 7)
        fails("not an integer", S.GetInt, "empty")
        fails("not an integer", S.GetInt, "huge")
        fails('the setting "comma" is "1,5", which is not a number', S.GetFloat, "comma")
        fails("not a number", S.GetFloat, "word", 1)
        same(S.GetFloat("fraction"), 1.5)
    )");
}

/// Switches to a locale that writes a decimal comma: one that the machine has, else one compiled for the test from
/// the system's locale sources. False when neither can be had.
bool UseCommaLocale() {
    constexpr const char* Names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE"};
    for (const char* name : Names) {
        // setlocale returns null and changes nothing when the machine lacks the locale.
        if (std::setlocale(LC_ALL, name)) return true;
    }
    const std::string folder = Testing::ScratchFolder() + "/locales";
    std::filesystem::create_directories(folder);
    const std::string compile = "localedef -c -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    // Warnings of the compiler give a non-zero status too, so only the locale's loading tells.
    [[maybe_unused]] const int status = std::system(compile.c_str());
    // The C library looks for locales in this folder, so it has to be set before the next
    // setlocale. The folder compiled above bears the same name as Names[0].
    setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_ALL, Names[0]) != nullptr;
}

TEST_F(SettingsFromLua, ReadAPointAsTheDecimalPointWhateverTheLocaleSays) {
    if (!UseCommaLocale()) GTEST_SKIP() << "this machine has no locale that writes a decimal comma";
    // Makes sure the comma is really in force, without which the checks below would prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    Install({{"point", "2.5"}, {"comma", "2,5"}});
    EXPECT_EQ(Settings::GetFloat("point"), 2.5f);
    EXPECT_THROW(Settings::GetFloat("comma"), Engine::Error);
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_ALL, "C");
}

}  // namespace

namespace {

TEST_F(SettingsFromLua, InitLoadsThePackagedSettingsOrNone) {
    Engine::Resources::Mount({{"Settings.json", R"({"type": "XFramework.Settings",
                                                   "m_list": [{"key": "speed", "value": "1.5"}]})"}});
    Run(R"(
        XFramework.Settings.Init()
        same(XFramework.Settings.GetFloat("speed"), 1.5)
    )");
    // This mount has no Settings.json, so Init must also drop the settings loaded above.
    Engine::Resources::Mount({{"Settings.txt", "speed=1"}});
    Run(R"(
        XFramework.Settings.Init()
        fails("there are no settings", XFramework.Settings.GetFloat, "speed")
    )");
}

}  // namespace
