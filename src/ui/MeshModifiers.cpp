/*
 * Alters a graphic's built mesh in place: one modifier recolours the vertices by height, the other
 * shifts the corners of the first quad. Their setters store the value and mark the mesh dirty, and
 * ModifyMesh reads the stored values when the mesh is next built. A modifier that is not active
 * and enabled leaves the mesh as it came.
 */
#include "ui/MeshModifiers.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework::UI {
namespace {

using Engine::Color32;

// Expects t from 0 to 1, or the result may not fit a byte. The fraction is cut off, not rounded: 0
// to 255 at 0.5 gives 127.
uint8_t Mix(uint8_t bottom, uint8_t top, float t) {
    return static_cast<uint8_t>(static_cast<float>(bottom) + (static_cast<float>(top) - bottom) * t);
}

Color32 Mix(Color32 bottom, Color32 top, float t) {
    return {Mix(bottom.r, top.r, t), Mix(bottom.g, top.g, t), Mix(bottom.b, top.b, t), Mix(bottom.a, top.a, t)};
}

/// Where y lies between the lowest and the highest vertex. A flat mesh has no height to spread over, so all of it
/// takes the bottom colour.
float HeightShare(float y, float lowest, float highest) {
    const float height = highest - lowest;
    // Written as a negation so that a height that is not a number also ends here, before the
    // division.
    if (!(height > 0)) return 0;
    // With vertices from -50 to 50, a y of 25 gives 0.75, three quarters of the way to the top
    // colour.
    return std::clamp((y - lowest) / height, 0.0f, 1.0f);
}

}  // namespace

void GradientModifier::Describe(Engine::TypeBuilder<GradientModifier>& type) {
    // Saved as colours, which carry 8-bit channels through unchanged.
    const auto top = [](const GradientModifier& self) { return self.m_TopColor.ToColor(); };
    // Goes through the setter, not the field, so that a colour written from outside marks the mesh
    // dirty too.
    const auto setTop = [](GradientModifier& self, Engine::Color color) { self.SetTopColor(Color32::From(color)); };
    const auto bottom = [](const GradientModifier& self) { return self.m_BottomColor.ToColor(); };
    const auto setBottom = [](GradientModifier& self, Engine::Color color) {
        self.SetBottomColor(Color32::From(color));
    };
    type.Saved("m_TopColor", top, setTop)
        .Saved("m_BottomColor", bottom, setBottom)
        .Property("topColor", top, setTop)
        .Property("bottomColor", bottom, setBottom);
}

void GradientModifier::SetTopColor(Color32 color) {
    m_TopColor = color;
    MarkMeshDirty();
}

void GradientModifier::SetBottomColor(Color32 color) {
    m_BottomColor = color;
    MarkMeshDirty();
}

void GradientModifier::ModifyMesh(Engine::GraphicMesh& mesh) {
    // The search for the lowest and highest vertex below must not run on an empty range.
    if (!isActiveAndEnabled() || mesh.vertices.empty()) return;
    // The extremes are taken over the whole mesh, so a graphic of several quads gets one gradient
    // across all of them, not one for each.
    const auto [low, high] = std::ranges::minmax(mesh.vertices, {}, [](const auto& v) { return v.position.y; });
    const float lowest = low.position.y;
    const float highest = high.position.y;
    for (Engine::GraphicVertex& vertex : mesh.vertices)
        vertex.color = Mix(m_BottomColor, m_TopColor, HeightShare(vertex.position.y, lowest, highest));
}

void ImageModifier::Describe(Engine::TypeBuilder<ImageModifier>& type) {
    type.SavedOnly("m_Offset0", &ImageModifier::m_Offset0)
        .SavedOnly("m_Offset1", &ImageModifier::m_Offset1)
        .SavedOnly("m_Offset2", &ImageModifier::m_Offset2)
        .SavedOnly("m_Offset3", &ImageModifier::m_Offset3)
        .Property(
            "offset0", [](const ImageModifier& self) { return self.offset(0); },
            [](ImageModifier& self, Engine::Vector2 offset) { self.SetOffset(0, offset); })
        .Property(
            "offset1", [](const ImageModifier& self) { return self.offset(1); },
            [](ImageModifier& self, Engine::Vector2 offset) { self.SetOffset(1, offset); })
        .Property(
            "offset2", [](const ImageModifier& self) { return self.offset(2); },
            [](ImageModifier& self, Engine::Vector2 offset) { self.SetOffset(2, offset); })
        .Property(
            "offset3", [](const ImageModifier& self) { return self.offset(3); },
            [](ImageModifier& self, Engine::Vector2 offset) { self.SetOffset(3, offset); });
}

// Self is deduced as const or not, so one switch serves both the reader and the writer. The return
// must stay a reference, as SetOffset assigns through it.
template <class Self>
auto& ImageModifier::Corner(Self& self, int corner) {
    switch (corner) {
        case 0: return self.m_Offset0;
        case 1: return self.m_Offset1;
        case 2: return self.m_Offset2;
        case 3: return self.m_Offset3;
        default: throw Engine::Error("an image has no corner {}", corner);
    }
}

Engine::Vector2 ImageModifier::offset(int corner) const { return Corner(*this, corner); }

void ImageModifier::SetOffset(int corner, Engine::Vector2 offset) {
    // A bad corner throws here, before anything is stored or marked dirty.
    Corner(*this, corner) = offset;
    MarkMeshDirty();
}

void ImageModifier::ModifyMesh(Engine::GraphicMesh& mesh) {
    if (!isActiveAndEnabled() || mesh.vertices.empty()) return;
    // A list of triangle corners in which a quad takes six entries, two of its corners appearing
    // twice. It is a copy, so changes count only once it is handed back.
    std::vector<Engine::GraphicVertex> corners = mesh.Triangles();
    // The first quad's two triangles run bottom left, top left, top right, then top right, bottom right, bottom
    // left. Anything less is not a quad to bend.
    static constexpr std::array<int, 6> CornerOf{3, 0, 1, 1, 2, 3};
    if (corners.size() < CornerOf.size()) return;
    for (size_t i = 0; i < CornerOf.size(); ++i) {
        // Entries 0 and 5 both map to corner 3, and entries 2 and 3 to corner 1, so the two
        // triangles move their shared corners alike and the quad does not split along its
        // diagonal.
        const Engine::Vector2 by = offset(CornerOf[i]);
        corners[i].position.x += by.x;
        corners[i].position.y += by.y;
    }
    // The whole list goes back, with the vertices after the first six unmoved.
    mesh.SetTriangles(std::move(corners));
}

}  // namespace XFramework::UI
