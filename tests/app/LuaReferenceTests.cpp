/*
 * Renders the type registry as Markdown and compares the text with the page on disk. Reference
 * walks the types and joins what the smaller helpers return for each. The helpers share no state:
 * each turns a descriptor into text, and an empty string means there is nothing to show. The test
 * builds the text first, writes it if asked to, and only then reads the file, so a writing run
 * also checks its own result.
 */
#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/meta/Type.h"
#include "support/Testing.h"

// The Lua reference in docs/ is written from the type registry, so that it says what Lua really reaches. This test
// fails when the page and the registry differ; tools/lua-reference writes the page anew.
namespace {

using namespace Engine;

const std::string Page = std::string(XF_SOURCE_FOLDER) + "/docs/lua-reference.md";

// A null shape is allowed and shows as "...", so callers pass pointers on unchecked.
std::string ShapeName(const Shape* shape) { return shape ? shape->name() : "..."; }

std::string Parameters(const Method& method) {
    std::string text;
    // Defaults belong to the last parameters. With three parameters and one default, required is
    // 2, so i = 2 takes defaults[0]. The subtraction is unsigned, so there must be no more
    // defaults than parameters.
    const size_t required = method.parameters.size() - method.defaults.size();
    for (size_t i = 0; i < method.parameters.size(); ++i) {
        if (i > 0) text += ", ";
        text += ShapeName(method.parameters[i]);
        if (i >= required) text += " = " + method.defaults[i - required].ToString();
    }
    if (method.takesRest) text += method.parameters.empty() ? "..." : ", ...";
    return text;
}

std::string Results(const Method& method) {
    std::string text;
    // The text is still empty at the first result only, which gets the arrow: two results give " →
    // A, B", none gives an empty string.
    for (const Shape* shape : method.results) text += (text.empty() ? " → " : ", ") + ShapeName(shape);
    return text;
}

std::string Kind(const Type& type) {
    switch (type.category()) {
        case Type::Category::Struct: return "value type";
        case Type::Category::Enum: return "enumeration";
        default: return type.base() ? "object, a kind of `" + type.base()->fullName() + "`" : "object";
    }
}

std::string Fields(const Type& type) {
    std::string text;
    for (const auto& field : type.fields()) {
        if (!field->isPublic) continue;
        const std::string how = field->isStatic ? "static " : "";
        const std::string access = field->IsWritable() ? "" : ", read-only";
        text += fmt::format("- {}`{}`: {}{}\n", how, field->name, ShapeName(&field->shape()), access);
    }
    return text;
}

std::string Methods(const Type& type) {
    std::string text;
    for (const auto& named : type.methods()) {
        const std::string& name = named->name;
        const std::string call = name == Special::Constructor ? "T" : named->isStatic ? "T." + name : "o:" + name;
        // Conversions are left out of the page. A constructor shows as a call of T itself, whether
        // or not it is marked static, because its name is tested first.
        if (name == Special::Conversion) continue;
        const std::string shown = name == Special::IndexGetter   ? "o[key]"
                                  : name == Special::IndexSetter ? "o[key] ="
                                                                 : call;
        text += fmt::format("- `{}({})`{}\n", shown, Parameters(named->method), Results(named->method));
    }
    return text;
}

std::string Enumerators(const Type& type) {
    std::string text;
    for (const auto& [name, value] : type.enumerators())
        text += fmt::format("{}`{}` = {}", text.empty() ? "" : ", ", name, value);
    // The line break is added only when there are enumerators, so that Reference can tell a type
    // without members by an empty text.
    return text.empty() ? "" : text + "\n";
}

std::string Reference() {
    std::string page =
        "# Lua reference\n\n"
        "Every type that Lua reaches, with its members, as the type registry describes them; `tools/lua-reference`\n"
        "writes this page, and a test fails when it differs from the registry. `T` is the type's table, `o` one of "
        "its\n"
        "objects. A type without a global name is reached only through the objects that calls give.\n";
    // Sections follow the order of Type::All(), so a change in that order alone makes the page
    // differ.
    for (const Type* type : Type::All()) {
        if (type->category() == Type::Category::Undescribed) continue;
        const std::string global = type->isGlobal() ? "" : ", no global name";
        page += fmt::format("\n## {}\n\n{}{}.\n", type->fullName(), Kind(*type), global);
        const std::string members = Enumerators(*type) + Fields(*type) + Methods(*type);
        if (!members.empty()) page += "\n" + members;
    }
    return page;
}

TEST(LuaReference, ThePageSaysWhatTheRegistryDescribes) {
    const std::string written = Reference();
    // Only the presence of the variable counts, not its value. The write must come before the read
    // below.
    if (std::getenv("XF_WRITE_REFERENCE")) WriteFile(Page, written);
    const std::optional<std::string> page = FileExists(Page) ? std::optional(ReadFile(Page)) : std::nullopt;
    ASSERT_TRUE(page.has_value()) << Page << " is missing: run tools/lua-reference";
    // Compared with == inside EXPECT_TRUE, so that a failure doesn't print both pages in full, as
    // EXPECT_EQ would.
    EXPECT_TRUE(*page == written) << Page << " is out of date: run tools/lua-reference";
}

}  // namespace
