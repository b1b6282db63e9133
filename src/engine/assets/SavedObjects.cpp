/*
 * Reads saved JSON into scenes, templates and data assets, or into plain values. `Reader` works in
 * two passes: the first makes the objects and components and notes each one with its JSON, the
 * second sets the fields, when any object of the file can already be referred to. All the while it
 * tracks its place in the file, so that an error can name it. The notes point into the parsed
 * JSON, which must outlive both passes.
 */
#include "engine/assets/SavedObjects.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "engine/base/Error.h"
#include "engine/meta/Convert.h"
#include "engine/world/SceneObject.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

/// Deeper files are hostile or broken, and reading them would only use up the stack.
constexpr int DeepestNesting = 100;

/// One component or data asset whose fields are set once every object of the file stands.
struct Unfilled {
    // These are plain pointers: the roots or the asset keep the target alive, and the caller of
    // `Reader::Read` keeps the JSON.
    Object* target;
    const Type* type;
    const Json* fields;
    // The place noted in the first pass, brought back for errors in the second.
    std::string place;
};

// "roots" decides first. An object with both "type" and "name" counts as a template, because a
// data asset takes its name from the file.
SavedFile::Kind KindOf(const Json& top) {
    if (top.contains("roots")) return SavedFile::Kind::Scene;
    if (top.contains("type") && !top.contains("name")) return SavedFile::Kind::Asset;
    return SavedFile::Kind::Template;
}

Json Parse(std::string_view json, std::string_view file) {
    try {
        return Json::parse(json);
    } catch (const Json::exception& error) {
        // The library's own prefix, such as "[json.exception.parse_error.101] ", tells a reader nothing.
        const std::string_view what = error.what();
        // The cut falls behind the bracket and its space; a message without such a prefix is kept
        // whole.
        const size_t bracket = what.starts_with('[') ? what.find("] ") : std::string_view::npos;
        throw Error("{}: not valid JSON: {}", file,
                    bracket == std::string_view::npos ? what : what.substr(bracket + 2));
    }
}

// Recursion starts at depth 0 and stops with an error beyond 100. A JSON null becomes an empty
// value.
Value PlainValue(const Json& json, std::string_view file, int depth) {
    if (depth > DeepestNesting) throw Error("{}: values are nested too deeply", file);
    switch (json.type()) {
        case Json::value_t::boolean: return json.get<bool>();
        case Json::value_t::number_integer: return json.get<int64_t>();
        // The parser gives whole numbers without a minus sign this type, so 5 arrives here too.
        // From 9223372036854775808 on, a cast would turn them negative, so they are refused.
        case Json::value_t::number_unsigned: {
            const auto number = json.get<uint64_t>();
            if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                throw Error("{}: the number {} is too big", file, number);
            }
            return static_cast<int64_t>(number);
        }
        case Json::value_t::number_float: return json.get<double>();
        case Json::value_t::string: return json.get<std::string>();
        case Json::value_t::array: {
            Value::List items;
            items.reserve(json.size());
            for (const Json& item : json) items.push_back(PlainValue(item, file, depth + 1));
            return items;
        }
        case Json::value_t::object: {
            Value::Map entries;
            for (const auto& [key, value] : json.items()) entries.emplace_back(key, PlainValue(value, file, depth + 1));
            return entries;
        }
        default: return {};
    }
}

// Reads one file: places, roots and notes gather in its members, so each file needs a new reader.
class Reader {
public:
    Reader(std::string_view file, const AssetFinder& find) : m_file(file), m_find(find) {}

    SavedFile Read(const Json& top) {
        if (!top.is_object()) Fail("a file of saved data holds one JSON object");
        SavedFile saved;
        saved.kind = KindOf(top);
        switch (saved.kind) {
            case SavedFile::Kind::Scene: ReadScene(top); break;
            case SavedFile::Kind::Asset: saved.asset = ReadAsset(top); break;
            case SavedFile::Kind::Template: m_roots.push_back(BuildObject(top, nullptr, 0)); break;
        }
        // Must follow the building above and come before the roots are moved out, since
        // `FindObject` searches `m_roots` while fields are set.
        FillAll();
        saved.roots = std::move(m_roots);
        return saved;
    }

private:
    /// Names the place in the file that is being read, for as long as it lives.
    class Step {
    public:
        // Adds a part to the place and remembers the old length, to which the destructor cuts it
        // back. Nested steps spell out "roots[0].components[2]"; they must end in reverse order,
        // as scopes do.
        Step(Reader& reader, std::string_view part) : m_reader(reader), m_length(reader.m_place.size()) {
            reader.m_place += part;
        }
        ~Step() { m_reader.m_place.resize(m_length); }

    private:
        Reader& m_reader;
        size_t m_length;
    };

    static std::string Key(std::string_view key) { return fmt::format(".{}", key); }
    static std::string Index(size_t index) { return fmt::format("[{}]", index); }

    // The message is put together before the exception unwinds the steps, so the place is still
    // whole. A leading dot is dropped: ".name" reads as "name".
    [[noreturn]] void Fail(std::string_view message) const {
        if (m_place.empty()) throw Error("{}: {}", m_file, message);
        throw Error("{}: {}: {}", m_file, m_place.substr(m_place.starts_with('.') ? 1 : 0), message);
    }

    void ReadScene(const Json& top) {
        CheckKeys(top, {"roots"});
        const Step step(*this, "roots");
        // The key exists, because `KindOf` chose this branch by it; looking up a missing key in
        // constant JSON is undefined.
        const Json& roots = top["roots"];
        if (!roots.is_array()) Fail("expected a list of objects");
        for (size_t i = 0; i < roots.size(); ++i) {
            const Step at(*this, Index(i));
            m_roots.push_back(BuildObject(roots[i], nullptr, 0));
        }
    }

    Ref<Asset> ReadAsset(const Json& top) {
        const Type& type = FindType(top, TypeOf<Asset>());
        const Ref<Object> made = type.Create();
        const Ref<Asset> asset = made.As<Asset>();
        if (!asset) Fail(fmt::format("a {} cannot be made from saved data", type.fullName()));
        // "data/Enemy.boss.json" names the asset "Enemy": the folders go, and so does everything
        // from the first dot.
        const size_t slash = m_file.find_last_of('/');
        const std::string_view stem = std::string_view(m_file).substr(slash == std::string::npos ? 0 : slash + 1);
        asset->SetName(std::string(stem.substr(0, stem.find('.'))));
        m_unfilled.push_back({asset.Get(), &type, &top, m_place});
        return asset;
    }

    // The first pass makes every object and component, so that references may point forwards.

    Ref<SceneObject> BuildObject(const Json& json, Transform* parent, int depth) {
        if (depth > DeepestNesting) Fail("objects are nested too deeply");
        if (!json.is_object()) Fail("expected an object");
        CheckKeys(json, {"name", "active", "layer", "components", "children"});
        const Ref<SceneObject> object = SceneObject::CreateDormant(Text(json, "name"));
        if (parent) object->transform().SetParent(parent, false);
        // Keys that are left out keep what a new object starts with.
        if (json.contains("active")) object->SetActive(Flag(json, "active"));
        if (json.contains("layer")) object->SetLayer(Layer(json["layer"]));
        if (json.contains("components")) BuildComponents(*object, json["components"]);
        if (json.contains("children")) {
            const Step step(*this, Key("children"));
            const Json& children = json["children"];
            if (!children.is_array()) Fail("expected a list of objects");
            for (size_t i = 0; i < children.size(); ++i) {
                const Step at(*this, Index(i));
                // The result is dropped, so the parent has to keep the child alive for the notes
                // that point to its components.
                BuildObject(children[i], &object->transform(), depth + 1);
            }
        }
        return object;
    }

    void BuildComponents(SceneObject& object, const Json& components) {
        const Step step(*this, Key("components"));
        if (!components.is_array()) Fail("expected a list of components");
        for (size_t i = 0; i < components.size(); ++i) {
            const Step at(*this, Index(i));
            const Json& entry = components[i];
            if (!entry.is_object()) Fail("expected a component");
            const Type& type = FindType(entry, TypeOf<Component>());
            // The transform is there from the start; its entry only sets its fields.
            Object* target = TypeOf(object.transform()).IsA(type) ? &object.transform() : object.AddComponent(type);
            if (!target) Fail(fmt::format("\"{}\" does not take a {}", object.name(), type.fullName()));
            // Notes the type of the actual object, not the one named in the entry: an entry that
            // names a base of the transform's type reaches the transform, and its fields must be
            // looked up there.
            m_unfilled.push_back({target, &TypeOf(*target), &entry, m_place});
        }
    }

    // The second pass sets the saved fields.

    void FillAll() {
        // Goes in the order of building, so a parent's components are filled before those of its
        // children.
        for (const Unfilled& unfilled : m_unfilled) {
            m_place = unfilled.place;
            Fill(*unfilled.target, *unfilled.type, *unfilled.fields);
        }
        m_place.clear();
    }

    void Fill(Object& target, const Type& type, const Json& fields) {
        // Unknown keys are found before any field is set, so a misspelt name is reported and not
        // ignored. "type" was used in the first pass.
        for (const auto& [key, value] : fields.items()) {
            if (key != "type" && !type.FindSavedField(key)) {
                const Step step(*this, Key(key));
                Fail(fmt::format("{} has no saved field \"{}\"", type.fullName(), key));
            }
        }
        // In the order of the description, as copies and tables set them too.
        for (const Field* field : type.savedFields()) {
            // A field that the file leaves out keeps its value from construction.
            const auto found = fields.find(field->name);
            if (found == fields.end()) continue;
            const Step step(*this, Key(field->name));
            // Stays outside the `try`: its errors already name the place, and catching them would
            // add it twice.
            Value value = ToValue(*found, &field->shape(), 0);
            try {
                field->Set(target, value);
            } catch (const Error& error) {
                Fail(error.what());
            }
        }
    }

    // `shape` says what the field expects and may be null, in which case nested values are read
    // without a type to guide them.
    Value ToValue(const Json& json, const Shape* shape, int depth) {
        if (depth > DeepestNesting) Fail("values are nested too deeply");
        switch (json.type()) {
            case Json::value_t::null: return {};
            case Json::value_t::boolean: return json.get<bool>();
            case Json::value_t::number_integer: return json.get<int64_t>();
            case Json::value_t::number_unsigned: {
                const auto number = json.get<uint64_t>();
                if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Fail("the number is too big");
                return static_cast<int64_t>(number);
            }
            case Json::value_t::number_float: return json.get<double>();
            case Json::value_t::string: return json.get<std::string>();
            case Json::value_t::array: return ToList(json, shape ? shape->item : nullptr, depth);
            case Json::value_t::object:
                // These two keys are reserved: a table that has either is read as a reference,
                // whatever the shape says.
                if (json.contains("ref") || json.contains("asset")) return Reference(json, shape);
                return ToMap(json, shape, depth);
            default: Fail("this kind of JSON value has no meaning here");
        }
    }

    Value ToList(const Json& json, const Shape* item, int depth) {
        Value::List items;
        items.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            const Step step(*this, Index(i));
            items.push_back(ToValue(json[i], item, depth + 1));
        }
        return items;
    }

    Value ToMap(const Json& json, const Shape* shape, int depth) {
        Value::Map entries;
        for (const auto& [key, value] : json.items()) {
            const Step step(*this, Key(key));
            entries.emplace_back(key, ToValue(value, Inner(shape, key), depth + 1));
        }
        return entries;
    }

    /// What a key of a table holds: a saved field of a struct or a record, or the value of a map.
    static const Shape* Inner(const Shape* shape, std::string_view key) {
        if (!shape) return nullptr;
        // Without a type the shape is a map, whose values share one shape. With a type, the field
        // decides, and an unknown key gets no shape instead of an error.
        if (!shape->type) return shape->item;
        const Field* field = shape->type().FindSavedField(key);
        return field ? &field->shape() : nullptr;
    }

    /// {"ref": "Root/Child"} is an object of this file, or its component of the type that the field takes or that
    /// "component" names; {"asset": "name", "bundle": "other"} is an asset.
    Value Reference(const Json& json, const Shape* shape) {
        const Type* wanted = shape && shape->type ? &shape->type() : nullptr;
        if (json.contains("asset")) {
            CheckKeys(json, {"asset", "bundle"});
            // A missing "bundle" becomes an empty one, which leaves the choice of place to the
            // finder. The type is null when the field does not state one.
            AssetAddress address{json.contains("bundle") ? Text(json, "bundle") : "", Text(json, "asset"), wanted};
            Ref<NamedObject> asset;
            // A finder that cannot answer says why, and the reader adds where.
            try {
                asset = m_find(address);
            } catch (const Error& error) {
                Fail(error.what());
            }
            if (!asset && address.bundle.empty()) Fail(fmt::format("there is no asset \"{}\"", address.name));
            if (!asset) Fail(fmt::format("there is no asset \"{}\" in bundle \"{}\"", address.name, address.bundle));
            return Ref<Object>(asset);
        }
        CheckKeys(json, {"ref", "component"});
        SceneObject& object = FindObject(Text(json, "ref"));
        // An explicit "component" takes precedence over the type that the field asks for.
        if (json.contains("component")) wanted = &FindType(json, TypeOf<Component>(), "component");
        // Unless a component is wanted, the reference means the object itself.
        if (!wanted || !wanted->IsA(TypeOf<Component>())) return Ref<Object>(object);
        // Components of the whole file exist by now, so the order of entries does not matter.
        Component* component = object.GetComponent(*wanted);
        if (!component) Fail(fmt::format("\"{}\" has no {}", Text(json, "ref"), wanted->fullName()));
        return Ref<Object>(component);
    }

    /// "Root/Child/Grandchild", starting at a root of this file.
    SceneObject& FindObject(std::string_view path) {
        // "Root/Child/Leaf" splits into the root "Root" and the path "Child/Leaf" below it. If
        // several roots share the name, the next is tried when the path is not found. A data asset
        // has no roots, so a "ref" in one fails.
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (const Ref<SceneObject>& root : m_roots) {
            if (root->name() != rootName) continue;
            if (slash == std::string_view::npos) return *root;
            if (Transform* found = root->transform().Find(path.substr(slash + 1))) return found->sceneObject();
        }
        Fail(fmt::format("there is no object \"{}\" in this file", path));
    }

    // Small readers that name what was expected.

    void CheckKeys(const Json& json, std::initializer_list<std::string_view> allowed) {
        // Refuses keys outside the list, so that a typing error such as "childern" is reported
        // with its place.
        for (const auto& [key, value] : json.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
            const Step step(*this, Key(key));
            Fail("this key has no meaning here");
        }
    }

    std::string Text(const Json& json, std::string_view key) {
        // Taken before the lookup, so that a missing key is named as well: "roots[0].name: is
        // missing".
        const Step step(*this, Key(key));
        const auto found = json.find(key);
        if (found == json.end()) Fail("is missing");
        if (!found->is_string()) Fail("expected a text");
        return found->get<std::string>();
    }

    // The caller makes sure that the key is there.
    bool Flag(const Json& json, std::string_view key) {
        const Step step(*this, Key(key));
        if (!json[key].is_boolean()) Fail("expected true or false");
        return json[key].get<bool>();
    }

    int Layer(const Json& json) {
        const Step step(*this, Key("layer"));
        // The type is tested first, because `get` throws on a text. Numbers run from 0 to
        // `Layers::Count` - 1.
        if (json.is_number_integer() && json.get<int64_t>() >= 0 && json.get<int64_t>() < Layers::Count) {
            return json.get<int>();
        }
        // A number out of range ends up here as -1 and fails like an unknown name.
        const int layer = json.is_string() ? Layers::NameToLayer(json.get<std::string>()) : -1;
        if (layer < 0) Fail("expected the name or the number of a layer");
        return layer;
    }

    const Type& FindType(const Json& json, const Type& base, std::string_view key = "type") {
        const std::string name = Text(json, key);
        // `Text` has removed its own step by now, so the key appears once in the place.
        const Step step(*this, Key(key));
        const Type* type = Type::Find(name);
        if (!type) Fail(fmt::format("there is no type {}", name));
        if (!type->IsA(base)) Fail(fmt::format("{} is no {}", name, base.fullName()));
        return *type;
    }

    std::string m_file;
    // Only a reference, so the finder must outlive the reader.
    const AssetFinder& m_find;
    std::string m_place;
    // Holds the roots during both passes, for ownership and for `FindObject`.
    std::vector<Ref<SceneObject>> m_roots;
    std::vector<Unfilled> m_unfilled;
};

}  // namespace

SavedFile ReadSavedFile(std::string_view json, std::string_view file, const AssetFinder& find) {
    // The parsed JSON is a temporary that lasts to the end of this statement, which covers both
    // passes.
    return Reader(file, find).Read(Parse(json, file));
}

std::optional<SavedFile::Kind> KindOfSavedFile(std::string_view json) {
    // With exceptions off, broken text gives a discarded value, which is no object and so has no
    // kind. The kind rests on the top keys alone; the rest of the file may still fail to load.
    const Json top = Json::parse(json, nullptr, false);
    if (!top.is_object()) return std::nullopt;
    return KindOf(top);
}

// Reads plain data without shapes, so "ref" and "asset" are ordinary keys here.
Value ReadJson(std::string_view json, std::string_view file) { return PlainValue(Parse(json, file), file, 0); }

}  // namespace Engine
