#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

/// Draws a box of flat faces in one colour, `size` across and centred on `center` in its object's space: scenery
/// and vehicles that need no modelled mesh. Each face carries its normal, for shaders that light it.
class BlockRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<BlockRenderer>& type);

    void Submit(RenderQueue& queue) override;

    Vector3 size() const { return m_size; }
    void SetSize(Vector3 size);
    Vector3 center() const { return m_center; }
    void SetCenter(Vector3 center);
    Color color() const { return m_color; }
    void SetColor(Color color);

private:
    void Build();

    Vector3 m_size{1, 1, 1};
    Vector3 m_center{0, 0, 0};
    Color m_color = Color::white();
    Ref<Mesh> m_mesh;
};

}  // namespace Engine
