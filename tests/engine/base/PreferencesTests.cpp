#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "support/LuaTest.h"

namespace {

class Preferences : public Testing::LuaTest {};

TEST_F(Preferences, TextsAreKeptByKeyAndAKeyStaysAPlainName) {
    Run(R"(
        local P = Engine.Preferences
        same({P.GetString("editorsettings.platform.name"), P.GetString("editorsettings.platform.name", "Windows")},
             {"", "Windows"})
        P.SetString("editorsettings.platform.name", "Android")
        P.SetString("bytes", "a\0b\nc")
        P.SetString("bytes", P.GetString("bytes") .. "!")
        same({P.GetString("editorsettings.platform.name", "Windows"), P.GetString("bytes")}, {"Android", "a\0b\nc!"})
        for _, key in ipairs {"", ".", "..", "../outside", "a/b"} do
            fails("cannot be the key of a preference", P.SetString, key, "x")
            fails("cannot be the key of a preference", P.GetString, key)
        end
        assert(not pcall(P.SetString, "a\0b", "x"))
    )");
    const std::string folder = Engine::Application::persistentDataPath + "/preferences";
    EXPECT_EQ(Engine::ReadFile(folder + "/editorsettings.platform.name"), "Android");
    EXPECT_FALSE(Engine::FileExists(Engine::Application::persistentDataPath + "/outside"));
}

}  // namespace
