#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/world/SceneObject.h"

namespace XFramework {

/// The channel codes that choose the start-up's SDK path, MD5 helpers, file listings and small scene-object helpers.
class Tools {
public:
    /// The overseas channels.
    static inline std::unordered_set<std::string> OHash{"200", "201", "209", "207", "208", "305"};
    /// The official channels. A code in neither set goes through the channel aggregator.
    static inline std::unordered_set<std::string> GHash{"202", "203", "210", "211", "216", "218", "303", "304"};

    static bool isOverseas(const std::string& channel) { return OHash.contains(channel); }
    /// For the channel of this build: the second field of the packaged text "Version", or "202" without one.
    static bool isOverseas();
    static bool isGuanFang(const std::string& channel) { return GHash.contains(channel); }

    /// 32 lower-case digits; `size` receives the file's length.
    static std::string MD5File(const std::string& file, int64_t& size);
    /// The middle eight bytes of the digest of the text, as 16 upper-case digits.
    static std::string MD5String(std::string_view str);
    /// The digest of the text with every character beyond ASCII read as "?", as 32 lower-case digits.
    static std::string Md5Sum(std::string_view input);

    /// Appends the files below `path`, folder by folder, depth first, with "/" as the separator. ".meta" files are
    /// left out.
    static void RecursiveFilePath(const std::string& path, std::vector<std::string>& allFilePath, bool isFirstRun);
    /// The same, by folder: an entry for each folder that holds any file. A folder that has an entry already is an
    /// error.
    static void RecursiveDirFilePath(const std::string& path,
                                     std::map<std::string, std::vector<std::string>>& allDirPath, bool isFirstRun);

    /// Local position zero, local rotation none, local scale one.
    static void Reset(Engine::Transform& tfm);

    template <class T>
    static T& GetComponentSafe(Engine::SceneObject& obj) {
        return obj.GetOrAddComponent<T>();
    }
    /// The component of the descendant at the path (names separated by "/"); null when either is missing.
    template <class T>
    static T* Get(Engine::SceneObject* obj, std::string_view subnode) {
        Engine::Transform* node = obj ? obj->transform().Find(subnode) : nullptr;
        return node ? node->sceneObject().GetComponent<T>() : nullptr;
    }
};

}  // namespace XFramework
