#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Delegate.h"
#include "engine/meta/Type.h"
#include "engine/meta/Value.h"

namespace Engine {

class SceneObject;

/// An asset that saved data refers to. An empty bundle is the one that holds the file.
struct AssetAddress {
    std::string bundle;
    std::string name;
    /// What the field takes; null when it takes anything.
    const Type* type = nullptr;
};

/// Finds the assets that saved data refers to; empty when there is none. An error that it throws is reported at the
/// place of the reference.
using AssetFinder = Delegate<Ref<NamedObject>(const AssetAddress&)>;

/// The objects of one file of saved data: a scene, a template or a data asset.
struct SavedFile {
    enum class Kind { Scene, Template, Asset };

    Kind kind = Kind::Template;
    /// Dormant, and in the file's order: the scene's roots, or the template alone.
    std::vector<Ref<SceneObject>> roots;
    Ref<Asset> asset;
};

/// Reads the JSON in which people write scenes, templates and data assets (docs/content.md). Types, fields and
/// references are checked against the type registry, and a mistake is an error that names the file and the place
/// in it. Saved data sets saved fields and nothing else.
SavedFile ReadSavedFile(std::string_view json, std::string_view file, const AssetFinder& find);
/// What the file holds, without making anything of it; nothing when it is no saved data.
std::optional<SavedFile::Kind> KindOfSavedFile(std::string_view json);
/// Reads any JSON document as plain values: an object becomes a table of its members, an array a list, and
/// numbers keep their kind. A file that is not valid JSON is an error that names it.
Value ReadJson(std::string_view json, std::string_view file);

}  // namespace Engine
