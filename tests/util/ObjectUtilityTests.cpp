/*
 * Tests ObjectUtility: attaching objects to a parent, points on lines and curves, and reading or
 * writing members by name through the engine's type descriptions. The small types at the top are
 * registered once for the suite and provide public, saved-only, static and inherited members plus
 * two interfaces. Values travel in an Engine::Value; a Ref inside it shares its object, while a
 * struct is held by value.
 */
#include "engine/meta/TypeBuilder.h"
#include "support/Testing.h"
#include "util/ObjectUtility.h"

using Engine::Quaternion;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Value;
using Engine::Vector3;
using testing::ElementsAre;
using XFramework::BindingFlags;
using XFramework::ObjectUtility;

namespace {

// Walker and Talker do not derive from Engine::Object; they become interfaces through Implements
// in the descriptions below.
struct Walker {
    virtual ~Walker() = default;
};
struct Talker {
    virtual ~Talker() = default;
};

struct Part : Engine::Object {
    static void Describe(Engine::TypeBuilder<Part>& type) {
        // One member for each case of lookup: size is public, label has a getter but no setter,
        // secret is found only as NonPublic, and count only as Static.
        type.Field("size", &Part::size)
            .Property("label", [](Part& self) { return "part " + std::to_string(self.size); })
            .SavedOnly("secret", &Part::secret)
            .StaticField("count", &count);
    }
    static inline int count = 7;
    int size = 3;
    int secret = 11;
};

struct Machine : Engine::Object, Talker {
    static void Describe(Engine::TypeBuilder<Machine>& type) {
        type.Implements<Talker>().Field("part", &Machine::part).Field("offset", &Machine::offset);
    }
    // Starts out null, which the tests of nested paths use as a gap.
    Ref<Part> part;
    Vector3 offset{1, 2, 3};
};

struct Robot : Machine, Walker {
    // Talker is already implemented by Machine; naming it again checks that the walk of bases
    // lists it once.
    static void Describe(Engine::TypeBuilder<Robot>& type) { type.Implements<Walker>().Implements<Talker>(); }
};

// Adds no members, so what is found on it comes from a base.
struct Android : Robot {};

class ObjectUtilityTest : public testing::Test {
public:
    // Each derived type is registered after the base that it names.
    static void SetUpTestSuite() {
        Engine::Register<Part>("Tests.Part");
        Engine::Register<Machine>("Tests.Machine");
        Engine::Register<Robot, Machine>("Tests.Robot");
        Engine::Register<Android, Robot>("Tests.Android");
    }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-4) << actual.x << " " << actual.y << " " << actual.z;
}

TEST_F(ObjectUtilityTest, AttachingKeepsOrSetsWhatEachWaySays) {
    using Attach = void (*)(SceneObject*, SceneObject*);
    const Quaternion turned = Engine::AngleAxis(30, {1, 0, 0});
    struct Case {
        Attach attach;
        Vector3 localPosition;
        Quaternion localRotation;
    };
    // Each row holds a way to attach and the local place and rotation expected afterwards. The
    // lambda captures nothing, so it converts to the same function pointer type as the others.
    const Case cases[] = {
        {&ObjectUtility::AttachToParentAndResetLocalTrans, {}, {}},
        {&ObjectUtility::AttachToParentAndKeepLocalTrans, {1, 2, 3}, turned},
        {[](SceneObject* child, SceneObject* parent) {
             ObjectUtility::AttachToParentAndSetLocalTrans(child, parent, {4, 5, 6}, Engine::AngleAxis(10, {0, 0, 1}));
         },
         {4, 5, 6},
         Engine::AngleAxis(10, {0, 0, 1})},
    };
    SceneObject& parent = SceneObject::Create("parent");
    // The parent is moved, turned and scaled, so that keeping local values and keeping world
    // values give different results.
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale(Vector3(2));
    for (const auto& [attach, localPosition, localRotation] : cases) {
        SceneObject& child = SceneObject::Create("child");
        child.transform().SetLocalPosition({1, 2, 3});
        child.transform().SetLocalRotation(turned);
        child.transform().SetLocalScale(Vector3(3));

        // A null on either side does nothing, so the child still has no parent.
        attach(nullptr, &parent);
        attach(&child, nullptr);
        EXPECT_EQ(child.transform().parent(), nullptr);

        attach(&child, &parent);
        EXPECT_EQ(child.transform().parent(), &parent.transform());
        ExpectNear(child.transform().localPosition(), localPosition);
        // The dot product of two unit quaternions is 1 when they are equal.
        EXPECT_NEAR(glm::dot(child.transform().localRotation(), localRotation), 1, 1e-5);
        // The scale of 3 survives all three ways, the one that resets the local transform
        // included.
        EXPECT_EQ(child.transform().localScale(), Vector3(3));
    }

    Transform& child = SceneObject::Create("kept").transform();
    child.SetPosition({1, 2, 3});
    ObjectUtility::AttachToParentAndKeepTrans(&child, &parent.transform());
    EXPECT_EQ(child.parent(), &parent.transform());
    ExpectNear(child.position(), {1, 2, 3});
    // The world scale stays 1 under a parent scaled by 2, so the local scale has to become one
    // half.
    ExpectNear(child.lossyScale(), Vector3(1));
}

TEST_F(ObjectUtilityTest, PointsBetweenAndOnACubicCurve) {
    const Vector3 a(0, 0, 0);
    const Vector3 b(10, 20, 0);
    // The two numbers are shares of the way measured from each end: 1 to 3 lies a quarter of the
    // way from a to b, at (2.5, 5, 0). A share of 0 therefore gives the point it belongs to.
    ExpectNear(ObjectUtility::GetPointBetweenAAndBWithRatio(a, 1, b, 3), {2.5f, 5, 0});
    ExpectNear(ObjectUtility::GetPointBetweenAAndBWithRatio(a, 0, b, 2), a);
    ExpectNear(ObjectUtility::GetPointBetweenAAndBWithRatio(a, 2, b, 0), b);

    const Vector3 p1(0, 8, 0);
    const Vector3 p2(8, 8, 0);
    // The parameter is limited to 0 through 1, so -1 gives the start and 2 the end.
    ExpectNear(ObjectUtility::CubicBezier(a, p1, p2, b, -1), a);
    ExpectNear(ObjectUtility::CubicBezier(a, p1, p2, b, 2), b);
    // Halfway the weights are 1, 3, 3 and 1 over 8, which gives (4.25, 8.5, 0) here.
    ExpectNear(ObjectUtility::CubicBezier(a, p1, p2, b, 0.5f), (a + 3.0f * p1 + 3.0f * p2 + b) / 8.0f);
}

TEST_F(ObjectUtilityTest, MembersAreReadAndWrittenByNameWithinTheFlags) {
    const Ref<Part> part = Engine::New<Part>();
    const Value held = part;
    EXPECT_EQ(ObjectUtility::GetFieldOrPropertyValue<int>("size", held), 3);
    EXPECT_EQ(ObjectUtility::GetFieldOrPropertyValue<std::string>("label", held), "part 3");
    // An unknown name gives the default of the asked type, while a wrong type or an empty holder
    // throws.
    EXPECT_EQ(ObjectUtility::GetFieldOrPropertyValue<int>("nothing", held), 0);
    EXPECT_THROW(ObjectUtility::GetFieldOrPropertyValue<std::string>("size", held), Engine::CastError);
    EXPECT_THROW(ObjectUtility::GetFieldOrPropertyValue<int>("size", Value()), Engine::Error);

    struct Case {
        const char* name;
        BindingFlags flags;
        int expected;
    };
    // Both halves of the flags must fit, the instance or static one and the public or non-public
    // one; otherwise the member counts as not found and 0 comes back.
    const Case cases[] = {
        {"secret", BindingFlags::Instance | BindingFlags::Public, 0},
        {"secret", BindingFlags::Instance | BindingFlags::NonPublic, 11},
        {"count", BindingFlags::Instance | BindingFlags::Public, 0},
        {"count", BindingFlags::Static | BindingFlags::Public, 7},
        {"size", BindingFlags::Static | BindingFlags::Public | BindingFlags::NonPublic, 0},
    };
    for (const auto& [name, flags, expected] : cases) {
        EXPECT_EQ(ObjectUtility::GetFieldOrPropertyValue<int>(name, held, false, flags), expected) << name;
    }

    // The holder shares the object with part, so the write shows up in part itself. The unknown
    // name on the next line but one is ignored.
    Value target = part;
    ObjectUtility::SetFieldOrPropertyValue("size", target, 5);
    ObjectUtility::SetFieldOrPropertyValue("nothing", target, 5);
    EXPECT_EQ(part->size, 5);
    EXPECT_THROW(ObjectUtility::SetFieldOrPropertyValue("size", target, std::string("big")), Engine::CastError);
    // The property has no setter, and unlike an unknown name this is an error.
    EXPECT_THROW(ObjectUtility::SetFieldOrPropertyValue("label", target, std::string("x")), Engine::Error);

    // A struct changes in place, and its other copies stay as they were.
    Value point = Engine::ToValue(Vector3(1, 2, 3));
    const Value copy = point;
    ObjectUtility::SetFieldOrPropertyValue("y", point, 9.0f);
    EXPECT_EQ(Engine::FromValue<Vector3>(point), Vector3(1, 9, 3));
    EXPECT_EQ(Engine::FromValue<Vector3>(copy), Vector3(1, 2, 3));
}

TEST_F(ObjectUtilityTest, InheritedMembersAndTheWalkOfBases) {
    const Ref<Android> android = Engine::New<Android>();
    android->part = Engine::New<Part>();
    const Value held = android;
    // DeclaredOnly hides what bases declare. The third argument set to true makes the lookup climb
    // the bases itself and so finds part, two levels up in Machine.
    const BindingFlags declared = BindingFlags::Default | BindingFlags::DeclaredOnly;
    EXPECT_EQ(ObjectUtility::GetFieldOrPropertyValue<Ref<Part>>("part", held), android->part);
    EXPECT_EQ(ObjectUtility::GetFieldOrPropertyValue<Ref<Part>>("part", held, false, declared), nullptr);
    EXPECT_EQ(ObjectUtility::GetFieldOrPropertyValue<Ref<Part>>("part", held, true, declared), android->part);
    EXPECT_THROW(ObjectUtility::GetFieldOrPropertyValue<Ref<Machine>>("part", held), Engine::CastError);

    // The expected order is the type itself, its bases from the nearest up, then the interfaces,
    // with Talker once. The second argument says whether the type itself is included.
    const Engine::Type* types[] = {&Engine::TypeOf<Android>(), &Engine::TypeOf<Robot>(), &Engine::TypeOf<Machine>(),
                                   &Engine::TypeOf<Walker>(), &Engine::TypeOf<Talker>()};
    EXPECT_THAT(ObjectUtility::GetBaseClassesAndInterfaces(*types[0], true), testing::ElementsAreArray(types));
    EXPECT_THAT(ObjectUtility::GetBaseClassesAndInterfaces(*types[2], false), ElementsAre(types[4]));
    EXPECT_THAT(ObjectUtility::GetBaseClassesAndInterfaces(Engine::TypeOf<Vector3>(), false), testing::IsEmpty());
}

TEST_F(ObjectUtilityTest, NestedPathsEndWithTheDefaultAtAGap) {
    const Ref<Machine> machine = Engine::New<Machine>();
    const Value held = machine;
    EXPECT_EQ(ObjectUtility::GetNestedObject<float>("offset.y", held), 2);
    // part is still null, so the path ends early and gives 0 without throwing.
    EXPECT_EQ(ObjectUtility::GetNestedObject<int>("part.size", held), 0);
    machine->part = Engine::New<Part>();
    EXPECT_EQ(ObjectUtility::GetNestedObject<int>("part.size", held), 3);
    // An int has no members, which ends the path in the same way. Only a value that is reached but
    // has the wrong type throws, as in the last line of this group.
    EXPECT_EQ(ObjectUtility::GetNestedObject<int>("part.size.more", held), 0);
    EXPECT_EQ(ObjectUtility::GetNestedObject<int>("nothing.size", held), 0);
    EXPECT_EQ(ObjectUtility::GetNestedObject<Value>("", held), Value());
    EXPECT_THROW(ObjectUtility::GetNestedObject<std::string>("part.size", held), Engine::CastError);

    SceneObject& object = SceneObject::Create("placed");
    object.transform().SetPosition({4, 5, 6});
    const Value placed = Ref<SceneObject>(object);
    EXPECT_EQ(ObjectUtility::GetNestedObject<float>("transform.position.z", placed), 6);
    Engine::Destroy(&object);
    // Lets the destruction take place. The holder still has its Ref, but a destroyed object counts
    // as a gap, so the result is 0 and not the old 6.
    Testing::StepFrames();
    EXPECT_EQ(ObjectUtility::GetNestedObject<float>("transform.position.z", placed), 0);
}

}  // namespace
