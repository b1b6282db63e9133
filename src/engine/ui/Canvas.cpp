/*
 * Fits root canvases to the screen, gathers the graphics under each separately sorted canvas into
 * one draw list, and finds the graphics under a screen point. Canvases enter a shared list when
 * enabled and leave it when disabled. FitScreen sets the scale factor that Rebuild's batches then
 * compare with each graphic's own. Rebuild also creates and drops the batches, and pointer queries
 * look only at canvases that have one. Filling and querying share one walk of the hierarchy, so
 * both see the same fading, masks and order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Screen.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Sheet.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScreenPoints.h"

namespace Engine {
namespace {

// In the order of enabling, which GraphicsAt relies on to settle equal sorting orders.
std::vector<Canvas*>& Enabled() {
    static Immortal<std::vector<Canvas*>> canvases;
    return *canvases;
}

/// What the objects above a graphic do to it, down to its batch's canvas.
struct Inherited {
    float alpha = 1;
    bool blocksRaycasts = true;
    ClipMask* mask = nullptr;
    std::optional<Rect> clip;
};

Rect Intersect(const Rect& a, const Rect& b) {
    const Vector2 min = glm::max(a.min(), b.min());
    return Rect::Between(min, glm::max(min, glm::min(a.max(), b.max())));
}

/// The groups above a canvas that is sorted on its own still fade it.
Inherited FromAbove(const Canvas& canvas) {
    // The search starts at the parent because VisitObject applies the canvas's own group; counting
    // it here too would turn an alpha of 0.5 into 0.25. Mask and clip stay unset, so outer masks
    // do not reach in.
    Inherited inherited;
    for (const Transform* at = canvas.transform().parent(); at; at = at->parent()) {
        if (const auto* group = at->sceneObject().GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) {
            inherited.alpha *= group->alpha();
            inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
        }
    }
    return inherited;
}

/// Whether a canvas above it is switched off, which hides everything in it.
bool HiddenFromAbove(const Canvas& canvas) {
    // This needs a search of its own, since root() passes over disabled canvases and so does not
    // reveal one above.
    for (const Transform* at = canvas.transform().parent(); at; at = at->parent()) {
        if (const auto* outer = at->sceneObject().GetComponent<Canvas>(); outer && !outer->enabled()) return true;
    }
    return false;
}

// Camera mode without a camera falls back to the overlay, the same choice that FitScreen makes
// when it places the canvas.
bool DrawsOverScreen(const Canvas& root) {
    return root.renderMode() == RenderMode::Overlay || (root.renderMode() == RenderMode::Camera && !root.camera());
}

}  // namespace

/// The draw list of a canvas that is sorted on its own, with what it held when it was last filled, so that a frame
/// in which nothing has changed fills nothing.
class CanvasBatch {
public:
    explicit CanvasBatch(Canvas& canvas) : m_canvas(canvas) {}

    /// Builds the dirty meshes, and fills the list again when anything in it has changed.
    void Update() {
        const Canvas& root = m_canvas.root();
        // Must come before the walk, in which the masks' rectangles are worked out with this
        // matrix.
        m_fromWorld = glm::inverse(m_canvas.transform().localToWorld());
        m_next.clear();
        Walk([&](Graphic& graphic, const Inherited& inherited) {
            if (graphic.m_canvasScale != root.scaleFactor()) {
                graphic.m_canvasScale = root.scaleFactor();
                graphic.OnCanvasScaleChanged();
                graphic.MarkMeshDirty();
            }
            if (graphic.m_meshDirty || graphic.MeshIsStale()) graphic.RebuildMesh();
            // Read after the rebuild, so that a flag raised by it still counts in this frame.
            m_anyLookChanged = m_anyLookChanged || graphic.m_lookChanged;
            m_next.push_back({&graphic, graphic.transform().placementVersion(), inherited.alpha,
                              ClipOf(graphic, inherited), graphic.m_lookChanged});
        });
        // Runs before the early return so that the sheet follows the canvas's matrix, order and
        // layer even when its vertices stay. Fill also reads the space that is set here.
        UpdateSheet(root);
        if (m_next == m_entries && !m_anyLookChanged) return;
        m_entries.swap(m_next);
        Fill();
        ++Canvases::s_counters.batchesFilled;
    }

    /// Adds the graphics that take the pointer at this point, in the order that they are drawn.
    void GraphicsAt(Vector2 screenPoint, std::vector<Graphic*>& found) {
        const Camera* camera = m_canvas.eventCamera();
        const std::optional<Vector2> local = ScreenPointToLocal(m_canvas.rectTransform(), screenPoint, camera);
        if (!local) return;
        // Computed again because the canvas may have moved since the last Update; the clips must
        // be in the same space as the local point.
        m_fromWorld = glm::inverse(m_canvas.transform().localToWorld());
        Walk([&](Graphic& graphic, const Inherited& inherited) {
            if (!graphic.raycastTarget || !inherited.blocksRaycasts) return;
            const std::optional<Rect> clip = ClipOf(graphic, inherited);
            if (clip && !clip->Contains(*local)) return;
            if (ContainsScreenPoint(graphic.rectTransform(), screenPoint, camera)) found.push_back(&graphic);
        });
    }

    const Sheet& sheet() const { return m_sheet; }

private:
    struct Entry {
        // lookChanged is left out on purpose. Fill clears the graphic's flag but the stored entry
        // keeps its true, so comparing it would cause a needless second fill in the next frame.
        // Update checks m_anyLookChanged instead.
        bool operator==(const Entry& other) const {
            return graphic == other.graphic && placement == other.placement && alpha == other.alpha &&
                   clip == other.clip;
        }

        Graphic* graphic;
        uint32_t placement;
        float alpha;
        std::optional<Rect> clip;
        bool lookChanged;
    };

    template <class Visit>
    void Walk(Visit visit) {
        m_anyLookChanged = false;
        // The true marks the batch's own canvas. Were it treated as nested, one with
        // overrideSorting would return at once and leave its batch empty.
        VisitObject(m_canvas.transform(), FromAbove(m_canvas), true, visit);
    }

    template <class Visit>
    void VisitObject(const Transform& transform, Inherited inherited, bool isBatchCanvas, Visit& visit) {
        // Visits an object before its children, and children in their order, which is the drawing
        // order. Inherited is passed by value, so what an object adds reaches its descendants but
        // not its siblings.
        const SceneObject& object = transform.sceneObject();
        if (!object.activeInHierarchy()) return;
        if (!isBatchCanvas) {
            if (const auto* nested = object.GetComponent<Canvas>()) {
                // A disabled canvas hides what is in it; one sorted on its own has a batch of its own; masks
                // outside a canvas do not reach into it.
                if (!nested->isActiveAndEnabled() || nested->overrideSorting()) return;
                inherited.mask = nullptr;
                inherited.clip.reset();
            }
        }
        if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) {
            inherited.alpha *= group->alpha();
            inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
        }
        if (auto* mask = object.GetComponent<ClipMask>(); mask && mask->isActiveAndEnabled()) {
            // Linked anew on each visit, so the chain follows changes in the hierarchy. It is null
            // for the outermost mask within a canvas.
            mask->m_outer = inherited.mask;
            const Rect own = mask->VisibleRect(m_fromWorld);
            inherited.clip = inherited.clip ? Intersect(*inherited.clip, own) : own;
            inherited.mask = mask;
        }
        if (auto* graphic = object.GetComponent<Graphic>(); graphic && graphic->isActiveAndEnabled())
            visit(*graphic, inherited);
        for (int i = 0; i < transform.childCount(); ++i) VisitObject(transform.GetChild(i), inherited, false, visit);
    }

    std::optional<Rect> ClipOf(const Graphic& graphic, const Inherited& inherited) const {
        // A graphic that is not maskable is clipped by nothing, even inside a mask.
        ClipMask* chosen = graphic.ChooseMask(inherited.mask);
        if (!chosen) return std::nullopt;
        // The accumulated clip belongs to the inherited mask, so it serves only when that one is
        // chosen; for another the rectangle is worked out here.
        if (chosen == inherited.mask) return inherited.clip;
        return chosen->VisibleRect(m_fromWorld);
    }

    void UpdateSheet(const Canvas& root) {
        const bool overScreen = DrawsOverScreen(root);
        m_sheet.space = overScreen ? Sheet::Space::Overlay : Sheet::Space::World;
        // Space and camera come from the root, while matrix, sorting order and layer come from the
        // batch's own canvas. In world mode the sheet is tied to no camera.
        m_sheet.camera = overScreen || root.renderMode() != RenderMode::Camera ? nullptr : root.camera();
        m_sheet.matrix = m_canvas.transform().localToWorld();
        m_sheet.sortingOrder = m_canvas.sortingOrder();
        m_sheet.layer = m_canvas.sceneObject().layer();
        m_sheet.SetShown(true);
    }

    void Fill() {
        m_sheet.Clear();
        const bool pixels = m_sheet.space == Sheet::Space::Overlay;
        for (Entry& entry : m_entries) {
            Graphic& graphic = *entry.graphic;
            // Cleared before the skip below; otherwise an empty or fully faded graphic would keep
            // its flag and force a fill in every frame.
            graphic.m_lookChanged = false;
            const GraphicMesh& mesh = graphic.mesh();
            if (mesh.IsEmpty() || entry.alpha <= 0) continue;
            Material* material = &graphic.material();
            if (material == &Material::defaultUI()) material = nullptr;
            const DrawState state{material, graphic.mainTexture(), entry.clip};
            const Matrix4x4 toBatch = m_fromWorld * graphic.transform().localToWorld();
            const Vector3 shift = pixels && graphic.SnapsToPixels() ? PixelShift(graphic) : Vector3(0);
            // The group's alpha goes into the vertex colours, so it does not become part of the
            // draw state.
            const Color tint = graphic.tint() * Color{1, 1, 1, entry.alpha};
            const std::span<Vertex> vertices = m_sheet.Add(state, mesh.vertices.size(), mesh.indices);
            for (size_t i = 0; i < vertices.size(); ++i) {
                const GraphicVertex& source = mesh.vertices[i];
                vertices[i] = {MultiplyPoint(toBatch, source.position) + shift, Tinted(source.color, tint), source.uv,
                               source.uv2};
            }
        }
    }

    /// Moves a graphic whose pivot lies between two screen pixels onto the nearer one.
    Vector3 PixelShift(const Graphic& graphic) const {
        // Overlay canvases are placed so that a world unit is a screen pixel. A pivot at x = 10.4
        // snaps to 10, a shift of -0.4 in the world, which at a scale factor of 2 is -0.2 in the
        // canvas.
        const Vector3 pivot = graphic.transform().position();
        const Vector3 snapped(std::round(pivot.x), std::round(pivot.y), pivot.z);
        return MultiplyVector(m_fromWorld, snapped - pivot);
    }

    static Color32 Tinted(Color32 color, const Color& tint) {
        if (tint == Color::white()) return color;
        const auto scale = [](uint8_t channel, float by) {
            // The tint is clamped to 0..1, so the product stays within a byte: 255 at 0.5 is 127.5
            // and rounds to 128.
            return static_cast<uint8_t>(std::lround(static_cast<float>(channel) * Clamp01(by)));
        };
        return {scale(color.r, tint.r), scale(color.g, tint.g), scale(color.b, tint.b), scale(color.a, tint.a)};
    }

    Canvas& m_canvas;
    Sheet m_sheet;
    Matrix4x4 m_fromWorld{1};
    // What the sheet was last filled from. Later frames only compare these pointers; Fill follows
    // them right after a walk has found the graphics.
    std::vector<Entry> m_entries;
    // Collects the current walk; swapping it with m_entries keeps the storage of both for reuse.
    std::vector<Entry> m_next;
    bool m_anyLookChanged = false;
};

Canvases::Counters Canvases::s_counters;

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Saved("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode)
        .Saved("camera", &Canvas::camera, &Canvas::SetCamera)
        .Saved("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
        .Saved("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
        .Saved("planeDistance", &Canvas::planeDistance)
        .Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
}

Canvas::Canvas() = default;
// Defined here, where CanvasBatch is a complete type, as destroying the owned batch requires.
Canvas::~Canvas() = default;

void Canvas::SetRenderMode(RenderMode mode) { m_renderMode = mode; }

Camera* Canvas::camera() const { return m_camera.Get(); }

void Canvas::SetCamera(Camera* camera) { m_camera = camera; }

Camera* Canvas::eventCamera() const {
    const Canvas& top = root();
    if (DrawsOverScreen(top)) return nullptr;
    // The camera is not null here, since DrawsOverScreen has already taken the case without one.
    if (top.renderMode() == RenderMode::Camera) return top.camera();
    return top.camera() ? top.camera() : Camera::main();
}

void Canvas::SetOverrideSorting(bool overrideSorting) { m_overrideSorting = overrideSorting; }

void Canvas::SetSortingOrder(int order) { m_sortingOrder = order; }

// Climbs to the top without stopping at the first match, so the outermost active canvas wins; with
// none above, the canvas is its own root.
Canvas& Canvas::root() const {
    const Canvas* top = this;
    for (const Transform* at = transform().parent(); at; at = at->parent()) {
        if (const auto* outer = at->sceneObject().GetComponent<Canvas>(); outer && outer->isActiveAndEnabled())
            top = outer;
    }
    return const_cast<Canvas&>(*top);
}

float Canvas::referencePixelsPerUnit() const {
    const auto* scaler = root().GetComponent<CanvasScaler>();
    return scaler && scaler->isActiveAndEnabled() ? scaler->referencePixelsPerUnit : 100;
}

void Canvas::FitScreen() {
    if (!isRoot() || m_renderMode == RenderMode::World) return;
    const auto* scaler = GetComponent<CanvasScaler>();
    const Vector2 screen = Screen::size();
    m_scaleFactor = scaler && scaler->isActiveAndEnabled() ? scaler->ScaleFor(screen) : 1;
    // Written as a negation so that NaN is replaced as well as zero and negative factors, before
    // the division below.
    if (!(m_scaleFactor > 0)) m_scaleFactor = 1;
    RectTransform& rect = rectTransform();
    rect.SetAnchorMin(Vector2(0));
    rect.SetAnchorMax(Vector2(0));
    rect.SetPivot(Vector2(0.5f));
    // With both anchors at one point the delta is the full size. A 1920x1080 screen at factor 2
    // gives 960x540, which the overlay's scale of 2 brings back to the whole screen.
    rect.SetSizeDelta(screen / m_scaleFactor);
    const Camera* view = camera();
    if (m_renderMode == RenderMode::Overlay || !view) {
        rect.SetPosition({screen / 2.0f, 0});
        rect.SetRotation(Quaternion(1, 0, 0, 0));
        rect.SetLocalScale(Vector3(m_scaleFactor));
        return;
    }
    // Fills the camera's view at the plane's distance.
    const Transform& eye = view->transform();
    // The orthographic size is half the view's height. In perspective, a field of view of 90
    // degrees at distance 10 gives 2 * 10 * tan(45) = 20.
    const float viewHeight = view->orthographic ? 2 * view->orthographicSize
                                                : 2 * planeDistance * std::tan(glm::radians(view->fieldOfView) / 2);
    rect.SetPosition(eye.position() + eye.forward() * planeDistance);
    rect.SetRotation(eye.rotation());
    // Reads the height that the size delta above has set, so it must follow it.
    rect.SetLocalScale(Vector3(viewHeight / rect.rect().height));
}

void Canvas::OnEnable() { Enabled().push_back(this); }

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
    // Without a batch the canvas is also out of reach of pointer queries.
    m_batch.reset();
}

// Walked by position, since the work may enable or disable canvases.
void Canvases::FitScreen() {
    for (size_t i = 0; i < Enabled().size(); ++i) {
        if (Canvas* canvas = Enabled()[i]; canvas->isRoot()) canvas->FitScreen();
    }
}

void Canvases::Rebuild() {
    // Fades advance before the walks, so that their new values are drawn in this frame.
    Graphic::StepFades();
    // A font whose picture starts afresh spoils the meshes built before in this frame, so they are built again.
    const uint32_t restarts = Font::restarts();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < Enabled().size(); ++i) {
            Canvas* canvas = Enabled()[i];
            const bool sortsOnOwn = (canvas->isRoot() || canvas->overrideSorting()) && !HiddenFromAbove(*canvas);
            if (sortsOnOwn && !canvas->m_batch) canvas->m_batch = std::make_unique<CanvasBatch>(*canvas);
            // A canvas that no longer sorts on its own gives up its batch; the walk of the canvas
            // around it then takes in its graphics, unless it is hidden.
            if (!sortsOnOwn) canvas->m_batch.reset();
            if (canvas->m_batch) canvas->m_batch->Update();
        }
        if (Font::restarts() == restarts) break;
    }
}

void Canvases::GraphicsAt(Vector2 screenPoint, std::vector<Graphic*>& found) {
    static Immortal<std::vector<Canvas*>> order;
    order->clear();
    for (Canvas* canvas : Enabled()) {
        if (canvas->m_batch) order->push_back(canvas);
    }
    // Drawn first: the world, then the overlays; within each by sorting order, and then in the order of showing.
    // There are few canvases, and sorting them in place allocates nothing.
    const auto drawnLater = [](const Canvas* a, const Canvas* b) {
        // False sorts before true, so a world canvas of order 5 still comes before an overlay of
        // order 0.
        return std::pair(DrawsOverScreen(a->root()), a->sortingOrder()) >
               std::pair(DrawsOverScreen(b->root()), b->sortingOrder());
    };
    for (size_t i = 1; i < order->size(); ++i) {
        // Swaps only when strictly later, so canvases that compare equal keep their order of
        // enabling.
        for (size_t j = i; j > 0 && drawnLater((*order)[j - 1], (*order)[j]); --j)
            std::swap((*order)[j - 1], (*order)[j]);
    }
    const size_t first = found.size();
    for (Canvas* canvas : *order) canvas->m_batch->GraphicsAt(screenPoint, found);
    // Puts the graphic drawn last, which is on top, first. Only the part added here is turned
    // round; what the caller already had in the list stays in place.
    std::reverse(found.begin() + static_cast<ptrdiff_t>(first), found.end());
}

}  // namespace Engine
