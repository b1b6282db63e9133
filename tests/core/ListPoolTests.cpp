/*
 * Checks the object pool, the shared list pools built for each element type, and the singleton
 * template. The pool test follows elements through Get, Release and Dispose by means of handlers
 * that log each step. The singleton tests cover a class that must be refused and a first access
 * raced by several threads.
 */
#include <latch>
#include <thread>

#include "core/ListPool.h"
#include "core/TSingleton.h"
#include "support/Testing.h"

using testing::ElementsAre;
using XFramework::Pools::ListPool;
using XFramework::Pools::Pool;

namespace {

// Elements come back last in, first out: after releasing "a" and then "b", Get gives "b" first.
// The second release of "b" logs an error, calls no handler and leaves the idle count at 2, so the
// element can't be lent to two users.
TEST(Pool, HandsBackTheLastElementReleasedAndRefusesItTwice) {
    std::vector<std::string> handled;
    Pool<int> pool(
        nullptr, [&](int& n) { handled.push_back("get " + std::to_string(n)); },
        [&](int& n) { handled.push_back("release " + std::to_string(n)); });
    const auto a = pool.Get();
    const auto b = pool.Get();
    *a = 1;
    *b = 2;
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.countAll(), 2);
    EXPECT_EQ(pool.countActive(), 2);

    pool.Release(a);
    pool.Release(b);
    pool.Release(b);
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre("Internal error. Trying to destroy object that is already released to pool."));
    EXPECT_EQ(pool.countInactive(), 2);
    EXPECT_EQ(pool.countActive(), 0);

    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.countInactive(), 0);
    EXPECT_THAT(handled, ElementsAre("get 0", "get 0", "release 1", "release 2", "get 2", "get 1"));

    // Dispose drops the idle elements but leaves countAll at 2, since that counts the elements
    // made and not those still held. The next Get has to make a new one.
    pool.Release(a);
    pool.Dispose();
    EXPECT_EQ(pool.countInactive(), 0);
    EXPECT_EQ(pool.countAll(), 2);
    EXPECT_NE(pool.Get(), a);
}

// The list is emptied by Release and not by the next Get, so it is already empty here while idle.
// As it is lent out again, a further Get must give another list.
TEST(ListPool, LendsTheSameListAgainEmptied) {
    const auto list = ListPool<std::string>::Get();
    list->push_back("kept?");
    ListPool<std::string>::Release(list);
    EXPECT_TRUE(list->empty());

    const auto again = ListPool<std::string>::Get();
    EXPECT_EQ(again, list);
    EXPECT_NE(ListPool<std::string>::Get(), list);
    EXPECT_NE(ListPool<int>::Get(), nullptr);
}

class Public {
public:
    Public() = default;
};

// The constructor is private with the singleton as friend, the form that TSingleton accepts, and
// it counts how often it runs.
class Counted {
public:
    static inline std::atomic<int> made = 0;

private:
    friend class XFramework::TSingleton<Counted>;
    Counted() { ++made; }
};

TEST(TSingleton, RefusesAClassThatAnyoneCouldMake) {
    EXPECT_THAT([] { XFramework::TSingleton<Public>::Instance(); },
                testing::ThrowsMessage<Engine::Error>("class must contain a private constructor"));
}

TEST(TSingleton, MakesOneInstanceForThreadsThatAskAtOnce) {
    constexpr int Askers = 8;
    std::latch ready(Askers);
    std::vector<Counted*> seen(Askers);
    std::vector<std::thread> askers;
    askers.reserve(Askers);
    for (int i = 0; i < Askers; ++i) {
        askers.emplace_back([&, i] {
            // The latch holds each thread until all eight have arrived, so that their first calls
            // to Instance() overlap as closely as possible.
            ready.arrive_and_wait();
            // Each thread writes to its own element of a vector that no longer grows, so no lock
            // is needed. The joins below make the writes visible before they are read.
            seen[i] = &XFramework::TSingleton<Counted>::Instance();
        });
    }
    for (std::thread& asker : askers) asker.join();
    EXPECT_EQ(Counted::made, 1);
    EXPECT_THAT(seen, testing::Each(&XFramework::TSingleton<Counted>::Instance()));
}

}  // namespace
