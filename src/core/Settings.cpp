/*
 * Holds the one installed settings object and answers typed look-ups from its list. `Init` or
 * `Install` must come first, since the getters and `Set` go through `Installed`, which throws when
 * there is nothing to read. Each look-up searches the list and parses the text anew, so a change
 * made by `Set` shows at the next read.
 */
#include "core/Settings.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/base/Error.h"
#include "engine/base/Strings.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework {
namespace {

// Created at the first call, so it does not depend on the order in which static objects are
// initialised.
Engine::Ref<Settings>& Current() {
    static Engine::Immortal<Engine::Ref<Settings>> settings;
    return *settings;
}

// A null `item` means a missing key. With a default of 5, a missing key gives 5 and "7" gives 7,
// but "fast" throws instead of falling back to 5. `form` completes the error's sentence.
template <class Number>
Number ParsedValue(const std::string& key, const Settings::Item* item, Number defaultValue,
                   std::optional<Number> (*parse)(std::string_view), std::string_view form) {
    if (!item) return defaultValue;
    const std::optional<Number> number = parse(item->value);
    if (!number) throw Engine::Error("the setting \"{}\" is \"{}\", which is not {}", key, item->value, form);
    return *number;
}

}  // namespace

void Settings::Item::Describe(Engine::TypeBuilder<Item>& type) {
    type.Saved("key", &Item::key).Saved("value", &Item::value);
}

// A function pointer carries no default arguments, so those in the header are repeated here and
// the two must be kept in step.
void Settings::Describe(Engine::TypeBuilder<Settings>& type) {
    type.Constructor<>()
        .SavedOnly("m_list", &Settings::m_list)
        .Static("Init", &Init)
        .Static("GetInt", &GetInt, {0})
        .Static("GetFloat", &GetFloat, {0.0f})
        .Static("GetString", &GetString, {""})
        .Static("GetBool", &GetBool, {false})
        .Static("Set", &Set);
}

void Settings::Init() { Install(Engine::Resources::Load<Settings>("Settings")); }

// Drops the reference to the former settings, so a pointer from `instance` should not be kept
// across this call.
void Settings::Install(Engine::Ref<Settings> settings) { Current() = std::move(settings); }

Settings* Settings::instance() { return Current().Get(); }

Settings& Settings::Installed() {
    Settings* settings = instance();
    if (!settings) throw Engine::Error("there are no settings: Settings.Init has not loaded any");
    return *settings;
}

// The pointer leads into `m_list`, and adding an item may move the others, so use it before the
// next `Set`. Keys match by exact letter case.
Settings::Item* Settings::Find(const std::string& key) {
    const auto found = std::find_if(m_list.begin(), m_list.end(), [&](const Item& item) { return item.key == key; });
    return found == m_list.end() ? nullptr : &*found;
}

int Settings::GetInt(const std::string& key, int defaultValue) {
    return ParsedValue(key, Installed().Find(key), defaultValue, &Engine::ParseInt, "an integer");
}

float Settings::GetFloat(const std::string& key, float defaultValue) {
    return ParsedValue(key, Installed().Find(key), defaultValue, &Engine::ParseFloat, "a number");
}

// An item with an empty text gives that empty text; the default is only for a missing key.
std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
    const Item* item = Installed().Find(key);
    return item ? item->value : defaultValue;
}

// Unlike the number getters, this accepts any text: "on" gives false, even with a default of true.
bool Settings::GetBool(const std::string& key, bool defaultValue) {
    const Item* item = Installed().Find(key);
    if (!item) return defaultValue;
    const std::string value = Engine::ToLower(item->value);
    return value == "1" || value == "true" || value == "yes";
}

// The text is not checked here; one that is no number comes to light only when `GetInt` or
// `GetFloat` reads it.
void Settings::Set(const std::string& key, const std::string& value) {
    Settings& settings = Installed();
    if (Item* item = settings.Find(key))
        item->value = value;
    else
        settings.m_list.emplace_back(key, value);
}

}  // namespace XFramework
