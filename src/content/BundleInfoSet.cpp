/*
 * Reads the JSON text of the bundle-hash table into rows and registers the row and table types
 * with the type system. Parse checks the outer shape first, then hands each list entry to ReadRow,
 * which fetches its members through the two lookup helpers. The first bad row throws, so a caller
 * gets a whole table or an error that names the file, not a partial table.
 */
#include "content/BundleInfoSet.h"

#include <unordered_set>

#include "engine/assets/SavedObjects.h"
#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework {
namespace {

using Engine::Value;

// Scans in order and returns the first match, or null. The kind is tested first because a key need
// not be a string. The pointer leads into `members`, so the map must outlive its use; that is why
// callers keep theirs in a local.
const Value* Member(const Value::Map& members, std::string_view key) {
    for (const auto& [name, value] : members) {
        if (name.kind() == Value::Kind::String && name.string() == key) return &value;
    }
    return nullptr;
}

std::string TextMember(const Value::Map& row, std::string_view key, std::string_view file, size_t index) {
    const Value* value = Member(row, key);
    // Only absence or another kind is an error; an empty text passes. The index counts from 0, so
    // the second row is reported as BundleInfoList[1].
    if (!value || value->kind() != Value::Kind::String)
        throw Engine::Error(fmt::format("{}: BundleInfoList[{}] has no text \"{}\"", file, index, key));
    return value->string();
}

BunldeInfoItem ReadRow(const Value& item, std::string_view file, size_t index) {
    if (item.kind() != Value::Kind::Map)
        throw Engine::Error(fmt::format("{}: BundleInfoList[{}] is not an object", file, index));
    const Value::Map row = item.Entries();
    BunldeInfoItem read{TextMember(row, "BundleName", file, index), TextMember(row, "HashCode", file, index), {}, {}};
    // The shell does not read these two, so a row may leave them out.
    if (const Value* version = Member(row, "InVersion"); version && version->kind() == Value::Kind::String)
        read.InVersion = version->string();
    // A 1 becomes DownLoadBeforeStart; a member that gives no whole number leaves the default,
    // InApp.
    if (const Value* type = Member(row, "ResType"); type && type->AsWhole())
        read.ResType = static_cast<ResType>(*type->AsWhole());
    return read;
}

}  // namespace

void BunldeInfoItem::Describe(Engine::TypeBuilder<BunldeInfoItem>& type) {
    type.Field("BundleName", &BunldeInfoItem::BundleName)
        .Field("HashCode", &BunldeInfoItem::HashCode)
        .Field("InVersion", &BunldeInfoItem::InVersion)
        .Field("ResType", &BunldeInfoItem::ResType);
}

void BundleInfoSet::Describe(Engine::TypeBuilder<BundleInfoSet>& type) {
    type.Field("BundleInfoList", &BundleInfoSet::BundleInfoList);
}

BundleInfoSet BundleInfoSet::Parse(std::string_view json, std::string_view file) {
    const Value document = Engine::ReadJson(json, file);
    if (document.kind() != Value::Kind::Map) throw Engine::Error(fmt::format("{}: not a JSON object", file));
    const Value::Map members = document.Entries();
    const Value* list = Member(members, "BundleInfoList");
    // An empty array may read as an empty table of either kind.
    const bool isList = list && (list->kind() == Value::Kind::List || (list->IsTable() && list->Entries().empty()));
    if (!isList) throw Engine::Error(fmt::format("{}: there is no list \"BundleInfoList\"", file));
    BundleInfoSet set;
    const Value::List items = list->Items();
    std::unordered_set<std::string> names;
    for (size_t index = 0; index < items.size(); ++index) {
        BunldeInfoItem row = ReadRow(items[index], file, index);
        // Names are compared exactly, so "ui" and "UI" count as two bundles.
        if (!names.insert(row.BundleName).second)
            throw Engine::Error(fmt::format("{}: the bundle \"{}\" is named twice", file, row.BundleName));
        set.BundleInfoList.push_back(std::move(row));
    }
    return set;
}

}  // namespace XFramework
