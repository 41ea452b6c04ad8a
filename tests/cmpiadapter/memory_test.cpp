// The broker's memory table: blocks as the C library gives them, which end with the provider's call.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "adapter_test.h"
#include "support/forced_collections.h"

namespace kelvor::test {
namespace {

// Most blocks here belong to a provider's call, so the tests run their bodies inside one, through
// inCall. Code outside it takes memory as a thread of the provider would.
class Memory : public AdapterTest {
protected:
    /// Runs the body as a provider's call, and answers the status of that call.
    std::string inCall(const std::function<void()>& body) {
        serve = [&](const ProbeCall&) {
            body();
            return kDone;
        };
        // Any request would do, since serve ignores what is asked. The answer "0" shows that the
        // body ran to its end and the call succeeded.
        return show(ops.deleteInstance(provider, testPath()));
    }

    // Base members are initialized first, so the load in AdapterTest has already run a factory and
    // set the broker when this line reads it.
    const CMPIBrokerMemFT& memory = *broker->mft;
};

TEST_F(Memory, BlocksBehaveAsTheCLibrarysDo) {
    EXPECT_EQ(CBBrokerVersion(broker), CMPIVersion200);
    const auto* slots = reinterpret_cast<void* const*>(&memory);
    // Word 0 is not a function, so the walk starts at 1. An empty slot would crash a provider that
    // calls it without a test.
    for (size_t slot = 1; slot < sizeof memory / sizeof(void*); ++slot) EXPECT_TRUE(slots[slot]) << slot;
    EXPECT_EQ(inCall([&] {
                  const auto* zeroes = static_cast<const char*>(memory.cmpiCalloc(broker, 4, 8));
                  ASSERT_TRUE(zeroes);
                  EXPECT_TRUE(std::all_of(zeroes, zeroes + 32, [](char byte) { return byte == 0; }));
                  // The product wraps round to SIZE_MAX - 1, so it has to be checked before it is
                  // used as a size.
                  EXPECT_FALSE(memory.cmpiCalloc(broker, SIZE_MAX, 2));
                  // This product, 2^52 bytes, does not overflow; it must fail simply because no
                  // such block can be had.
                  EXPECT_FALSE(memory.cmpiCalloc(broker, size_t{1} << 26, size_t{1} << 26));
                  // Adding a header or rounding up would wrap a size like this one: 16 more bytes
                  // would make it 7.
                  EXPECT_FALSE(memory.cmpiMalloc(broker, SIZE_MAX - 8));

                  char* empty = memory.cmpiStrDup(broker, "");
                  ASSERT_TRUE(empty);
                  EXPECT_EQ(empty[0], '\0');
                  EXPECT_FALSE(memory.cmpiStrDup(broker, nullptr));

                  // Growing keeps the old content, terminator included, and the write to the last
                  // byte shows that the full 100'000 are there.
                  auto* grown = static_cast<char*>(
                      memory.cmpiRealloc(broker, memory.cmpiStrDup(broker, "kept"), 100'000));
                  ASSERT_TRUE(grown);
                  EXPECT_STREQ(grown, "kept");
                  grown[99'999] = 'x';
                  auto* shrunk = static_cast<char*>(memory.cmpiRealloc(broker, grown, 3));
                  // Three bytes leave no room for a terminator, so the length has to be given.
                  EXPECT_EQ(std::string(shrunk, 3), "kep");
                  EXPECT_TRUE(memory.cmpiRealloc(broker, nullptr, 8));
                  memory.cmpiFree(broker, shrunk);
                  memory.cmpiFree(broker, nullptr);

                  // The status starts as an error to show that mark does not write to it.
                  CMPIStatus untouched = {CMPI_RC_ERROR, nullptr};
                  EXPECT_FALSE(memory.mark(broker, &untouched));
                  EXPECT_EQ(untouched.rc, CMPI_RC_ERROR);
                  EXPECT_EQ(show(memory.release(broker, nullptr)), "0");

                  CMPIInstance* instance = newThing("a");
                  memory.freeInstance(broker, instance);
                  // Freeing an object clears its handle, but the object itself can still be read.
                  EXPECT_EQ(instance->hdl, nullptr);
                  memory.freeString(broker, nullptr);
                  CMPIArray* array = CMNewArray(broker, 1, CMPI_uint8, nullptr);
                  memory.freeArray(broker, array);
                  EXPECT_EQ(array->hdl, nullptr);
              }),
              "0");
}

TEST_F(Memory, WhatIsNotOursIsLeftAloneWithoutBeingRead) {
    if (!gc::kCollects) GTEST_SKIP() << "without the collector, a block cannot be told from another";
    // The C library maps a large block, so that it may begin just past a page that cannot be read.
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Of these two pages the first is closed to all access. The foreign block starts 16 bytes into
    // the second, as if behind a small header, so looking further back than those 16 bytes would
    // end the test with a fault.
    void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages, page, PROT_NONE), 0);
    char* foreign = static_cast<char*>(pages) + page + 16;
    std::strcpy(foreign, "kept");
    char onStack[8] = "mine";
    EXPECT_EQ(inCall([&] {
                  // For a block on the stack or from elsewhere, a free does nothing and a realloc
                  // answers null. The texts are compared after the call, so a release at its end
                  // would be noticed too.
                  for (void* block : {static_cast<void*>(foreign), static_cast<void*>(onStack)}) {
                      memory.cmpiFree(broker, block);
                      EXPECT_FALSE(memory.cmpiRealloc(broker, block, 100));
                  }
                  void* ours = memory.cmpiMalloc(broker, 64);
                  memory.cmpiFree(broker, ours);
                  memory.cmpiFree(broker, ours);  // the second time it is no longer ours
              }),
              "0");
    EXPECT_STREQ(foreign, "kept");
    EXPECT_STREQ(onStack, "mine");
    munmap(pages, 2 * page);
}

TEST_F(Memory, AFreedBlockIsTakenAgain) {
    if (!gc::kCollects) GTEST_SKIP() << "the sanitizers hold freed memory back";
    const std::string text(10'000, 'x');
    EXPECT_EQ(inCall([&] {
                  void* first = memory.cmpiMalloc(broker, 1000);
                  memory.cmpiFree(broker, first);
                  // Getting the same address back shows that the free took effect at once and did
                  // not wait for a collection.
                  EXPECT_EQ(memory.cmpiMalloc(broker, 1000), first);

                  const size_t before = gc::heapSize();
                  for (int i = 0; i < 100'000; ++i)
                      memory.cmpiFree(broker, memory.cmpiStrDup(broker, text.c_str()));
                  // The slack is worth about 200 of these blocks, out of 100'000 taken.
                  EXPECT_LT(gc::heapSize(), before + 2'000'000);  // a billion bytes if none came back
              }),
              "0");
}

// The three roads are the ends that a block can meet without a free: the call returns, the thread
// detaches, or a thread that never attached exits. The slack of 20 MB lies well under the 50 MB
// that a road would keep if nothing came back, and well over the 2.5 MB taken between two
// collections.
TEST_F(Memory, WhatIsNotFreedEndsWithTheCallOrTheThreadsDetach) {
    if (!gc::kCollects) GTEST_SKIP() << "nothing is collected in this build";
    const auto take = [&] { std::memset(memory.cmpiMalloc(broker, 50'000), 1, 50'000); };
    expectMemoryComesBack({{"call", [&] { inCall(take); }},  // 50 MB each
                           {"detach",
                            [&] {
                                // Runs outside any call, on the test's own thread, so only the
                                // detach can end the block.
                                take();
                                CBDetachThread(broker, CBPrepareAttachThread(broker, factoryContext));
                            }},
                           {"thread", [&] { std::jthread(take).join(); }}},
                          20'000'000);
}

TEST_F(Memory, AProvidersThreadKeepsItsBlocksUntilItDetaches) {
    std::jthread([&] {
        CMPIContext* context = CBPrepareAttachThread(broker, factoryContext);
        CBAttachThread(broker, context);
        // Flipping the lowest bit leaves no plain pointer here for the collector to find. The
        // block then survives only if the adapter itself holds on to it for the thread.
        const auto kept = reinterpret_cast<uintptr_t>(memory.cmpiStrDup(broker, "kept")) ^ 1;  // hidden
        collectAndChurn();
        // Read before the detach, because the block is the thread's only until then.
        EXPECT_STREQ(reinterpret_cast<const char*>(kept ^ 1), "kept");
        CBDetachThread(broker, context);
    }).join();
}

}  // namespace
}  // namespace kelvor::test
