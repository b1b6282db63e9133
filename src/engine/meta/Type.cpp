/*
 * Keeps the process-wide registry of type descriptions and answers questions about them: finding
 * types and members, building values and filling records from tables. Type::Of makes a blank entry
 * the first time a C++ class is asked for, so references to a type can be handed out before it is
 * described. TypeWriter::Begin then names that entry and makes it findable, and the Add methods
 * give it members. Lookups walk from a type towards its base. Descriptions should be complete
 * before use, because the list of saved fields is cached when first read.
 */
#include "engine/meta/Type.h"

#include <cxxabi.h>

#include <algorithm>
#include <deque>
#include <typeindex>
#include <unordered_map>

#include "engine/base/Error.h"
#include "engine/base/Strings.h"

namespace Engine {
namespace {

/// A table that holds itself would otherwise be read for ever.
constexpr int DeepestRecord = 64;

// Types sit in a deque because adding to its end leaves the existing ones in place, and pointers
// to them are kept everywhere. The keys of byName are views into each type's own m_fullName, so
// that string must not change once it is entered. byClass also holds undescribed types; byName and
// described do not.
struct Registry {
    std::deque<Type> types;
    std::unordered_map<std::type_index, Type*> byClass;
    std::unordered_map<std::string_view, const Type*> byName;
    std::vector<const Type*> described;
};

// Made on the first call, so it is ready even when static initialisers in other source files
// register types.
Registry& TheRegistry() {
    static Immortal<Registry> registry;
    return *registry;
}

/// The nearest registered class among the bases of a class, as the compiler's run-time type information lists them
/// (the first base first); null when none is registered.
const Type* NearestRegisteredBase(const std::type_info& info) {
    // A class with no bases is neither of the two kinds below, which leaves the list empty and
    // ends the recursion with null.
    std::vector<const std::type_info*> bases;
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&info)) {
        bases.push_back(single->__base_type);
    } else if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&info)) {
        for (unsigned i = 0; i < multiple->__base_count; ++i) bases.push_back(multiple->__base_info[i].__base_type);
    }
    // All direct bases are tried before the bases of any of them; after that the search goes depth
    // first. Type::Of leaves a blank entry for each unregistered base it meets.
    for (const std::type_info* base : bases) {
        if (const Type& type = Type::Of(*base); type.category() != Type::Category::Undescribed) return &type;
    }
    for (const std::type_info* base : bases) {
        if (const Type* type = NearestRegisteredBase(*base)) return type;
    }
    return nullptr;
}

// Counts the Fill calls that are running inside one another. The check comes before the increment
// because a constructor that throws gets no destructor call; the count stays balanced. The 64th
// level still works and the 65th throws.
class RecordDepth {
public:
    RecordDepth() {
        if (s_depth == DeepestRecord) throw Error("records are nested too deeply");
        ++s_depth;
    }
    ~RecordDepth() { --s_depth; }

private:
    static inline int s_depth = 0;
};

// A string key is matched by name only, any other key by position counting from 1 as in Lua. For
// fields x and y, both "y" and 2 give index 1.
size_t SavedPosition(const Type& type, const Value& key) {
    const std::vector<const Field*>& fields = type.savedFields();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (key.kind() == Value::Kind::String ? key.string() == fields[i]->name : key == Value(i + 1)) return i;
    }
    throw CastError("{} has no saved field \"{}\"", type.fullName(), key.ToString());
}

// A saved field that is itself called "type" takes precedence, and the key is then ordinary data.
bool NamesTheKind(const Type& type, const Value& key) {
    return key.kind() == Value::Kind::String && key.string() == "type" &&
           std::ranges::none_of(type.savedFields(), [](const Field* field) { return field->name == "type"; });
}

}  // namespace

// The named type must be this one or derive from it; otherwise a table could put an unrelated type
// into a field of this type. A name that is unknown or not a string fails the same way.
const Type& Type::KindOfRecord(const Value& table) const {
    for (const auto& [key, named] : table.Entries()) {
        if (!NamesTheKind(*this, key)) continue;
        const Type* kind = named.kind() == Value::Kind::String ? Find(named.string()) : nullptr;
        if (!kind || !kind->IsA(*this)) throw CastError("\"{}\" is not a kind of {}", named.ToString(), m_fullName);
        return *kind;
    }
    return *this;
}

const Type* Type::Find(std::string_view fullName) {
    const auto found = TheRegistry().byName.find(fullName);
    return found == TheRegistry().byName.end() ? nullptr : found->second;
}

const std::vector<const Type*>& Type::All() { return TheRegistry().described; }

// The name from the type information is a placeholder until Begin replaces it. The reference to
// the map's slot lets the new entry be stored without a second lookup.
Type& Type::Of(const std::type_info& info) {
    Type*& type = TheRegistry().byClass[info];
    if (!type) {
        type = &TypeWriter::NewType();
        type->m_fullName = info.name();
    }
    return *type;
}

// The type's own fields come first, so a field hides one of the same name in a base.
const Field* Type::FindField(std::string_view name) const {
    for (const auto& field : m_fields) {
        if (field->name == name) return field.get();
    }
    return m_base ? m_base->FindField(name) : nullptr;
}

const Field* Type::FindSavedField(std::string_view name) const {
    for (const Field* field : savedFields()) {
        if (field->name == name) return field;
    }
    return nullptr;
}

// Constructors are not inherited, since a base's would make an object of the base. Derived methods
// come first in the list, and choosing replaces its candidate only for a higher score, so a
// derived method wins a tie.
Overloads Type::FindMethods(std::string_view name, bool isStatic) const {
    Overloads overloads;
    const bool inherited = name != Special::Constructor;
    for (const Type* type = this; type; type = inherited ? type->m_base : nullptr) {
        for (const auto& each : type->m_methods) {
            if (each->name == name && each->isStatic == isStatic) overloads.methods.push_back(&each->method);
        }
    }
    if (!overloads.methods.empty()) overloads.label = fmt::format("{}.{}", this->name(), name);
    return overloads;
}

// Built on first use and then kept, so a saved field added later to this type or a base would be
// missed. A redeclared field replaces the base's and moves to the end: a base with x and y and a
// derived x give y, x. An empty list counts as not built and is simply worked out again.
const std::vector<const Field*>& Type::savedFields() const {
    if (!m_savedFields.empty()) return m_savedFields;
    if (m_base) m_savedFields = m_base->savedFields();
    for (const auto& field : m_fields) {
        if (!field->isSaved) continue;
        std::erase_if(m_savedFields, [&](const Field* hidden) { return hidden->name == field->name; });
        m_savedFields.push_back(field.get());
    }
    return m_savedFields;
}

// Once a type has described constructors, they alone decide, and a mismatch throws. Without them,
// only a call with no arguments can succeed: the nearest maker among the type and its bases runs,
// and is given this type rather than the one it was found on.
Value Type::Construct(Arguments arguments) const {
    const Overloads constructors = FindMethods(Special::Constructor, true);
    if (!constructors.methods.empty()) {
        FirstResult result;
        constructors.Invoke({}, arguments, result);
        return std::move(result.value);
    }
    for (const Type* type = this; type && arguments.empty(); type = type->m_base) {
        if (type->m_maker) return type->m_maker(*this);
    }
    throw Error("{} has no such constructor", m_fullName);
}

void Type::Fill(Receiver receiver, const Value& table) const {
    const RecordDepth depth;
    // Kept in a local because values holds pointers into it until the last field is set.
    const Value::Map entries = table.Entries();
    std::vector<const Value*> values(savedFields().size());
    // All keys are resolved before anything is set, so an unknown key throws with the receiver
    // unchanged. If a name and a position mean the same field, the entry read last counts.
    for (const auto& [key, value] : entries) {
        if (!NamesTheKind(*this, key)) values[SavedPosition(*this, key)] = &value;
    }
    // Fields are set in saved order, whatever order the table has; those it does not mention keep
    // their values.
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i]) savedFields()[i]->Set(receiver, *values[i]);
    }
}

// Values are combined bit by bit, so names worth 1 and 4 give 5. One unknown name makes the whole
// result empty.
std::optional<int64_t> Type::ParseEnum(std::string_view names) const {
    int64_t value = 0;
    for (const std::string_view name : Split(names, '|')) {
        const auto found = std::ranges::find(m_enumerators, Trim(name), &Enumerator::name);
        if (found == m_enumerators.end()) return {};
        value |= found->value;
    }
    return value;
}

// Only a described class is cached in the object. The fallback is looked up each time, so a class
// registered later is still picked up.
const Type& TypeOf(const Object& object) {
    if (object.m_type) return *object.m_type;
    const Type& type = Type::Of(typeid(object));
    if (type.category() != Type::Category::Undescribed) return *(object.m_type = &type);
    // A class of the shell's own that scripts need not know by name shows as the registered class it extends.
    const Type* base = NearestRegisteredBase(typeid(object));
    // The registered base found may lie outside the Object hierarchy, as with a second base class;
    // Object itself is used then.
    return base && base->IsA(TypeOf<Object>()) ? *base : TypeOf<Object>();
}

// False means only that no method took the arguments. Errors thrown by the chosen method reach the
// caller, and its results are dropped.
bool TryInvoke(Object& object, std::string_view method, Arguments arguments) {
    const Overloads overloads = TypeOf(object).FindMethods(method);
    if (!overloads.Choose(arguments)) return false;
    FirstResult ignored;
    overloads.Invoke(object, arguments, ignored);
    return true;
}

// The id is the index in the deque, so the first type gets 0. The new type cannot be found by name
// until Begin has run.
Type& TypeWriter::NewType() {
    std::deque<Type>& types = TheRegistry().types;
    Type& type = types.emplace_back();
    type.m_id = static_cast<uint32_t>(types.size() - 1);
    return type;
}

void TypeWriter::Begin(std::string_view fullName, Type::Category category, const Type* base) {
    if (m_type.m_category != Type::Category::Undescribed || Type::Find(fullName)) {
        throw Error("{} is registered twice", fullName);
    }
    // The name has to be stored before it is entered below, because the map's key is a view of
    // this member.
    m_type.m_fullName = fullName;
    m_type.m_category = category;
    m_type.m_base = base;
    TheRegistry().byName.emplace(m_type.m_fullName, &m_type);
    TheRegistry().described.push_back(&m_type);
}

// Flags combine as bits: SavedField with PrivateField is 6, a field that is saved but hidden from
// Lua. The label uses the type's name, so Begin must come first. Each field is allocated on its
// own so that pointers to it survive the vector's growth.
void TypeWriter::AddField(std::string_view name, int flags, Method&& getter, Method&& setter) {
    m_type.m_fields.push_back(std::make_unique<Field>(Field{
        .name = std::string(name),
        .label = fmt::format("{}.{}", m_type.name(), name),
        .isStatic = (flags & StaticMember) != 0,
        .isSaved = (flags & SavedField) != 0,
        .isPublic = (flags & PrivateField) == 0,
        .getter = std::move(getter),
        .setter = std::move(setter),
    }));
}

void TypeWriter::AddMethod(std::string_view name, bool isStatic, Method&& method,
                           std::initializer_list<Value> defaults) {
    // The number of required arguments is parameters minus defaults in unsigned arithmetic; one
    // parameter with two defaults would wrap round to a huge count.
    if (defaults.size() > method.parameters.size()) throw Error("{} has more defaults than parameters", name);
    method.defaults = defaults;
    m_type.m_methods.push_back(
        std::make_unique<Type::NamedMethod>(Type::NamedMethod{std::string(name), isStatic, std::move(method)}));
}

// ParseEnum takes the first match, so if a name is added twice the earlier value counts.
void TypeWriter::AddEnumerator(std::string_view name, int64_t value) {
    m_type.m_enumerators.push_back({std::string(name), value});
}

}  // namespace Engine
