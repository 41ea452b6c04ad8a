// Providers' own threads, and how long things live for a provider that knows nothing of the collector.
#include <atomic>
#include <memory>
#include <thread>

#include "adapter_test.h"
#include "support/forced_collections.h"

namespace kelvor::test {
namespace {

using namespace std::chrono_literals;

// Gives the tests the broker's thread functions, as a provider would use them.
class Threads : public AdapterTest {
protected:
    /// Runs the body on a thread of the broker's making.
    void* start(std::function<void()>& body) const {
        // The thread gets the address of body, not a copy, so the caller has to keep it alive
        // until the thread has ended. The final 1 asks for a detached thread.
        return system.newThread(
            [](void* function) -> void* {
                (*static_cast<std::function<void()>*>(function))();
                return nullptr;
            },
            &body, 1);
    }

    /// Cancels until the thread is gone.
    bool ends(void* thread) const {
        // ESRCH means that the thread no longer exists. After 10,000 rounds of 1 ms, about 10
        // seconds, the last call decides, so a stuck thread fails the test instead of hanging it.
        for (int i = 0; i < 10'000 && system.cancelThread(thread) != ESRCH; ++i) system.threadSleep(1);
        return system.cancelThread(thread) == ESRCH;
    }

    // Bound while the fixture is constructed. A factory must have run by then, as broker is null
    // before.
    const CMPIBrokerExtFT& system = *broker->xft;
};

// Kept lies on the ordinary heap, where the collector does not look. What it points to lives on
// only because it was cloned or handed out by the broker to be kept.
TEST_F(Threads, WhatAProviderKeepsOnItsOwnHeapSurvivesCollections) {
    struct Kept {
        CMPIInstance* instance;
        const char* text;
        CMPIContext* context;
        void* mutex;
        int requests;
    };
    const auto kept = std::make_unique<Kept>();
    std::jthread([&] {  // Leaves no pointer on a stack.
        CMPIInstance* instance = newThing("kept");
        CMSetProperty(instance, "Colour", "red", CMPI_chars);
        *kept = {CMClone(instance, nullptr),
                 CMGetCharPtr(CMClone(CMNewString(broker, "text", nullptr), nullptr)),
                 CBPrepareAttachThread(broker, factoryContext), system.newMutex(0)};
    })
        .join();

    kelvor.ozm_GetProperty = [](CIMObjectPath*, CIMString* name, CIMValue** value) {
        *value = newCIMValue(kTypeString, copyCIMString(name));
        return success();
    };
    // Runs on eight threads at once. What scratch holds is not cloned, yet has to last until the
    // call returns, even when another thread collects meanwhile.
    serve = [&](const ProbeCall& request) {
        const auto scratch = std::make_unique<Kept>(
            Kept{newThing("scratch"), CMGetCharPtr(CMGetClassName(request.path, nullptr))});
        EXPECT_EQ(CMGetContextEntryCount(request.context, nullptr), 0U) << "another call's entry";
        CMAddContextEntry(request.context, "Mine", "entry", CMPI_chars);
        system.lockMutex(kept->mutex);
        // The mutex guards the counter and is held during the collection, so other requests may be
        // waiting for it then. With 800 requests this happens 50 times.
        if (++kept->requests % 16 == 0) collectAndChurn();
        system.unlockMutex(kept->mutex);

        EXPECT_EQ(show(contentOf(scratch->instance)), R"(/root/test:Thing.Id="scratch" {})");
        EXPECT_STREQ(scratch->text, "Asked");
        EXPECT_EQ(show(CMGetPropertyAt(kept->instance, 0, nullptr, nullptr).value.string), "red");
        return CMReturnObjectPath(request.result, CMGetObjectPath(kept->instance, nullptr));
    };

    {
        // Declared before threads and so destroyed after them: the threads are joined while
        // collections are still being forced, and requests can be read below without the mutex.
        const ForcedCollections collections;
        std::vector<std::jthread> threads;
        threads.emplace_back([&] {
            CBAttachThread(broker, kept->context);
            // The answers are known only to this vector on the ordinary heap, and must all last
            // until the thread detaches.
            std::vector<CMPIString*> answers;
            for (int i = 0; i < 2000; ++i)
                answers.push_back(
                    CBGetProperty(broker, kept->context, newPath(), "Echo", nullptr).value.string);
            collectAndChurn();
            for (const CMPIString* echo : answers) ASSERT_EQ(show(echo), "Echo");
            CBDetachThread(broker, kept->context);
        });
        // The attached thread is already in the vector, so this adds eight more, which makes 8 *
        // 100 = 800 requests.
        while (threads.size() <= 8) {
            threads.emplace_back([&] {
                for (int i = 0; i < 100; ++i) {
                    CIMList* paths = nullptr;
                    ASSERT_EQ(show(ops.enumerateInstanceNames(provider, testPath(u"Asked"), nullptr, &paths)),
                              "0");
                    ASSERT_EQ(show(getCIMObjectPathAt(paths, 0)), R"(/root/test:Thing.Id="kept")");
                }
            });
        }
    }
    EXPECT_EQ(kept->requests, 800);
    EXPECT_STREQ(kept->text, "text");
    system.destroyMutex(kept->mutex);
}

// In each case the strings are dropped at a different point: at the end of a provider call, at the
// releases, at the detach, or when a thread ends without detaching.
TEST_F(Threads, MemoryComesBackAfterACallAReleaseADetachAndAThread) {
    if (!gc::kCollects) GTEST_SKIP() << "nothing is collected in this build";
    const std::string text(50'000, 'x');
    const auto newBig = [&] { return CMNewString(broker, text.c_str(), nullptr); };
    // The status is 0 if the string was made and 1 if it was not.
    serve = [&](const ProbeCall&) { return CMPIStatus{CMPIrc(!newBig()), nullptr}; };
    expectMemoryComesBack({{"call", [&] { ops.deleteInstance(provider, testPath()); }},  // 100 MB each
                           {"release",
                            [&] {
                                CMPIString* string = newBig();
                                CMPIString* clone = CMClone(string, nullptr);
                                CMRelease(clone);
                                CMRelease(string);
                            }},
                           {"detach",
                            [&] {
                                newBig();
                                CBDetachThread(broker, CBPrepareAttachThread(broker, factoryContext));
                            }},
                           {"thread", [&] { std::jthread(newBig).join(); }}},
                          40'000'000);
}

TEST_F(Threads, AThreadCanExitAndIsOnlyCancelledOutsideUpCalls) {
    std::function<void()> exiting = [&] {
        newThing();
        system.exitThread(nullptr);
        ADD_FAILURE() << "still running";
    };
    EXPECT_TRUE(ends(start(exiting)));

    // Static, since the up-call below has to be a plain function and cannot capture. It is set
    // again in case the test is repeated in one process.
    static std::atomic<int> stage;
    stage = 0;
    kelvor.ozm_DeleteInstance = [](CIMObjectPath*) {
        for (stage = 1; stage == 1;) std::this_thread::sleep_for(1ms);
        // Gives the pending cancel time to strike inside the up-call. If it did, stage would
        // remain 2 instead of reaching 3.
        std::this_thread::sleep_for(1ms);
        stage = 3;
        return success();
    };
    std::function<void()> sleeping = [&] {
        CBDeleteInstance(broker, nullptr, newPath());
        // Far longer than the 10 seconds or so that ends waits, so the thread only goes in time if
        // the cancel cuts this sleep.
        system.threadSleep(60'000);
    };
    void* thread = start(sleeping);
    while (stage != 1) std::this_thread::yield();
    // A detached thread cannot be joined. The cancel below is accepted at once, but must wait
    // until the up-call is over.
    EXPECT_EQ(system.joinThread(thread, nullptr), EINVAL);
    EXPECT_EQ(system.cancelThread(thread), 0);
    stage = 2;
    EXPECT_TRUE(ends(thread));
    EXPECT_EQ(stage, 3);

    collectAndChurn();  // Would wait for ever for a thread that had left unannounced.
    // With 0 the thread would not be detached; none is made, and null comes back.
    EXPECT_EQ(system.newThread([](void* same) { return same; }, nullptr, 0), nullptr);
}

TEST_F(Threads, CollectionsDoNotCutASleepShort) {
    const ForcedCollections collections;
    const auto begun = std::chrono::steady_clock::now();
    // ETIMEDOUT means that the sleep ran its full length. An interruption by a collection must
    // neither change this answer nor shorten the time.
    EXPECT_EQ(system.threadSleep(60), ETIMEDOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - begun, 60ms);
}

TEST_F(Threads, KeysConditionsAndOnce) {
    static int runs;
    runs = 0;
    int once = 0;
    CMPI_THREAD_KEY_TYPE key = 0;
    // This clean-up must not run, although the other thread ends with a value still set.
    ASSERT_EQ(system.createThreadKey(&key, [](void*) { ADD_FAILURE() << "a clean-up ran"; }), 0);
    EXPECT_EQ(system.setThreadSpecific(key, &once), 0);
    void* mutex = system.newMutex(0);
    void* condition = system.newCondition(0);
    bool signalled = false;

    system.lockMutex(mutex);
    // The deadline is absolute, and zero lies in 1970, so the wait times out at once.
    timespec past{};
    EXPECT_EQ(system.timedCondWait(condition, mutex, &past), ETIMEDOUT);
    // Starts while the mutex is held. It cannot set signalled before condWait gives the mutex up,
    // so the signal is not missed.
    std::jthread other([&] {
        system.threadOnce(&once, [] { ++runs; });
        EXPECT_EQ(system.getThreadSpecific(key), nullptr);
        system.setThreadSpecific(key, &key);
        system.lockMutex(mutex);
        signalled = true;
        system.signalCondition(condition);
        system.unlockMutex(mutex);
    });
    while (!signalled) ASSERT_EQ(system.condWait(condition, mutex), 0);
    system.unlockMutex(mutex);
    other.join();

    // The other thread has used up once, so this function is skipped and runs stays 1.
    EXPECT_EQ(system.threadOnce(&once, [] { ++runs; }), 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(system.getThreadSpecific(key), &once);
    EXPECT_EQ(system.destroyThreadKey(key), 0);
    system.destroyCondition(condition);
    system.destroyMutex(mutex);
}

TEST_F(Threads, ALibraryNameGetsItsSuffix) {
    // The caller owns the returned name and has to free it. For the name of 300 characters below
    // there is none, only null.
    const Owned<char, free> name(system.resolveFileName("Disk"));
    EXPECT_STREQ(name.get(), "Disk.so");
    EXPECT_EQ(system.resolveFileName(std::string(300, 'x').c_str()), nullptr);
}

}  // namespace
}  // namespace kelvor::test
