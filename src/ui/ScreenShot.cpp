/*
 * Captures a framed part of the screen, decorates it and hands it to the player's gallery.
 * OnRenderTexture turns a UI rectangle into a region of the screen, renders only that region
 * through a second camera and passes on the texture. SaveTexture stamps that texture and writes it
 * to a file, and SaveAlbum takes the file's path. The methods keep nothing in the component, so
 * the caller carries the texture and the path from one callback to the next.
 */
#include "ui/ScreenShot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Application.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/world/RectTransform.h"
#include "engine/world/SceneObject.h"
#include "ui/Gallery.h"

namespace XFramework {
namespace {

constexpr std::string_view Album = "Vostra";

std::string Text(Engine::Vector2 v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
std::string Text(Engine::Vector3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

/// Keeps the part of the region that lies on the screen.
Engine::Rect ClipToScreen(Engine::Rect r) {
    // Moving the edge to 0 has to shorten the region as well, or its far edge would shift: x -0.1
    // with width 0.5 becomes x 0 with width 0.4.
    if (r.x < 0) {
        r.width += r.x;
        r.x = 0;
    }
    if (r.y < 0) {
        r.height += r.y;
        r.y = 0;
    }
    // Uses x as corrected above, so the order matters. A region at 0.8 with width 0.5 keeps 0.2.
    r.width = std::min(1 - r.x, r.width);
    r.height = std::min(1 - r.y, r.height);
    return r;
}

std::string CachedPicturePath() {
    // Without this check the path would be relative and end up in the working directory.
    if (Engine::Application::persistentDataPath.empty()) throw Engine::Error("there is no persistent-data folder");
    return (std::filesystem::path(Engine::Application::persistentDataPath) / "Pictures" / "Screenshots" / "cached.png")
        .string();
}

Engine::Ref<Engine::RenderTexture> TargetOf(Engine::Camera& camera, int height) {
    // A target left from an earlier capture is resized and used again, so the camera keeps a
    // single one.
    if (camera.targetTexture) {
        camera.targetTexture->Resize(ScreenShot::RENDER_WIDTH, height);
    } else {
        camera.targetTexture = Engine::New<Engine::RenderTexture>(ScreenShot::RENDER_WIDTH, height);
    }
    return camera.targetTexture;
}

/// The projection that makes `region`, in fractions of the screen, fill the camera's whole target.
Engine::Matrix4x4 ScissorProjection(Engine::Camera& camera, Engine::Rect region) {
    const Engine::Rect r = ClipToScreen(region);
    // The full viewport and the reset come before the projection is read, so that the crop from an
    // earlier capture is not applied a second time.
    camera.viewport = {0, 0, 1, 1};
    camera.ResetProjectionMatrix();
    const Engine::Matrix4x4 projection = camera.projectionMatrix();
    // Moves the region's left edge to -1 and its right edge to +1 in clip space, and likewise for y.
    const Engine::Matrix4x4 m2 = glm::scale(
        glm::translate(Engine::Matrix4x4(1), {1 / r.width - 1, 1 / r.height - 1, 0}), {1 / r.width, 1 / r.height, 1});
    const Engine::Matrix4x4 m3 = glm::translate(Engine::Matrix4x4(1), {-2 * r.x / r.width, -2 * r.y / r.height, 0});
    // Applied from right to left. For x 0.25 and width 0.5, the left edge lies at -0.5 in clip
    // space; m2 doubles it and adds 1, giving 0, and m3 takes off 1, giving -1.
    return m3 * m2 * projection;
}

/// Blends `stamp`, by its own alpha, onto `picture` with its bottom left at (x, 0).
void Stamp(Engine::Picture& picture, const Engine::Picture& stamp, int x) {
    for (int j = 0; j < stamp.height && j < picture.height; ++j) {
        for (int i = 0; i < stamp.width; ++i) {
            const int column = x + i;
            // Columns beyond either side are skipped, so a stamp wider than the picture, which
            // starts at a negative x, is cut and not written out of bounds.
            if (column < 0 || column >= picture.width) continue;
            const Engine::Color over = stamp.At(i, j).ToColor();
            const Engine::Color under = picture.At(column, j).ToColor();
            picture.At(column, j) = Engine::Color32::From(under + (over - under) * std::clamp(over.a, 0.0f, 1.0f));
        }
    }
}

const Engine::CanvasScaler& ScalerOf(const Engine::NamedObject& root) {
    const auto* component = dynamic_cast<const Engine::Component*>(&root);
    // Either a component or an object may be given; anything else leaves the pointer null and ends
    // in the error below.
    const auto* object = component ? &component->sceneObject() : dynamic_cast<const Engine::SceneObject*>(&root);
    const Engine::CanvasScaler* scaler = object ? object->GetComponent<Engine::CanvasScaler>() : nullptr;
    if (!scaler) throw Engine::Error(fmt::format("{} has no canvas scaler", root.name()));
    return *scaler;
}

}  // namespace

void ScreenShot::Describe(Engine::TypeBuilder<ScreenShot>& type) {
    using Self = ScreenShot;
    type.Constant("RENDER_WIDTH", RENDER_WIDTH)
        .Method("OnRenderTexture", &Self::OnRenderTexture)
        .Method("SaveTexture", &Self::SaveTexture)
        .Method("SaveAlbum", &Self::SaveAlbum)
        .Method("CheckPermission", &Self::CheckPermission);
}

void ScreenShot::OnRenderTexture(Engine::Camera& camera, Engine::Camera& camera_ss, Engine::RectTransform& rect,
                                 Engine::NamedObject& root, TextureCallback callback) {
    const Engine::Vector3 p = camera.WorldToScreenPoint(rect.position());
    Engine::Log::Info(Text(Engine::Vector3(p.x, p.y, 0)));
    const Engine::CanvasScaler& scaler = ScalerOf(root);

    const float screenWidth = static_cast<float>(Engine::Screen::width());
    const float screenHeight = static_cast<float>(Engine::Screen::height());
    // Pixels for each unit of the canvas: a screen 1440 wide with a reference width of 720 gives
    // 2, so a rectangle of 300 by 400 units covers 600 by 800 pixels.
    const float k = screenWidth / scaler.referenceResolution.x;
    const Engine::Vector2 size = rect.sizeDelta();
    const Engine::Vector2 pivot = rect.pivot();
    // A reference width of 0 makes the region endless; no whole number of pixels holds that.
    if (!(std::abs(k * size.x) < 1e9f && std::abs(k * size.y) < 1e9f)) {
        // The test is negated so that NaN, which fails every comparison, lands here too; a size of
        // 0 times an endless scale yields it. Past this point the casts to int are in range.
        throw Engine::Error(fmt::format("{} has a canvas scaler with the reference width {}", root.name(),
                                        scaler.referenceResolution.x));
    }
    const int width = static_cast<int>(k * size.x);
    const int height = static_cast<int>(k * size.y);
    Engine::Log::Info(Text(size));
    Engine::Log::Info(Text(pivot));
    Engine::Log::Info(Text(scaler.referenceResolution));
    // Keeps the region's proportions at the fixed width: 600 by 800 pixels gives 800 * 1024 / 600,
    // cut to 1365. The product is taken in 64 bits because a large height times 1024 would not fit
    // into an int.
    const int captureHeight = width > 0 ? static_cast<int>(int64_t{height} * RENDER_WIDTH / width) : 0;
    if (width <= 0 || height <= 0 || captureHeight <= 0) {
        Engine::Log::Error("The screenshot's region has no size: {} by {} pixels", width, height);
        // The callback does not run on this path.
        return;
    }

    const Engine::Camera* main = Engine::Camera::main();
    if (!main) throw Engine::Error("there is no main camera to take the screenshot's settings from");
    camera_ss.CopyFrom(*main);
    camera_ss.SetEnabled(false);
    // The screen point is that of the pivot, so the pivot's share of the size is taken off to
    // reach the bottom left: 700 with a width of 600 and a pivot of 0.5 gives 400.
    const Engine::Rect region{(p.x - k * size.x * pivot.x) / screenWidth, (p.y - k * size.y * pivot.y) / screenHeight,
                              static_cast<float>(width) / screenWidth, static_cast<float>(height) / screenHeight};
    camera_ss.SetProjectionMatrix(ScissorProjection(camera_ss, region));

    const Engine::Ref<Engine::RenderTexture> target = TargetOf(camera_ss, captureHeight);
    camera_ss.Render();
    const Engine::Ref<Engine::Texture> capture = Engine::New<Engine::Texture>(target->ReadPixels());
    capture->Apply();
    // The local reference holds the texture during the call; a callback that wants it for longer
    // has to take its own.
    callback(capture.Get());
}

void ScreenShot::SaveTexture(Engine::Texture& tex, Engine::Texture& banner, Engine::Texture& textRQ,
                             TextCallback callback) {
    Engine::Picture& picture = tex.EditPicture();
    Stamp(picture, banner.picture(), 0);
    // Stamped second, so it lies on top where the two overlap.
    Stamp(picture, textRQ.picture(), tex.width() - textRQ.width());
    tex.Apply();
    const std::string path = CachedPicturePath();
    Engine::WriteFile(path, picture.EncodePng());
    if (callback) callback(path);
}

void ScreenShot::SaveAlbum(const std::string& path, Engine::Action callback) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    Gallery::current().SaveImage(path, std::string(Album), GalleryFileName(local),
                                 [callback](bool saved, std::string where) {
                                     // A failed save is only logged; the callback stays silent.
                                     if (!saved) return Engine::Log::Error("Save album failed path=" + where);
                                     if (callback) callback();
                                 });
}

void ScreenShot::CheckPermission(TextCallback cb) {
    // Copies the callback, so the answer can still be delivered after this method has returned, as
    // when the player has to be asked first.
    auto answer = [cb](bool granted) {
        if (cb) cb(granted ? "success" : "");
    };
    switch (Gallery::current().CheckPermission()) {
        case Gallery::Permission::Granted: return answer(true);
        case Gallery::Permission::Denied: return answer(false);
        case Gallery::Permission::ShouldAsk: return Gallery::current().RequestPermission(answer);
    }
}

std::string GalleryFileName(const std::tm& local) {
    // The numbers are not padded: the 5th at 14:03:09 gives "image51439.png".
    return fmt::format("image{}{}{}{}.png", local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace XFramework
