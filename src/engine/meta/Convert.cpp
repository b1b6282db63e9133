#include "engine/meta/Convert.h"

namespace Engine::Detail {

void ThrowMismatch(const Shape& expected, const Value& given) {
    throw CastError("expected {}, got {}", expected.name(), given.KindName());
}

const Value& ArgumentOrNil(Arguments arguments, size_t position) {
    static const Value nil;
    return position < arguments.size() ? arguments[position] : nil;
}

Fit FitsStruct(const Type& type, const Value& value) {
    if (value.kind() == Value::Kind::Struct && &value.type() == &type) return Fit::Exact;
    if (value.IsTable()) return type.savedFields().empty() ? Fit::No : Fit::Loose;
    for (const Method* conversion : type.FindMethods(Special::Conversion, true).methods) {
        // Only an exact source counts, or two types that convert to each other would ask each other for ever.
        const bool structs = value.kind() == Value::Kind::Struct;
        const Shape& source = *conversion->parameters[0];
        if (structs ? source.name() == value.type().fullName()
                    : value.kind() == Value::Kind::String && &source == &ShapeOf<std::string>) {
            return Fit::Loose;
        }
    }
    return Fit::No;
}

Value ConvertToStruct(const Type& type, const Value& value) {
    FirstResult result;
    type.FindMethods(Special::Conversion, true).Invoke({}, Arguments(&value, 1), result);
    return std::move(result.value);
}

Fit FitsObject(const Type& type, const Value& value) {
    if (!value.object()) return Fit::No;
    const Type& given = TypeOf(*value.object());
    return &given == &type ? Fit::Exact : given.IsA(type) ? Fit::Loose : Fit::No;
}

Fit FitsReference(const Type& type, const Value& value) {
    if (value.object()) return FitsObject(type, value);
    const bool empty = value.IsNil() || value.kind() == Value::Kind::Object;
    return empty || (value.IsTable() && type.isRecord()) ? Fit::Loose : Fit::No;
}

Object* ToReference(const Type& type, const Value& value) {
    if (!value.IsTable()) return value.object().Get();
    const Type& kind = type.KindOfRecord(value);
    const Ref<Object> record = kind.Create();
    kind.Fill(*record, value);
    return record.Get();
}

Fit FitsEnum(const Type& type, const Value& value) {
    if (value.kind() != Value::Kind::String) return Convert<int>::Fits(value);
    return type.ParseEnum(value.string()) ? Fit::Loose : Fit::No;
}

int64_t ToEnum(const Type& type, const Value& value) {
    return (value.kind() == Value::Kind::String ? type.ParseEnum(value.string()) : value.AsWhole()).value_or(0);
}

}  // namespace Engine::Detail
