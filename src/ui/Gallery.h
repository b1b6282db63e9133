#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "engine/base/Delegate.h"

namespace XFramework {

/// The device's photo gallery: albums of pictures that the player keeps outside the game.
class Gallery {
public:
    enum class Permission { Denied, Granted, ShouldAsk };
    /// Whether the picture was saved, and where the gallery put it or tried to.
    using Saved = Engine::Delegate<void(bool, std::string)>;

    virtual ~Gallery() = default;

    /// The gallery of this device, which a test may replace.
    static Gallery& current();
    static void SetCurrent(std::unique_ptr<Gallery> gallery);

    /// Copies the picture at `path` into the album under `fileName`. A picture of that name already in the album is
    /// kept, and the new one gets a name of its own.
    virtual void SaveImage(const std::string& path, const std::string& album, const std::string& fileName,
                           Saved done) = 0;
    /// Whether pictures may be written.
    virtual Permission CheckPermission() = 0;
    /// Asks the player for it; the answer may come in a later frame.
    virtual void RequestPermission(Engine::Delegate<void(bool)> done) = 0;
};

/// The gallery of a desktop: a folder for each album in the user's pictures folder, which is `XDG_PICTURES_DIR` or
/// else Pictures in the home folder. Writing there needs no permission.
class FolderGallery final : public Gallery {
public:
    static std::string PicturesFolder();

    void SaveImage(const std::string& path, const std::string& album, const std::string& fileName, Saved done) override;
    Permission CheckPermission() override { return Permission::Granted; }
    void RequestPermission(Engine::Delegate<void(bool)> done) override { done(true); }
};

}  // namespace XFramework
