#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"

namespace XFramework {

/// When a bundle is to be had. The shell carries it and does not read it.
enum class ResType { InApp = 0, DownLoadBeforeStart = 1, DownLoadBackGround = 2 };

/// One row of the bundle-hash table.
struct BunldeInfoItem {
    static void Describe(Engine::TypeBuilder<BunldeInfoItem>& type);

    std::string BundleName;
    /// The name of the bundle's file, in both bundle folders.
    std::string HashCode;
    std::string InVersion;
    XFramework::ResType ResType = XFramework::ResType::InApp;
};

/// The bundle-hash table as the downloads and the package carry it: a JSON object whose "BundleInfoList" holds the
/// rows.
class BundleInfoSet {
public:
    static void Describe(Engine::TypeBuilder<BundleInfoSet>& type);

    /// A document of another shape, a row without a name or a file, and a bundle named twice are errors that name
    /// the file.
    static BundleInfoSet Parse(std::string_view json, std::string_view file);

    std::vector<BunldeInfoItem> BundleInfoList;
};

}  // namespace XFramework
