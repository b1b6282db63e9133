#pragma once

#include <optional>

#include "engine/assets/Material.h"
#include "engine/render/Geometry.h"

namespace Engine {

class RenderTexture;

/// The graphics device as the rest of this folder sees it: targets, clearing, drawing and reading back. Only
/// Device.cpp speaks OpenGL ES.
namespace Device {

/// Makes sure that a context is current: the window's, or else one without any surface, made on first use.
void Ensure();
/// From now on the context that the window made current is used.
void UseWindowContext();

/// Binds the texture's pixels as where drawing goes, with depth and stencil, and makes the viewport the whole of it.
void BindTarget(RenderTexture& target);
/// In pixels of the bound target; drawing is also cut to it.
void SetViewport(const Rect& pixels);
/// Clears the viewport: the colour when there is one, and depth and stencil always.
void Clear(std::optional<Color> color);

/// One run of triangles (or lines) of a geometry.
struct DrawCall {
    const Geometry& geometry;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    const Material& material;
    /// Null is the material's texture, or white.
    Texture* texture = nullptr;
    Matrix4x4 objectToClip{1};
    Matrix4x4 objectToWorld{1};
    /// In pixels of the target; inside the viewport.
    std::optional<Rect> scissor;
    /// Over everything: no depth test, whatever the material says.
    bool overlay = false;
    bool lines = false;
    int pass = 0;
    /// Where the object samples the baked lighting.
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
};
void Draw(const DrawCall& call);

/// Draws the source over the whole viewport of the bound target, through the material's pass, or as a plain copy.
void Blit(Texture& source, const Rect& sourceUV, const Material* material, int pass);
/// Covers the whole viewport of the bound target with the material, without depth. The vertices are the corners of
/// clip space, and `_ObjectToWorld` is `clipToWorld`.
void FillViewport(const Material& material, const Matrix4x4& clipToWorld);

/// The bound target's pixels in the rectangle, rows from the bottom up.
Picture ReadPixels(int x, int y, int width, int height);
/// Copies the texture into the window's own picture, stretched to its size.
void PresentToWindow(RenderTexture& screen, int width, int height);

/// Draw calls since the last reset.
int drawCalls();
void ResetDrawCalls();

}  // namespace Device
}  // namespace Engine
