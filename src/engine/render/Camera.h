#pragma once

#include <optional>

#include "engine/render/RenderFeature.h"
#include "engine/render/RenderTexture.h"
#include "engine/world/Component.h"

namespace Engine {

/// What a camera does to its viewport before it draws.
enum class CameraClear {
    /// The scene's sky, or the background colour where there is none.
    Sky,
    Color,
    /// Keeps the picture of the cameras before it.
    DepthOnly,
};

/// Draws what lies in front of its object. Screen points are pixels from the bottom left of its target; viewport
/// points run from 0 to 1. The z of either is the distance from the camera along its view.
class Camera final : public Component {
public:
    static void Describe(TypeBuilder<Camera>& type);

    /// The first enabled camera that `isMain`, or else the first enabled one; null without any.
    static Camera* main();
    /// The enabled cameras, in the order of enabling.
    static const std::vector<Camera*>& all();

    /// The viewport in pixels of the target.
    Rect pixelRect() const;
    float aspect() const;

    /// From the world to the camera's space, where it looks along z. The object's scale has no part in it.
    Matrix4x4 viewMatrix() const;
    /// From there to clip space.
    Matrix4x4 projectionMatrix() const;
    /// Takes the place of the lens settings until `ResetProjectionMatrix`.
    void SetProjectionMatrix(const Matrix4x4& matrix) { m_projection = matrix; }
    void ResetProjectionMatrix() { m_projection.reset(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Both rays begin on the near plane.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;
    bool Sees(int layer) const { return (cullingMask >> layer & 1) != 0; }

    /// Takes over the other's place in the world and what it sees and how; its own target and `isMain` stay.
    void CopyFrom(const Camera& other);
    /// Draws into its target now, whether it is enabled or not.
    void Render();

    bool orthographic = false;
    /// Half the height of the view in world units.
    float orthographicSize = 5;
    /// Vertical.
    float fieldOfView = 60;
    float nearPlane = 0.3f;
    float farPlane = 1000;

    CameraClear clear = CameraClear::Sky;
    Color backgroundColor = Color::black();
    /// A bit for each layer.
    int cullingMask = -1;
    /// Cameras draw from the lowest order to the highest.
    float order = 0;
    /// In fractions of the target.
    Rect viewport{0, 0, 1, 1};
    /// Without one it draws on the screen.
    Ref<RenderTexture> targetTexture;
    std::vector<Ref<RenderFeature>> features;
    bool isMain = false;

private:
    void OnEnable() override;
    void OnDisable() override;

    std::optional<Matrix4x4> m_projection;
};

}  // namespace Engine
