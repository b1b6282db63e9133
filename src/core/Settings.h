#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace XFramework {

/// The content's settings: a list of texts by key, read as numbers, flags or texts.
/// Changes stay in memory; nothing is written back.
class Settings : public Engine::Asset {
public:
    struct Item {
        static void Describe(Engine::TypeBuilder<Item>& type);

        Item() = default;
        Item(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}

        std::string key;
        std::string value;
    };

    static void Describe(Engine::TypeBuilder<Settings>& type);

    /// Loads the packaged resource "Settings"; without one, or when it holds no settings, there are none.
    static void Init();
    /// Makes these the settings that the getters read; null leaves none.
    static void Install(Engine::Ref<Settings> settings);
    static Settings* instance();

    // Only the first item of a key counts. With no settings installed, each of these throws.
    // A number is written with "." as its decimal point whatever the device's language; any other text under
    // the key is an error, while a missing key gives the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    /// True for "1", "true" and "yes" in any letter case.
    static bool GetBool(const std::string& key, bool defaultValue = false);
    /// Changes the first item of the key, or adds one at the end.
    static void Set(const std::string& key, const std::string& value);

private:
    static Settings& Installed();
    Item* Find(const std::string& key);

    std::vector<Item> m_list;
};

}  // namespace XFramework
