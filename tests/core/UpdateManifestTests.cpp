/*
 * Checks that a file list with nested modules and files converts from plain content values into
 * the C++ structs, and that these types stay out of Lua.
 */
#include "core/UpdateManifest.h"
#include "support/LuaTest.h"

using Engine::Value;
using namespace XFramework::Service::Updates;

namespace {

class UpdateManifest : public Testing::LuaTest {};

TEST_F(UpdateManifest, IsReadFromContentButNotNamedInLua) {
    const Value file = Value::Map{{"path", "ui/main.bundle"}, {"md5", "0f3a"}};
    const Value module = Value::Map{{"name", "ui"}, {"version", "3"}, {"files", Value::List{file}}};
    const auto list = Engine::FromValue<FileList>(
        Value::Map{{"platform", "Android"}, {"version", "1.2.0"}, {"modules", Value::List{module}}});
    EXPECT_EQ(list.platform, "Android");
    EXPECT_EQ(list.version, "1.2.0");
    ASSERT_EQ(list.modules.size(), 1u);
    EXPECT_EQ(list.modules[0].name, "ui");
    EXPECT_EQ(list.modules[0].version, "3");
    ASSERT_EQ(list.modules[0].files.size(), 1u);
    EXPECT_EQ(list.modules[0].files[0].path, "ui/main.bundle");
    EXPECT_EQ(list.modules[0].files[0].md5, "0f3a");

    // rawget bypasses metatables, so the lookup sees just what is really in the table. "Service"
    // itself may be absent, which also passes.
    Run(R"(
        local service = rawget(XFramework, "Service")
        assert(service == nil or rawget(service, "Updates") == nil)
        assert(rawget(XFramework.Settings, "Item") == nil)
    )");
}

}  // namespace
