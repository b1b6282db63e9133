#include "engine/render/Display.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Device.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sheet.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"

namespace Engine {
namespace {

/// One run of triangles to draw, with where it stands.
struct Item {
    const Geometry* geometry = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    const Material* material = nullptr;
    Texture* texture = nullptr;
    std::optional<Rect> clip;
    Matrix4x4 toWorld{1};
    int sortingOrder = 0;
    int rank = 0;
    /// Along the camera's view.
    float distance = 0;
    bool lines = false;
    int lightmapIndex = Renderer::NoLightmap;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
};

struct DisplayState {
    bool window = false;
    Ref<RenderTexture> screen;
    int drawCalls = 0;
};

DisplayState& state() {
    static Immortal<DisplayState> state;
    return *state;
}

/// The picture that the cameras without a target and the overlays draw into, as large as the screen.
RenderTexture& ScreenTarget() {
    Ref<RenderTexture>& screen = state().screen;
    if (!screen) {
        screen = New<RenderTexture>(Screen::width(), Screen::height());
        screen->SetName("Screen");
    }
    screen->Resize(Screen::width(), Screen::height());
    return *screen;
}

RenderTexture& TargetOf(const Camera& camera) { return camera.targetTexture ? *camera.targetTexture : ScreenTarget(); }

std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
    const Vector2 min = glm::max(a.min(), b.min()), max = glm::min(a.max(), b.max());
    return Rect::Between(min, glm::max(min, max));
}

/// The clip rectangle, given in the vertices' space, as pixels of the viewport; it is the bounds of its corners.
Rect ClipToPixels(const Rect& clip, const Matrix4x4& toClip, const Rect& viewport) {
    Vector2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Vector2& corner : {clip.min(), Vector2(clip.x, clip.yMax()), clip.max(), Vector2(clip.xMax(), clip.y)}) {
        const Vector4 point = toClip * Vector4(corner, 0, 1);
        const Vector2 pixel = viewport.min() + (Vector2(point) / point.w + 1.0f) / 2.0f * viewport.size();
        min = glm::min(min, pixel);
        max = glm::max(max, pixel);
    }
    return Rect::Between(min, max);
}

void DrawItem(const Item& item, const Matrix4x4& worldToClip, const Rect& viewport, bool overlay) {
    const Matrix4x4 toClip = worldToClip * item.toWorld;
    std::optional<Rect> scissor;
    if (item.clip) scissor = Intersect(ClipToPixels(*item.clip, toClip, viewport), viewport);
    Device::Draw({.geometry = *item.geometry,
                  .firstIndex = item.firstIndex,
                  .indexCount = item.indexCount,
                  .material = item.material ? *item.material : Material::defaultUI(),
                  .texture = item.texture,
                  .objectToClip = toClip,
                  .objectToWorld = item.toWorld,
                  .scissor = scissor,
                  .overlay = overlay,
                  .lines = item.lines,
                  .lightmapIndex = item.lightmapIndex,
                  .lightmapScaleOffset = item.lightmapScaleOffset});
}

void AddDrawList(std::vector<Item>& items, const DrawList& list, const Item& where, const Material* fallback) {
    for (const DrawList::Batch& batch : list.batches()) {
        Item item = where;
        item.geometry = &list.geometry();
        item.firstIndex = batch.firstIndex;
        item.indexCount = batch.indexCount;
        item.material = batch.material ? batch.material.Get() : fallback;
        item.texture = batch.texture.Get();
        item.clip = batch.clip;
        items.push_back(item);
    }
}

/// Gathers what one renderer hands in.
class Collector final : public RenderQueue {
public:
    Collector(std::vector<Item>& items, const Renderer& renderer, const Item& where)
        : m_items(items), m_renderer(renderer), m_where(where) {}

    void Add(const DrawList& list) override { AddDrawList(m_items, list, m_where, m_renderer.sharedMaterial()); }

    void Add(const Mesh& mesh) override {
        const std::vector<Ref<Material>>& materials = m_renderer.sharedMaterials();
        const std::vector<Mesh::Part> parts = mesh.partsOrWhole();
        for (size_t part = 0; part < parts.size(); ++part) {
            Item item = m_where;
            item.geometry = &mesh.geometry;
            item.firstIndex = parts[part].firstIndex;
            item.indexCount = parts[part].indexCount;
            item.material = part < materials.size() ? materials[part].Get() : nullptr;
            m_items.push_back(item);
        }
    }

private:
    std::vector<Item>& m_items;
    const Renderer& m_renderer;
    Item m_where;
};

float DistanceFrom(const Camera& camera, const Matrix4x4& toWorld) { return (camera.viewMatrix() * toWorld[3]).z; }

void CollectWorld(const Camera& camera, bool asked, std::vector<Item>& items) {
    for (Renderer* renderer : Renderer::all()) {
        if (!renderer || !camera.Sees(renderer->sceneObject().layer())) continue;
        const Matrix4x4& toWorld = renderer->transform().localToWorld();
        Collector collector(items, *renderer,
                            {.toWorld = toWorld,
                             .sortingOrder = renderer->sortingOrder,
                             .distance = DistanceFrom(camera, toWorld),
                             .lightmapIndex = renderer->lightmapIndex,
                             .lightmapScaleOffset = renderer->lightmapScaleOffset});
        Guarded([&] { renderer->Submit(collector); });
    }
    for (const Sheet* sheet : Sheet::shown()) {
        if (sheet->space != Sheet::Space::World || !camera.Sees(sheet->layer)) continue;
        if (sheet->camera && sheet->camera.Get() != &camera && !asked) continue;
        AddDrawList(items, *sheet,
                    {.toWorld = sheet->matrix,
                     .sortingOrder = sheet->sortingOrder,
                     .rank = sheet->rank,
                     .distance = DistanceFrom(camera, sheet->matrix)},
                    nullptr);
    }
}

bool IsOpaque(const Item& item) {
    return (item.material ? *item.material : Material::defaultUI()).blend == BlendMode::Opaque;
}

/// What drawing one camera works with, kept from frame to frame so that a frame like the last allocates nothing.
struct CameraScratch {
    std::vector<Item> items;
    std::vector<Item> opaque;
    std::vector<Item> transparent;
    /// For each transparent item, where it came; it keeps the order of equals without a sort that allocates.
    std::vector<std::pair<const Item*, size_t>> order;
};

/// A pass may have another camera drawn while one is being drawn, so each depth of that has its own scratch.
class CameraScratchUse {
public:
    CameraScratchUse() {
        std::vector<std::unique_ptr<CameraScratch>>& all = *s_all;
        if (s_depth == all.size()) all.push_back(std::make_unique<CameraScratch>());
        m_scratch = all[s_depth++].get();
        m_scratch->items.clear();
        m_scratch->opaque.clear();
        m_scratch->transparent.clear();
    }
    CameraScratchUse(const CameraScratchUse&) = delete;
    CameraScratchUse& operator=(const CameraScratchUse&) = delete;
    ~CameraScratchUse() { --s_depth; }

    CameraScratch& operator*() const { return *m_scratch; }
    CameraScratch* operator->() const { return m_scratch; }

private:
    static inline Immortal<std::vector<std::unique_ptr<CameraScratch>>> s_all;
    static inline size_t s_depth = 0;
    CameraScratch* m_scratch;
};

/// Opaque things in the order they came; the others by sorting order, then from far to near.
void SplitAndSort(CameraScratch& scratch) {
    for (const Item& item : scratch.items) (IsOpaque(item) ? scratch.opaque : scratch.transparent).push_back(item);
    std::vector<std::pair<const Item*, size_t>>& order = scratch.order;
    order.clear();
    for (size_t i = 0; i < scratch.transparent.size(); ++i) order.emplace_back(&scratch.transparent[i], i);
    std::ranges::sort(order, [](const auto& left, const auto& right) {
        const Item& a = *left.first;
        const Item& b = *right.first;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.distance != b.distance) return a.distance > b.distance;
        return left.second < right.second;
    });
    // The sorted items go to the list of all items, which is no longer needed.
    scratch.items.clear();
    for (const auto& [item, index] : order) scratch.items.push_back(*item);
    scratch.transparent.swap(scratch.items);
}

Geometry& DebugGeometry() {
    static Immortal<Geometry> geometry;
    return *geometry;
}

void AddDebugLines(std::vector<Item>& items) {
    if (!DebugLines::visible || DebugLines::lines().empty()) return;
    Geometry& geometry = DebugGeometry();
    geometry.vertices.clear();
    geometry.indices.clear();
    for (const DebugLines::Line& line : DebugLines::lines()) {
        const Color32 color = Color32::From(line.color);
        for (const Vector3& end : {line.from, line.to}) {
            geometry.indices.push_back(static_cast<uint32_t>(geometry.vertices.size()));
            geometry.vertices.push_back({end, color, {0.5f, 0.5f}});
        }
    }
    geometry.verticesChanged = geometry.indicesChanged = true;
    items.push_back({.geometry = &geometry,
                     .indexCount = static_cast<uint32_t>(geometry.indices.size()),
                     .sortingOrder = std::numeric_limits<int>::max(),
                     .lines = true});
}

// --- render features --------------------------------------------------------------------------------------------

class Passes final : public PassQueue {
public:
    explicit Passes(RenderTexture& target) : m_target(target) {}

    void Enqueue(RenderPass& pass) override { m_passes.push_back(&pass); }
    RenderTexture& colorTarget() const override { return m_target; }

    /// Runs the passes that are due at `moment` and before `next`.
    template <class Run>
    void RunBetween(int moment, int next, Run run) {
        for (RenderPass* pass : m_passes) {
            const int event = pass->event();
            const bool due = (moment == PassEvent::BeforeOpaques || event >= moment) && event < next;
            if (due) run(*pass);
        }
    }

private:
    RenderTexture& m_target;
    std::vector<RenderPass*> m_passes;
};

/// Where the camera's passes run their commands.
class CameraContext final : public RenderContext {
public:
    CameraContext(RenderTexture& target, const Rect& viewport) : m_target(target), m_viewport(viewport) {}

    void Execute(const CommandBuffer& commands) override {
        for (const CommandBuffer::Command& command : commands.commands()) Run(command);
        BindCamera();
    }

    void BindCamera() const {
        Device::BindTarget(m_target);
        Device::SetViewport(m_viewport);
    }

private:
    void Run(const CommandBuffer::Command& command) const {
        using Kind = CommandBuffer::Command::Kind;
        switch (command.kind) {
            case Kind::SetGlobal: ShaderValues::global().Set(command.property, command.value); break;
            case Kind::Release: RenderTexture::ReleaseTemporary(command.target); break;
            case Kind::Blit: Copy(command); break;
        }
    }

    void Copy(const CommandBuffer::Command& command) const {
        Rect uv{0, 0, 1, 1};
        if (command.source.Get() == &m_target) {
            const Vector2 size = m_target.size();
            uv = Rect::Between(m_viewport.min() / size, m_viewport.max() / size);
        }
        if (command.target.Get() == command.source.Get()) throw Error("a texture cannot be copied into itself");
        Device::BindTarget(*command.target);
        Device::Blit(*command.source, uv, command.material.Get(), command.pass);
    }

    RenderTexture& m_target;
    Rect m_viewport;
};

/// Clears the camera's viewport as it asks, and draws the sky there when it clears to one.
void ClearCamera(const Camera& camera) {
    if (camera.clear == CameraClear::DepthOnly) {
        Device::Clear(std::nullopt);
        return;
    }
    Device::Clear(camera.backgroundColor);
    Material* sky = RenderSettings::skybox();
    if (camera.clear != CameraClear::Sky || !sky) return;
    // Directions only: the sky does not move with the camera.
    Matrix4x4 turnOnly = camera.viewMatrix();
    turnOnly[3] = Vector4(0, 0, 0, 1);
    const Matrix4x4 clipToWorld = glm::inverse(camera.projectionMatrix() * turnOnly);
    Guarded([&] { Device::FillViewport(*sky, clipToWorld); });
}

/// What the camera's passes are told of the picture it draws: the target's, cut to the camera's rectangle.
RenderTextureDescriptor CameraPicture(const RenderTexture& target, const Rect& viewport) {
    RenderTextureDescriptor picture = target.descriptor();
    picture.width = static_cast<int>(viewport.width);
    picture.height = static_cast<int>(viewport.height);
    return picture;
}

/// Each feature of the camera is asked for its passes of this frame; one that throws is logged, and the rest are asked.
void AddFeaturePasses(const Camera& camera, const RenderingData& data, Passes& passes) {
    for (const Ref<RenderFeature>& feature : camera.features) {
        if (feature) Guarded([&] { feature->Contribute(passes, data); });
    }
}

void DrawCamera(const Camera& camera, bool asked) {
    RenderTexture& target = TargetOf(camera);
    const Rect viewport = camera.pixelRect();
    if (viewport.width <= 0 || viewport.height <= 0) return;
    CameraContext context(target, viewport);
    context.BindCamera();
    ClearCamera(camera);

    const RenderingData data{camera, CameraPicture(target, viewport)};
    Passes passes(target);
    AddFeaturePasses(camera, data, passes);
    const auto runPasses = [&](int moment, int next) {
        passes.RunBetween(moment, next, [&](RenderPass& pass) {
            if (!Guarded([&] { pass.Execute(context, data); })) context.BindCamera();
        });
    };

    const CameraScratchUse scratch;
    CollectWorld(camera, asked, scratch->items);
    AddDebugLines(scratch->items);
    SplitAndSort(*scratch);
    const std::vector<Item>& opaque = scratch->opaque;
    const std::vector<Item>& transparent = scratch->transparent;
    const Matrix4x4 worldToClip = camera.projectionMatrix() * camera.viewMatrix();
    runPasses(PassEvent::BeforeOpaques, PassEvent::AfterOpaques);
    for (const Item& item : opaque) DrawItem(item, worldToClip, viewport, false);
    runPasses(PassEvent::AfterOpaques, PassEvent::AfterTransparents);
    for (const Item& item : transparent) DrawItem(item, worldToClip, viewport, false);
    runPasses(PassEvent::AfterTransparents, std::numeric_limits<int>::max());
}

/// What drawing the cameras' order and the sheets works with, kept from frame to frame so that a frame like the last
/// allocates nothing.
struct SheetScratch {
    std::vector<Camera*> cameras;
    std::vector<const Sheet*> sheets;
    std::vector<Item> items;
};

SheetScratch& sheetScratch() {
    static Immortal<SheetScratch> scratch;
    return *scratch;
}

/// Sorts in place, keeping the order of equals. There are few sheets, and a library's stable sort allocates.
void SortSheets(std::vector<const Sheet*>& sheets) {
    const auto drawnLater = [](const Sheet* a, const Sheet* b) {
        return std::pair(a->sortingOrder, a->rank) > std::pair(b->sortingOrder, b->rank);
    };
    for (size_t i = 1; i < sheets.size(); ++i) {
        for (size_t j = i; j > 0 && drawnLater(sheets[j - 1], sheets[j]); --j) std::swap(sheets[j - 1], sheets[j]);
    }
}

/// From the lowest order up, keeping the order of equals. There are few cameras.
void SortCameras(std::vector<Camera*>& cameras) {
    for (size_t i = 1; i < cameras.size(); ++i) {
        for (size_t j = i; j > 0 && cameras[j - 1]->order > cameras[j]->order; --j)
            std::swap(cameras[j - 1], cameras[j]);
    }
}

/// The sheets of one space over the whole screen, by sorting order, then rank, then the order of showing.
void DrawSheets(Sheet::Space space) {
    RenderTexture& screen = ScreenTarget();
    SheetScratch& scratch = sheetScratch();
    std::vector<const Sheet*>& sheets = scratch.sheets;
    std::vector<Item>& items = scratch.items;
    sheets.clear();
    items.clear();
    for (const Sheet* sheet : Sheet::shown()) {
        if (sheet->space == space) sheets.push_back(sheet);
    }
    if (sheets.empty()) return;
    SortSheets(sheets);
    Device::BindTarget(screen);
    const Rect viewport{0, 0, screen.size().x, screen.size().y};
    // Depth is not tested here, so its range only has to hold whatever a tilted canvas gives.
    const Matrix4x4 pixelsToClip = glm::ortho(0.0f, viewport.width, 0.0f, viewport.height, -1e5f, 1e5f);
    for (const Sheet* sheet : sheets) AddDrawList(items, *sheet, {.toWorld = sheet->matrix}, nullptr);
    for (const Item& item : items) DrawItem(item, pixelsToClip, viewport, true);
}

void DrawScene() {
    Device::Ensure();
    Device::ResetDrawCalls();
    Device::BindTarget(ScreenTarget());
    Device::Clear(Color::black());
    std::vector<Camera*>& cameras = sheetScratch().cameras;
    cameras.assign(Camera::all().begin(), Camera::all().end());
    SortCameras(cameras);
    for (const Camera* camera : cameras) DrawCamera(*camera, false);
    DrawSheets(Sheet::Space::Overlay);
}

void Finish() {
    DrawSheets(Sheet::Space::Gui);
    state().drawCalls = Device::drawCalls();
}

}  // namespace

void Camera::Render() {
    Device::Ensure();
    DrawCamera(*this, true);
}

void Display::AttachWindow() {
    Device::UseWindowContext();
    state().window = true;
}

bool Display::hasWindow() { return state().window; }

void Display::Present(int width, int height) {
    if (!state().window) return;
    Finish();
    Device::PresentToWindow(ScreenTarget(), width, height);
}

void Display::DrawFrame() {
    if (state().window) DrawScene();
}

void Display::Draw() {
    DrawScene();
    Finish();
}

Picture Display::ReadPixels() {
    Draw();
    RenderTexture& screen = ScreenTarget();
    Device::BindTarget(screen);
    Picture picture = Device::ReadPixels(0, 0, screen.width(), screen.height());
    for (Color32& pixel : picture.pixels) pixel.a = 255;
    return picture;
}

int Display::drawCalls() { return state().drawCalls; }

}  // namespace Engine
