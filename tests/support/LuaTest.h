#pragma once

#include "engine/script/LuaVm.h"
#include "support/Testing.h"

namespace Testing {

/// A test that drives the system from a real VM. Its scripts have these globals:
///   step(frames = 1, seconds = 1/60)   runs frames
///   same(actual, expected)             asserts equality; tables are compared by content, numbers within 1e-4
///   fails(text, f, ...)                asserts that f(...) raises an error that contains the text
class LuaTest : public testing::Test {
protected:
    LuaTest();

    /// A Lua error fails the test, with its traceback.
    Engine::Value Run(std::string_view source);

    template <class T>
    T Eval(const std::string& expression) {
        return Engine::FromValue<T>(lua.Run("return " + expression));
    }
    template <class T>
    void Set(std::string_view global, T&& value) {
        lua.SetGlobal(global, Engine::ToValue(std::forward<T>(value)));
    }

    Engine::LuaVm lua;
};

}  // namespace Testing
