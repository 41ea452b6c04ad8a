/*
 * Checks how instances are identified by their keys and how they are created, read, listed,
 * changed and deleted. One test works on the hash functions alone and fixes the bytes that enter
 * the digest of a path; the others run on a repository in which the fixture's constructor has
 * created the classes Device and Disk. Reads come back as lines of text or as a failure with its
 * status. Refused changes are checked by comparing a snapshot taken before them with one taken
 * after.
 */
#include "fixture.h"
#include "instances/identity.h"
#include "ozmlib/digest.h"

namespace kelvor::test {
namespace {

using namespace std::string_literals;

// Goes through the digest library directly, so that the expected value does not come from the
// instance hashing under test.
repo::Digest haval(const std::string& input) {
    repo::Digest digest{};
    OZMHASHCONTEXT context{};
    ozmHashInitialize(OZMHASH_HAVAL, 3, 256, &context);
    ozmHashUpdate(&context, input.data(), input.size());
    ozmHashFinal(&context, digest.data(), digest.size());
    ozmHashDeinitialize(&context);
    return digest;
}

TEST(Identity, IsTheDigestOfFixedBytes) {
    // As many bytes enter the digest as a name has characters, taken from its upper-case text of
    // two bytes each: "root/cimv2" has 10 characters and gives the 10 bytes of "ROOT/", "CIM_Foo"
    // has 7 and gives "CIM_" without its last zero byte.
    const std::string names = "R\0O\0O\0T\0/\0"s + "C\0I\0M\0_"s;
    // 25 characters and a terminator make 26 units of two bytes, and a date key feeds all 52
    // bytes. A string key feeds its text without the terminator.
    constexpr char16_t kMoment[] = u"20240101120000.000000+060";
    // Having no namespace of its own, the inner path takes the outer one's: 10 bytes of "ROOT/",
    // then 2 bytes for the two characters of "ab", then the single byte 9 of its key.
    CIMObjectPath* inner = path(nullptr, nullptr, "ab", listOf({key("K", number<uint8_t>(kTypeUint8, 9))}));
    // Pairs a list of keys with the bytes it adds after the names. Keys are fed in the order of
    // their names, so A's 1 precedes b's 2, and Other is left out because it is not a key. A
    // boolean takes four bytes; null keys add nothing.
    const std::pair<CIMList*, std::string> cases[] = {
        {listOf({key("Name", textValue("aB"))}), "a\0B\0"s},
        {listOf(
             {key("b", uint32(2)), property("Other", uint32(9)), key("A", number<uint16_t>(kTypeUint16, 1))}),
         "\1\0\2\0\0\0"s},
        {listOf({key("A", number(kTypeBoolean, 1)), key("B", number(kTypeChar16, u'c')),
                 key("C", number<int64_t>(kTypeSint64, -1))}),
         "\1\0\0\0c\0"s + std::string(8, '\xFF')},
        {listOf({key("A", none(kTypeUint32)), key("B", none(kTypeString)), key("C", none(kTypeDateTime))}),
         ""},
        {listOf({key("At", newCIMValue(kTypeDateTime, kMoment))}),
         {reinterpret_cast<const char*>(kMoment), 52}},
        {listOf({key("Ref", reference(inner))}), "R\0O\0O\0T\0/\0"s + "A\0\x09"s},
    };
    for (const auto& [keys, fed] : cases) {
        repo::Identity identity;
        repo::Digest digest{};
        ASSERT_EQ(instanceHashFromCIMObjectPath(path(nullptr, "root/cimv2", "CIM_Foo", keys), identity), 0U);
        ASSERT_EQ(instanceHashGenerate(identity, digest), OZMERROR_SUCCESS);
        EXPECT_EQ(digest, haval(names + fed)) << shownProperties(keys);
    }
}

class Instances : public RepositoryTest {
protected:
    // Disk states ID again without declaring it a key, and reads still show it as one, so that
    // mark is inherited. Size has the default 10, which an instance shows when it gives no value
    // of its own.
    Instances() {
        create("Device",
               {.properties = listOf({declaredKey("ID", none(kTypeString)), property("Size", uint32(10)),
                                      property("Job", none(kTypeObject))})});
        create("Disk", {.superclass = "Device",
                        .properties = listOf(
                            {property("ID", none(kTypeString)), property("Label", none(kTypeString))})});
    }

    // The key is spelled "id" here and "ID" in the class, so each use also relies on property
    // names being matched without regard to case.
    static CIMInstance* disk(const char* id, std::initializer_list<CIMProperty*> others = {}) {
        CIMInstance* made = instanceOf("Disk", others);
        instanceAddProperty(made, property("id", textValue(id)));
        return made;
    }

    static CIMObjectPath* diskPath(const char* id) {
        return instancePath("disk", {key("Id", textValue(id))});
    }

    // The path alone chooses the instance. A different ID inside the changed instance is ignored,
    // as the first test shows by passing one made for "b".
    uint32_t modify(const char* id, CIMInstance* changed, CIMList* propertyList = nullptr) const {
        return ozmrepModifyInstance(handle, diskPath(id), changed, propertyList);
    }
};

TEST_F(Instances, LiveFromCreationToDeletion) {
    const std::string before = snapshot();
    OwnedPath created;
    CIMInstance* given =
        disk("a", {property("Label", textValue("first")), property("Job", none(kTypeObject))});
    ASSERT_EQ(ozmrepCreateInstance(handle, given, out(created)), CIM_ERR_SUCCESS);
    EXPECT_EQ(shown(created.get()), R"(/root/test:Disk.id="a")");
    EXPECT_EQ(given->objectPath->keys, nullptr) << "the caller's instance stays as it is";
    EXPECT_EQ(create(disk("a")), CIM_ERR_ALREADY_EXISTS);
    EXPECT_THAT(read(created.get()), ElementsAre("Job: STRING (null)", "Size: UINT32 10",
                                                 R"(ID: STRING "a" key)", R"(Label: STRING "first")"));
    // Case is ignored in the names of classes and keys, but not in the value of a key.
    EXPECT_EQ(read(diskPath("A")), failedWith(CIM_ERR_NOT_FOUND));

    const std::string longLabel(1000, 'l');
    CIMInstance* changed =
        disk("b", {property("Label", textValue(longLabel.c_str())), key("Size", uint32(20))});
    // The list limits the change to the label, so Size stays 10 although the instance carries 20.
    // Naming ID in it is no error and leaves the key as it was.
    EXPECT_EQ(modify("a", changed, listOf({string("label"), string("ID")})), CIM_ERR_SUCCESS);
    EXPECT_THAT(read(diskPath("a"), listOf({string("SIZE")})), ElementsAre("Size: UINT32 10"));
    EXPECT_EQ(modify("a", changed), CIM_ERR_SUCCESS);
    reopen();
    EXPECT_THAT(read(diskPath("a")),
                ElementsAre("Job: STRING (null)", "Size: UINT32 20", R"(ID: STRING "a" key)",
                            "Label: STRING \"" + longLabel + '"'));
    // An empty list asks for no properties, unlike a null list, which asks for them all.
    EXPECT_THAT(read(diskPath("a"), newCIMStringList()), IsEmpty());

    EXPECT_EQ(ozmrepDeleteInstance(handle, diskPath("a")), CIM_ERR_SUCCESS);
    EXPECT_EQ(ozmrepDeleteInstance(handle, diskPath("a")), CIM_ERR_NOT_FOUND);
    EXPECT_EQ(modify("a", changed), CIM_ERR_NOT_FOUND);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Instances, AreListedForExactlyTheirClass) {
    Texts expected;
    for (uint32_t i = 0; i < 60; ++i) {
        const std::string id = std::to_string(i);
        ASSERT_EQ(create(i % 2 ? disk(id.c_str(), {property("Size", uint32(i))}) : disk(id.c_str())), 0U);
        // A listing spells the key as the class declares it, though disk() gave it as "id".
        // Instances with an odd number store their own Size, the even ones fall back on 10.
        expected.push_back("/root/test:Disk.ID=\"" + id + "\" Size=" + std::to_string(i % 2 ? i : 10));
    }
    const auto sizes = [&](const char* className) {
        return collect<CIMInstance>(
            [&](OZMENUMERATOR** items) {
                // Freed as soon as the call returns and before an item is read, so the enumerator
                // must not rely on the caller's list.
                const OwnedList<CIMString> freedAtOnce(listOf({string("size")}));
                return ozmrepEnumerateInstances(handle, classPath(className), 1, 0, freedAtOnce.get(), items);
            },
            [](const CIMInstance* each) {
                return shown(each->objectPath) + ' ' + shownProperties(each->properties);
            });
    };
    EXPECT_THAT(sizes("DISK"), testing::UnorderedElementsAreArray(expected));
    // Instances of Disk are not listed for its superclass.
    EXPECT_THAT(sizes("Device"), IsEmpty());
    EXPECT_EQ(sizes("Missing"), failedWith(CIM_ERR_INVALID_CLASS));

    const Texts deletions = collect<CIMObjectPath>(
        [&](OZMENUMERATOR** items) { return ozmrepEnumerateInstanceNames(handle, classPath("Disk"), items); },
        [&](CIMObjectPath* each) { return std::to_string(ozmrepDeleteInstance(handle, each)); });
    EXPECT_EQ(deletions, Texts(60, "0"));
    EXPECT_THAT(sizes("Disk"), IsEmpty());
}

TEST_F(Instances, ThatAreRefusedChangeNothing) {
    create("Keyless", {.properties = listOf({property("P", uint32(1))})});
    create(
        disk("a", {property("Size", uint32(1)), property("Label", textValue(std::string(99, 'o').c_str()))}));
    const std::string before = snapshot();
    const Texts stored = read(diskPath("a"));

    EXPECT_EQ(create(newInstance(string("Disk"), nullptr, nullptr)), CIM_ERR_INVALID_NAMESPACE);
    EXPECT_EQ(create(newInstance(string("Disk"), string("other"), nullptr)), CIM_ERR_FAILED);
    EXPECT_EQ(create(instanceOf("Missing", {})), CIM_ERR_INVALID_CLASS);
    EXPECT_EQ(create(instanceOf("Disk", {property("Size", uint32(1))})), CIM_ERR_INVALID_PARAMETER);
    EXPECT_EQ(create(instanceOf("Disk", {property("ID", array(kTypeString, {}))})), CIM_ERR_FAILED);
    EXPECT_EQ(create(instanceOf("Keyless", {property("P", uint32(1))})), CIM_ERR_FAILED);
    EXPECT_EQ(modify("a", instanceOf("Missing", {})), CIM_ERR_INVALID_CLASS);
    EXPECT_EQ(read(classPath("Disk")), failedWith(CIM_ERR_FAILED));

    for (const CIMProperty* bad :
         {property("Unknown", uint32(1)), property("Job", newCIMValue(kTypeObject, newInstanceEmpty()))}) {
        // The good instance has three properties, Size, Label and the id added last. Places 0 to 3
        // put the bad one before, between and after them, so that a refusal may come when some
        // values have already been dealt with.
        for (uint32_t place = 0; place <= 3; ++place) {
            CIMInstance* given = disk("b", {property("Size", uint32(2)),
                                            property("Label", textValue(std::string(99, 'n').c_str()))});
            if (!putInList(given->properties, copyProperty(bad), place))
                appendToList(given->properties, copyProperty(bad));
            EXPECT_EQ(create(given), CIM_ERR_FAILED);
            EXPECT_EQ(modify("a", given), CIM_ERR_FAILED);
        }
    }
    EXPECT_EQ(snapshot(), before);
    // The snapshot merely counts the stored property values, so the values themselves are compared
    // here.
    EXPECT_EQ(read(diskPath("a")), stored);
}

// Values enter the digest with nothing between them, so "ab" with "c" and "a" with "bc" both feed
// the text "abc". A lookup must therefore compare the keys as well, and a second instance with a
// digest already in use is refused.
TEST_F(Instances, ThatShareADigestAreNeverMistakenForEachOther) {
    create("Pair", {.properties =
                        listOf({declaredKey("A", none(kTypeString)), declaredKey("B", none(kTypeString))})});
    CIMInstance* first = instanceOf("Pair", {key("A", textValue("ab")), key("B", textValue("c"))});
    CIMInstance* second = instanceOf("Pair", {key("A", textValue("a")), key("B", textValue("bc"))});
    ASSERT_EQ(create(first), CIM_ERR_SUCCESS);

    EXPECT_EQ(create(second), CIM_ERR_FAILED);
    EXPECT_EQ(read(second->objectPath), failedWith(CIM_ERR_NOT_FOUND));
    EXPECT_EQ(ozmrepModifyInstance(handle, second->objectPath, second, nullptr), CIM_ERR_NOT_FOUND);
    EXPECT_EQ(ozmrepDeleteInstance(handle, second->objectPath), CIM_ERR_NOT_FOUND);
    EXPECT_THAT(read(first->objectPath), ElementsAre(R"(A: STRING "ab" key)", R"(B: STRING "c" key)"));
}

TEST_F(Instances, ThatNoPathCouldFindAgainAreRefused) {
    create("Slot", {.properties = listOf({declaredKey("Number", none(kTypeUint32))})});
    create("Tag", {.properties = listOf({declaredKey("Of", none(kTypeReference))})});
    // A null key feeds no bytes and a 0 feeds four. Stored as 0, a null inside the reference would
    // give another digest when the path is built again, so the instance could not be found.
    const auto tagOf = [](CIMValue* number) {
        return instanceOf("Tag", {key("Of", reference(instancePath("Slot", {key("Number", number)})))});
    };
    const std::string before = snapshot();

    EXPECT_EQ(create(tagOf(none(kTypeUint32))), CIM_ERR_FAILED) << "inside a reference it is stored as 0";
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(create(tagOf(uint32(0))), CIM_ERR_SUCCESS);
}

TEST_F(Instances, ReuseTheBlocksOfAValueThatIsReplaced) {
    create(disk("a"));
    const auto sizeAfterChanges = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // The letters alternate, and a round of 2 or 20 ends on 'b' while the next starts on
            // 'a', so each change replaces a value by a different one.
            const std::string label(2000, static_cast<char>('a' + i % 2));
            EXPECT_EQ(modify("a", disk("a", {property("Label", textValue(label.c_str()))})), CIM_ERR_SUCCESS);
        }
        reopen();
        return std::filesystem::file_size("repository");
    };
    // Growth during the first two changes is allowed; the twenty that follow must manage with the
    // blocks the file then has.
    const uintmax_t settled = sizeAfterChanges(2);
    EXPECT_EQ(sizeAfterChanges(20), settled);
}

}  // namespace
}  // namespace kelvor::test
