#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/meta/Method.h"

namespace Engine {

/// The names under which a type's special members are kept among its methods.
namespace Special {
constexpr std::string_view Constructor = "(new)";
constexpr std::string_view Conversion = "(from)";
constexpr std::string_view IndexGetter = "[]";
constexpr std::string_view IndexSetter = "[]=";
}  // namespace Special

/// The one description of a C++ type. It serves Lua, saved data, template copies, messages and reflection.
/// `Register` (TypeBuilder.h) fills it in; types last as long as the process.
class Type {
public:
    enum class Category { Undescribed, Object, Struct, Enum };

    struct NamedMethod {
        std::string name;
        bool isStatic = false;
        Method method;
    };
    struct Enumerator {
        std::string name;
        int64_t value;
    };

    /// By full name; null when there is none.
    static const Type* Find(std::string_view fullName);
    /// Every described type, in the order of registration.
    static const std::vector<const Type*>& All();
    /// The entry of a C++ type, described or not.
    static Type& Of(const std::type_info& info);

    Type() = default;
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    /// With its namespace: "XFramework.UI.ScrollView".
    const std::string& fullName() const { return m_fullName; }
    std::string_view name() const { return std::string_view(m_fullName).substr(m_fullName.rfind('.') + 1); }
    Category category() const { return m_category; }
    /// Whether Lua finds it by name. Its public members are reached either way.
    bool isGlobal() const { return m_isGlobal; }
    /// An object that is saved inside its holder and copied with it, where others are only referred to.
    bool isRecord() const { return m_isRecord; }
    /// Counts from 0 in the order in which types were made, so that a table of something per type can be a vector.
    uint32_t id() const { return m_id; }

    const Type* base() const { return m_base; }
    const std::vector<const Type*>& interfaces() const { return m_interfaces; }
    bool IsA(const Type& other) const {
        const Type* type = this;
        while (type && type != &other) type = type->m_base;
        return type != nullptr;
    }

    // What the type itself declares.
    const std::vector<std::unique_ptr<Field>>& fields() const { return m_fields; }
    const std::vector<std::unique_ptr<NamedMethod>>& methods() const { return m_methods; }
    const std::vector<Enumerator>& enumerators() const { return m_enumerators; }

    // These include inherited members.
    const Field* FindField(std::string_view name) const;
    const Field* FindSavedField(std::string_view name) const;
    Overloads FindMethods(std::string_view name, bool isStatic = false) const;
    /// In the order in which saved data sets them: the base's first, then as described.
    const std::vector<const Field*>& savedFields() const;

    /// A new object in its default state; empty for a type that cannot be made that way.
    Ref<Object> Create() const { return m_create ? m_create() : nullptr; }
    /// What `T(...)` does in Lua.
    Value Construct(Arguments arguments) const;
    /// Sets saved fields from a table, by name or by position. Any other key is an error.
    void Fill(Receiver receiver, const Value& table) const;
    /// The type that a table makes a record of: this one, or the kind of it that its "type" names, where this type
    /// has no saved field of that name. So a field of a base type can hold records of any kind of it.
    const Type& KindOfRecord(const Value& table) const;

    /// For structs: a copy as a value, and equality.
    Value Box(const void* data) const { return m_box(data); }
    bool Equal(const void* a, const void* b) const { return a == b || (m_equal && m_equal(a, b)); }
    /// For enumerations: the value of a name, or of several joined by "|".
    std::optional<int64_t> ParseEnum(std::string_view names) const;

private:
    friend class TypeWriter;

    std::string m_fullName;
    uint32_t m_id = 0;
    Category m_category = Category::Undescribed;
    bool m_isGlobal = true;
    bool m_isRecord = false;
    const Type* m_base = nullptr;
    std::vector<const Type*> m_interfaces;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<std::unique_ptr<NamedMethod>> m_methods;
    std::vector<Enumerator> m_enumerators;
    mutable std::vector<const Field*> m_savedFields;

    Ref<Object> (*m_create)() = nullptr;
    Value (*m_maker)(const Type&) = nullptr;
    Value (*m_box)(const void*) = nullptr;
    bool (*m_equal)(const void*, const void*) = nullptr;
};

template <class T>
const Type& TypeOf() {
    static const Type& type = Type::Of(typeid(T));
    return type;
}

/// The object's own class; for a class that was never registered, the nearest registered class that it extends.
const Type& TypeOf(const Object& object);

/// Calls the described method of that name which takes the arguments. False when the object has none.
bool TryInvoke(Object& object, std::string_view method, Arguments arguments = {});

/// The part of `TypeBuilder` that is the same for every type.
class TypeWriter {
public:
    enum FieldFlags { PlainField = 0, StaticMember = 1, SavedField = 2, PrivateField = 4 };

    explicit TypeWriter(Type& type) : m_type(type) {}

    /// Names the type. It is an error to describe a type, or to use a name, twice.
    void Begin(std::string_view fullName, Type::Category category, const Type* base);
    void AddField(std::string_view name, int flags, Method&& getter, Method&& setter);
    void AddMethod(std::string_view name, bool isStatic, Method&& method, std::initializer_list<Value> defaults);
    void AddEnumerator(std::string_view name, int64_t value);
    void AddInterface(const Type& interface) { m_type.m_interfaces.push_back(&interface); }
    void Hide() { m_type.m_isGlobal = false; }
    void MarkRecord() { m_type.m_isRecord = true; }
    void SetCreate(Ref<Object> (*create)()) { m_type.m_create = create; }
    void SetMaker(Value (*maker)(const Type&)) { m_type.m_maker = maker; }
    void SetBox(Value (*box)(const void*)) { m_type.m_box = box; }
    void SetEqual(bool (*equal)(const void*, const void*)) { m_type.m_equal = equal; }

    /// A type that has no C++ class of its own.
    static Type& NewType();

private:
    Type& m_type;
};

}  // namespace Engine
