#include <unistd.h>

#include <map>
#include <utility>

#include "content/AssetBundleManager.h"
#include "core/ScheduleService.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonFixture.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SavedObjects.h"
#include "engine/assets/Zip.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/input/Input.h"
#include "engine/meta/Type.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/web/WebRequest.h"
#include "engine/world/SceneObject.h"
#include "lua/LuaCollisionTrigger.h"
#include "lua/LuaManager.h"
#include "lua/ShellContent.h"
#include "scene/TimeMachineControl.h"
#include "support/LuaTest.h"
#include "ui/EmojiText.h"
#include "ui/HyperlinkTexts.h"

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
Value NewListener() { return std::shared_ptr<Function>(std::make_shared<Listener>()); }

/// Whether saved data makes objects of the type inside their holders: a record, or a kind of one.
bool IsRecord(const Type& type) {
    for (const Type* kind = &type; kind; kind = kind->base()) {
        if (kind->isRecord()) return true;
    }
    return false;
}

/// Values that a call could sensibly take, by what the registry says of each parameter, so that calls also get past
/// their checks of arguments. Integers and numbers come in two sets, 0 and 1, for members that count from either.
class Plausible {
public:
    Value Of(const Shape& shape, int set) const {
        if (shape.type) return OfClass(shape.type());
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
    Value listener = NewListener();

private:
    Value OfClass(const Type& type) const {
        if (type.category() == Type::Category::Enum && !type.enumerators().empty()) {
            return type.enumerators().front().value;
        }
        if (const auto found = made.find(&type); found != made.end() && !found->second.IsNil()) return found->second;
        // Structs and records are made from a table of their saved fields.
        return type.category() == Type::Category::Struct || IsRecord(type) ? Value(Value::Map{}) : Value();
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
        if (type.IsA(TypeOf<Asset>()) || IsRecord(type)) return type.Create();
        return Construct(type, plausible).object();
    } catch (const std::exception&) {
        return nullptr;
    }
}

/// The value of a field that holds one, or the first of a field that holds a list.
Value First(const Value& read, bool one) {
    if (one || read.IsNil()) return read;
    const Value::List items = read.Items();
    return items.empty() ? Value() : items.front();
}

/// A struct with no constructor, as saved data makes one: written into a field of something made, and read back.
/// Saved data writes fields that scripts cannot see too, so every field counts.
Value FromHolder(const Type& type, const Plausible& plausible) {
    for (const Type* holderType : Type::All()) {
        const auto holder = plausible.made.find(holderType);
        if (holder == plausible.made.end() || holder->second.IsNil()) continue;
        Value copy = holder->second;
        for (const Type* kind = holderType; kind; kind = kind->base()) {
            for (const auto& field : kind->fields()) {
                const Shape& shape = field->shape();
                const bool one = shape.type && &shape.type() == &type;
                const bool list = !shape.key && shape.item && shape.item->type && &shape.item->type() == &type;
                if ((!one && !list) || !field->IsWritable()) continue;
                try {
                    // What the field holds already, or else what it holds once saved data has written it.
                    const Receiver receiver = Receiver::Of(copy);
                    if (Value held = First(field->Get(receiver), one); !held.IsNil()) return held;
                    field->Set(receiver, one ? Value(Value::Map{}) : Value(Value::List{Value(Value::Map{})}));
                    return First(field->Get(receiver), one);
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

// What only content, a graph, a load or the player's fingers make, made the way the shell makes it. The walker calls
// the members of each type on the first of these that is of it, and on what their members give in turn.

/// A figure that plays a skeleton: its skeleton, animation state and data follow from its members.
Value::List Figure() {
    auto& animation = SceneObject::Create("figure").AddComponent<SkeletonAnimation>();
    animation.skeletonDataAsset = Testing::FigureAsset();
    animation.animationName = "wave";
    animation.loop = true;
    animation.Initialize();
    return {Ref<Object>(animation), Ref<Object>(animation.skeletonDataAsset->skeletonJson)};
}

/// A written timeline with a track of each kind, playing on a director with its tracks bound, so that the calls
/// change what a live graph reads.
Value::List Timeline() {
    const Ref<AnimationReferenceAsset> wave = New<AnimationReferenceAsset>();
    wave->skeletonDataAsset = Testing::FigureAsset();
    wave->animationName = "wave";
    const Ref<TimelineAsset> timeline =
        ReadSavedFile(R"({"type": "Engine.TimelineAsset", "tracks": [
        {"type": "TimeMachineTrack", "name": "machine", "clips": [
            {"start": 0, "duration": 1, "content": {"type": "TimeMachineClip", "markerLabel": "loop"}},
            {"start": 1, "duration": 1,
             "content": {"type": "TimeMachineClip", "action": "JumpToMarker", "markerToJumpTo": "loop"}}]},
        {"type": "DialogueTrack", "name": "speech", "clips": [{"start": 0, "duration": 2,
            "content": {"type": "DialogueClip", "template": {"dialogueLine": ["hello"]}}}]},
        {"type": "AnimationRandomTrack", "name": "actor", "clips": [{"start": 0, "duration": 2,
            "content": {"type": "AnimationRandomClip", "template": {"start": 0, "end": 1}}}]},
        {"type": "SkeletonAnimationTrack", "name": "spine", "clips": [{"start": 0, "duration": 2,
            "content": {"type": "SpineTimelineClip", "template": {"animationReference": {"asset": "wave"}}}}],
         "markers": [{"type": "SpineTimelineMarker", "time": 0.5, "action": "SetAnimation",
                      "animationReference": {"asset": "wave"}}]}]})",
                      "Cut.json", [&](const AssetAddress&) -> Ref<NamedObject> { return wave; })
            .asset.As<TimelineAsset>();
    SceneObject& cut = SceneObject::Create("cut");
    cut.AddComponent<TimeMachineControl>();
    auto& director = cut.AddComponent<PlayableDirector>();
    director.wrapMode = DirectorWrapMode::Loop;
    director.SetPlayableAsset(timeline.Get());
    director.SetBinding("speech", SceneObject::Create("speech").AddComponent(*Type::Find("Engine.Text")));
    director.SetBinding("actor", &SceneObject::Create("actor").AddComponent<Animator>());
    auto& actor = SceneObject::Create("spine").AddComponent<SkeletonAnimation>();
    actor.skeletonDataAsset = wave->skeletonDataAsset;
    director.SetBinding("spine", &actor);
    director.Play();
    Testing::StepFrames(3, 0.25);

    Value::List made{Ref<Object>(director), Ref<Object>(timeline)};
    for (const Ref<TrackAsset>& track : timeline->tracks) {
        made.emplace_back(track);
        for (const TimelineClip& clip : track->clips) made.insert(made.end(), {ToValue(clip), Value(clip.asset)});
        for (const Ref<Marker>& marker : track->markers) made.emplace_back(marker);
    }
    return made;
}

/// A bundle file in the scratch folder, opened as the bundle registry opens one, and an asset loaded from it.
Value::List BundleFile() {
    const std::string path = Testing::ScratchFolder() + "/notes.bundle";
    WriteFile(path, AssetBundle::Build("notes", {{"a.txt", "x"}, {"Town.json", R"({"roots": [{"name": "Street"}]})"}}));
    const Ref<AssetBundleRequest> request = AssetBundle::LoadFromFileAsync(path);
    if (!Testing::StepUntil([&] { return request->isDone(); }) || !request->assetBundle()) return {};
    return {Ref<Object>(request), Ref<Object>(request->assetBundle()),
            Ref<Object>(request->assetBundle()->LoadAssetAsync("a"))};
}

/// The Lua host over a package with a script bundle, as the launcher starts it. Its main script hands a cart's
/// contacts to the listener, since scripts see a contact only in such a function. Then a scene load out of the bundle
/// through the bundle manager, as the asset service starts one; the bundle holds no such scene, so the load fails
/// once the bundle is open.
Value::List Host() {
    using LuaFramework::LuaManager;
    Testing::ShellContent content;
    content.Package(content.Signed({{"Basic/Main", R"(
        function OnUpdate() end
        Cart = {}
        function Listen(keep) function Cart.OnCollisionEnter(o, contact) keep(contact) end end
    )"}}));
    Testing::ShellContent::Start();
    LuaManager::Init();
    LuaManager::StartMain([] {});
    if (!Testing::StepUntil([] { return !LuaManager::instance()->Disposed(); })) return {};
    LuaManager::GetFunc<void(const Value&)>("Listen")(NewListener());
    SceneObject::Create("Wall").AddComponent<BoxCollider>();
    SceneObject& cart = SceneObject::Create("Cart");
    cart.AddComponent<BoxCollider>();
    cart.AddComponent<LuaFramework::LuaCollisionTrigger>();
    Testing::StepFrames(2, 0.02);

    Value::List made = TakeHeard();
    made.emplace_back(AssetBundles::AssetBundleManager::LoadLevelAsync("luascripts", "Town", true));
    Testing::StepFrames(3);
    return made;
}

/// A zip archive that is being written in the scratch folder.
Value::List Archive() {
    return {TypeOf<ZipWriter>().Construct({{Value(Testing::ScratchFolder() + "/made.zip"), Value(65001)}})};
}

/// A finger held on the screen, so that the components that follow touches are called while one is down.
Value::List Finger() {
    Input::Post({.kind = PointerAction::Kind::Down, .position = {10, 10}});
    Testing::StepFrames(1);
    return {};
}

/// A texture download, whose handler makes the picture.
Value::List TextureDownload() {
    return {Value(WebRequest::GetTexture(Testing::ScratchFolder() + "/picture.png")->downloadHandler)};
}

/// Timers that have ticked: scripts hold them only in their callbacks, which the listener stands for here.
Value::List Ticks() {
    using namespace XFramework::Service;
    const auto keep = FromValue<Schedules::ScheduleCallback>(NewListener());
    ScheduleService::Init();
    ScheduleService::Loop({}, 0, 1, true, false, keep);
    Schedules::HighTickSchedule::Start({}, 0, 1, true, false, keep, keep);
    ScheduleService::Update();
    return TakeHeard();
}

/// Texts that have laid out a link and know an emoji, on a canvas.
Value::List Texts() {
    XFramework::UI::EmojiText::Init("id\ttag\tfile\tx\ty\tsize\n1\tsmile\tface\t0\t0\t16\n");
    SceneObject& canvas = SceneObject::Create("canvas");
    canvas.AddComponent<Canvas>();
    auto& text = SceneObject::Create("links", &canvas.transform()).AddComponent<XFramework::UI::LinkImageText>();
    text.SetText("Go to the <a href=shop >Shop</a> now");
    Testing::StepFrames(1);
    return {Ref<Object>(text)};
}

constexpr Value::List (*Makers[])() = {&Figure, &Timeline,        &BundleFile, &Host, &Archive,
                                       &Finger, &TextureDownload, &Ticks,      &Texts};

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

bool Reachable(std::string_view name) { return !name.starts_with('(') && !name.starts_with('['); }

bool Callable(const Type& type) {
    return type.category() == Type::Category::Object || type.category() == Type::Category::Struct;
}

/// What the makers made comes first, for its own class and the classes it is a kind of.
void TakeMade(Plausible& plausible) {
    for (const auto maker : Makers) {
        for (const Value& value : maker()) {
            for (const Type* type = ClassOf(value); type; type = type->base()) plausible.made.try_emplace(type, value);
        }
    }
}

Value::List Members() {
    Plausible plausible;
    TakeMade(plausible);
    for (const Type* type : Type::All()) {
        if (Callable(*type) && !plausible.made.contains(type)) plausible.made[type] = InstanceOf(*type, plausible);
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
                    -1, 0, 1e308, dead, function() end, true, "", "\xff\xfe<a href=", 2147483648, 1e-310,
                    {math.mininteger, 0 / 0, dead}, {[1.5] = 1, x = math.huge, time = 0 / 0}}
    local count = 21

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
            -- In the order of the keys, which a table's own order is not.
            pcall(function()
                local keys = {}
                for key in pairs(value) do keys[#keys + 1] = key end
                table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
                for _, key in ipairs(keys) do Keep(value[key], depth + 1) end
            end)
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
        local n = member.count
        local function CallWith(args)
            if member.static then
                KeepAll(pcall(f, table.unpack(args, 1, n)))
            else
                KeepAll(pcall(f, receiver, table.unpack(args, 1, n)))
            end
        end
        CallWith({})
        for i = 1, count do CallWith(Args(n, values[i])) end
        for _, args in ipairs(member.plausible) do CallWith(args) end
        -- Sensible arguments but one, so that each hostile value also reaches past the checks of the others.
        for position = 1, n do
            for i = 1, count do
                local args = table.move(member.plausible[1], 1, n, 1, {})
                args[position] = values[i]
                CallWith(args)
            end
        end
    end

    local function Touch(member)
        local receiver = member.receiver
        KeepAll(pcall(function() return receiver[member.name] end))
        for _, value in ipairs(member.plausible) do
            pcall(function() receiver[member.name] = value end)
            KeepAll(pcall(function() return receiver[member.name] end))
        end
        -- The hostile values last, so that the frames that follow run on the last one that the field took.
        for i = 1, count do pcall(function() receiver[member.name] = values[i] end) end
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
    EXPECT_GT(reached.number(), 0.99) << "of the members, those that had something to be called on";
    Testing::TakeLog();
}

}  // namespace
