#include <atomic>
#include <cstring>
#include <thread>

#include "bridge_fixture.h"

namespace kelvor::test {
namespace {

using Memory = BridgeTest;

/// More than the machine's compiler takes meanwhile, and far less than any leak that is looked for.
constexpr double kHeapNoise = 6e6;

TEST_F(Memory, BlocksOutliveTheCallAndMayBeFreedOnAnyThread) {
    const CMPIBrokerMemFT& memory = *broker->mft;
    std::thread([&] {
        EXPECT_FALSE(memory.cmpiMalloc(broker, 8)) << "the thread has no list yet";
        char* kept = nullptr;
        const char* characters = nullptr;
        asProvider([&](const ProbeCall& call) {
            kept = static_cast<char*>(memory.cmpiRealloc(broker, memory.cmpiStrDup(broker, "kept"), 100'000));
            characters = CMGetCharPtr(CMGetClassName(call.path, nullptr));
            EXPECT_FALSE(memory.cmpiCalloc(broker, SIZE_MAX, 2));
            EXPECT_TRUE(memory.cmpiRealloc(broker, memory.cmpiMalloc(broker, 8), 0));
            memory.cmpiFree(broker, newPath("ARecord"));
            memory.freeString(broker, nullptr);

            char* fileName = broker->xft->resolveFileName("disks");
            EXPECT_STREQ(fileName, "disks.so");
            EXPECT_FALSE(memory.cmpiRealloc(broker, fileName, 64)) << "it is not tracked";
            std::free(fileName);
        });
        EXPECT_STREQ(kept, "kept");
        EXPECT_STREQ(characters, "Disk");
        std::thread([&] { memory.cmpiFree(broker, kept); }).join();
    }).join();  // Which must not free it again.
}

TEST_F(Memory, AThreadsBlocksEndWithIt) {
    const double before = heapInUse();
    std::thread([&] {
        asProvider([&](const ProbeCall&) { broker->mft->cmpiMalloc(broker, 50'000'000); });
    }).join();
    EXPECT_LT(heapInUse() - before, kHeapNoise);
}

TEST_F(Memory, ReleasingWhatIsOnlyLentDoesNothing) {
    const auto release = []<typename T>(const T* lent) {
        if (!lent) return;
        EXPECT_EQ(text(CMRelease(const_cast<T*>(lent))), "0");
    };
    setProbeScript([&](const ProbeCall& call) {
        std::apply(
            [&](auto... lent) { (release(lent), ...); },
            std::tuple(call.context, call.result, call.path, call.instance, call.filter, call.in, call.out));
        CMPIStatus status{};
        CMGetContextEntryCount(call.context, &status);
        return status;
    });
    probe = java("load", {kProbeLibrary, "Probe"});
    for (const char* native : {"doCreateInstance", "doInvokeMethod", "doActivateFilter"})
        EXPECT_THAT(java("request", {probe, native}), Not(HasSubstr("Exception")));
}

TEST_F(Memory, ManyThreadsThatReleaseNothingLeaveNothingBehind) {
    std::atomic<int> enabled = 0;
    setProbeScript([&](const ProbeCall& call) {
        if (call.entry == "enableIndications") {
            ++enabled;
            broker->xft->threadSleep(50);
        }
        for (int count = 0; count < 5; ++count) CMNewString(broker, "dropped", nullptr);
        return CMPIStatus{};
    });

    java("repeatGetInstance", {probe, "500"});
    const double before = heapInUse();
    std::vector<std::thread> threads;
    for (int count = 0; count < 8; ++count) {
        threads.emplace_back([&] {
            EXPECT_EQ(java("request", {probe, "doActivateFilter"}), "done");
            EXPECT_EQ(java("repeatGetInstance", {probe, "12500"}), "null");
            EXPECT_LT(heapInUse() - before, kHeapNoise);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(enabled, 1);
}

// More indications than a thread may hold local references, so that a single one left over is a finding.
TEST_F(Memory, AProvidersThreadDeliversForLongAndEndsWithoutDetaching) {
    CMPIContext* context = nullptr;
    CMPIObjectPath* path = nullptr;
    asProvider([&](const ProbeCall& call) {
        context = CBPrepareAttachThread(broker, call.context);
        path = CMClone(call.path, nullptr);
    });
    const std::string javaThreads = java("countThreads");

    std::thread([&] {
        ASSERT_EQ(text(CBAttachThread(broker, context)), "0");
        ASSERT_EQ(text(CBAttachThread(broker, context)), "0");
        EXPECT_EQ(text(CMGetContextEntry(context, CMPIPrincipal, nullptr).value.string), "ann");
        const double before = heapInUse();
        for (uint32_t count = 0; count < 70'000; ++count) {
            CMPIInstance* indication = CMNewInstance(broker, path, nullptr);
            CMSetProperty(indication, "Count", &count, CMPI_uint32);
            CBDeliverIndication(broker, context, "ns", indication);
            CMRelease(indication);
        }
        EXPECT_LT(heapInUse() - before, kHeapNoise);
        CMRelease(path);
        CMRelease(context);
    }).join();
    EXPECT_EQ(java("takeCalls"), "70000 lines");
    EXPECT_EQ(java("countThreads"), javaThreads);
}

TEST_F(Memory, ObjectsAreEmptyAfterTheirThreadHasDetached) {
    std::thread([&] {
        for (int round = 0; round < 2; ++round) {
            CBAttachThread(broker, nullptr);
            CMPIString* string = CMNewString(broker, "text", nullptr);
            const CMPIObjectPath* path = newPath("C");
            EXPECT_EQ(text(CBDetachThread(broker, nullptr)), "0");
            EXPECT_EQ(STATUS_OF(CMGetKeyCount, path), "60");
            EXPECT_EQ(text(CMRelease(string)), "0");
        }
    }).join();
}

}  // namespace
}  // namespace kelvor::test
