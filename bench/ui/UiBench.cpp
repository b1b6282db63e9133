#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/RegisterTypes.h"
#include "engine/assets/Sprite.h"
#include "engine/base/Screen.h"
#include "engine/input/RegisterTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RegisterTypes.h"
#include "engine/render/Sheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/RegisterTypes.h"
#include "engine/ui/Text.h"
#include "engine/world/Frame.h"
#include "support/Bench.h"

// What the UI costs a frame: draw calls for one atlas, the work of a screen that does not change or changes a little,
// and a screen of moving images against the same quads filled by hand.
namespace {

using namespace Engine;

constexpr int Count = 1'000;
constexpr double FrameSeconds = 1.0 / 60;

void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Frame::Step(FrameSeconds);
}

/// One frame as a window would show it: the frame's work, then the screen drawn and read back so that the drawing
/// has really happened.
void WholeFrame() {
    Frame::Step(FrameSeconds);
    benchmark::DoNotOptimize(Display::ReadPixels());
}

/// An overlay canvas on a 540 x 960 screen, one unit to a pixel, and an atlas of four sprites.
class Screenful {
public:
    Screenful() : m_canvasObject(SceneObject::Create("Canvas")) {
        Screen::Resize(540, 960);
        canvas = &m_canvasObject.AddComponent<Canvas>();
        atlas = New<Texture>(Picture::Filled(64, 64, {200, 120, 60, 255}));
        // The four quarters of the atlas, row by row.
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column)
                sprites.push_back(
                    New<Sprite>(atlas, Rect{static_cast<float>(column * 32), static_cast<float>(row * 32), 32, 32}));
        }
    }
    Screenful(const Screenful&) = delete;
    Screenful& operator=(const Screenful&) = delete;
    ~Screenful() {
        Destroy(m_canvasObject);
        StepFrames(2);
    }

    /// A child of `parent`, the canvas by default, with its bottom left corner at the rectangle's.
    template <class T>
    T& Add(const Rect& rect, Transform* parent = nullptr) {
        SceneObject& object = SceneObject::Create("element", parent ? parent : &m_canvasObject.transform());
        RectTransform& place = object.transform().rectTransform();
        place.SetAnchorMin({0, 0});
        place.SetAnchorMax({0, 0});
        place.SetPivot({0, 0});
        place.SetSizeDelta(rect.size());
        place.SetAnchoredPosition(rect.min());
        return object.AddComponent<T>();
    }

    Image& AddImage(const Rect& rect, int index, Transform* parent = nullptr) {
        Image& image = Add<Image>(rect, parent);
        image.SetSprite(sprites[index % sprites.size()].Get());
        return image;
    }

    /// Where the index's cell of a grid of 40 columns lies, 13 x 19 pixels a cell.
    static Rect Cell(int index) {
        const int row = index / 40;
        const int column = index % 40;
        return {static_cast<float>(column * 13 + 5), static_cast<float>(row * 19 + 5), 12, 18};
    }

    Canvas* canvas = nullptr;
    Ref<Texture> atlas;
    std::vector<Ref<Sprite>> sprites;

private:
    SceneObject& m_canvasObject;
};

/// The work that the UI did over a number of frames, per frame.
class WorkPerFrame {
public:
    WorkPerFrame()
        : m_meshes(Canvases::counters().meshesBuilt),
          m_batches(Canvases::counters().batchesFilled),
          m_layouts(LayoutRebuildCount()),
          m_allocations(Bench::Allocations()) {}

    /// Everything is read before the counters are set, since setting them allocates.
    void Report(benchmark::State& state, int64_t frames) const {
        const auto perFrame = [&](uint64_t count) { return static_cast<double>(count) / static_cast<double>(frames); };
        const double allocations = perFrame(Bench::Allocations() - m_allocations);
        const double meshes = perFrame(Canvases::counters().meshesBuilt - m_meshes);
        const double batches = perFrame(Canvases::counters().batchesFilled - m_batches);
        const double layouts = perFrame(LayoutRebuildCount() - m_layouts);
        state.counters["allocations_per_frame"] = allocations;
        state.counters["meshes_per_frame"] = meshes;
        state.counters["batches_per_frame"] = batches;
        state.counters["layouts_per_frame"] = layouts;
    }

private:
    uint64_t m_meshes;
    uint64_t m_batches;
    uint64_t m_layouts;
    size_t m_allocations;
};

/// 1,000 images of four sprites of one atlas: their draw calls, and how many quads those calls hold.
void AtlasDrawCalls(benchmark::State& state) {
    Screenful screen;
    for (int i = 0; i < Count; ++i) screen.AddImage(Screenful::Cell(i), i);
    StepFrames(2);
    for ([[maybe_unused]] auto round : state) WholeFrame();
    size_t indices = 0;
    for (const Sheet* sheet : Sheet::shown()) indices += sheet->geometry().indices.size();
    state.counters["draw_calls"] = Display::drawCalls();
    const size_t quads = indices / 6;
    state.counters["quads"] = static_cast<double>(quads);
}

/// A screen that stands still: a clipped list laid out by a group, of rows with a picture and a label, under a title,
/// over a camera's view. Its frames, drawing included, should build nothing, lay out nothing and allocate nothing.
void UnchangedScreen(benchmark::State& state) {
    Screenful screen;
    SceneObject& camera = SceneObject::Create("camera");
    camera.AddComponent<Camera>();
    Text& title = screen.Add<Text>({20, 900, 500, 50});
    title.SetText("设置 Settings");
    title.SetFontSize(36);
    Image& list = screen.AddImage({20, 20, 500, 860}, 0);
    list.sceneObject().AddComponent<ClipMask>();
    list.sceneObject().AddComponent<VerticalLayoutGroup>().SetSpacing(4);
    for (int i = 0; i < 200; ++i) {
        screen.AddImage({0, 0, 500, 40}, i, &list.transform());
        screen.Add<Text>({0, 0, 500, 40}, &list.transform()).SetText("第 " + std::to_string(i) + " 行 row");
    }
    StepFrames(3);
    benchmark::DoNotOptimize(Display::ReadPixels());
    const WorkPerFrame work;
    int64_t frames = 0;
    for ([[maybe_unused]] auto round : state) {
        Frame::Step(FrameSeconds);
        Display::Draw();
        ++frames;
    }
    work.Report(state, frames);
    Destroy(camera);
}

/// 1,000 labels, of which one gets a new text in each frame: only its mesh is built again.
void OneTextChanged(benchmark::State& state) {
    Screenful screen;
    std::vector<Text*> labels;
    for (int i = 0; i < Count; ++i) {
        Text& label = screen.Add<Text>(Screenful::Cell(i));
        label.SetFontSize(10);
        label.SetText(std::to_string(i));
        labels.push_back(&label);
    }
    StepFrames(3);
    benchmark::DoNotOptimize(Display::ReadPixels());
    const WorkPerFrame work;
    int64_t frames = 0;
    for ([[maybe_unused]] auto round : state) {
        // Short enough to be kept inside the string, so that the figure shows the engine's allocations alone.
        labels[static_cast<size_t>(frames * 37 % Count)]->SetText("#" + std::to_string(frames % 1000));
        Frame::Step(FrameSeconds);
        Display::Draw();
        ++frames;
    }
    work.Report(state, frames);
}

/// Where the quads of a frame stand: the grid, shifted along a small circle.
Vector2 Drift(int64_t frame) {
    const float angle = static_cast<float>(frame) * 0.1f;
    return {3 * std::cos(angle), 3 * std::sin(angle)};
}

/// The best time of a whole frame over a number of them, in microseconds; `move` readies the frame.
template <class Move>
double BestFrame(int frames, int64_t& frame, Move move) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < frames; ++i, ++frame) {
        const auto start = std::chrono::steady_clock::now();
        move(frame);
        WholeFrame();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

/// 1,000 images that move in every frame, against the same quads of the same atlas filled into one draw list by
/// hand in every frame and drawn the same way. The two take turns in blocks of frames, since showing the canvas
/// again would build every mesh anew.
void MovingImages(benchmark::State& state) {
    Screenful screen;
    std::vector<Image*> images;
    images.reserve(Count);
    for (int i = 0; i < Count; ++i) images.push_back(&screen.AddImage(Screenful::Cell(i), i));
    const auto moveImages = [&](int64_t frame) {
        const Vector2 drift = Drift(frame);
        for (int i = 0; i < Count; ++i)
            images[static_cast<size_t>(i)]->rectTransform().SetAnchoredPosition(Screenful::Cell(i).min() + drift);
    };

    Sheet byHand;
    const auto fillByHand = [&](int64_t frame) {
        const Vector2 drift = Drift(frame);
        byHand.Clear();
        for (int i = 0; i < Count; ++i) {
            const Sprite& sprite = *screen.sprites[static_cast<size_t>(i) % screen.sprites.size()];
            Rect rect = Screenful::Cell(i);
            rect.x += drift.x;
            rect.y += drift.y;
            byHand.AddRect({.texture = screen.atlas.Get()}, rect, sprite.outerUV(), {255, 255, 255, 255});
        }
    };

    constexpr int Frames = 30;
    int64_t frame = 0;
    double bestOurs = std::numeric_limits<double>::max();
    double bestYardstick = bestOurs;
    for ([[maybe_unused]] auto round : state) {
        screen.canvas->SetEnabled(true);
        StepFrames(2);
        bestOurs = std::min(bestOurs, BestFrame(Frames, frame, moveImages));
        screen.canvas->SetEnabled(false);
        byHand.SetShown(true);
        StepFrames(2);
        bestYardstick = std::min(bestYardstick, BestFrame(Frames, frame, fillByHand));
        byHand.SetShown(false);
    }
    state.counters["ours_us"] = bestOurs;
    state.counters["yardstick_us"] = bestYardstick;
    state.counters["ratio"] = bestOurs / bestYardstick;
}

}  // namespace

BENCHMARK(AtlasDrawCalls)->Iterations(5);
BENCHMARK(UnchangedScreen)->Iterations(300);
BENCHMARK(OneTextChanged)->Iterations(300);
BENCHMARK(MovingImages)->Iterations(5);

void Bench::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterInputTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterUITypes();
}
