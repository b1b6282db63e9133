/*
 * Checks that preferences keep texts byte for byte, one file for each key, and refuse keys that
 * are not plain file names. Values are set from C++ and read from Lua, which shows that both work
 * on the same store.
 */
#include "engine/base/Preferences.h"

#include "engine/base/Application.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "support/LuaTest.h"

namespace {

// Has the same name as the engine's class, so the test needs its using declaration to reach the
// latter.
class Preferences : public Testing::LuaTest {};

TEST_F(Preferences, TextsAreKeptByKeyAndAKeyStaysAPlainName) {
    using Engine::Preferences;
    Run(R"(
        local P = Engine.Preferences
        same({P.GetString("editorsettings.platform.name"), P.GetString("editorsettings.platform.name", "Windows")},
             {"", "Windows"})
    )");
    Preferences::SetString("editorsettings.platform.name", "Android");
    // The length is given because a plain literal would end at the zero byte.
    Preferences::SetString("bytes", std::string("a\0b\nc", 5));
    Preferences::SetString("bytes", Preferences::GetString("bytes") + "!");
    Run(R"(
        local P = Engine.Preferences
        same({P.GetString("editorsettings.platform.name", "Windows"), P.GetString("bytes")}, {"Android", "a\0b\nc!"})
        for _, key in ipairs {"", ".", "..", "../outside", "a/b"} do
            fails("cannot be the key of a preference", P.GetString, key)
        end
    )");
    // Lua tried these keys for reading; here they are tried for writing.
    for (const char* key : {"", ".", "..", "../outside", "a/b"}) {
        EXPECT_THROW(Preferences::SetString(key, "x"), Engine::Error) << key;
    }
    EXPECT_ANY_THROW(Preferences::SetString(std::string("a\0b", 3), "x"));
    const std::string folder = Engine::Application::persistentDataPath + "/preferences";
    EXPECT_EQ(Engine::ReadFile(folder + "/editorsettings.platform.name"), "Android");
    // The key "../outside" would have led here, one level above the folder of preferences.
    EXPECT_FALSE(Engine::FileExists(Engine::Application::persistentDataPath + "/outside"));
}

}  // namespace
