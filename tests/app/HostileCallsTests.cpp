#include <unistd.h>

#include "engine/assets/Asset.h"
#include "engine/base/Application.h"
#include "engine/meta/Type.h"
#include "engine/world/SceneObject.h"
#include "support/LuaTest.h"

// Every member that Lua can reach, called with what a careless or hostile script might pass: each call returns or
// raises a Lua error, and nothing crashes. Under AddressSanitizer this also shows that nothing reads freed or
// foreign memory. Strings are paths in the scratch folder, which is also the working folder, so members that write
// or delete files touch nothing else; there is no server to reach, and addresses are the scratch paths too.
namespace {

using namespace Engine;

/// An object of the type to call instance members on, made as a script or saved data could make one; for a type that
/// cannot be made, one of a kind of it that can. Null when there is none.
Ref<Object> Make(const Type& type) {
    try {
        if (type.IsA(TypeOf<Transform>())) return Ref<Object>(SceneObject::Create("holder").transform());
        if (type.IsA(TypeOf<Component>())) {
            SceneObject& holder = SceneObject::Create(std::string(type.name()));
            if (Component* component = holder.AddComponent(type)) return Ref<Object>(*component);
            holder.DestroyNow();
            return nullptr;
        }
        // Saved data makes assets and records; anything else only what its constructor makes.
        if (type.IsA(TypeOf<Asset>()) || type.isRecord()) return type.Create();
        return type.Construct({}).object();
    } catch (const std::exception&) {
        return nullptr;
    }
}

Value InstanceOf(const Type& type) {
    if (type.category() == Type::Category::Struct) {
        try {
            return type.Construct({});
        } catch (const std::exception&) {
            return {};
        }
    }
    if (Ref<Object> made = Make(type)) return made;
    for (const Type* kind : Type::All()) {
        if (kind == &type || !kind->IsA(type)) continue;
        if (Ref<Object> made = Make(*kind)) return made;
    }
    return {};
}

/// A member as the script below sees it: its name, what to call it on (nothing when no object of its type could
/// be made), whether it is a method and how many arguments its longest form takes.
Value::Map Member(const Type& type, const Value& receiver, const std::string& name, bool isMethod, size_t count) {
    return {{Value("type"), Value(type.fullName())},
            {Value("receiver"), receiver},
            {Value("name"), Value(name)},
            {Value("method"), Value(isMethod)},
            {Value("static"), Value(receiver.kind() == Value::Kind::Type)},
            {Value("count"), Value(count)}};
}

/// The class of an object, and whether it is of a type: what the script needs to use the objects that calls give.
std::string KindOf(const Value& value) { return value.object() ? TypeOf(*value.object()).fullName() : ""; }
bool IsOf(const Value& value, const std::string& type) {
    const Type* wanted = Type::Find(type);
    return value.object() && wanted && TypeOf(*value.object()).IsA(*wanted);
}

bool Reachable(std::string_view name) { return !name.starts_with('(') && !name.starts_with('['); }

Value::List Members() {
    Value::List members;
    for (const Type* type : Type::All()) {
        if (type->category() != Type::Category::Object && type->category() != Type::Category::Struct) continue;
        const Value instance = InstanceOf(*type);
        for (const auto& field : type->fields()) {
            if (!field->isPublic) continue;
            members.emplace_back(Member(*type, field->isStatic ? Value(*type) : instance, field->name, false, 1));
        }
        for (const auto& method : type->methods()) {
            if (!Reachable(method->name)) continue;
            const size_t count = method->method.parameters.size() + (method->method.takesRest ? 2 : 0);
            members.emplace_back(Member(*type, method->isStatic ? Value(*type) : instance, method->name, true, count));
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
    local dead = Engine.SceneObject("dead")
    Engine.Destroy(dead)
    step()
    local values = {nil, scratch .. "/x", {}, {1, 2}, 0 / 0, math.huge, -math.huge, math.maxinteger, math.mininteger,
                    -1, 0, 1e308, dead, function() end, true}
    local count = 15

    local function Args(n, value)
        local args = {}
        for i = 1, n do args[i] = value end
        return args
    end

    -- One object of each class that a call gave back, for the types that could not be made directly.
    local given = {}
    local function Keep(ok, ...)
        if not ok then return end
        for i = 1, select("#", ...) do
            local result = select(i, ...)
            local kind = type(result) == "userdata" and kindOf(result) or ""
            if kind ~= "" and given[kind] == nil then given[kind] = result end
        end
    end

    local function Call(member)
        local receiver = member.receiver
        local got, f = pcall(function() return receiver[member.name] end)
        if not got or type(f) ~= "function" then return end
        local first = member.static and {} or {receiver}
        Keep(pcall(f, table.unpack(first)))
        for i = 1, count do
            local args = Args(member.count, values[i])
            if member.static then
                Keep(pcall(f, table.unpack(args, 1, member.count)))
            else
                Keep(pcall(f, receiver, table.unpack(args, 1, member.count)))
            end
        end
    end

    local function Touch(member)
        local receiver = member.receiver
        pcall(function() return receiver[member.name] end)
        for i = 1, count do pcall(function() receiver[member.name] = values[i] end) end
    end

    local function CallAll()
        local called = 0
        for _, member in ipairs(members) do
            if member.receiver ~= nil then
                if member.method then Call(member) else Touch(member) end
                called = called + 1
            end
        end
        pcall(step)
        return called
    end

    local called = CallAll()
    -- Members of types that nothing made, on what the calls gave back.
    for _, member in ipairs(members) do
        if member.receiver == nil then
            for _, object in pairs(given) do
                if isOf(object, member.type) then member.receiver = object break end
            end
        end
    end
    called = CallAll()
    -- Then the same members of objects that have been destroyed.
    for _, member in ipairs(members) do
        if not member.static and member.receiver ~= nil then pcall(Engine.Destroy, member.receiver) end
    end
    pcall(step)
    CallAll()
    return called / #members
)";

TEST_F(HostileCalls, EveryMemberThatLuaReachesReturnsOrRaisesALuaErrorForAnyArgument) {
    Set("members", Members());
    Set("scratch", Testing::ScratchFolder());
    Set("kindOf", Delegate<std::string(const Value&)>(&KindOf));
    Set("isOf", Delegate<bool(const Value&, const std::string&)>(&IsOf));
    const Value reached = lua.Run(Script);
    EXPECT_GT(reached.number(), 0.85) << "of the members, those that had something to be called on";
    Testing::TakeLog();
}

}  // namespace
