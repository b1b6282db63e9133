#include "engine/assets/RegisterTypes.h"
#include "engine/base/Screen.h"
#include "engine/render/Display.h"
#include "engine/render/RegisterTypes.h"
#include "engine/render/Sheet.h"
#include "support/Bench.h"

// What batching saves: a screen of quads that share one texture, against the same quads alternating two textures.
namespace {

using namespace Engine;

constexpr int Quads = 2'000;

/// An overlay of small quads over a screen of the default size, each of one of the textures.
class QuadSheet {
public:
    explicit QuadSheet(int textures) {
        for (int i = 0; i < textures; ++i)
            m_textures.push_back(New<Texture>(Picture::Filled(4, 4, {200, 100, 50, 255})));
        for (int quad = 0; quad < Quads; ++quad) {
            const int row = quad / 40;
            const int column = quad % 40;
            const Rect rect{static_cast<float>(column * 13), static_cast<float>(row * 19), 12, 18};
            m_sheet.AddRect({.texture = m_textures[quad % textures].Get()}, rect, {0, 0, 1, 1}, {255, 255, 255, 200});
        }
    }

    void Draw() {
        m_sheet.SetShown(true);
        benchmark::DoNotOptimize(Display::ReadPixels());
        m_sheet.SetShown(false);
    }

private:
    std::vector<Ref<Texture>> m_textures;
    Sheet m_sheet;
};

void BatchedQuads(benchmark::State& state) {
    Screen::Resize(540, 960);
    QuadSheet batched(1), split(2);
    batched.Draw();
    split.Draw();
    Bench::Compare(
        state, [&] { batched.Draw(); }, [&] { split.Draw(); }, Bench::Clock::Wall);
}

}  // namespace

BENCHMARK(BatchedQuads)->Iterations(20);

void Bench::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterRenderTypes();
}
