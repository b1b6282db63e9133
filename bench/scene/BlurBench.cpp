/*
 * Times a camera's frame with the blur feature against the same frame without it, so a ratio of
 * 1.5 would mean that the blur adds half a frame's time. One camera serves both sides, and only
 * its feature list changes between them.
 */
#include <fstream>
#include <sstream>

#include "core/RegisterTypes.h"
#include "engine/animation/RegisterTypes.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/base/Screen.h"
#include "engine/physics/RegisterTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RegisterTypes.h"
#include "engine/ui/RegisterTypes.h"
#include "engine/world/SceneObject.h"
#include "scene/BlurRendererFeature.h"
#include "scene/RegisterTypes.h"
#include "support/Bench.h"
#include "util/RegisterTypes.h"

// What the blurred screen grab adds to a camera's frame: its copies and four rounds at half size.
namespace {

using namespace Engine;

Ref<Shader> BlurShader() {
    std::ifstream file(std::string(XF_SAMPLE_FOLDER) + "/bundles/town/Blur.shader");
    std::ostringstream text;
    text << file.rdbuf();
    return New<Shader>(text.str());
}

void BlurredFrame(benchmark::State& state) {
    Screen::Resize(540, 960);
    Camera& camera = SceneObject::Create("camera").AddComponent<Camera>();
    camera.clear = CameraClear::Color;
    const Ref<BlurRendererFeature> feature = New<BlurRendererFeature>();
    feature->_shader = BlurShader();
    const auto frame = [&](bool blurred) {
        // Emptied on each call, since otherwise the feature would stay in the list and blur the
        // yardstick's frame too.
        camera.features.clear();
        if (blurred) camera.features.push_back(feature);
        benchmark::DoNotOptimize(Display::ReadPixels());
    };
    // One untimed frame of each kind keeps first-use work out of the rounds below.
    frame(true);
    frame(false);
    // Wall time also counts waiting, which processor time would leave out.
    Bench::Compare(
        state, [&] { frame(true); }, [&] { frame(false); }, Bench::Clock::Wall);
}

}  // namespace

BENCHMARK(BlurredFrame)->Iterations(20);

void Bench::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterAnimationTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterUITypes();
    XFramework::RegisterCoreTypes();
    XFramework::RegisterUtilTypes();
    XFramework::RegisterSceneTypes();
}
