#pragma once

#include <ctime>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/render/Camera.h"
#include "engine/world/Component.h"

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace XFramework {

/// Makes a shareable picture of a part of the screen: a capture through a second camera, stamped with a banner and
/// a code, written to the data folder and saved into the gallery. Each step calls back, so that scripts chain them.
class ScreenShot final : public Engine::Component {
public:
    static constexpr int RENDER_WIDTH = 1024;
    using TextureCallback = Engine::Delegate<void(Engine::Texture*)>;
    using TextCallback = Engine::Delegate<void(std::string)>;

    static void Describe(Engine::TypeBuilder<ScreenShot>& type);

    /// Draws what `rect` frames, where `camera` sees it, through `camera_ss` into a texture RENDER_WIDTH pixels wide.
    /// `camera_ss` takes the settings of the main camera. `root`, an object or one of its components, holds the
    /// canvas scaler whose reference width turns the rectangle's units into pixels.
    void OnRenderTexture(Engine::Camera& camera, Engine::Camera& camera_ss, Engine::RectTransform& rect,
                         Engine::NamedObject& root, TextureCallback callback);
    /// Blends `banner` onto the bottom left and `textRQ` onto the bottom right of `tex`, and writes it as the cached
    /// picture file, whose path the callback gets.
    void SaveTexture(Engine::Texture& tex, Engine::Texture& banner, Engine::Texture& textRQ, TextCallback callback);
    /// Copies the picture file into the album; the callback runs once it is there.
    void SaveAlbum(const std::string& path, Engine::Action callback);
    /// "success" when pictures may be saved, perhaps after asking the player; else the empty text.
    void CheckPermission(TextCallback cb);
};

/// The name under which a picture taken at that local time goes into the gallery: "image" with the day of the month,
/// the hour, the minute and the second.
std::string GalleryFileName(const std::tm& local);

}  // namespace XFramework
