// The stored bytes, and the shapes that the page trees take.
#include "support/texts.h"
#include "test_database.h"

namespace kelvor::db {
namespace {

using test::words;

using testing::ElementsAre;

// Stands for an absent page in the links; the page check prints it as -1.
constexpr uint32_t kNone = 0xFFFFFFFF;
// Pages 0 to 2 belong to the catalogue, SysVarString and SysBinary, so the first table of a new
// file starts here.
constexpr uint32_t kTablePage = 3;

// Pads with zero bytes: "BTR" becomes three letters and one zero, and an empty magic with size 62
// becomes 62 zeros.
std::string text(const char* magic, size_t size = 4) {
    std::string bytes = magic;
    bytes.resize(size);
    return bytes;
}

class Layout : public DatabaseTest {
protected:
    /// The page tree of "T" as "(left page:smallest-largest right)", read through the layers below it.
    static std::string shape() {
        uint32_t root = 0;
        EXPECT_OK(ozmdbGetSearchPage(OZMDB_CHAIN_TABLE, u"T", &root));
        return shapeFrom(root, kNone);
    }

    // Prints the left subtree, the page, then the right subtree, so the pages appear in key order.
    // It also checks each parent link against the page it came from, which the printed shape would
    // not reveal.
    static std::string shapeFrom(uint32_t number, uint32_t parent) {
        if (number == kNone) return "";
        PageImage* cached = nullptr;
        EXPECT_OK(storage.pages->fetch(number, cached));
        // A copy, because the recursion fetches further pages while the links of this one are
        // still needed.
        PageImage page = *cached;
        const PageLinks links = linksOf(page);
        EXPECT_EQ(links.parent, parent);
        const ItemTree items(areaOf(page));
        const std::string keys = items.isEmpty() ? ""
                                                 : std::to_string(keyOf(items.item(items.smallest()))) + "-" +
                                                       std::to_string(keyOf(items.item(items.largest())));
        return "(" + shapeFrom(links.left, number) + std::to_string(number) + ":" + keys +
               shapeFrom(links.right, number) + ")";
    }
};

TEST_F(Layout, ASmallFileHasTheDocumentedBytes) {
    // Keys 5, 3 and 8 go to slots 0, 1 and 2 in the order of insertion, and the expected nodes and
    // items follow from that.
    insertAll(openWithTable(kByKey, 24), {5, 3, 8});
    EXPECT_EQ(created_, 1U);
    ASSERT_OK(close());
    const std::string file = test::readFile("db");
    ASSERT_EQ(file.size(), inPage(5, 0));
    EXPECT_TRUE(file == test::readFile("db.backup"));

    const std::string table("T\0", 2);
    // The file header is 68 bytes of text and six words, 92 bytes in all, the number in its first
    // word. Catalogue records start at 196: the tree header at 44 takes 32 bytes, and 15 nodes
    // take 8 each. In the table's root node, 0x00020001 holds left slot 1 (key 3) in its low half
    // and right slot 2 (key 8) in its high half.
    const std::pair<size_t, std::string> expected[] = {
        {0, text("PMR", 68) + words({92, 2048, 5, 0, 1, 0})},
        // The catalogue, and in its slot 3 the record of the table.
        {inPage(0, 44), words({32}) + text("BTR") + words({2020, 120, 15, 5})},
        {inPage(0, 196 + 3 * 120), words({kNone, kNone, 2, 0}) + table + text("", 62) +
                                       words({3, 3, 3, 0, kNone, kNone, 3, 0, 24, 0x2000})},
        // SysVarString with its first free slot, and SysBinary.
        {inPage(1, 44),
         words({28}) + text("BPG") + words({2020, 128, 13, 0, 0xFFFF, 0, 0, 0, kNone, 0xFFFF})},
        {inPage(2, 56), words({64, 23})},
        // The table: page header, links, tree header, three nodes and a free one, the items.
        {inPage(3, 0), words({28}) + text("PGE") + words({3, 0, 0})},
        {inPage(3, 24),
         words({0, 3, kNone, kNone, kNone, 32}) + text("BTR") + words({2020, 24, 58, 3, 0x00010000, 2})},
        {inPage(3, 76), words({0x00020001, 0xFFFF, kNone, 0, kNone, 0, kNone, 0x0001FFFF})},
        {inPage(3, 76 + 58 * 8), words({kNone, kNone, 0, 0, 5, 0, kNone, kNone, 1, 0, 3, 0})},
        // The index entry of the third record.
        {inPage(4, 76 + 58 * 8 + 2 * 24), words({kNone, kNone, 2, 0, 3, 2})},
    };
    for (const auto& [offset, bytes] : expected)
        EXPECT_EQ(file.substr(offset, bytes.size()), bytes) << offset;
}

TEST_F(Layout, PagesGrowAtTheEdgesSplitInTheMiddleAndLeaveWhenEmptied) {
    OZMDBTable* table = openWithTable();
    // Six rows, 100 to 150, fill page 3. Then 200 opens page 5 on the right and 50 opens page 6 on
    // the left; page 4 is the index.
    insertAll(table, {100, 110, 120, 130, 140, 150, 200, 50});
    EXPECT_EQ(shape(), "((6:50-50)3:100-150(5:200-200))");

    // A key in a gap goes to the neighbour that has no child on that side.
    insertAll(table, {60, 190});
    EXPECT_EQ(shape(), "((6:50-60)3:100-150(5:190-200))");

    // The smaller half takes the place of the full page, and with it a key between the halves.
    insertAll(table, {101, 102, 103, 131, 132, 115});
    // Page 7 now holds 100, 101, 102, 103, 110 and 115, and page 3 holds 120, 130, 131, 132, 140
    // and 150, so both are full.
    EXPECT_EQ(shape(), "((6:50-60)7:100-115(3:120-150(5:190-200)))");

    // These six are the whole content of page 7. It leaves the tree, and page 6 becomes both the
    // root and the start of the sequence.
    for (const uint32_t key : {100, 101, 102, 103, 110, 115}) ASSERT_OK(erase(table, key));
    EXPECT_EQ(shape(), "(6:50-60(3:120-150(5:190-200)))");
    uint32_t sequencePage = 0;
    ASSERT_OK(ozmdbGetSequencePage(OZMDB_CHAIN_TABLE, u"T", &sequencePage));
    EXPECT_EQ(sequencePage, 6U);

    const Row any = rowOf(0);
    // The keys that are left lie below 1000, in the band of key 0, so one partial key removes them
    // all. One empty page stays as the root.
    ASSERT_OK(ozmdbTableDeletePartialPK(table, &any, compareBands<1000>));
    EXPECT_EQ(shape(), "(5:)");
}

TEST_F(Layout, AnEmptyPageInsideAStoredTreeHidesNothing) {
    insertAll(openWithTable(), {100, 110, 120, 130, 140, 150, 200, 50});
    // Empties the root by hand while pages 5 and 6 still hang below it. Without markDirty, close()
    // would have no reason to write the change.
    PageImage* root = nullptr;
    ASSERT_OK(storage.pages->fetch(kTablePage, root));
    ASSERT_OK(ozmBTreeFormat(areaOf(*root), 2020, 168));
    storage.pages->markDirty(*root);
    ASSERT_OK(close());

    ASSERT_OK(open());
    OZMDBTable* table = openTable(u"T");
    insertAll(table, {10, 120, 300});
    // 100 to 150 went with the formatting. 50 and 200 lie on either side of the emptied page and
    // must still be reached.
    EXPECT_THAT(keysIn(table), ElementsAre(10, 50, 120, 200, 300));
}

TEST_F(Layout, TheCatalogueSplitsAndIsFoundAgain) {
    // 37 and 60 share no factor, so the names A100 to A159 each come once but scattered: i = 1
    // gives A137, i = 2 gives A114.
    const auto nameOf = [](uint32_t i) { return widen("A" + std::to_string(100 + i * 37 % 60)); };
    for (uint32_t run = 0; run < 6; ++run) {
        ASSERT_OK(open());
        for (uint32_t i = run * 10; i < run * 10 + 10; ++i) {
            ASSERT_OK(create(nameOf(i), 24));
            ASSERT_OK(insert(openTable(nameOf(i).c_str()), i));
        }
        ASSERT_OK(close());
    }
    // This word is 0 in the small file above. A catalogue page has 15 slots, too few for 60
    // tables.
    EXPECT_NE(wordAt(test::readFile("db"), 80), 0U);
    EXPECT_EQ(pageErrors(), 0U);

    ASSERT_OK(open(kSmallestCache, u"other"));
    // Preset to 1, so that a call that writes nothing is noticed.
    uint32_t exists = 1;
    EXPECT_OK(ozmdbTableExists(u"A100", &exists));
    EXPECT_EQ(exists, 0U);
    ASSERT_OK(close());

    ASSERT_OK(open());
    for (uint32_t i = 0; i < 60; ++i) EXPECT_THAT(keysIn(openTable(nameOf(i).c_str())), ElementsAre(i));
    OwnedEnumerator tables;
    ASSERT_OK(ozmdbTableEnumerate(nullptr, out(tables)));
    std::vector<std::u16string> names;
    ASSERT_OK(forEachItem<OZMDBTableInfo>(
        tables.get(), [&](const auto& info) { return names.emplace_back(info.name), 0U; }));
    // The 60 tables, SysVarString and SysBinary.
    EXPECT_EQ(names.size(), 62U);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(Layout, TheCheckListsTheLinksOfEveryPage) {
    uint32_t errors = 0;
    EXPECT_EQ(ozmdbValidatePages(u"db", 0, &errors), 0);
    EXPECT_EQ(errors, 1U);

    // One row more than page 3 takes, which gives it page 5 as its next.
    insertAll(openWithTable(), {1, 2, 3, 4, 5, 6, 7});
    ASSERT_OK(close());
    testing::internal::CaptureStdout();
    EXPECT_EQ(ozmdbValidatePages(u"db", 0, &errors), 1);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::HasSubstr("\nValidating page 3\n========================\n"
                                   "Page = 3\nParent = -1\nPrevious = -1\nNext = 5\n"));

    // Clears the header word that holds 2048 in a sound file.
    patch("db", 72, 0);
    EXPECT_EQ(pageErrors(), 1U);
}

}  // namespace
}  // namespace kelvor::db
