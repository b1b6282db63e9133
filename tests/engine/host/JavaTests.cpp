/*
 * Exercises the bridge to a Java machine: calls with texts, numbers, nulls and objects, the choice
 * of overloads, errors, the release of references, and calls that come back from Java threads.
 * Most tests talk to small Java classes in the package hosttest, whose answers show what arrived
 * on the Java side. Calls from a Java thread are not delivered at once but when the main thread
 * steps a frame, so those tests check for silence first, then step and look again.
 */
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Error.h"
#include "engine/host/Java.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Component.h"
#include "engine/world/SceneObject.h"
#include "support/Testing.h"

namespace {

using Engine::JavaClass;
using Engine::JavaObject;
using Engine::JavaValue;
using testing::ElementsAre;
using testing::HasSubstr;

// Chinese and characters outside the basic plane, which take two UTF-16 units each.
const std::string Wide = "中文 😀🎉 ü";

class JavaTest : public testing::Test {
protected:
    // Runs before each test, so Start is called again while the machine is already up. The option
    // -Xcheck:jni makes the machine check the native side's use of JNI.
    void SetUp() override { Engine::Java::Start(XF_TEST_CLASSPATH, {"-Xcheck:jni"}); }

    static std::shared_ptr<JavaClass> Echo() {
        auto echo = JavaClass::Find("hosttest.Echo");
        EXPECT_TRUE(echo);
        return echo;
    }
};

// Uses no fixture, because SetUp would start the machine. It relies on no earlier test in the
// process having done so, hence its place before the others.
TEST(JavaWithoutMachine, EveryClassIsMissing) {
    // A class that cannot be found is a null result, but making an object of one throws.
    EXPECT_EQ(JavaClass::Find("java.lang.String"), nullptr);
    EXPECT_THROW(JavaObject::New("java.lang.Object"), Engine::Error);
}

TEST_F(JavaTest, StaticCallsCarryTextsAndNumbersBothWays) {
    const auto echo = Echo();
    for (const std::string& text : {std::string("plain"), Wide, std::string()}) {
        // Arguments are passed as a pointer and a count, so a single value needs a variable whose
        // address can be taken.
        const JavaValue argument = text;
        EXPECT_EQ(echo->CallStaticString("echo", {&argument, 1}), text);
    }
    // A default JavaValue is Java's null. It comes back as nullopt, which keeps it apart from the
    // empty text tested above.
    const JavaValue null;
    EXPECT_EQ(echo->CallStaticString("echo", {&null, 1}), std::nullopt);
    const JavaValue number = int32_t{21};
    EXPECT_EQ(echo->CallStaticInt("twice", {&number, 1}), 42);
    EXPECT_EQ(echo->CallStaticObject("nothing"), nullptr);
}

TEST_F(JavaTest, OverloadsAreChosenByArgumentsAndNullStaysNull) {
    const auto echo = Echo();
    const std::vector<JavaValue> arguments{std::string(), JavaValue(), Wide};
    for (const JavaValue& argument : arguments) echo->CallStatic("record", {&argument, 1});
    echo->CallStatic("record");
    // Four calls, four records: empty text, null and text must stay distinct, and a call without
    // arguments reaches an overload of its own.
    EXPECT_EQ(echo->CallStaticString("calls"), "[],<null>,[" + Wide + "],<none>");
}

// As Java itself would: of the overloads that take the arguments, the one with the narrowest parameters.
TEST_F(JavaTest, TheMostSpecificOverloadIsCalled) {
    const auto echo = Echo();
    // Null fits any reference parameter, so both overloads take it and the narrower one, for
    // strings, has to win. The shared object is no string and fits only the wider one.
    const std::vector<JavaValue> arguments{std::string("x"), JavaValue(), Echo()->GetStaticObject("shared")};
    std::vector<std::string> kinds;
    kinds.reserve(arguments.size());
    for (const JavaValue& argument : arguments)
        kinds.push_back(echo->CallStaticString("kind", {&argument, 1}).value_or("<null>"));
    EXPECT_THAT(kinds, ElementsAre("string", "string", "object"));
}

TEST_F(JavaTest, MissingClassesAndMethodsAndJavaExceptionsAreErrors) {
    EXPECT_EQ(JavaClass::Find("com.example.Missing"), nullptr);
    const auto echo = Echo();
    // The text goes into Java and returns inside the exception's message, so its characters are
    // tested both ways.
    const JavaValue message = "坏了 " + Wide;
    try {
        echo->CallStatic("fail", {&message, 1});
        FAIL() << "no error";
    } catch (const Engine::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("java.lang.IllegalStateException: 坏了 " + Wide));
    }
    // A missing method throws, whereas a missing class above gave null.
    EXPECT_THROW(echo->CallStatic("absent"), Engine::Error);
    // A result of the wrong kind does not fit the method.
    const JavaValue text = "x";
    // The method exists and takes the text, but it returns a string, so a call that wants an int
    // must not match it.
    EXPECT_THROW(echo->CallStaticInt("echo", {&text, 1}), Engine::Error);
    EXPECT_THROW(echo->GetStaticObject("absent"), Engine::Error);
    // The machine goes on after each of them.
    EXPECT_EQ(echo->CallStaticString("echo", {&text, 1}), "x");
}

TEST_F(JavaTest, ObjectsAreMadeCalledAndTheirFieldsReadAndWritten) {
    // The C++ types pick the constructor's parameters, hence int32_t and the float suffix.
    const std::vector<JavaValue> made{Wide, int32_t{2}, 1.5f, true};
    const auto box = JavaObject::New("hosttest.Box", made);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->CallString("describe"), Wide + "/2/1.5/true");
    EXPECT_FLOAT_EQ(box->GetFloat("ratio"), 1.5f);
    // Writes the field "size"; the next line calls the method of the same name, which shows that
    // the two are looked up separately.
    box->SetInt("size", 9);
    EXPECT_EQ(box->CallInt("size"), 9);

    const JavaValue by = int32_t{3};
    const auto grown = box->CallObject("grow", {&by, 1});
    ASSERT_TRUE(grown);
    // 9 from the field set above plus 3.
    EXPECT_EQ(grown->CallInt("size"), 12);

    const auto shared = Echo()->GetStaticObject("shared");
    ASSERT_TRUE(shared);
    // One list mixes an object and a text, and the object has to arrive as the class that the
    // method declares.
    const std::vector<JavaValue> joined{shared, std::string("+")};
    EXPECT_EQ(box->CallString("join", joined), Wide + "+shared");
    // An object where the method wants another class is no fit.
    const std::vector<JavaValue> wrong{std::string("not a box"), std::string("+")};
    EXPECT_THROW(box->CallString("join", wrong), Engine::Error);
}

TEST_F(JavaTest, ManyCallsReleaseTheirReferences) {
    const auto echo = Echo();
    const auto box = JavaObject::New("hosttest.Box", std::vector<JavaValue>{std::string("b"), 1, 0.f, false});
    const JavaValue by = int32_t{1};
    // Each call makes local references and a global one; kept, they would exhaust the machine's tables.
    for (int i = 0; i < 100000; ++i) {
        const JavaValue text = Wide;
        ASSERT_EQ(echo->CallStaticString("echo", {&text, 1}), Wide);
        // The object returned is dropped at the end of the statement, and its global reference
        // should go with it.
        ASSERT_TRUE(box->CallObject("grow", {&by, 1}));
    }
}

// Java counts, by weak references, every object that crossed. A local or global reference that the native side
// forgot would keep its object from the collector, and so in the count.
TEST_F(JavaTest, AHundredThousandCallsOfEveryKindLeaveNoJavaObjectHeld) {
    const auto tally = JavaClass::Find("hosttest.Tally");
    ASSERT_TRUE(tally);
    // Held on purpose, to show that the count sees what native code holds.
    std::vector<std::shared_ptr<JavaObject>> kept;
    // These three are the count that "held" must report after the loop; anything above it is a
    // reference that was not released.
    kept.reserve(3);
    for (int i = 0; i < 3; ++i) kept.push_back(tally->CallStaticObject("make"));
    // Six calls a round.
    constexpr int rounds = 20000;
    for (int i = 0; i < rounds; ++i) {
        // The values of a round live inside the loop's body, so by its end all their references
        // should be gone.
        const JavaValue text = Wide;
        ASSERT_EQ(tally->CallStaticString("copy", {&text, 1}), Wide);
        const JavaValue made = tally->CallStaticObject("make");
        const std::vector<JavaValue> taken{made, Wide};
        ASSERT_GT(tally->CallStaticInt("take", taken), 0);
        const auto object = JavaObject::New("hosttest.Tally", {&text, 1});
        ASSERT_EQ(object->CallString("name"), Wide);
        ASSERT_TRUE(object->CallObject("self"));
    }
    // At least 160000 objects must have been counted. Without this check, a low "held" could just
    // mean that Java had counted nothing.
    EXPECT_GE(tally->CallStaticInt("crossed"), rounds * 8);
    EXPECT_EQ(tally->CallStaticInt("held"), 3);
    // Dropping the last native handles must bring the count to zero, so the three were held by
    // kept alone.
    kept.clear();
    EXPECT_EQ(tally->CallStaticInt("held"), 0);
}

// What one proxy call brought, with the thread it ran on, kept so that the test can look at it
// after the frame.
struct Heard {
    std::string method;
    std::vector<JavaValue> arguments;
    std::thread::id thread;
};

TEST_F(JavaTest, ProxyCallsFromAJavaThreadArriveOnTheMainThreadNextFrame) {
    std::vector<Heard> heard;
    // The callback writes to heard by reference. As heard is declared first, it is destroyed after
    // the proxy.
    auto proxy = Engine::JavaProxy::Create("hosttest.Listener", [&](const std::string& method, auto arguments) {
        heard.push_back({method, std::move(arguments), std::this_thread::get_id()});
    });
    const std::vector<JavaValue> call{proxy->object(), Wide};
    Echo()->CallStatic("callFromThread", call);
    // The call has been made on the Java side, but nothing may arrive before the main thread steps
    // a frame.
    EXPECT_TRUE(heard.empty());
    Testing::StepFrames();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].method, "onEvent");
    EXPECT_THAT(heard[0].arguments, ElementsAre(JavaValue(Wide), JavaValue(int32_t{7}), JavaValue("worker")));
    EXPECT_EQ(heard[0].thread, std::this_thread::get_id());
    // The proxy's identity stays in Java.
    EXPECT_THAT(proxy->object()->CallString("toString"), testing::Optional(HasSubstr("proxy")));

    // A call for a proxy that has gone is dropped.
    const auto object = proxy->object();
    // The Java object is kept in a variable of its own, so Java can still call it after the native
    // proxy has gone.
    proxy.reset();
    Echo()->CallStatic("callFromThread", std::vector<JavaValue>{object, std::string("late")});
    Testing::StepFrames();
    EXPECT_EQ(heard.size(), 1u);
}

/// Takes messages from Java.
class Inbox : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Inbox>& type) {
        // Take accepts an optional text, so that Java's null can arrive as nullopt. Count wants a
        // number and is there to be refused: the text "1" must not be converted for it.
        type.Method("Take", [](Inbox& self, std::optional<std::string> text) { self.taken.push_back(text); })
            .Method("Count", [](Inbox& self, int32_t) { self.taken.push_back("count"); });
    }
    std::vector<std::optional<std::string>> taken;
};

TEST_F(JavaTest, MessagesFromAJavaThreadReachOnlyMethodsThatTakeOneString) {
    Engine::Register<Inbox, Engine::Component>("Testing.Inbox");
    // Messages find their receiver by the object's name, which here is "Inbox".
    Inbox& inbox = Engine::SceneObject::Create("Inbox").AddComponent<Inbox>();
    const auto echo = Echo();
    // The argument is a JavaValue and not a string, so that null can be sent too.
    const auto send = [&](const char* object, const char* method, JavaValue argument) {
        echo->CallStatic("sendFromThread", std::vector<JavaValue>{std::string(object), std::string(method), argument});
    };
    send("Inbox", "Take", Wide);
    send("Inbox", "Take", JavaValue());
    send("Inbox", "Count", std::string("1"));
    send("Nobody", "Take", std::string("lost"));
    EXPECT_TRUE(inbox.taken.empty());
    Testing::StepFrames();
    // The two texts arrive in the order in which they were sent; each of the other two messages
    // leaves a warning instead.
    EXPECT_THAT(inbox.taken, ElementsAre(std::optional<std::string>(Wide), std::nullopt));
    EXPECT_THAT(Testing::TakeLog(Engine::LogType::Warning),
                ElementsAre(HasSubstr("no method Count that takes one string"), HasSubstr("no object \"Nobody\"")));
}

}  // namespace
