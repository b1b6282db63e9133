#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format.h>

#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/script/Bridge.h"
#include "engine/script/Modules.h"

// Protocol buffers for scripts, on messages built at run time from the descriptor sets that the scripts load.
// A message is a table keyed by field name. 64-bit integers stay exact: an unsigned one above the signed range is
// the Lua integer with the same bits. Enums decode to their names, and encode from a name or a number.
namespace Engine {
namespace {

namespace proto = google::protobuf;
using Field = proto::FieldDescriptor;
using Reflection = proto::Reflection;
using proto::internal::WireFormat;
using proto::internal::WireFormatLite;

/// How deep messages may nest, both ways; it is also the wire reader's limit.
constexpr int MaxDepth = 100;

/// The types that one VM has loaded. It lives in a userdata that the module's functions hold, so it goes with them.
struct Schema {
    proto::DescriptorPool pool;
    proto::DynamicMessageFactory factory{&pool};
    /// The files that were taken from the library's own descriptions.
    std::set<std::string> libraryFiles;

    static Schema& Of(lua_State* state) { return *static_cast<Schema*>(lua_touserdata(state, lua_upvalueindex(1))); }
    static int Release(lua_State* state) {
        static_cast<Schema*>(lua_touserdata(state, 1))->~Schema();
        return 0;
    }

    /// A name may start with a ".", as it does inside descriptors.
    const proto::Descriptor& Message(std::string_view name, std::string_view caller) const {
        const proto::Descriptor* type = pool.FindMessageTypeByName(Qualified(name));
        if (!type) throw Error("{}: no message type '{}' is loaded", caller, name);
        return *type;
    }
    const proto::EnumDescriptor& Enum(std::string_view name, std::string_view caller) const {
        const proto::EnumDescriptor* type = pool.FindEnumTypeByName(Qualified(name));
        if (!type) throw Error("{}: no enum type '{}' is loaded", caller, name);
        return *type;
    }

    std::unique_ptr<proto::Message> New(const proto::Descriptor& type) {
        return std::unique_ptr<proto::Message>(factory.GetPrototype(&type)->New());
    }

private:
    static std::string Qualified(std::string_view name) {
        return std::string(name.starts_with('.') ? name.substr(1) : name);
    }
};

/// The library's own complaints, such as a proto2 string that it serializes although it is not UTF-8, go to the
/// engine log rather than straight to standard error. None of them stops what the library does.
void ForwardLibraryLog(proto::LogLevel, const char*, int, const std::string& message) {
    Log::Warning("pb: {}", message);
}

/// Pushes a new schema. Its finalizer destroys it; the memory is Lua's.
void PushSchema(lua_State* state) {
    Reserve(state, 2);
    if (luaL_newmetatable(state, "pb.schema")) {
        lua_pushcfunction(state, &Schema::Release);
        lua_setfield(state, -2, "__gc");
    }
    new (lua_newuserdatauv(state, sizeof(Schema), 0)) Schema();
    lua_insert(state, -2);
    lua_setmetatable(state, -2);
}

std::string_view CheckText(lua_State* state, int index) {
    luaL_checkstring(state, index);
    return TextAt(state, index);
}

/// The library reads at most 2 GiB at once.
int SizeOf(std::string_view bytes, std::string_view caller) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw Error("{}: the bytes are too long", caller);
    return static_cast<int>(bytes.size());
}

/// Strings of proto3 files must be UTF-8; those of proto2 files may hold any bytes.
bool NeedsUtf8(const Field& field) {
    return field.type() == Field::TYPE_STRING && field.file()->syntax() == proto::FileDescriptor::SYNTAX_PROTO3;
}

/// Sets a singular field, or adds to a repeated one.
template <class T>
void Put(proto::Message& message, const Field& field, T value,
         void (Reflection::*set)(proto::Message*, const Field*, T) const,
         void (Reflection::*add)(proto::Message*, const Field*, T) const) {
    (message.GetReflection()->*(field.is_repeated() ? add : set))(&message, &field, std::move(value));
}

/// Gets a singular field (at index -1), or one item of a repeated one.
template <class T>
T Get(const proto::Message& message, const Field& field, int index,
      T (Reflection::*single)(const proto::Message&, const Field*) const,
      T (Reflection::*repeated)(const proto::Message&, const Field*, int) const) {
    const Reflection& reflection = *message.GetReflection();
    return index < 0 ? (reflection.*single)(message, &field) : (reflection.*repeated)(message, &field, index);
}

// ---- Loading descriptor sets

class ErrorText : public proto::DescriptorPool::ErrorCollector {
public:
    void AddError(const std::string& file, const std::string& element, const proto::Message*, ErrorLocation,
                  const std::string& message) override {
        m_text += fmt::format("{}{}: {}: {}", m_text.empty() ? "" : "; ", file, element, message);
    }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

/// Builds the files of a descriptor set, each after the files that it imports, in whatever order the set holds them.
/// A file that is already loaded with the same content is taken as it is.
class SetLoader {
public:
    SetLoader(Schema& schema, const proto::FileDescriptorSet& set) : m_schema(schema) {
        for (const proto::FileDescriptorProto& file : set.file()) m_files.emplace(file.name(), &file);
    }

    void Run() {
        for (const auto& [name, file] : m_files) Build(name);
    }

private:
    void Build(const std::string& name) {
        if (m_built.contains(name)) return;
        if (!m_building.insert(name).second) throw Error("pb.load: {} imports itself", name);
        if (const proto::FileDescriptorProto* file = Find(name)) {
            for (const std::string& dependency : file->dependency()) Build(dependency);
            ErrorText errors;
            if (!m_schema.pool.BuildFileCollectingErrors(*file, &errors)) throw Error("pb.load: {}", errors.text());
        }
        m_building.erase(name);
        m_built.insert(name);
    }

    /// From the set; else, for an import that the set leaves out and that is not loaded yet, the library's own
    /// description, which it has of its well-known types. Nothing when the file is there already, or when the pool
    /// is to name the missing import.
    const proto::FileDescriptorProto* Find(const std::string& name) {
        // The library describes its files in other words than protoc does, but they are the same files.
        if (m_schema.libraryFiles.contains(name)) return nullptr;
        if (const auto found = m_files.find(name); found != m_files.end()) return found->second;
        if (m_schema.pool.FindFileByName(name)) return nullptr;
        const proto::FileDescriptor* known = proto::DescriptorPool::generated_pool()->FindFileByName(name);
        if (!known) return nullptr;
        known->CopyTo(&m_copies.emplace_back());
        m_schema.libraryFiles.insert(name);
        return &m_copies.back();
    }

    Schema& m_schema;
    std::map<std::string, const proto::FileDescriptorProto*> m_files;
    std::deque<proto::FileDescriptorProto> m_copies;
    std::set<std::string> m_building;
    std::set<std::string> m_built;
};

// ---- From a table to a message

/// Fills a message from a Lua table, read raw, naming the field of every wrong value.
class Writer {
public:
    Writer(lua_State* state, proto::MessageFactory& factory) : m_state(state), m_factory(factory) {}

    void Fill(proto::Message& message, int table, int depth) {
        const proto::Descriptor& type = *message.GetDescriptor();
        if (depth > MaxDepth) throw Error("pb.encode: {} nests deeper than {} levels", type.full_name(), MaxDepth);
        Reserve(m_state, 4);
        table = lua_absindex(m_state, table);
        for (lua_pushnil(m_state); lua_next(m_state, table); lua_pop(m_state, 1)) {
            if (lua_type(m_state, -2) != LUA_TSTRING)
                throw Error("pb.encode: {} takes field names, not a {}", type.full_name(), luaL_typename(m_state, -2));
            const Field* field = type.FindFieldByName(std::string(TextAt(m_state, -2)));
            if (!field) throw Error("pb.encode: {} has no field '{}'", type.full_name(), TextAt(m_state, -2));
            SetField(message, *field, lua_gettop(m_state), depth);
        }
    }

private:
    void SetField(proto::Message& message, const Field& field, int value, int depth) {
        if (field.is_map())
            FillMap(message, field, value, depth);
        else if (field.is_repeated())
            FillList(message, field, value, depth);
        else
            SetValue(message, field, value, depth);
    }

    void FillList(proto::Message& message, const Field& field, int list, int depth) {
        CheckList(field, list);
        for (lua_Integer i = 1, count = static_cast<lua_Integer>(lua_rawlen(m_state, list)); i <= count; ++i) {
            lua_rawgeti(m_state, list, i);
            SetValue(message, field, lua_gettop(m_state), depth);
            lua_pop(m_state, 1);
        }
    }

    /// Each pair is an entry message with its key and value fields.
    void FillMap(proto::Message& message, const Field& field, int map, int depth) {
        if (!lua_istable(m_state, map)) throw WrongType(field, "a table", map);
        const proto::Descriptor& entryType = *field.message_type();
        for (lua_pushnil(m_state); lua_next(m_state, map); lua_pop(m_state, 1)) {
            proto::Message& entry = *message.GetReflection()->AddMessage(&message, &field, &m_factory);
            const int value = lua_gettop(m_state);
            SetValue(entry, *entryType.map_key(), value - 1, depth + 1);
            SetValue(entry, *entryType.map_value(), value, depth + 1);
        }
    }

    /// One value of a field: the field itself when it is singular, else one more item of it.
    void SetValue(proto::Message& message, const Field& field, int value, int depth) {
        switch (field.cpp_type()) {
            case Field::CPPTYPE_INT32:
                return Put<int32_t>(
                    message, field,
                    Integer(field, value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()),
                    &Reflection::SetInt32, &Reflection::AddInt32);
            case Field::CPPTYPE_INT64:
                return Put<int64_t>(message, field, Integer(field, value), &Reflection::SetInt64,
                                    &Reflection::AddInt64);
            case Field::CPPTYPE_UINT32:
                return Put<uint32_t>(message, field, Integer(field, value, 0, std::numeric_limits<uint32_t>::max()),
                                     &Reflection::SetUInt32, &Reflection::AddUInt32);
            case Field::CPPTYPE_UINT64:
                return Put<uint64_t>(message, field, static_cast<uint64_t>(Integer(field, value)),
                                     &Reflection::SetUInt64, &Reflection::AddUInt64);
            case Field::CPPTYPE_DOUBLE:
                return Put<double>(message, field, Number(field, value), &Reflection::SetDouble,
                                   &Reflection::AddDouble);
            case Field::CPPTYPE_FLOAT:
                return Put<float>(message, field, Float(field, value), &Reflection::SetFloat, &Reflection::AddFloat);
            case Field::CPPTYPE_BOOL:
                if (lua_type(m_state, value) != LUA_TBOOLEAN) throw WrongType(field, "a boolean", value);
                return Put<bool>(message, field, lua_toboolean(m_state, value) != 0, &Reflection::SetBool,
                                 &Reflection::AddBool);
            case Field::CPPTYPE_ENUM:
                return Put<int>(message, field, EnumNumber(field, value), &Reflection::SetEnumValue,
                                &Reflection::AddEnumValue);
            case Field::CPPTYPE_STRING:
                return Put<std::string>(message, field, Text(field, value), &Reflection::SetString,
                                        &Reflection::AddString);
            case Field::CPPTYPE_MESSAGE:
                if (!lua_istable(m_state, value)) throw WrongType(field, "a table", value);
                const Reflection& reflection = *message.GetReflection();
                return Fill(field.is_repeated() ? *reflection.AddMessage(&message, &field, &m_factory)
                                                : *reflection.MutableMessage(&message, &field, &m_factory),
                            value, depth + 1);
        }
    }

    /// A table whose keys are exactly 1..n.
    void CheckList(const Field& field, int list) {
        if (!lua_istable(m_state, list)) throw WrongType(field, "a list", list);
        const size_t length = lua_rawlen(m_state, list);
        size_t count = 0;
        for (lua_pushnil(m_state); lua_next(m_state, list); lua_pop(m_state, 1)) {
            const bool position = lua_isinteger(m_state, -2) && lua_tointeger(m_state, -2) >= 1 &&
                                  static_cast<size_t>(lua_tointeger(m_state, -2)) <= length;
            count += position ? 1 : length + 1;
        }
        if (count != length) throw Error("pb.encode: {} takes a list, and this table is none", field.full_name());
    }

    lua_Integer Integer(const Field& field, int value, lua_Integer lowest = std::numeric_limits<lua_Integer>::min(),
                        lua_Integer highest = std::numeric_limits<lua_Integer>::max()) {
        if (lua_type(m_state, value) != LUA_TNUMBER) throw WrongType(field, "an integer", value);
        int exact = 0;
        const lua_Integer number = lua_tointegerx(m_state, value, &exact);
        if (!exact)
            throw Error("pb.encode: {} takes an integer, not {}", field.full_name(), lua_tonumber(m_state, value));
        if (number < lowest || number > highest)
            throw Error("pb.encode: {} is out of the range of {}", number, field.full_name());
        return number;
    }

    double Number(const Field& field, int value) {
        if (lua_type(m_state, value) != LUA_TNUMBER) throw WrongType(field, "a number", value);
        return lua_tonumber(m_state, value);
    }

    float Float(const Field& field, int value) {
        const double number = Number(field, value);
        if (std::isfinite(number) && std::abs(number) > std::numeric_limits<float>::max())
            throw Error("pb.encode: {} is out of the range of {}", number, field.full_name());
        return static_cast<float>(number);
    }

    std::string Text(const Field& field, int value) {
        if (lua_type(m_state, value) != LUA_TSTRING) throw WrongType(field, "a string", value);
        std::string text(TextAt(m_state, value));
        if (NeedsUtf8(field) && !IsValidUtf8(text)) throw Error("pb.encode: {} takes UTF-8 text", field.full_name());
        return text;
    }

    /// A name of the enum, or a number. A proto2 enum is closed: it takes only the numbers it names.
    int EnumNumber(const Field& field, int value) {
        const proto::EnumDescriptor& type = *field.enum_type();
        if (lua_type(m_state, value) == LUA_TSTRING) {
            const proto::EnumValueDescriptor* named = type.FindValueByName(std::string(TextAt(m_state, value)));
            if (!named)
                throw Error("pb.encode: {} takes a value of {}, and '{}' is none", field.full_name(), type.full_name(),
                            TextAt(m_state, value));
            return named->number();
        }
        if (lua_type(m_state, value) != LUA_TNUMBER) throw WrongType(field, "an enum name or number", value);
        const auto number = static_cast<int>(
            Integer(field, value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        if (type.file()->syntax() == proto::FileDescriptor::SYNTAX_PROTO2 && !type.FindValueByNumber(number))
            throw Error("pb.encode: {} takes a value of {}, and {} is none", field.full_name(), type.full_name(),
                        number);
        return number;
    }

    Error WrongType(const Field& field, std::string_view expected, int value) {
        return Error("pb.encode: {} takes {}, not a {}", field.full_name(), expected, luaL_typename(m_state, value));
    }

    lua_State* m_state;
    proto::MessageFactory& m_factory;
};

std::string Serialize(const proto::Message& message) {
    std::string bytes;
    {
        proto::io::StringOutputStream stream(&bytes);
        proto::io::CodedOutputStream output(&stream);
        // Map entries in the order of their keys, so that the same table always gives the same bytes.
        output.SetSerializationDeterministic(true);
        if (!message.SerializePartialToCodedStream(&output))
            throw Error("pb.encode: the {} is too large", message.GetTypeName());
    }
    return bytes;
}

// ---- From bytes to a message

/// Merges wire bytes into a message field by field, so that a failure names the field where it happened. Nested
/// messages and strings are read here; every other kind of field is left to the library.
class WireReader {
public:
    explicit WireReader(proto::MessageFactory& factory) : m_factory(factory) {}

    void Merge(proto::Message& message, proto::io::CodedInputStream& input) {
        const proto::Descriptor& type = *message.GetDescriptor();
        for (;;) {
            const uint32_t tag = input.ReadTag();
            if (tag == 0) {
                if (input.ConsumedEntireMessage()) return;
                throw Undecodable(type, nullptr);
            }
            const Field* field = type.FindFieldByNumber(WireFormatLite::GetTagFieldNumber(tag));
            if (!MergeField(message, field, tag, input)) throw Undecodable(type, field);
        }
    }

private:
    bool MergeField(proto::Message& message, const Field* field, uint32_t tag, proto::io::CodedInputStream& input) {
        if (!field) return WireFormat::SkipField(&input, tag, nullptr);
        if (WireFormatLite::GetTagWireType(tag) == WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
            if (field->type() == Field::TYPE_MESSAGE) return MergeMessage(message, *field, input);
            if (field->type() == Field::TYPE_STRING) return MergeText(message, *field, input);
        }
        return WireFormat::ParseAndMergeField(tag, field, &message, &input);
    }

    bool MergeMessage(proto::Message& message, const Field& field, proto::io::CodedInputStream& input) {
        uint32_t length = 0;
        if (!input.ReadVarint32(&length) || length > static_cast<uint32_t>(std::numeric_limits<int>::max()))
            return false;
        if (!input.IncrementRecursionDepth())
            throw Error("pb.decode: {} nests deeper than {} levels", field.full_name(), MaxDepth);
        const proto::io::CodedInputStream::Limit limit = input.PushLimit(static_cast<int>(length));
        const int start = input.CurrentPosition();
        const Reflection& reflection = *message.GetReflection();
        Merge(field.is_repeated() ? *reflection.AddMessage(&message, &field, &m_factory)
                                  : *reflection.MutableMessage(&message, &field, &m_factory),
              input);
        // Short of its length, the bytes ended inside the message.
        const bool whole = input.CurrentPosition() - start == static_cast<int>(length);
        input.PopLimit(limit);
        input.DecrementRecursionDepth();
        return whole;
    }

    bool MergeText(proto::Message& message, const Field& field, proto::io::CodedInputStream& input) {
        std::string text;
        if (!WireFormatLite::ReadString(&input, &text)) return false;
        if (NeedsUtf8(field) && !IsValidUtf8(text))
            throw Error("pb.decode: {} holds text that is not UTF-8", field.full_name());
        Put<std::string>(message, field, std::move(text), &Reflection::SetString, &Reflection::AddString);
        return true;
    }

    static Error Undecodable(const proto::Descriptor& type, const Field* field) {
        if (field)
            return Error("pb.decode: the bytes of {} do not decode at field {}", type.full_name(), field->name());
        return Error("pb.decode: the bytes of {} do not decode", type.full_name());
    }

    proto::MessageFactory& m_factory;
};

// ---- From a message to a table

/// Pushes a message as a table. Absent scalars are there with their defaults, so that scripts can read them; an
/// absent message, and the members of a oneof other than the one that is set, are nil.
class Reader {
public:
    Reader(lua_State* state, proto::MessageFactory& factory) : m_state(state), m_factory(factory) {}

    void Push(const proto::Message& message) {
        Reserve(m_state, 4);
        const proto::Descriptor& type = *message.GetDescriptor();
        const Reflection& reflection = *message.GetReflection();
        lua_createtable(m_state, 0, type.field_count());
        for (int i = 0; i < type.field_count(); ++i) {
            const Field& field = *type.field(i);
            const bool present = field.is_repeated() || reflection.HasField(message, &field) ||
                                 (field.cpp_type() != Field::CPPTYPE_MESSAGE && !field.real_containing_oneof());
            if (!present) continue;
            PushField(message, field);
            lua_setfield(m_state, -2, field.name().c_str());
        }
    }

private:
    void PushField(const proto::Message& message, const Field& field) {
        const Reflection& reflection = *message.GetReflection();
        if (!field.is_repeated()) return PushValue(message, field, -1);

        const int count = reflection.FieldSize(message, &field);
        lua_createtable(m_state, field.is_map() ? 0 : count, field.is_map() ? count : 0);
        for (int i = 0; i < count; ++i) {
            if (field.is_map()) {
                const proto::Message& entry = reflection.GetRepeatedMessage(message, &field, i);
                PushValue(entry, *field.message_type()->map_key(), -1);
                PushValue(entry, *field.message_type()->map_value(), -1);
                lua_rawset(m_state, -3);
            } else {
                PushValue(message, field, i);
                lua_rawseti(m_state, -2, i + 1);
            }
        }
    }

    /// The singular field at index -1, else one item of the repeated field.
    void PushValue(const proto::Message& message, const Field& field, int index) {
        switch (field.cpp_type()) {
            case Field::CPPTYPE_INT32:
                return lua_pushinteger(
                    m_state, Get(message, field, index, &Reflection::GetInt32, &Reflection::GetRepeatedInt32));
            case Field::CPPTYPE_INT64:
                return lua_pushinteger(
                    m_state, Get(message, field, index, &Reflection::GetInt64, &Reflection::GetRepeatedInt64));
            case Field::CPPTYPE_UINT32:
                return lua_pushinteger(
                    m_state, Get(message, field, index, &Reflection::GetUInt32, &Reflection::GetRepeatedUInt32));
            case Field::CPPTYPE_UINT64:
                return lua_pushinteger(
                    m_state, static_cast<lua_Integer>(
                                 Get(message, field, index, &Reflection::GetUInt64, &Reflection::GetRepeatedUInt64)));
            case Field::CPPTYPE_DOUBLE:
                return lua_pushnumber(
                    m_state, Get(message, field, index, &Reflection::GetDouble, &Reflection::GetRepeatedDouble));
            case Field::CPPTYPE_FLOAT:
                return lua_pushnumber(m_state,
                                      Get(message, field, index, &Reflection::GetFloat, &Reflection::GetRepeatedFloat));
            case Field::CPPTYPE_BOOL:
                return lua_pushboolean(m_state,
                                       Get(message, field, index, &Reflection::GetBool, &Reflection::GetRepeatedBool));
            case Field::CPPTYPE_ENUM:
                return PushEnum(*field.enum_type(), Get(message, field, index, &Reflection::GetEnumValue,
                                                        &Reflection::GetRepeatedEnumValue));
            case Field::CPPTYPE_STRING:
                return PushText(m_state,
                                Get(message, field, index, &Reflection::GetString, &Reflection::GetRepeatedString));
            case Field::CPPTYPE_MESSAGE:
                const Reflection& reflection = *message.GetReflection();
                return Push(index < 0 ? reflection.GetMessage(message, &field, &m_factory)
                                      : reflection.GetRepeatedMessage(message, &field, index));
        }
    }

    /// A number that the enum does not name, as an open enum may hold, stays a number.
    void PushEnum(const proto::EnumDescriptor& type, int number) {
        if (const proto::EnumValueDescriptor* value = type.FindValueByNumber(number))
            PushText(m_state, value->name());
        else
            lua_pushinteger(m_state, number);
    }

    lua_State* m_state;
    proto::MessageFactory& m_factory;
};

// ---- The functions

/// pb.load(bytes): true, or false and why.
int Load(lua_State* state) {
    const std::string_view bytes = CheckText(state, 1);
    proto::FileDescriptorSet set;
    std::string failure;
    if (!set.ParsePartialFromArray(bytes.data(), SizeOf(bytes, "pb.load")) || !set.IsInitialized()) {
        failure = "pb.load: the bytes are not a descriptor set";
    } else {
        try {
            SetLoader(Schema::Of(state), set).Run();
        } catch (const Error& error) {
            failure = error.what();
        }
    }
    lua_pushboolean(state, failure.empty());
    if (failure.empty()) return 1;
    PushText(state, failure);
    return 2;
}

/// pb.encode(typeName, table): the wire bytes.
int Encode(lua_State* state) {
    Schema& schema = Schema::Of(state);
    const proto::Descriptor& type = schema.Message(CheckText(state, 1), "pb.encode");
    luaL_checktype(state, 2, LUA_TTABLE);
    const std::unique_ptr<proto::Message> message = schema.New(type);
    Writer(state, schema.factory).Fill(*message, 2, 0);
    if (!message->IsInitialized())
        throw Error("pb.encode: {} lacks {}", type.full_name(), message->InitializationErrorString());
    PushText(state, Serialize(*message));
    return 1;
}

/// pb.decode(typeName, bytes): the message as a table.
int Decode(lua_State* state) {
    Schema& schema = Schema::Of(state);
    const proto::Descriptor& type = schema.Message(CheckText(state, 1), "pb.decode");
    const std::string_view bytes = CheckText(state, 2);
    const std::unique_ptr<proto::Message> message = schema.New(type);
    proto::io::CodedInputStream input(reinterpret_cast<const uint8_t*>(bytes.data()), SizeOf(bytes, "pb.decode"));
    input.SetRecursionLimit(MaxDepth);
    WireReader(schema.factory).Merge(*message, input);
    if (!message->IsInitialized())
        throw Error("pb.decode: {} lacks {}", type.full_name(), message->InitializationErrorString());
    Reader(state, schema.factory).Push(*message);
    return 1;
}

/// pb.enum(enumTypeName, nameOrNumber): the number of a name, the name of a number; nil for a value the enum lacks.
int EnumValue(lua_State* state) {
    const proto::EnumDescriptor& type = Schema::Of(state).Enum(CheckText(state, 1), "pb.enum");
    int exact = 0;
    const lua_Integer number = lua_type(state, 2) == LUA_TNUMBER ? lua_tointegerx(state, 2, &exact) : 0;
    const proto::EnumValueDescriptor* value = nullptr;
    if (lua_type(state, 2) == LUA_TSTRING) {
        value = type.FindValueByName(std::string(TextAt(state, 2)));
        if (value) lua_pushinteger(state, value->number());
    } else if (exact) {
        const bool inRange =
            number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
        value = inRange ? type.FindValueByNumber(static_cast<int>(number)) : nullptr;
        if (value) PushText(state, value->name());
    } else {
        throw Error("pb.enum: takes a name or an integer of {}, not a {}", type.full_name(), luaL_typename(state, 2));
    }
    if (!value) lua_pushnil(state);
    return 1;
}

}  // namespace

int OpenPb(lua_State* state) {
    const luaL_Reg functions[] = {{"load", &Shielded<Load>},
                                  {"encode", &Shielded<Encode>},
                                  {"decode", &Shielded<Decode>},
                                  {"enum", &Shielded<EnumValue>},
                                  {nullptr, nullptr}};
    proto::SetLogHandler(&ForwardLibraryLog);
    luaL_newlibtable(state, functions);
    PushSchema(state);
    luaL_setfuncs(state, functions, 1);
    return 1;
}

}  // namespace Engine
