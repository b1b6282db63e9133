#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/assets/Material.h"
#include "engine/assets/SavedObjects.h"
#include "engine/base/Time.h"
#include "engine/render/Mesh.h"
#include "engine/world/Instantiate.h"
#include "engine/world/SceneObject.h"
#include "scene/Vehicle.h"
#include "support/LuaTest.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

constexpr double Frame = 1.0 / 16;

std::string SampleFile(const std::string& name) {
    std::ifstream file(std::string(XF_SAMPLE_FOLDER) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The first object of a saved file; assets that it names are empty meshes and plain materials.
Ref<SceneObject> ReadTemplate(const std::string& json, const std::string& file) {
    const SavedFile saved = ReadSavedFile(json, file, [](const AssetAddress& address) {
        if (address.type == &TypeOf<Mesh>()) return Ref<NamedObject>(New<Mesh>());
        return Ref<NamedObject>(New<Material>());
    });
    return saved.roots.at(0);
}

/// A box 2 wide and 4 long with its head and tail just beyond its ends. Its curves take a second each, in straight
/// lines: the launch rises to full speed, the brake falls to a stop and the station approach covers the way.
std::string VehicleJson(const std::string& settings) {
    return R"({"name": "Car", "components": [
        {"type": "Engine.BoxCollider", "size": [2, 2, 4]},
        {"type": "Vehicle", "head": {"ref": "Car/Head"}, "tail": {"ref": "Car/Tail"}, "m_maxSpeed": 10.0,
         "m_stationTime": 0.5, "m_launchCurve": {"keys": [[0, 0], [1, 1]]}, "m_brakeCurve": {"keys": [[0, 1], [1, 0]]},
         "m_stationCurve": {"keys": [[0, 0], [1, 1]]})" +
           settings + R"(}],
        "children": [
            {"name": "Head", "components": [{"type": "Engine.Transform", "localPosition": [0, 0, 2.1]}]},
            {"name": "Tail", "components": [{"type": "Engine.Transform", "localPosition": [0, 0, -2.1]}]}]})";
}

Vehicle& MakeVehicle(const std::string& name, const std::string& settings = "") {
    const Ref<SceneObject> original = ReadTemplate(VehicleJson(settings), "Car.json");
    SceneObject& copy = Instantiate(*original);
    copy.SetName(name);
    return *copy.GetComponent<Vehicle>();
}

Vehicle& Drive(Vehicle& vehicle, std::vector<Vector3> path) {
    vehicle.SetPath(std::move(path));
    vehicle.SetEnabled(true);
    return vehicle;
}

float Z(const Vehicle& vehicle) { return vehicle.transform().position().z; }
bool Solid(const Vehicle& vehicle) { return vehicle.GetComponent<BoxCollider>()->enabled(); }

struct Counts {
    explicit Counts(Vehicle& vehicle) {
        Event<>(vehicle.onStation()).AddListener([this, &vehicle] { stations.push_back(vehicle.pathIndex()); });
        Event<>(vehicle.onFinish()).AddListener([this] { ++finishes; });
    }
    /// The index of the waypoint that the vehicle drove to, at each station.
    std::vector<float> stations;
    int finishes = 0;
};

class Vehicles : public testing::Test {
protected:
    Vehicles() {
        Vehicle::Init();
        VehicleQueue::active = true;
    }
};

TEST_F(Vehicles, CruiseApproachAStationOnItsCurveWaitRelaunchAndDriveOntoTheLastWaypoint) {
    Vehicle& car = Drive(MakeVehicle("car"), {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}});
    const Counts counts(car);
    EXPECT_EQ(car.pathIndex(), 1.0f);
    EXPECT_TRUE(car.CanTake());
    EXPECT_EQ(car.speed(), 10.0f);

    std::vector<float> z, speeds;
    for (int frame = 0; frame < 200 && car.enabled(); ++frame) {
        Testing::StepFrames(1, Frame);
        z.push_back(Z(car));
        speeds.push_back(car.speed());
    }
    ASSERT_FALSE(car.enabled());
    EXPECT_THAT(counts.stations, ElementsAre(1.0f));
    EXPECT_EQ(counts.finishes, 1);
    EXPECT_EQ(car.transform().position(), Vector3(0, 0, 40));
    EXPECT_FALSE(Solid(car));

    // Released in the first frame, it cruises at 10 until a second from the station, then follows the station curve,
    // which at one second from a station at its speed keeps it: the approach starts at z = 10.
    const auto at = [&](float where) { return std::ranges::find(z, where) - z.begin(); };
    const auto station = at(20);
    ASSERT_LT(station, static_cast<long>(z.size()));
    for (long frame = 1; z[frame] <= 10; ++frame) EXPECT_FLOAT_EQ(speeds[frame], 10) << frame;
    for (long frame = 1; frame < station; ++frame) EXPECT_GT(z[frame], z[frame - 1]) << frame;
    // It waits half a second, eight frames and the one that ends the wait, then starts from the foot of the launch
    // curve.
    for (long frame = station; frame <= station + 9; ++frame) EXPECT_EQ(z[frame], 20) << frame;
    EXPECT_GT(z[station + 10], 20);
    EXPECT_NEAR(speeds[station + 10], 10 * Frame, 1e-4);
    // The last waypoint has no approach: it drives onto it at full speed.
    EXPECT_FLOAT_EQ(speeds[z.size() - 2], 10);
}

TEST_F(Vehicles, TheQueueReleasesOnePerFrameInOrderOnceTheRoadBehindIsClear) {
    VehicleQueue::active = false;
    std::vector<Vehicle*> lanes;
    for (int lane = 0; lane < 4; ++lane) {
        const float x = 10.0f * lane;
        lanes.push_back(&Drive(MakeVehicle("lane" + std::to_string(lane)), {{x, 0, 0}, {x, 0, 100}}));
    }
    Destroy(lanes[1]->sceneObject());
    // Without the queue, enabled vehicles wait at their first waypoint however long it takes.
    Testing::StepFrames(30, Frame);
    for (const Vehicle* vehicle : {lanes[0], lanes[2], lanes[3]}) {
        EXPECT_EQ(Z(*vehicle), 0);
        EXPECT_FALSE(Solid(*vehicle));
    }

    // Two on one road: the second waits until the first is more than 15 ahead of its tail.
    Vehicle& first = Drive(MakeVehicle("first"), {{50, 0, 0}, {50, 0, 100}});
    Vehicle& second = Drive(MakeVehicle("second"), {{50, 0, 0}, {50, 0, 100}});
    VehicleQueue::active = true;
    std::vector<std::string> released;
    float firstAtRelease = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Testing::StepFrames(1, Frame);
        for (const Vehicle* vehicle : {lanes[0], lanes[2], lanes[3], &first, &second}) {
            if (Solid(*vehicle) && std::ranges::find(released, vehicle->name()) == released.end()) {
                released.push_back(vehicle->name());
                if (vehicle == &second) firstAtRelease = Z(first);
            }
        }
        if (frame < static_cast<int>(released.size()) - 1) ADD_FAILURE() << "two released in frame " << frame;
    }
    EXPECT_THAT(released, ElementsAre("lane0", "lane2", "lane3", "first", "second"));
    // The ray sees the first where it stood a frame before: its back more than 15 from the second's tail at -2.1.
    EXPECT_GT(firstAtRelease - 2 + 2.1f, 15);
    EXPECT_LT(firstAtRelease - 2 + 2.1f, 15 + 2 * 10 * Frame);
}

TEST_F(Vehicles, ClearingTheQueueKeepsThePendingVehiclePending) {
    SceneObject& wall = SceneObject::Create("wall");
    wall.AddComponent<BoxCollider>().SetSize({4, 4, 1});
    wall.transform().SetPosition({0, 0, 10});
    Vehicle& pending = Drive(MakeVehicle("pending"), {{0, 0, 0}, {0, 0, 100}});
    Vehicle& queued = Drive(MakeVehicle("queued"), {{20, 0, 0}, {20, 0, 100}});
    Testing::StepFrames(5, Frame);
    Vehicle::ClearQueue();
    Destroy(wall);
    Testing::StepFrames(5, Frame);
    EXPECT_TRUE(Solid(pending));
    EXPECT_GT(Z(pending), 0);
    EXPECT_FALSE(Solid(queued));
    EXPECT_EQ(Z(queued), 0);
}

// The follower runs at 5 of its 10, a little behind the vehicle ahead, in frames of 1/16 s. Faster than the one
// ahead, it enters the brake curve at its own speed; otherwise at the top.
TEST_F(Vehicles, AFollowerBrakesFromTheMatchingPointHoldsItsSpeedASecondAndAcceleratesAgain) {
    const struct {
        float aheadSpeed;
        float firstBrakingSpeed;
    } cases[] = {{3, 3.75f}, {5, 9.375f}, {8, 9.375f}};
    for (const auto& c : cases) {
        Vehicle& follower = Drive(MakeVehicle("follower"), {{0, 0, 0}, {0, 0, 400}});
        Vehicle& ahead =
            Drive(MakeVehicle("ahead", R"(, "m_maxSpeed": )" + std::to_string(c.aheadSpeed)), {{0, 0, 8}, {0, 0, 400}});
        VehicleQueue::active = false;
        ASSERT_TRUE(follower.CheckRun());
        ASSERT_TRUE(ahead.CheckRun());
        follower.SetSpeed(5);
        Testing::StepFrames(1, Frame);
        EXPECT_FLOAT_EQ(follower.speed(), c.firstBrakingSpeed) << c.aheadSpeed;

        if (c.aheadSpeed == 8) {
            // Once the one ahead is out of reach the speed holds for a second, then the launch curve takes over.
            std::vector<float> speeds;
            for (int frame = 0; frame < 80; ++frame) {
                Testing::StepFrames(1, Frame);
                speeds.push_back(follower.speed());
            }
            const auto held = std::ranges::adjacent_find(speeds) - speeds.begin();
            ASSERT_LT(held, 60);
            const auto rise =
                std::find_if(speeds.begin() + held, speeds.end(), [&](float s) { return s > speeds[held]; }) -
                speeds.begin();
            EXPECT_EQ(rise - held, 17) << "held from frame " << held;
            // The launch curve takes over at its first point above the held speed, one step of it on, and the
            // next frame goes one step further.
            EXPECT_NEAR(speeds[rise] - speeds[held], 2 * 10 * Frame, 1e-3);
        }
        Destroy(follower.sceneObject());
        Destroy(ahead.sceneObject());
        Testing::StepFrames(1, Frame);
    }
}

TEST_F(Vehicles, AnObstacleThatIsNoVehicleFreezesTheVehicleUntilItGoes) {
    Vehicle& car = Drive(MakeVehicle("car"), {{0, 0, 0}, {0, 0, 100}});
    Testing::StepFrames(10, Frame);
    SceneObject& wall = SceneObject::Create("wall");
    wall.AddComponent<BoxCollider>().SetSize({4, 4, 1});
    wall.transform().SetPosition({0, 0, Z(car) + 2.1f + 7});
    Testing::StepFrames(2, Frame);
    const float stopped = Z(car);
    Testing::StepFrames(30, Frame);
    EXPECT_EQ(Z(car), stopped);
    EXPECT_EQ(car.speed(), 10);
    wall.SetActive(false);
    Testing::StepFrames(2, Frame);
    EXPECT_GT(Z(car), stopped);
}

TEST_F(Vehicles, APathOfOneWaypointFinishesAtOnceAndStillQueues) {
    Vehicle& car = MakeVehicle("car");
    const Counts counts(car);
    Drive(car, {{3, 0, 4}});
    EXPECT_EQ(car.transform().position(), Vector3(3, 0, 4));
    EXPECT_EQ(counts.finishes, 1);
    EXPECT_FALSE(car.enabled());
    Testing::StepFrames(1, Frame);
    EXPECT_TRUE(Solid(car));
    EXPECT_TRUE(counts.stations.empty());

    // An empty path only disables.
    Vehicle& empty = MakeVehicle("empty");
    const Counts none(empty);
    Drive(empty, {});
    EXPECT_FALSE(empty.enabled());
    EXPECT_EQ(none.finishes, 0);
}

TEST_F(Vehicles, AStationApproachAtATimeScaleOfZeroStaysPutAndFinite) {
    Vehicle& car = Drive(MakeVehicle("car"), {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}});
    while (Z(car) < 14) Testing::StepFrames(1, Frame);
    const float speed = car.speed();
    const Vector3 where = car.transform().position();
    Time::SetTimeScale(0);
    Testing::StepFrames(10, Frame);
    EXPECT_EQ(car.speed(), speed);
    EXPECT_EQ(car.transform().position(), where);
    Time::SetTimeScale(1);
    const Counts counts(car);
    Testing::StepFrames(40, Frame);
    EXPECT_THAT(counts.stations, ElementsAre(1.0f));
    EXPECT_TRUE(std::isfinite(car.speed()));
}

TEST_F(Vehicles, AStationListenerThatStartsTheVehicleOverOnAnotherPathSkipsNoneOfItsWaypoints) {
    Vehicle& car = Drive(MakeVehicle("car"), {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}});
    std::vector<Vector3> stops;
    Event<>(car.onStation()).AddListener([&] {
        stops.push_back(car.transform().position());
        if (stops.size() == 1) Drive(car, {{50, 0, 0}, {50, 0, 10}, {50, 0, 30}});
    });
    while (stops.empty()) Testing::StepFrames(1, Frame);
    EXPECT_EQ(car.pathIndex(), 1.0f);
    EXPECT_EQ(car.transform().position(), Vector3(50, 0, 0));
    for (int frame = 0; frame < 200 && car.enabled(); ++frame) Testing::StepFrames(1, Frame);
    EXPECT_THAT(stops, ElementsAre(Vector3(0, 0, 20), Vector3(50, 0, 10)));
    EXPECT_EQ(car.transform().position(), Vector3(50, 0, 30));
}

Value Member(const Value& table, std::string_view key) {
    for (const auto& [name, value] : table.Entries()) {
        if (name.kind() == Value::Kind::String && name.string() == key) return value;
    }
    return {};
}

/// The sample town's bus route: the places of the objects under "Route", in order.
std::vector<Vector3> SampleRoute() {
    const Value town = ReadJson(SampleFile("bundles/town/Town.json"), "Town.json");
    for (const Value& part : Member(town, "children").Items()) {
        if (Member(part, "name").string() != "Route") continue;
        std::vector<Vector3> route;
        for (const Value& stop : Member(part, "children").Items()) {
            const Value::List place = Member(Member(stop, "components").Items().at(0), "localPosition").Items();
            route.emplace_back(place.at(0).number(), place.at(1).number(), place.at(2).number());
        }
        return route;
    }
    return {};
}

/// Whether two vehicles' boxes overlap on the ground, where they turn about the vertical alone.
bool Overlap(const Vehicle& a, const Vehicle& b) {
    const auto corners = [](const Vehicle& vehicle) {
        const BoxCollider& box = *vehicle.GetComponent<BoxCollider>();
        const Transform& placed = vehicle.transform();
        std::vector<Vector2> found;
        for (const float x : {-0.5f, 0.5f}) {
            for (const float z : {-0.5f, 0.5f}) {
                const Vector3 corner = placed.TransformPoint(box.center() + box.size() * Vector3(x, 0, z));
                found.emplace_back(corner.x, corner.z);
            }
        }
        return found;
    };
    // The lowest and the highest of the corners along an axis.
    const auto span = [](const std::vector<Vector2>& box, Vector2 axis) {
        std::pair<float, float> found{INFINITY, -INFINITY};
        for (const Vector2& corner : box) {
            const float along = glm::dot(corner, axis);
            found = {std::min(found.first, along), std::max(found.second, along)};
        }
        return found;
    };
    const std::vector<Vector2> first = corners(a), second = corners(b);
    // Separated along some edge's normal of either box, or not at all.
    for (const auto* box : {&first, &second}) {
        for (const Vector2& edge : {(*box)[1] - (*box)[0], (*box)[2] - (*box)[0]}) {
            const Vector2 axis(-edge.y, edge.x);
            const auto [minA, maxA] = span(first, axis);
            const auto [minB, maxB] = span(second, axis);
            if (maxA <= minB || maxB <= minA) return false;
        }
    }
    return true;
}

// Eight buses of the sample, with its curves, start together on its route of bends and run it once, in frames of
// 1/60 s: the queue lets them go one at a time, none ever overlaps another, and each stops at every station in
// turn, for its station time, and finishes once.
TEST_F(Vehicles, SampleBusesOnOneRouteNeverOverlapAndEachStopsAtEveryStationAndFinishesOnce) {
    const std::vector<Vector3> route = SampleRoute();
    ASSERT_GE(route.size(), 5u);
    const Ref<SceneObject> bus = ReadTemplate(SampleFile("bundles/town/Bus.json"), "Bus.json");
    constexpr int Count = 8;
    struct Run {
        Vehicle* vehicle;
        std::vector<Vector3> stops;
        std::vector<double> arrivals;
        std::vector<double> departures;
        int finishes = 0;
    };
    std::vector<Run> runs(Count);
    for (int n = 0; n < Count; ++n) {
        Run& run = runs[n];
        run.vehicle = Instantiate(*bus).GetComponent<Vehicle>();
        Event<>(run.vehicle->onStation()).AddListener([&run] {
            run.stops.push_back(run.vehicle->transform().position());
            run.arrivals.push_back(Time::time());
        });
        Event<>(run.vehicle->onFinish()).AddListener([&run] { ++run.finishes; });
        Drive(*run.vehicle, route);
    }
    const auto driving = [&] {
        return std::ranges::count_if(runs, [](const Run& run) { return run.vehicle->enabled(); });
    };
    int frames = 0;
    int overlaps = 0;
    for (; frames < 60 * 600 && driving() > 0; ++frames) {
        std::vector<Vector3> before;
        before.reserve(runs.size());
        for (const Run& run : runs) before.push_back(run.vehicle->transform().position());
        Testing::StepFrames(1, 1.0 / 60);
        for (int a = 0; a < Count; ++a) {
            Run& run = runs[a];
            // The first frame in which a bus that waited at a station moves again.
            if (run.departures.size() < run.arrivals.size() && Time::time() > run.arrivals.back() &&
                run.vehicle->transform().position() != before[a])
                run.departures.push_back(Time::time());
            for (int b = a + 1; b < Count; ++b) {
                if (Solid(*run.vehicle) && Solid(*runs[b].vehicle) && Overlap(*run.vehicle, *runs[b].vehicle))
                    ++overlaps;
            }
        }
    }
    EXPECT_EQ(driving(), 0) << "still driving after " << frames << " frames";
    EXPECT_EQ(overlaps, 0);
    const std::vector<Vector3> stations(route.begin() + 1, route.end() - 1);
    const float stationTime = runs[0].vehicle->stationTime();
    for (const Run& run : runs) {
        EXPECT_EQ(run.stops, stations) << run.vehicle->name();
        EXPECT_EQ(run.finishes, 1);
        ASSERT_EQ(run.departures.size(), run.arrivals.size());
        for (size_t stop = 0; stop < run.arrivals.size(); ++stop)
            EXPECT_GE(run.departures[stop] - run.arrivals[stop], stationTime);
        EXPECT_EQ(run.vehicle->transform().position(), route.back());
    }
}

class LuaVehicles : public Testing::LuaTest {};

TEST_F(LuaVehicles, LuaSetsPathsAndSpeedsSwitchesTheQueueOnAndHearsTheArrivals) {
    Set("car", static_cast<Component*>(&MakeVehicle("car")));
    Run(R"(
        Vehicle.Init()
        local queue = Engine.SceneObject.Find("VehicleQueue")
        Vehicle.Init()
        assert(queue and queue:GetComponent(VehicleQueue))
        same(Vehicle.active, true)
        same(Vehicle.activeQueue, false)

        car.maxSpeed = 20
        car.stationTime = 0.25
        local heard = {}
        car.onStation:AddListener(function() heard[#heard + 1] = "station " .. car.pathIndex end)
        car.onFinish:AddListener(function() heard[#heard + 1] = "finish" end)
        car:SetPath({Engine.Vector3(0, 0, 0), Engine.Vector3(0, 0, 10), Engine.Vector3(0, 0, 30)})
        same(car.enabled, false)
        car.enabled = true
        same({car.pathIndex, car.speed, car:CanTake()}, {1.0, 20, true})
        same({car.safeDistanceMin, car.speedToSafeDistance, car.head.sceneObject.name}, {5, 1, "Head"})
        same({Vehicle.vqueue, #VehicleQueue.s_Queue}, {queue:GetComponent(VehicleQueue), 1})
        step(30, 1 / 16)
        same(car.transform.position.z, 0)

        Vehicle.activeQueue = true
        step(80, 1 / 16)
        same(heard, {"station 1.0", "finish"})
        same(car.enabled, false)
        car:SetSpeed(4)
        same(car.speed, 4)
    )");
}

}  // namespace
