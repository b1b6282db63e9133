#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include "core/RegisterTypes.h"
#include "core/ScheduleService.h"
#include "engine/assets/RegisterTypes.h"
#include "engine/world/Frame.h"
#include "engine/world/SceneObject.h"
#include "support/Bench.h"

// What a steady frame costs: the components that update, the timers that repeat, and those that only exist.
namespace {

using XFramework::Service::ScheduleService;

constexpr int Updating = 10'000;
constexpr int Repeating = 1'000;
constexpr int Idle = 100'000;
constexpr double FrameSeconds = 1.0 / 60;

/// Moves its object a little in every frame.
class Drifter : public Engine::Component {
private:
    void Update() override {
        Engine::Transform& transform = sceneObject().transform();
        transform.SetLocalPosition(transform.localPosition() + Engine::Vector3{0.001f, 0, 0});
    }
};

/// A component with no per-frame callback.
class Still : public Engine::Component {};

/// The world of the measurements: updating components and repeating timers, which count their ticks.
class SteadyWorld {
public:
    SteadyWorld() {
        [[maybe_unused]] static const bool hooked =
            (Engine::Frame::On(Engine::Frame::Phase::Animation, &ScheduleService::Update), true);
        ScheduleService::Init();
        m_drifters.reserve(Updating);
        for (int i = 0; i < Updating; ++i) {
            Engine::SceneObject& object = Engine::SceneObject::Create("drifter");
            object.AddComponent<Drifter>();
            m_drifters.push_back(&object);
        }
        const XFramework::Service::Schedules::ScheduleCallback tick([this](auto&) { ++ticks; });
        for (int i = 0; i < Repeating; ++i) ScheduleService::Loop(nullptr, 0, 0, false, false, tick);
        Settle();
    }
    SteadyWorld(const SteadyWorld&) = delete;
    SteadyWorld& operator=(const SteadyWorld&) = delete;
    ~SteadyWorld() {
        ScheduleService::Dispose();
        for (Engine::SceneObject* object : m_drifters) Engine::Destroy(*object);
        Settle();
    }

    /// Lets starts and first ticks happen, so that what follows is the steady state.
    static void Settle() {
        for (int i = 0; i < 3; ++i) Engine::Frame::Step(FrameSeconds);
    }

    /// The best time of a frame over a number of them, in microseconds.
    static double BestFrame(int frames) {
        double best = std::numeric_limits<double>::max();
        for (int i = 0; i < frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            Engine::Frame::Step(FrameSeconds);
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count());
        }
        return best;
    }

    int64_t ticks = 0;

private:
    std::vector<Engine::SceneObject*> m_drifters;
};

/// Heap allocations of the steady frame: there should be none.
void SteadyFrameAllocations(benchmark::State& state) {
    SteadyWorld world;
    const size_t before = Bench::Allocations();
    const int64_t ticksBefore = world.ticks;
    int64_t frames = 0;
    for ([[maybe_unused]] auto round : state) {
        Engine::Frame::Step(FrameSeconds);
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(Bench::Allocations() - before) / frames;
    state.counters["ticks_per_frame"] = static_cast<double>(world.ticks - ticksBefore) / frames;
}

/// The best frame with the idle components against the best frame without them, before and after they exist.
void IdleComponents(benchmark::State& state) {
    SteadyWorld world;
    constexpr int Frames = 100;
    for ([[maybe_unused]] auto round : state) {
        const double before = SteadyWorld::BestFrame(Frames);
        std::vector<Engine::SceneObject*> idle;
        idle.reserve(Idle);
        for (int i = 0; i < Idle; ++i) {
            Engine::SceneObject& object = Engine::SceneObject::Create("still");
            object.AddComponent<Still>();
            idle.push_back(&object);
        }
        SteadyWorld::Settle();
        const double with = SteadyWorld::BestFrame(Frames);
        for (Engine::SceneObject* object : idle) Engine::Destroy(*object);
        SteadyWorld::Settle();
        const double after = SteadyWorld::BestFrame(Frames);
        state.counters["without_us"] = std::min(before, after);
        state.counters["with_us"] = with;
        state.counters["ratio"] = with / std::min(before, after);
    }
}

}  // namespace

BENCHMARK(SteadyFrameAllocations)->Iterations(600);
BENCHMARK(IdleComponents)->Iterations(1);

void Bench::RegisterTypes() {
    Engine::RegisterAssetTypes();
    XFramework::RegisterCoreTypes();
}
