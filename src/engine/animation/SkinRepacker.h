#pragma once

#include "engine/animation/SkeletonData.h"

namespace Engine {

/// Copies the pictures of a skin into one new texture, so that the skin draws in a single batch.
class SkinRepacker {
public:
    struct Settings {
        int maxAtlasSize = 1024;
        /// Between packed pictures, filled with their edge pixels so that filtering keeps its colours.
        int padding = 2;
        /// Forgets the pictures copied out of source textures once the repacking is done.
        bool clearCache = false;
    };
    struct Result {
        Ref<Skin> skin;
        Ref<Material> material;
        Ref<Texture> atlas;
    };

    /// The new skin has a copy of each attachment: those that draw show the new texture, with a copy of
    /// `materialTemplate` where they had a material (and with none where they had none); those that draw nothing are
    /// kept. Throws when the pictures cannot be read or do not fit.
    static Result Repack(const Skin& source, const std::string& name, const Material& materialTemplate,
                         const Settings& settings);
    /// Forgets every picture that earlier repackings copied out of textures.
    static void ClearCache();
};

}  // namespace Engine
