#include <unistd.h>

#include "engine/base/Application.h"
#include "engine/meta/Type.h"
#include "support/LuaTest.h"

// Every member that Lua can reach, called with what a careless or hostile script might pass: each call returns or
// raises a Lua error, and nothing crashes. Under AddressSanitizer this also shows that nothing reads freed or
// foreign memory. Strings are paths in the scratch folder, which is also the working folder, so members that write
// or delete files touch nothing else; there is no server to reach, and addresses are the scratch paths too.
namespace {

using namespace Engine;

/// A member as the script below sees it: its type, its name, whether it is static, a method or a field, and how
/// many arguments its longest form takes.
Value::Map Member(const Type& type, const std::string& name, bool isStatic, bool isMethod, size_t count) {
    return {{Value("type"), Value(type)},
            {Value("name"), Value(name)},
            {Value("static"), Value(isStatic)},
            {Value("method"), Value(isMethod)},
            {Value("count"), Value(count)}};
}

bool Reachable(std::string_view name) { return !name.starts_with('(') && !name.starts_with('['); }

Value::List Members() {
    Value::List members;
    for (const Type* type : Type::All()) {
        if (type->category() != Type::Category::Object && type->category() != Type::Category::Struct) continue;
        for (const auto& field : type->fields()) {
            if (field->isPublic) members.emplace_back(Member(*type, field->name, field->isStatic, false, 1));
        }
        for (const auto& method : type->methods()) {
            if (!Reachable(method->name)) continue;
            const size_t count = method->method.parameters.size() + (method->method.takesRest ? 2 : 0);
            members.emplace_back(Member(*type, method->name, method->isStatic, true, count));
        }
    }
    return members;
}

class HostileCalls : public Testing::LuaTest {
protected:
    HostileCalls() {
        m_folder = get_current_dir_name();
        if (chdir(Testing::ScratchFolder().c_str()) != 0) throw Error("cannot enter the scratch folder");
        Application::urlOpener = [this](const std::string& url) { opened.push_back(url); };
    }
    ~HostileCalls() override {
        Application::urlOpener = nullptr;
        if (chdir(m_folder) != 0) ADD_FAILURE() << "cannot go back to " << m_folder;
        free(m_folder);
    }

    std::vector<std::string> opened;

private:
    char* m_folder = nullptr;
};

constexpr std::string_view Script = R"(
    local scratch = scratch
    local dead = Engine.SceneObject("dead")
    Engine.Destroy(dead)
    step()
    local values = {nil, scratch .. "/x", {}, {1, 2}, 0 / 0, math.huge, -math.huge, math.maxinteger, math.mininteger,
                    -1, 0, 1e308, dead, function() end, true}
    local count = 15

    -- One of each type to call instance members on: a component on an object of its own, or what its constructor
    -- makes without arguments.
    local holder = Engine.SceneObject("holder")
    local function InstanceOf(type)
        local ok, made = pcall(holder.AddComponent, holder, type)
        if ok and made then return made end
        ok, made = pcall(type)
        if ok then return made end
    end

    local function Args(n, value) local args = {} for i = 1, n do args[i] = value end return args end

    local function Call(member, receiver)
        local f
        local got, found = pcall(function() return receiver[member.name] end)
        if not got or type(found) ~= "function" then return end
        f = found
        local self = member.static and {} or {receiver}
        pcall(f, table.unpack(self))
        for i = 1, count do
            local args = Args(member.count, values[i])
            if member.static then pcall(f, table.unpack(args, 1, member.count))
            else pcall(f, receiver, table.unpack(args, 1, member.count)) end
        end
    end

    local function Touch(member, receiver)
        pcall(function() return receiver[member.name] end)
        for i = 1, count do pcall(function() receiver[member.name] = values[i] end) end
    end

    local instances, made = {}, 0
    for _, member in ipairs(members) do
        local receiver = member.type
        if not member.static then
            if instances[member.type] == nil then instances[member.type] = InstanceOf(member.type) or false end
            receiver = instances[member.type]
        end
        if receiver then
            if member.method then Call(member, receiver) else Touch(member, receiver) end
            made = made + 1
        end
    end
    pcall(step)

    -- The same members on objects that have been destroyed.
    for _, object in pairs(instances) do if object then pcall(Engine.Destroy, object) end end
    pcall(Engine.Destroy, holder)
    pcall(step)
    for _, member in ipairs(members) do
        local receiver = instances[member.type]
        if receiver and not member.static then
            if member.method then Call(member, receiver) else Touch(member, receiver) end
        end
    end
    pcall(step)
    return made
)";

TEST_F(HostileCalls, EveryMemberThatLuaReachesReturnsOrRaisesALuaErrorForAnyArgument) {
    Set("members", Members());
    Set("scratch", Testing::ScratchFolder());
    const Value made = lua.Run(Script);
    EXPECT_GT(made.integer(), 1000);
    Testing::TakeLog();
}

}  // namespace
