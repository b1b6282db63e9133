#pragma once

#include "engine/ui/MeshEffect.h"

namespace XFramework::UI {

/// Colours a graphic from bottom to top between two colours, by each vertex's height; its own colour is not mixed in.
class GradientModifier : public Engine::MeshEffect {
public:
    static void Describe(Engine::TypeBuilder<GradientModifier>& type);

    Engine::Color32 topColor() const { return m_TopColor; }
    void SetTopColor(Engine::Color32 color);
    Engine::Color32 bottomColor() const { return m_BottomColor; }
    void SetBottomColor(Engine::Color32 color);

    void ModifyMesh(Engine::GraphicMesh& mesh) override;

private:
    Engine::Color32 m_TopColor{255, 255, 255, 255};
    Engine::Color32 m_BottomColor{255, 255, 255, 255};
};

/// Moves each corner of an image's first quad by its own offset: 0 top left, 1 top right, 2 bottom right, 3 bottom
/// left.
class ImageModifier : public Engine::MeshEffect {
public:
    static void Describe(Engine::TypeBuilder<ImageModifier>& type);

    /// Throws for a corner outside 0 to 3.
    Engine::Vector2 offset(int corner) const;
    void SetOffset(int corner, Engine::Vector2 offset);

    void ModifyMesh(Engine::GraphicMesh& mesh) override;

private:
    template <class Self>
    static auto& Corner(Self& self, int corner);

    Engine::Vector2 m_Offset0{0};
    Engine::Vector2 m_Offset1{0};
    Engine::Vector2 m_Offset2{0};
    Engine::Vector2 m_Offset3{0};
};

}  // namespace XFramework::UI
