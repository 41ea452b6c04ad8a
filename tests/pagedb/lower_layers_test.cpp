// The page manager, the tracker and the item tree through their own exports.
#include "support/file_faults.h"
#include "test_database.h"

namespace kelvor::db {
namespace {

using testing::ElementsAre;

using PageManager = DatabaseTest;

TEST_F(PageManager, CachesFourPagesAndWritesThemWithoutTheirReferences) {
    OZMPAGEMANAGER* pages = nullptr;
    ASSERT_OK(ozmPageManagerInitialize(u"db", 0, &pages, &created_));
    void* areas[5] = {};
    uint32_t number = 0;
    // A cache size of 0 gives four slots here. Each new page keeps its write lock, so the fifth
    // creation finds no slot to evict.
    for (int i = 0; i < 4; ++i)
        ASSERT_OK(ozmPageManagerCreatePage(pages, OZMPAGELOCK_WRITE, &number, &areas[i]));
    EXPECT_EQ(ozmPageManagerCreatePage(pages, OZMPAGELOCK_WRITE, &number, &areas[4]), OZMERROR_OUT_OF_MEMORY);
    // Creating pages raises the count in the 92-byte header at once, while the pages themselves
    // stay in memory. The refused fifth page is not counted.
    EXPECT_EQ(test::readFile("db").size(), 92U);
    EXPECT_EQ(wordAt(test::readFile("db"), 76), 4U);
    EXPECT_EQ(ozmPageManagerLoadPage(pages, OZMPAGELOCK_READ, 0, &areas[4]), OZMERROR_OBJECT_IN_USE);
    // With four pages the valid numbers are 0 to 3, so 4 checks the exact boundary.
    for (const uint32_t beyond : {4U, OZMDB_NO_PAGE})
        EXPECT_EQ(ozmPageManagerLoadPage(pages, OZMPAGELOCK_READ, beyond, &areas[4]), OZMERROR_NOT_IN_RANGE);

    {
        const test::FileFault fault({.only = OZMFileOperation::Write});
        // A failed write must leave the page dirty. The next flush then has something to write,
        // and the one after it is refused because the page is clean.
        EXPECT_EQ(ozmPageManagerFlushPage(pages, areas[0]), OZMERROR_IO_ERROR);
    }
    EXPECT_OK(ozmPageManagerFlushPage(pages, areas[0]));
    EXPECT_EQ(ozmPageManagerFlushPage(pages, areas[0]), OZMERROR_INAPPROPRIATE_CALL);
    // Page 0 is still locked in memory at this point, yet its reference count on disk is zero. A
    // stored count would look like a held lock when the page is loaded again.
    EXPECT_EQ(wordAt(test::readFile("db"), inPage(0, 12)), 0U);

    // The victim is the first slot without a reference, however recently it was used.
    std::memcpy(areas[1], "kept", 4);
    // Slot 2 is released before slot 1, so a cache that evicts by age would choose slot 2. The new
    // page 4 lands in slot 1 instead.
    ASSERT_OK(ozmPageManagerUnloadPage(pages, areas[2]));
    ASSERT_OK(ozmPageManagerUnlockPage(pages, 1));
    EXPECT_EQ(pmIsPageLocked(pages, areas[1]), 0);
    ASSERT_OK(ozmPageManagerCreatePage(pages, OZMPAGELOCK_WRITE, &number, &areas[4]));
    EXPECT_EQ(std::pair(number, areas[4]), std::pair(4U, areas[1]));
    // Page 1 was dirty when it lost its slot, so "kept" can only come back if the eviction wrote
    // it to the file.
    ASSERT_OK(ozmPageManagerLoadPage(pages, OZMPAGELOCK_READ, 1, &areas[1]));
    EXPECT_STREQ(static_cast<char*>(areas[1]), "kept");

    uint32_t dirty = 0;
    ASSERT_OK(ozmPageManagerFileIsDirty(u"db", &dirty));
    EXPECT_EQ(dirty, 1U);
    ASSERT_OK(ozmPageManagerDeinitialize(pages));
    // Closing the manager also makes the backup, and that copy must carry the cleared open flag.
    ASSERT_OK(ozmPageManagerFileIsDirty(u"db.backup", &dirty));
    EXPECT_EQ(dirty, 0U);
}

TEST_F(PageManager, SyncsThePagesBeforeItCallsTheFileClosed) {
    ASSERT_OK(open(kLargeCache));  // It leaves three pages dirty.
    static std::string trace;
    // The hook runs before its operation, so each state is the one on disk until then. The fifth
    // entry, "open:W", is the header write that clears the flag, and "closed:S" after it is the
    // first to see the result. The hook takes no captures, which is why the trace is static.
    ozmFileSetFaultHook([](OZMFileOperation operation) {
        const char* state = wordAt(test::readFile("db"), 88) ? "open:" : "closed:";
        trace += state + std::string(1, "WSR"[static_cast<int>(operation)]) + " ";
        return OZMFileFault::None;
    });
    EXPECT_OK(ozmdbBackupDatabaseWhileRunning(nullptr));
    ozmFileSetFaultHook(nullptr);
    EXPECT_EQ(trace,
              "open:W open:W open:W open:S open:W closed:S "   // The pages, then the header.
              "closed:W closed:W closed:S closed:R closed:S "  // The copy: its header, its pages.
              "closed:W open:S ");
}

TEST_F(PageManager, StopsAtThePageLimit) {
    OZMPAGEMANAGER* pages = nullptr;
    ASSERT_OK(ozmPageManagerInitialize(u"db", 0, &pages, &created_));
    ASSERT_OK(ozmPageManagerDeinitialize(pages));
    // 1 << 20 pages of 2048 bytes are exactly 2 GiB, so the header claims a full database without
    // a file of that size.
    patch("db", 76, 1 << 20);

    ASSERT_OK(ozmPageManagerInitialize(u"db", 0, &pages, &created_));
    uint32_t number = 0;
    void* area = nullptr;
    // Takes any reason left from earlier, so that the one read below belongs to this refusal.
    ozmTakeRefusal();
    EXPECT_EQ(ozmPageManagerCreatePage(pages, OZMPAGELOCK_WRITE, &number, &area), OZMERROR_OBJECT_FULL);
    const char16_t* reason = ozmTakeRefusal();
    EXPECT_EQ(narrow(reason ? reason : u""), "the database has reached its size limit of 2 GiB");
    // Page 7 is below the count in the header, but the file ends before it. The load must fail and
    // leave no slot locked.
    EXPECT_EQ(ozmPageManagerLoadPage(pages, OZMPAGELOCK_READ, 7, &area), OZMERROR_NOT_IN_RANGE);
    EXPECT_EQ(pmAreMemPagesLocked(pages), 0);
    ASSERT_OK(ozmPageManagerDeinitialize(pages));
}

TEST(PageTracker, LetsLikeLocksNestAndKeepsEntriesWithoutLocks) {
    Owned<OZMPAGETRACKER, ozmPageTrackerDeinitialize> tracker;
    ASSERT_OK(ozmPageTrackerInitialize(1, 0, out(tracker)));
    for (const OZMPAGELOCK held : {OZMPAGELOCK_READ, OZMPAGELOCK_WRITE, OZMPAGELOCK_READWRITE}) {
        for (const OZMPAGELOCK asked : {OZMPAGELOCK_READ, OZMPAGELOCK_WRITE, OZMPAGELOCK_READWRITE}) {
            ASSERT_OK(ozmPageTrackerLockPage(tracker.get(), 7, held));
            // A held lock admits its own kind, and READWRITE admits all three. READ held and
            // READWRITE asked is refused, for example.
            const bool passes = held == asked || held == OZMPAGELOCK_READWRITE;
            EXPECT_EQ(ozmPageTrackerLockPage(tracker.get(), 7, asked),
                      passes ? OZMERROR_SUCCESS : OZMERROR_OBJECT_IN_USE);
            // A refused lock must not be counted: one unlock then empties the entry, against two
            // after a nested lock, and a further one finds nothing.
            for (int locks = passes ? 2 : 1; locks > 0; --locks)
                EXPECT_OK(ozmPageTrackerUnlockPage(tracker.get(), 7));
            EXPECT_EQ(ozmPageTrackerUnlockPage(tracker.get(), 7), OZMERROR_NOT_FOUND);
        }
    }

    // A lock of kind NONE takes up the tracker's single entry with a count of zero, which is why
    // page 9 no longer fits.
    ASSERT_OK(ozmPageTrackerLockPage(tracker.get(), 8, OZMPAGELOCK_NONE));
    uint32_t count = 1;
    EXPECT_OK(ozmPageTrackerGetPageLockCount(tracker.get(), 8, &count));
    EXPECT_EQ(count, 0U);
    EXPECT_EQ(ozmPageTrackerLockPage(tracker.get(), 9, OZMPAGELOCK_READ), OZMERROR_OBJECT_FULL);
}

class Tree : public testing::Test {
protected:
    static void fill(void* area, std::initializer_list<uint32_t> keys) {
        // Formatting first lets a test fill the same page again. Slots are handed out in insertion
        // order, which the node numbers in the tests rely on.
        ASSERT_OK(ozmBTreeFormat(area, kUsableSize, 24));
        uint16_t slot = 0;
        for (const uint32_t key : keys) {
            const Row row = rowOf(key);
            ASSERT_OK(ozmBTreeInsertItem(area, &row, compareBands<1>, &slot));
        }
    }

    static std::vector<uint32_t> drain(OZMENUMERATOR* items) {
        std::vector<uint32_t> keys;
        EXPECT_OK(forEachItem<Row>(items, [&](const Row& row) { return keys.push_back(row.key), 0U; }));
        return keys;
    }

    PageImage page_{};
    PageImage otherPage_{};
};

TEST_F(Tree, ADeletedNodeLeavesItsRightSubtreeToItsPredecessor) {
    // Nodes 0 to 3 hold 50, 30, 80 and 40. Without 50 the root is 30 (node 1), and its right child
    // 40 (node 3), the predecessor, takes over 80 (node 2).
    fill(page_.usable, {50, 30, 80, 40});
    const Row key = rowOf(50);
    uint16_t slot = 9;
    ASSERT_OK(ozmBTreeDeleteItem(page_.usable, &key, compareBands<1>, &slot));
    EXPECT_EQ(ozmBTreeDeleteIndex(page_.usable, slot, compareBands<1>), OZMERROR_INAPPROPRIATE_CALL);

    const auto* header = reinterpret_cast<const OZMBTREEHEADER*>(page_.usable);
    const auto* nodes = reinterpret_cast<const OZMBTREENODE*>(header + 1);
    EXPECT_EQ(std::tuple(slot, header->root, nodes[1].right, nodes[3].right, nodes[2].parent),
              std::tuple(0, 1, 3, 2, 3));
    EXPECT_EQ(ozmBTreeFormat(page_.usable, kUsableSize, 1979), OZMERROR_BUFFER_TOO_SMALL);
}

TEST_F(Tree, EnumeratorsFollowTheirAreaAndASplitMovesHalf) {
    fill(page_.usable, {22, 10, 40, 21, 23});
    void* area = page_.usable;
    const Row twenties = rowOf(20);
    OwnedEnumerator items;
    // The enumerator is given the address of the pointer, not just the page, so it sees a later
    // change of `area`. The old page is zeroed below, and reading there would find no items.
    ASSERT_OK(ozmBTreeSearchPartialKey(area, &twenties, compareBands<10>, &area, out(items)));
    otherPage_ = std::exchange(page_, {});
    area = otherPage_.usable;
    EXPECT_THAT(drain(items.get()), ElementsAre(21, 22, 23));
    ASSERT_OK(ozmEnumeratorMoveFirst(items.get()));
    EXPECT_THAT(drain(items.get()), ElementsAre(21, 22, 23));

    const Row thirties = rowOf(30);
    int place = 0;
    EXPECT_EQ(ozmBTreeCompareItem(area, &thirties, compareBands<10>, &place), OZMERROR_NOT_FOUND);

    fill(page_.usable, {});
    // Of 10, 21, 22, 23 and 40 the upper two move to the empty page.
    ASSERT_OK(ozmBTreeSplit(area, page_.usable, 0, compareBands<1>));
    area = page_.usable;
    ASSERT_OK(ozmBTreeEnumerate(area, &area, out(items)));
    EXPECT_THAT(drain(items.get()), ElementsAre(23, 40));
}

}  // namespace
}  // namespace kelvor::db
