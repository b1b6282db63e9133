#include <algorithm>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/SavedObjects.h"
#include "engine/render/Mesh.h"
#include "engine/world/Frame.h"
#include "engine/world/Instantiate.h"
#include "engine/world/SceneObject.h"
#include "scene/Vehicle.h"
#include "support/Bench.h"

// What a frame of traffic costs: each vehicle casts its ray and moves, so ten times the vehicles should cost about
// ten times as much, and nothing that grows faster.
namespace {

using namespace Engine;

constexpr int PerLane = 10;
constexpr float LaneWidth = 10;
constexpr float Spacing = 20;
constexpr float StationEvery = 300;
constexpr float RouteLength = 6000;
constexpr double FrameSeconds = 1.0 / 60;

/// The sample's bus, with its curves, speeds and look-ahead; its meshes are empty.
Ref<SceneObject> SampleBus() {
    std::ifstream file(std::string(XF_SAMPLE_FOLDER) + "/bundles/town/Bus.json");
    std::stringstream text;
    text << file.rdbuf();
    const SavedFile saved = ReadSavedFile(text.str(), "Bus.json", [](const AssetAddress& address) {
        if (address.type == &TypeOf<Mesh>()) return Ref<NamedObject>(New<Mesh>());
        return Ref<NamedObject>(New<Material>());
    });
    return saved.roots.at(0);
}

/// Buses ten to a straight lane with a station every 300 units, all on their way: they cruise, brake behind one
/// another and wait at the stations.
class Traffic {
public:
    Traffic(const SceneObject& bus, int count) {
        m_buses.reserve(count);
        for (int n = 0; n < count; ++n) {
            const int lane = n / PerLane;
            const float x = LaneWidth * static_cast<float>(lane);
            const float start = Spacing * static_cast<float>(n % PerLane);
            std::vector<Vector3> path{{x, 0, start}};
            for (float z = StationEvery; z < RouteLength; z += StationEvery) path.emplace_back(x, 0, z);
            path.emplace_back(x, 0, RouteLength);
            SceneObject& copy = Instantiate(bus);
            Vehicle& vehicle = *copy.GetComponent<Vehicle>();
            vehicle.SetPath(std::move(path));
            vehicle.SetEnabled(true);
            m_buses.push_back(&copy);
        }
        // Released at once, the front bus of each lane first, rather than one a frame through the queue.
        for (auto bus = m_buses.rbegin(); bus != m_buses.rend(); ++bus) (*bus)->GetComponent<Vehicle>()->CheckRun();
        Vehicle::ClearQueue();
        for (int i = 0; i < 240; ++i) Frame::Step(FrameSeconds);
    }
    Traffic(const Traffic&) = delete;
    Traffic& operator=(const Traffic&) = delete;
    ~Traffic() {
        for (SceneObject* bus : m_buses) Destroy(*bus);
        Frame::Step(FrameSeconds);
    }

    /// The best time of a frame over a number of them, in microseconds of this thread's processor time, which
    /// others' work on a busy machine leaves alone.
    static double BestFrame(int frames) {
        const auto now = [] {
            timespec time{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
            return static_cast<double>(time.tv_sec) * 1e6 + static_cast<double>(time.tv_nsec) / 1e3;
        };
        double best = std::numeric_limits<double>::max();
        for (int i = 0; i < frames; ++i) {
            const double start = now();
            Frame::Step(FrameSeconds);
            best = std::min(best, now() - start);
        }
        return best;
    }

    /// How many of the buses stand elsewhere than they did at the mark.
    int Moved() const {
        int moved = 0;
        for (size_t n = 0; n < m_buses.size(); ++n) moved += m_buses[n]->transform().position() != m_marks[n];
        return moved;
    }
    void Mark() {
        m_marks.clear();
        for (const SceneObject* bus : m_buses) m_marks.push_back(bus->transform().position());
    }

private:
    std::vector<SceneObject*> m_buses;
    std::vector<Vector3> m_marks;
};

/// The best frame of 1,000 driving buses against the best frame of 100, over rounds that take turns.
void DrivingVehicles(benchmark::State& state) {
    const Ref<SceneObject> bus = SampleBus();
    constexpr int Frames = 120;
    double few = std::numeric_limits<double>::max(), many = few;
    for ([[maybe_unused]] auto round : state) {
        {
            const Traffic traffic(*bus, 100);
            few = std::min(few, Traffic::BestFrame(Frames));
        }
        Traffic traffic(*bus, 1000);
        traffic.Mark();
        many = std::min(many, Traffic::BestFrame(Frames));
        // Over two seconds every bus moves, unless it waits at a station all the while.
        state.counters["moved_share"] = traffic.Moved() / 1000.0;
    }
    state.counters["hundred_us"] = few;
    state.counters["thousand_us"] = many;
    state.counters["ratio"] = many / few;
}

}  // namespace

BENCHMARK(DrivingVehicles)->Iterations(4);
