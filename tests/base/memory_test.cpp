/*
 * Tests the garbage collector and the memory functions above it. The collector tests make data
 * reachable in one particular way, force collections and read the data back; others stop or cancel
 * threads during a collection, or exhaust a limited heap. The last two tests look at the header in
 * front of a handle and at validity checks that must answer false, not crash, next to an
 * unreadable page.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <thread>

#include "guard_page.h"
#include "ozmlib.h"
#include "support/child_process.h"
#include "support/forced_collections.h"

namespace kelvor::test {
namespace {

// Fills three kinds of container with copies of the numbers as text, collects, and expects each
// text back. The copies are reachable through the containers alone, so a container that the
// collector does not see into loses them.
void fillAndReadBack() {
    constexpr uint32_t kCount = 1000;
    // Never destroyed: these two are left to the collector, whereas the serializer has an owner.
    OZMLIST* list = nullptr;
    OZMHASHTABLE* table = nullptr;
    OwnedSerializer serializer;
    ASSERT_EQ(ozmListCreate(u"list", &list), 0U);
    ASSERT_EQ(ozmHashTableCreate(nullptr, nullptr, 0, &table), 0U);
    ASSERT_EQ(ozmSerializerCreate(out(serializer)), 0U);
    for (uint32_t i = 0; i < kCount; ++i) {
        const std::string text = std::to_string(i);
        ozmListAddTail(list, ozmMemDupStringA(text.c_str()));
        ozmHashTableInsert(table, ozmMemDupStringA(text.c_str()), text.size(),
                           ozmMemDupStringA(text.c_str()));
        // The length includes the terminator, so the field can be compared as a C string below.
        ozmSerializerInsert(serializer.get(), text.c_str(), text.size() + 1);
    }
    collectAndChurn();

    for (uint32_t i = 0; i < kCount; ++i) {
        const std::string text = std::to_string(i);
        void* listed = nullptr;
        void* hashed = nullptr;
        const void* field = nullptr;
        uint32_t length = 0;
        // Items were added at the tail, so taking them from the head gives them in the order of i.
        ASSERT_EQ(ozmListRemoveHead(list, &listed), 1);
        ASSERT_EQ(ozmHashTableRetrieve(table, text.data(), text.size(), &hashed), 0U);
        ASSERT_EQ(ozmSerializerGetField(serializer.get(), i, &field, &length), 0U);
        for (const void* found : std::initializer_list<const void*>{listed, hashed, field}) {
            ASSERT_EQ(static_cast<const char*>(found), text);
        }
    }
}

TEST(Collector, KeepsWhatForeignThreadsReachThroughHandles) {
    const ForcedCollections collections;
    for (int round = 0; round < 4; ++round) {
        // The threads are joined at the end of each round, so new threads come and go while
        // collections are being forced.
        const std::jthread threads[] = {std::jthread(fillAndReadBack), std::jthread(fillAndReadBack)};
    }
}

TEST(Collector, KeepsWhatAPinnedContainerHoldsFromTheCHeap) {
    using Texts = gc::Vector<char*>;
    // The pinned handle itself lies on the C heap, which the collector does not search for
    // pointers; the pin alone must keep the vector and its texts.
    const auto owner = std::make_unique<gc::Pinned<Texts>>(gc::makePinned<Texts>());
    for (int i = 0; i < 1000; ++i) (*owner)->push_back(ozmMemDupStringA("kept"));
    collectAndChurn();
    for (const char* text : **owner) ASSERT_STREQ(text, "kept");
}

// A thread keeps the small blocks that it hands back for its next requests. The one that comes back is
// zeroed, and the collector scans it as far as the new request reaches: a pointer in its last word
// keeps what it names alive.
TEST(Collector, ABlockHandedBackServesItsThreadAgainAndIsScannedToTheEndOfTheRequest) {
    constexpr size_t kPage = 4096;
    const auto blocks =
        std::make_unique<gc::Pinned<gc::Vector<void**>>>(gc::makePinned<gc::Vector<void**>>());
    // Index of the last whole word in a block: 0 for 8 to 15 bytes and 1 for 16 to 23, with 8-byte
    // pointers.
    const auto lastWord = [](size_t size) { return size / sizeof(void*) - 1; };
    // Runs 64 bytes past a page, so that both small and large blocks occur.
    for (size_t size = sizeof(void*); size <= kPage + 64; ++size) {
        void* first = gc::allocate(size);
        // Leaves a pattern behind, so that zeros found later were written by the allocator.
        std::memset(first, 0xA5, size);
        // Must be asked before the release, while the block is still allocated. The block can be
        // larger than the request.
        const bool small = gc::blockSize(first) < kPage;
        gc::release(first);
        auto* again = static_cast<void**>(gc::allocate(size));
        ASSERT_NE(again, nullptr);
        // Only small blocks under the collector are sure to come back at the same address.
        if (gc::kCollects && small) {
            EXPECT_EQ(again, first) << size;
        }
        for (size_t i = 0; i <= lastWord(size); ++i) {
            ASSERT_EQ(again[i], nullptr) << size;
        }
        // The text is reachable from this word only, so it survives just if the scan goes that
        // far.
        again[lastWord(size)] = ozmMemDupStringA(std::to_string(size).c_str());
        (*blocks)->push_back(again);
    }
    collectAndChurn();
    // Blocks were stored in order of size, so counting along recovers the size of each.
    for (size_t size = sizeof(void*); void** block : **blocks) {
        ASSERT_STREQ(static_cast<const char*>(block[lastWord(size)]), std::to_string(size).c_str());
        ++size;
    }
}

TEST(Collector, StopsAThreadThatBeganWithAllSignalsBlocked) {
    const ForcedCollections collections;
    const std::jthread thread([] {
        // Blocked before the thread attaches, so a stop that arrives as a signal can only get
        // through if attaching opens the mask again.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        ozmThreadAttach();
        // Leaves time for collections to find the thread idle before it allocates.
        ozmSleepMilliseconds(20);
        fillAndReadBack();
    });
}

TEST(Collector, SurvivesThreadsThatAreCancelledWhileItStopsThem) {
    if (!gc::kCollects) GTEST_SKIP() << "Nothing stops threads on the C heap.";
    const auto sleepForEver = [](void*) -> void* {
        ozmThreadAttach();
        // pause is a cancellation point, so the thread can end here.
        for (;;) pause();
    };
    // Collects about every 100 microseconds until the end of the test, when the destructor of the
    // jthread requests the stop and joins it.
    const std::jthread collector([](const std::stop_token& stop) {
        for (; !stop.stop_requested(); usleep(100)) gc::collect();
    });
    for (int i = 0; i < 200; ++i) {
        pthread_t thread{};
        ASSERT_EQ(pthread_create(&thread, nullptr, sleepForEver, nullptr), 0);
        // Waits 0 to 600 microseconds, so that the cancellation falls at different moments:
        // before, during or after attaching.
        usleep(i % 7 * 100);
        ozmThreadCancel(thread);
        pthread_join(thread, nullptr);
    }
}

TEST(Collector, ReusesGarbageWhenTheHeapCannotGrow) {
    if (!gc::kCollects) GTEST_SKIP() << "The C heap has no limit.";
    // Runs in a child because the limit would otherwise stay for the tests that follow.
    const auto allocateTenTimesTheRoom = [] {
        constexpr size_t kRoom = 1 << 20;
        gc::setWarningHook([](char*, uintptr_t) {});
        // Counted from the present size, since earlier tests may have grown the heap.
        gc::setHeapLimit(gc::heapSize() + kRoom);
        // Makes 52,428 requests of 200 bytes, about 10 MiB in 1 MiB of room. No result is kept, so
        // each can be reused.
        for (size_t i = 0; i < 10 * kRoom / 200; ++i) ASSERT_NE(ozmMemAllocate(200), nullptr);
    };
    EXPECT_EQ(inChildProcess(allocateTenTimesTheRoom), 0);
}

TEST(Handle, IsAlignedAndRecordsItsOrigin) {
    void* object = ozmHandleAllocate(10);
    // The header lies directly in front of the object.
    const OZMHANDLE& header = static_cast<OZMHANDLE*>(object)[-1];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 16, 0U);
    // 10 bytes asked for and 84 around them.
    EXPECT_EQ(header.totalSize, 94U);
    EXPECT_EQ(header.creatorThread, static_cast<uint32_t>(gettid()));
    EXPECT_TRUE(ozmMemIsHandleValid(object));
    ozmHandleFree(object);
    // With those 84 bytes the total would be one more than 32 bits hold and wrap to 0, so the
    // request must be refused.
    EXPECT_EQ(ozmHandleAllocate(UINT32_MAX - 83), nullptr);
}

TEST(Validity, StopsAtUnreadableMemory) {
    const GuardPage guard;
    EXPECT_FALSE(ozmMemIsHandleValid(nullptr));
    // The inside of a block is readable but has no header in front of it; beyond the guard's start
    // even the header cannot be read.
    EXPECT_FALSE(ozmMemIsHandleValid(static_cast<char*>(ozmMemAllocate(200)) + 100));
    EXPECT_FALSE(ozmMemIsHandleValid(guard.start() + 100));

    // Eight bytes end exactly at the guard, and a ninth would lie in it.
    EXPECT_TRUE(ozmMemIsValid(guard.start() - 8, 8));
    EXPECT_FALSE(ozmMemIsValid(guard.start() - 8, 9));
    // The explicit length keeps the terminator in the view. "abcd" has none before the guard, so
    // the search for it must stop there.
    EXPECT_TRUE(ozmMemIsAStringValid(guard.placeBefore({"abc\0", 4})));
    EXPECT_FALSE(ozmMemIsAStringValid(guard.placeBefore("abcd")));
    EXPECT_FALSE(ozmMemIsWStringValid(nullptr));
    EXPECT_TRUE(ozmMemIsOptWStringValid(nullptr));

    // The prefix is 20 bytes long, hence the + 20 to reach the text. The check looks for the mark
    // after "abc": a fourth character destroys its first byte, and in the last case the mark would
    // lie in the guard.
    const std::string prefix = std::string("OZMx\3", 5) + std::string(15, '\0');
    EXPECT_TRUE(ozmMemCheckOverwrite(guard.placeBefore(prefix + "abcOZMx") + 20));
    EXPECT_FALSE(ozmMemCheckOverwrite(guard.placeBefore(prefix + "abcdZMx") + 20));
    EXPECT_FALSE(ozmMemCheckOverwrite(guard.placeBefore(prefix + "abc") + 20));
}

}  // namespace
}  // namespace kelvor::test
