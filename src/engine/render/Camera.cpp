/*
 * Turns a camera's transform, lens settings and viewport into the matrices and rays that map
 * between world and screen. World points go through the view matrix, the projection and the pixel
 * rectangle; rays take the same path backwards. Both directions read the same projectionMatrix, so
 * a custom matrix affects them alike. Enabled cameras sit in one shared list, which the lookup of
 * the main camera searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

#include "engine/base/Screen.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Transform.h"

namespace Engine {
namespace {

std::vector<Camera*>& EnabledCameras() {
    static Immortal<std::vector<Camera*>> cameras;
    return *cameras;
}

// A viewport that rounds to no pixels is treated as one pixel wide or high, which avoids a
// division by zero.
Vector2 ToViewport(const Rect& pixels, Vector2 screen) {
    return (screen - pixels.min()) / glm::max(pixels.size(), Vector2(1));
}

/// The line of sight through a viewport point, in the camera's space.
Ray LocalRay(const Matrix4x4& projection, Vector2 viewport) {
    const Matrix4x4 fromClip = glm::inverse(projection);
    // Undoes the projection at a clip depth from -1 (near plane) to 1 (far plane). The division by
    // w is needed because the inverse of a perspective matrix yields homogeneous points.
    const auto at = [&](float depth) {
        const Vector4 point = fromClip * Vector4(viewport * 2.0f - 1.0f, depth, 1);
        return Vector3(point) / point.w;
    };
    const Vector3 nearest = at(-1);
    return {nearest, Normalized(at(0.5f) - nearest)};
}

}  // namespace

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.StaticProperty("main", &Camera::main)
        .Saved("orthographic", &Camera::orthographic)
        .Saved("orthographicSize", &Camera::orthographicSize)
        .Saved("fieldOfView", &Camera::fieldOfView)
        .Saved("nearPlane", &Camera::nearPlane)
        .Saved("farPlane", &Camera::farPlane)
        .Saved("clear", &Camera::clear)
        .Saved("backgroundColor", &Camera::backgroundColor)
        .Saved("cullingMask", &Camera::cullingMask)
        .Saved("order", &Camera::order)
        .Saved("viewport", &Camera::viewport)
        .Saved("targetTexture", &Camera::targetTexture)
        .Saved("features", &Camera::features)
        .Saved("isMain", &Camera::isMain)
        .Property("aspect", &Camera::aspect)
        .Method("CopyFrom", &Camera::CopyFrom)
        .Method("Render", &Camera::Render)
        // The ray under a pointer event's position, for the physics raycasts that scripts make.
        .Method("ScreenPointToRay", &Camera::ScreenPointToRay);
}

Camera* Camera::main() {
    const auto marked = std::ranges::find(all(), true, &Camera::isMain);
    return marked != all().end() ? *marked : all().empty() ? nullptr : all().front();
}

const std::vector<Camera*>& Camera::all() { return EnabledCameras(); }

Rect Camera::pixelRect() const {
    const Vector2 size = targetTexture ? targetTexture->size() : Screen::size();
    // Rounds edges, not sizes, so neighbouring viewports meet without a gap or overlap: on 100
    // pixels, 0 to 1/3 and 1/3 to 1 become 0 to 33 and 33 to 100.
    const auto toPixels = [&](Vector2 point) { return glm::round(Vector2(Clamp01(point.x), Clamp01(point.y)) * size); };
    const Vector2 min = toPixels(viewport.min());
    return Rect::Between(min, glm::max(min, toPixels(viewport.max())));
}

float Camera::aspect() const {
    const Rect pixels = pixelRect();
    // An empty rectangle counts as square, since projectionMatrix divides by this value.
    return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1;
}

Matrix4x4 Camera::viewMatrix() const {
    const Quaternion unturn = Inverse(transform().rotation());
    // Inverts the object's pose: a point p ends at unturn * (p - position), so the translation has
    // to be turned as well.
    return Compose(unturn * -transform().position(), unturn, Vector3(1));
}

Matrix4x4 Camera::projectionMatrix() const {
    if (m_projection) return *m_projection;
    if (orthographic) {
        const Vector2 half(orthographicSize * aspect(), orthographicSize);
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearPlane, farPlane);
    }
    // The clamp keeps the tangent above zero and finite; 0 degrees would divide by zero below, and
    // 180 would have no usable tangent.
    const float halfHeight = std::tan(glm::radians(Clamp(fieldOfView, 0.01f, 179.0f)) / 2);
    Matrix4x4 projection(0);
    projection[0][0] = 1 / (halfHeight * aspect());
    projection[1][1] = 1 / halfHeight;
    // Maps depth so that the near plane lands on -1 and the far plane on 1 after the division by
    // w, which is the local z. With planes 1 and 3 the terms are 2 and -3: z = 1 gives -1 / 1, z =
    // 3 gives 3 / 3.
    projection[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
    projection[2][3] = 1;
    projection[3][2] = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    return projection;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector4 local = viewMatrix() * Vector4(world, 1);
    const Vector4 clip = projectionMatrix() * local;
    // In perspective, w is 0 for points level with the camera, which have no place on the screen.
    // Points behind it do get one, mirrored, and can be told apart by their negative z.
    if (clip.w == 0) return {};
    const Rect pixels = pixelRect();
    return {pixels.min() + (Vector2(clip) / clip.w + 1.0f) / 2.0f * pixels.size(), local.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const { return ViewportPointToRay(ToViewport(pixelRect(), screen)); }

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const Ray ray = LocalRay(projectionMatrix(), viewport);
    const Quaternion turn = transform().rotation();
    return {transform().position() + turn * ray.origin, turn * ray.direction};
}

void Camera::CopyFrom(const Camera& other) {
    if (&other == this) return;
    transform().SetPosition(other.transform().position());
    transform().SetRotation(other.transform().rotation());
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    fieldOfView = other.fieldOfView;
    nearPlane = other.nearPlane;
    farPlane = other.farPlane;
    clear = other.clear;
    backgroundColor = other.backgroundColor;
    cullingMask = other.cullingMask;
    order = other.order;
    viewport = other.viewport;
    features = other.features;
    // Copies the absence of a custom matrix too, so one set here earlier gives way to the lens
    // settings.
    m_projection = other.m_projection;
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }

// The list holds plain pointers, so a camera must leave it before it is destroyed.
void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

}  // namespace Engine
