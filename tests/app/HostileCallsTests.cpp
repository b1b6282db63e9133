#include <unistd.h>

#include <map>
#include <utility>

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

/// A callback that keeps what it is called with: the objects that reach scripts only as the arguments of their
/// callbacks, such as a schedule's ticks.
class Listener final : public Function {
public:
    Value Call(Arguments arguments) override {
        heard.insert(heard.end(), arguments.begin(), arguments.end());
        return {};
    }
    bool IsAlive() const override { return true; }
    bool SameAs(const Function& other) const override { return &other == this; }

    static inline Value::List heard;
};

Value::List TakeHeard() { return std::exchange(Listener::heard, {}); }

/// Values that a call could sensibly take, by what the registry says of each parameter, so that calls also get past
/// their checks of arguments. Integers and numbers come in two sets, 0 and 1, for members that count from either.
class Plausible {
public:
    Value Of(const Shape& shape, int set) const {
        if (shape.type) return OfClass(shape.type(), set);
        if (shape.key) return Value::Map{{Of(*shape.key, set), Of(*shape.item, set)}};
        if (shape.item) return Value::List{Of(*shape.item, set)};
        const std::string name = shape.name();
        if (name == "boolean") return true;
        if (name == "integer") return set;
        if (name == "number") return set == 0 ? 0.5 : 1.0;
        if (name == "string") return Testing::ScratchFolder() + "/x";
        if (name == "function or nil") return listener;
        if (const Type* type = Type::Find(name); type && !type->enumerators().empty()) {
            return type->enumerators().front().value;
        }
        return {};
    }
    Value::List Arguments(const Method& method, int set) const {
        Value::List arguments;
        for (const Shape* parameter : method.parameters) arguments.push_back(Of(*parameter, set));
        return arguments;
    }
    /// For each method and field, both sets.
    Value ForMethod(const Method& method) const { return Value::List{Arguments(method, 0), Arguments(method, 1)}; }
    Value ForField(const Field& field) const { return Value::List{Of(field.shape(), 0), Of(field.shape(), 1)}; }

    /// What was made of each type so far: objects and structs to pass where a parameter wants one.
    std::map<const Type*, Value> made;
    Value listener{std::shared_ptr<Function>(std::make_shared<Listener>())};

private:
    Value OfClass(const Type& type, int set) const {
        if (type.category() == Type::Category::Enum && !type.enumerators().empty()) {
            return type.enumerators().front().value;
        }
        if (const auto found = made.find(&type); found != made.end() && !found->second.IsNil()) return found->second;
        (void)set;
        // Structs and records are made from a table of their saved fields.
        return type.category() == Type::Category::Struct || IsRecord(type) ? Value(Value::Map{}) : Value();
    }

public:
    static bool IsRecord(const Type& type) {
        for (const Type* kind = &type; kind; kind = kind->base()) {
            if (kind->isRecord()) return true;
        }
        return false;
    }
};

/// A value of a type, made as its constructor makes one: with no arguments, or with plausible ones.
Value Construct(const Type& type, const Plausible& plausible) {
    try {
        return type.Construct({});
    } catch (const std::exception&) {
    }
    for (const Method* constructor : type.FindMethods(Special::Constructor, true).methods) {
        for (int set = 0; set < 2; ++set) {
            try {
                const Value::List arguments = plausible.Arguments(*constructor, set);
                if (Value made = type.Construct(arguments); !made.IsNil()) return made;
            } catch (const std::exception&) {
            }
        }
    }
    return {};
}

/// An object of the type to call instance members on, made as a script or saved data could make one; for a type that
/// cannot be made, one of a kind of it that can. Null when there is none.
Ref<Object> Make(const Type& type, const Plausible& plausible) {
    try {
        if (type.IsA(TypeOf<Transform>())) return Ref<Object>(SceneObject::Create("holder").transform());
        if (type.IsA(TypeOf<Component>())) {
            SceneObject& holder = SceneObject::Create(std::string(type.name()));
            if (Component* component = holder.AddComponent(type)) return Ref<Object>(*component);
            holder.DestroyNow();
            return nullptr;
        }
        // Saved data makes assets and records; anything else only what its constructor makes.
        if (type.IsA(TypeOf<Asset>()) || Plausible::IsRecord(type)) return type.Create();
        return Construct(type, plausible).object();
    } catch (const std::exception&) {
        return nullptr;
    }
}

/// A struct with no constructor, as saved data makes one: written into a field of something made, and read back.
/// Saved data writes fields that scripts cannot see too, so every field counts.
Value FromHolder(const Type& type, const Plausible& plausible) {
    for (const auto& [holderType, holder] : plausible.made) {
        if (holder.IsNil()) continue;
        Value copy = holder;
        for (const Type* kind = holderType; kind; kind = kind->base()) {
            for (const auto& field : kind->fields()) {
                const Shape& shape = field->shape();
                const bool one = shape.type && &shape.type() == &type;
                const bool list = !shape.key && shape.item && shape.item->type && &shape.item->type() == &type;
                if ((!one && !list) || !field->IsWritable()) continue;
                try {
                    const Receiver receiver = Receiver::Of(copy);
                    field->Set(receiver, one ? Value(Value::Map{}) : Value(Value::List{Value(Value::Map{})}));
                    const Value read = field->Get(receiver);
                    if (one) return read;
                    if (const Value::List items = read.Items(); !items.empty()) return items.front();
                } catch (const std::exception&) {
                }
            }
        }
    }
    return {};
}

Value InstanceOf(const Type& type, const Plausible& plausible) {
    if (type.category() == Type::Category::Struct) {
        Value made = Construct(type, plausible);
        return made.IsNil() ? FromHolder(type, plausible) : made;
    }
    if (Ref<Object> made = Make(type, plausible)) return made;
    for (const Type* kind : Type::All()) {
        if (kind == &type || !kind->IsA(type)) continue;
        if (Ref<Object> made = Make(*kind, plausible)) return made;
    }
    return {};
}

/// A member as the script below sees it: its name, what to call it on (nothing when no object of its type could
/// be made), whether it is a method, how many arguments its longest form takes, and plausible arguments.
Value::Map Member(const Type& type, const Value& receiver, const std::string& name, bool isMethod, size_t count,
                  Value plausible) {
    return {{Value("type"), Value(type.fullName())},
            {Value("receiver"), receiver},
            {Value("name"), Value(name)},
            {Value("method"), Value(isMethod)},
            {Value("static"), Value(receiver.kind() == Value::Kind::Type)},
            {Value("count"), Value(count)},
            {Value("plausible"), std::move(plausible)}};
}

/// The class of an object or struct, and whether it is of a type: what the script needs to use the values that
/// calls give. Empty and false for anything else.
const Type* ClassOf(const Value& value) {
    if (value.kind() == Value::Kind::Struct) return &value.type();
    return value.object() ? &TypeOf(*value.object()) : nullptr;
}
std::string KindOf(const Value& value) {
    const Type* type = ClassOf(value);
    return type ? type->fullName() : "";
}
bool IsOf(const Value& value, const std::string& type) {
    const Type* wanted = Type::Find(type);
    const Type* kind = ClassOf(value);
    return kind && wanted && kind->IsA(*wanted);
}

bool Reachable(std::string_view name) { return !name.starts_with('(') && !name.starts_with('['); }

bool Callable(const Type& type) {
    return type.category() == Type::Category::Object || type.category() == Type::Category::Struct;
}

Value::List Members() {
    Plausible plausible;
    for (const Type* type : Type::All()) {
        if (Callable(*type)) plausible.made[type] = InstanceOf(*type, plausible);
    }
    // Structs that are kept inside other structs are found once their holders are made.
    for (const Type* type : Type::All()) {
        if (type->category() == Type::Category::Struct && plausible.made[type].IsNil()) {
            plausible.made[type] = FromHolder(*type, plausible);
        }
    }
    Value::List members;
    for (const Type* type : Type::All()) {
        if (!Callable(*type)) continue;
        const Value& instance = plausible.made[type];
        for (const auto& field : type->fields()) {
            if (!field->isPublic) continue;
            members.emplace_back(Member(*type, field->isStatic ? Value(*type) : instance, field->name, false, 1,
                                        plausible.ForField(*field)));
        }
        for (const auto& method : type->methods()) {
            if (!Reachable(method->name)) continue;
            const size_t count = method->method.parameters.size() + (method->method.takesRest ? 2 : 0);
            members.emplace_back(Member(*type, method->isStatic ? Value(*type) : instance, method->name, true, count,
                                        plausible.ForMethod(method->method)));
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

    -- One value of each class that a call or a field gave back, in the order found, also from inside the tables
    -- and containers that they gave: what the members of types that could not be made are called on.
    local given, seen = {}, {}
    local function Keep(value, depth)
        local kind = type(value) == "userdata" and kindOf(value) or ""
        if kind ~= "" then
            if not seen[kind] then seen[kind] = true given[#given + 1] = value end
        elseif depth < 2 and (type(value) == "table" or type(value) == "userdata") then
            pcall(function() for _, item in pairs(value) do Keep(item, depth + 1) end end)
        end
    end
    local function KeepAll(ok, ...)
        if not ok then return end
        for i = 1, select("#", ...) do Keep(select(i, ...), 0) end
    end

    local function Call(member)
        local receiver = member.receiver
        local got, f = pcall(function() return receiver[member.name] end)
        if not got or type(f) ~= "function" then return end
        local first = member.static and {} or {receiver}
        KeepAll(pcall(f, table.unpack(first)))
        for i = 1, count do
            local args = Args(member.count, values[i])
            if member.static then
                KeepAll(pcall(f, table.unpack(args, 1, member.count)))
            else
                KeepAll(pcall(f, receiver, table.unpack(args, 1, member.count)))
            end
        end
        for _, args in ipairs(member.plausible) do
            local n = member.count
            if member.static then
                KeepAll(pcall(f, table.unpack(args, 1, n)))
            else
                KeepAll(pcall(f, receiver, table.unpack(args, 1, n)))
            end
        end
    end

    local function Touch(member)
        local receiver = member.receiver
        KeepAll(pcall(function() return receiver[member.name] end))
        for i = 1, count do pcall(function() receiver[member.name] = values[i] end) end
        for _, value in ipairs(member.plausible) do
            pcall(function() receiver[member.name] = value end)
            KeepAll(pcall(function() return receiver[member.name] end))
        end
    end

    local function CallAll(which)
        for _, member in ipairs(members) do
            if which(member) then
                if member.method then Call(member) else Touch(member) end
            end
        end
        pcall(step)
    end

    -- Members of types that nothing made, on what the calls gave back, until the calls give nothing new.
    local function Unmade(member)
        if member.receiver ~= nil then return false end
        for _, value in ipairs(given) do
            if isOf(value, member.type) then member.receiver = value return true end
        end
        return false
    end
    CallAll(function(member) return member.receiver ~= nil end)
    repeat
        -- Fields and callbacks give what the calls of the last round made.
        for _, member in ipairs(members) do
            if not member.method and member.receiver ~= nil then
                local receiver = member.receiver
                KeepAll(pcall(function() return receiver[member.name] end))
            end
        end
        for _, value in ipairs(heard()) do Keep(value, 0) end
        local found = 0
        CallAll(function(member)
            if not Unmade(member) then return false end
            found = found + 1
            return true
        end)
    until found == 0
    local called = 0
    for _, member in ipairs(members) do
        if member.receiver ~= nil then called = called + 1 end
    end
    if unreached then
        for _, member in ipairs(members) do
            if member.receiver == nil then unreached(member.type .. " " .. member.name) end
        end
    end
    -- Then the same members of objects that have been destroyed.
    for _, member in ipairs(members) do
        if not member.static and member.receiver ~= nil then pcall(Engine.Destroy, member.receiver) end
    end
    pcall(step)
    CallAll(function(member) return member.receiver ~= nil end)
    return called / #members
)";

TEST_F(HostileCalls, EveryMemberThatLuaReachesReturnsOrRaisesALuaErrorForAnyArgument) {
    Set("members", Members());
    Set("scratch", Testing::ScratchFolder());
    Set("kindOf", Delegate<std::string(const Value&)>(&KindOf));
    Set("isOf", Delegate<bool(const Value&, const std::string&)>(&IsOf));
    Set("heard", Delegate<Value::List()>(&TakeHeard));
    // XF_UNREACHED=1 lists the members that had nothing to be called on.
    if (getenv("XF_UNREACHED")) {
        Set("unreached", Delegate<void(const std::string&)>([](const std::string& member) {
                std::fprintf(stderr, "unreached: %s\n", member.c_str());
            }));
    }
    const Value reached = lua.Run(Script);
    EXPECT_GT(reached.number(), 0.85) << "of the members, those that had something to be called on";
    Testing::TakeLog();
}

}  // namespace
