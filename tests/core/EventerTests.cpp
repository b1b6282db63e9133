/*
 * Checks how event keys map to ordered lists of callables, which are either listeners without a
 * result or executors with one. The callables write into the shared list of calls, so a test sees
 * who was reached and in which order. The three tests cover duplicates and removal, changes to a
 * list during a call, and callables whose signature doesn't fit the call.
 */
#include "core/Eventer.h"
#include "support/Testing.h"

using testing::ElementsAre;
using XFramework::EnumEventer;
using XFramework::IntEventer;
using XFramework::StringEventer;

namespace {

/// Writes down what was called, in order.
std::vector<std::string> calls;

void First(int n) { calls.push_back("first " + std::to_string(n)); }
void Second(int n) { calls.push_back("second " + std::to_string(n)); }
int Double(int n) { return 2 * n; }
int Square(int n) { return n * n; }

class Owner : public Engine::Object {
public:
    explicit Owner(std::string name) : name(std::move(name)) {}
    void Hear(int n) { calls.push_back(name + " " + std::to_string(n)); }
    std::string name;
};

class Eventer : public testing::Test {
protected:
    // The list is a global that outlives a test, so each test has to start by emptying it.
    Eventer() { calls.clear(); }
};

// A member function counts as the same callable only with the same owner: the second entry for "a"
// is dropped, while "b" gets its own. A key without listeners, such as 2, is passed over silently.
TEST_F(Eventer, ListsEachCallableOnceAndForgetsAKeyWithNoneLeft) {
    IntEventer eventer;
    const auto a = Engine::New<Owner>("a");
    const auto b = Engine::New<Owner>("b");
    eventer.AddListener<int>(1, &First);
    eventer.AddListener<int>(1, &First);
    eventer.AddListener<int>(1, {a.Get(), &Owner::Hear});
    eventer.AddListener<int>(1, {b.Get(), &Owner::Hear});
    eventer.AddListener<int>(1, {a.Get(), &Owner::Hear});
    eventer.Dispatch(1, 5);
    eventer.Execut(2, 5);
    EXPECT_THAT(calls, ElementsAre("first 5", "a 5", "b 5"));

    calls.clear();
    eventer.RemoveListener<int>(1, {a.Get(), &Owner::Hear});
    // Second was never added under this key, and removing it changes nothing.
    eventer.RemoveListener<int>(1, &Second);
    eventer.Execut(1, 6);
    EXPECT_THAT(calls, ElementsAre("first 6", "b 6"));

    eventer.AddExecutor<int, int>(3, &Double);
    eventer.AddExecutor<int, int>(3, &Square);
    EXPECT_THAT(eventer.Execut<int>(3, 3).value(), ElementsAre(6, 9));
    std::vector<int> results{1};
    // This form appends to the caller's vector: the 1 stays in front of 2 * 4 = 8 and 4 * 4 = 16.
    eventer.Execut(3, results, 4);
    EXPECT_THAT(results, ElementsAre(1, 8, 16));
    // Execut0 gives the result of the last executor, 5 * 5 = 25, and not the 10 of the first.
    EXPECT_EQ(eventer.Execut0<int>(3, 5), 25);

    eventer.RemoveExecutor<int, int>(3, &Double);
    eventer.RemoveExecutor<int, int>(3, &Square);
    // With no executor left, the list form gives no value at all, whereas Execut0 gives the zero
    // of its result type.
    EXPECT_EQ(eventer.Execut<int>(3, 3), std::nullopt);
    EXPECT_EQ(eventer.Execut0<int>(3, 5), 0);
}

// The first listener takes Second out and adds it again while the call is under way. Second must
// still be reached exactly once per call, neither skipped nor called again for its new entry.
TEST_F(Eventer, ACallReachesTheCallablesListedWhenItBegan) {
    StringEventer eventer;
    eventer.AddListener<int>("k", [&](int n) {
        First(n);
        eventer.RemoveListener<int>("k", &Second);
        eventer.AddListener<int>("k", &Second);
    });
    eventer.AddListener<int>("k", &Second);
    eventer.Dispatch("k", 1);
    eventer.Dispatch("k", 2);
    EXPECT_THAT(calls, ElementsAre("first 1", "second 1", "first 2", "second 2"));
}

// Callables are checked one at a time, so First has already run when the string listener throws,
// and the last listener isn't reached. Door::Open and Window::Open have the same underlying value
// but are separate keys. Asking First for an int result throws before it is called, which is why
// "first 1" appears once.
TEST_F(Eventer, ACallableOfAnotherShapeIsAnErrorWhenItsTurnComes) {
    enum class Door { Open };
    enum class Window { Open };
    EnumEventer eventer;
    eventer.AddListener<int>(Door::Open, &First);
    eventer.AddListener<std::string>(Door::Open, [](std::string text) { calls.push_back(text); });
    eventer.AddListener<int>(Door::Open, &Second);
    eventer.AddExecutor<int, int>(Window::Open, &Double);

    EXPECT_THROW(eventer.Dispatch(Door::Open, 1), Engine::CastError);
    EXPECT_THROW(eventer.Dispatch(Window::Open, 1), Engine::CastError);
    EXPECT_THROW(eventer.Execut<int>(Door::Open, 1), Engine::CastError);
    EXPECT_THAT(calls, ElementsAre("first 1"));
    EXPECT_EQ(eventer.Execut0<int>(Window::Open, 4), 8);
}

}  // namespace
