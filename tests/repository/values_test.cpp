// The stored forms of values, and the serialized forms of objects.
#include <limits>

#include "fixture.h"
#include "ozmrepository/serialization.h"
#include "values/variants.h"

namespace kelvor::test {
namespace {

using namespace std::string_literals;
using Row = repo::Held<OZMREPPROPERTYROW>;

constexpr char16_t kMoment[] = u"20240101120000.000000+060";

std::string word(uint32_t number) {
    // Gives the four bytes as memory holds them; literals such as "\1\0" for a uint16 1 presume a
    // little-endian machine.
    return {reinterpret_cast<const char*>(&number), sizeof(number)};
}

/// The buffer of a serializer with these fields.
std::string block(const Texts& fields) {
    std::string body;
    for (const std::string& field : fields) body += word(field.size()) + field;
    // The suffix s keeps the NUL in the four-byte mark. The 12 counts the header itself: mark,
    // field count and total size. A block of word(2), an empty field and two bytes has 12 + 8 + 4
    // + 6 = 30 bytes.
    return "SZR\0"s + word(fields.size()) + word(body.size() + 12) + body;
}

OwnedSerializer opened(const std::string& bytes) {
    OwnedSerializer serializer;
    EXPECT_EQ(ozmSerializerOpenBounded(bytes.data(), bytes.size(), out(serializer)), OZMERROR_SUCCESS);
    return serializer;
}

// Copies by length, not up to a NUL, because the buffer holds zero bytes; the copy outlives the
// serializer.
std::string bytesOf(const OwnedSerializer& serializer) {
    const void* data = nullptr;
    uint32_t size = 0;
    ozmSerializerGetData(serializer.get(), &data, &size);
    return {static_cast<const char*>(data), size};
}

using Setter = OZMERROR (*)(OZMDBVariantField<32>&, const CIMValue*);

/// The variant's code and bytes, as a qualifier or a property's default stores them.
std::pair<uint32_t, std::string> stored(const CIMValue* value, Setter set = repo::setValue<32>) {
    Row row;
    std::string_view bytes;
    EXPECT_EQ(set(row.value, value), OZMERROR_SUCCESS);
    EXPECT_EQ(repo::getBytes(row.value.variant, bytes), OZMERROR_SUCCESS);
    return {row.value.variant.type, std::string(bytes)};
}

/// The value of a variant as text, or the code of the failure.
std::string loaded(uint32_t code, const std::string& bytes, OZMREPHANDLE* handle = nullptr) {
    Row row;
    ozmdbVariantInitialize(row.value.kRoom, &row.value.variant);
    EXPECT_EQ(ozmdbVariantSet(&row.value.variant, code, bytes.data(), bytes.size()), OZMERROR_SUCCESS);
    OwnedValue value;
    // Success and failure both come out as text, so one comparison covers either: the typed value,
    // or the name of the code, such as OZMERROR_NOT_FOUND.
    const OZMERROR result = variantToCCIM(handle, &row.value.variant, out(value));
    return result ? narrow(ozmErrorGetString(result)) : typed(value.get());
}

/// Every stored form drops its host but that of a property's default.
CIMObjectPath* examplePath() {
    CIMProperty* id = property("Id", uint32(5));
    setPropertyKey(id);
    return path("dropped", "root/x", "C", listOf({id}));
}

// The ten fields that serializeCIMObjectPath writes, with the NUL of each text counted in its
// length. The run word(4), "", word(5) is the key's uint32 5 as a serialized value. The stored
// form puts word(14) in front.
const Texts kExamplePathFields = {"root/x\0"s, "C\0"s,  word(1), "Id\0"s, "",
                                  word(1),     word(4), "",      word(5), word(0xFFFFFFFF)};

using Values = RepositoryTest;

// Each add() contributes one property and the line that read() should answer for it. All of them
// go into one class, so a single comparison checks type, nullness and text of each value.
TEST_F(Values, OfEveryTypeComeBackAsTheyWentIn) {
    using std::numeric_limits;
    CIMList* properties = newCIMPropertyList();
    Texts expected = {"All"};
    const auto add = [&](CIMValue* value, const std::string& changed = "") {
        const std::string name = "P" + std::to_string(100 + expected.size());
        // The text is taken before property() receives the value; changed replaces it for a value
        // that comes back as something else.
        expected.push_back(name + ": " + (changed.empty() ? typed(value) : changed));
        appendToList(properties, property(name.c_str(), value));
    };

    for (CIMValue* value : {number<uint8_t>(kTypeUint8, 255), number<int8_t>(kTypeSint8, -128),
                            number<uint16_t>(kTypeUint16, 65535), number<int16_t>(kTypeSint16, -32768),
                            uint32(0xFFFFFFFF), number(kTypeSint32, numeric_limits<int32_t>::min()),
                            number(kTypeUint64, numeric_limits<uint64_t>::max()),
                            number(kTypeSint64, numeric_limits<int64_t>::min()), number(kTypeBoolean, 1),
                            number(kTypeBoolean, 0), number(kTypeReal32, -1.5F), number(kTypeReal64, 1e100),
                            newCIMValue(kTypeDateTime, kMoment), textValue("é𝄞")}) {
        add(none(value->type));
        add(none(arrayOf(value->type)));
        add(array(value->type, {copyCIMValue(value), copyCIMValue(value)}));
        add(value);
    }
    // With the NUL these take 31, 32, 33, 64, 65 and 129 bytes, so they fall on both sides of 32
    // and of 64.
    for (const size_t length : {30, 31, 32, 63, 64, 128}) add(textValue(std::string(length, 's').c_str()));
    add(number(kTypeChar16, u'€'));
    add(none(arrayOf(kTypeChar16)));
    // A datetime array can hold a null element, stored as 52 zero bytes; arrays of strings, uint32
    // and booleans refuse one.
    add(array(kTypeDateTime, {none(kTypeDateTime), newCIMValue(kTypeDateTime, kMoment)}));
    add(reference(
        instancePath("Outer", {key("Inner", reference(instancePath("In", {key("K", textValue("é"))})))})));
    add(reference(examplePath()));
    CIMValue* declared = reference(examplePath());
    setCIMValueReferenceType(declared, string("Base"));
    add(declared);
    add(textValue(""));
    add(array(kTypeString, {textValue(""), textValue("x")}));
    add(array(kTypeString, {}));
    add(array(kTypeUint32, {}));
    // An empty array of objects comes back as one of strings, so the expected text is given by
    // hand.
    add(array(kTypeObject, {}), "STRING_ARRAY []");

    ASSERT_EQ(create("All", {.properties = properties}), CIM_ERR_SUCCESS);
    reopen();
    EXPECT_THAT(read("All"), testing::ElementsAreArray(expected));
}

// An ID is resolved through the repository, so loaded() needs the fixture's handle here. The
// counters rest on the order of creation: the class is element 1 and its instance element 3, and
// another create before them would move the numbers.
TEST_F(Values, MayBeTheIDOfAClassOrAnInstance) {
    create("Disk", {.properties = listOf({declaredKey("ID", none(kTypeUint32))})});
    create(instanceOf("Disk", {property("ID", uint32(7))}));
    const auto element = [&](uint64_t counter) {
        const OZMDBID id = {.counter = counter};
        return loaded(OZMDB_VARIANT_ID, {reinterpret_cast<const char*>(&id), sizeof(id)}, handle);
    };

    EXPECT_EQ(element(0), "OZMERROR_TYPE_MISMATCH");
    EXPECT_EQ(element(1), "REFERENCE /root/test:Disk");
    EXPECT_EQ(element(3), "REFERENCE /root/test:Disk.ID=7");
    EXPECT_EQ(element(4), "OZMERROR_NOT_FOUND");
}

// Compares with bytes written out by hand, so a change of format shows even where writing and
// reading still agree. Code 21 goes with a serializer block whose first field is the CIM type: 14
// for a reference, or 100 plus the element's type for an array, as in 102 for uint16.
TEST(StoredValues, HaveFixedBytes) {
    Texts pathFields = kExamplePathFields;
    pathFields.insert(pathFields.begin(), word(14));
    const auto uint16 = [](uint16_t data) { return number(kTypeUint16, data); };

    EXPECT_EQ(stored(number(kTypeBoolean, 1)), std::pair(2U, word(1)));
    EXPECT_EQ(stored(number(kTypeChar16, u'a')), std::pair(4U, "a\0"s));
    EXPECT_EQ(stored(none(kTypeUint32)), std::pair(9U, ""s));
    EXPECT_EQ(stored(textValue("é")), std::pair(17U, "\xC3\xA9\0"s));
    EXPECT_EQ(stored(newCIMValue(kTypeDateTime, kMoment)),
              std::pair(20U, std::string(reinterpret_cast<const char*>(kMoment), 52)));
    EXPECT_EQ(stored(array(kTypeUint16, {uint16(1), uint16(2)})),
              std::pair(21U, block({word(102), word(2), "\1\0"s, "\2\0"s})));
    // Strings inside an array are UTF-16 with a NUL, so "ab" takes six bytes, whereas the lone
    // string above is UTF-8. An empty string is an empty field.
    EXPECT_EQ(stored(array(kTypeString, {textValue("ab"), textValue("")})),
              std::pair(21U, block({word(108), word(2), "a\0b\0\0\0"s, ""})));
    EXPECT_EQ(stored(reference(examplePath())), std::pair(21U, block(pathFields)));
    EXPECT_EQ(stored(referenceTo("C")),
              std::pair(21U, block({word(14), "", "C\0"s, word(0xFFFFFFFF), word(1)})));

    // A default keeps its host and its declared class, where they say more than the path.
    CIMValue* declared = reference(examplePath());
    setCIMValueReferenceType(declared, string("Base"));
    Texts declaredFields = pathFields;
    // Host and declared class follow the path as a pair, in this order, which makes thirteen
    // fields.
    declaredFields.insert(declaredFields.end(), {"dropped\0"s, "Base\0"s});
    EXPECT_EQ(stored(declared, repo::setDefaultValue), std::pair(21U, block(declaredFields)));
    EXPECT_EQ(loaded(21, block(declaredFields)), "REFERENCE<Base> //dropped/root/x:C.Id=5");
    setObjectPathHost(declared->data.reference, nullptr);
    // With no host, and the path's own class as the declared one, there is nothing to add, so the
    // default's bytes equal the plain form.
    setCIMValueReferenceType(declared, string("C"));
    EXPECT_EQ(stored(declared, repo::setDefaultValue), std::pair(21U, block(pathFields)));
    EXPECT_EQ(stored(referenceTo("C"), repo::setDefaultValue), stored(referenceTo("C")));

    // "" and [] have forms of their own; null keeps the one that it always had.
    EXPECT_EQ(stored(textValue("")), std::pair(17U, "\0"s));
    EXPECT_EQ(stored(none(kTypeString)), std::pair(17U, ""s));
    // Both forms have a count of 0; the extra word(1) after it tells the empty array from null.
    EXPECT_EQ(stored(array(kTypeUint32, {})), std::pair(21U, block({word(104), word(0), word(1)})));
    EXPECT_EQ(stored(none(arrayOf(kTypeUint32))), std::pair(21U, block({word(104), word(0)})));
}

// Reads blocks built by hand, independent of what setValue writes. Zero bytes are the number 0 in
// a uint32 array but null in a datetime array, and a marker after a count of 0 must be 1, so 2 is
// refused.
TEST(StoredValues, WrittenBeforeReadAsTheyDid) {
    EXPECT_EQ(loaded(21, block({word(104), word(0)})), "UINT32_ARRAY (null)");
    EXPECT_EQ(loaded(21, block({word(104), word(0), word(1)})), "UINT32_ARRAY []");
    EXPECT_EQ(loaded(21, block({word(108), word(2), "a\0\0\0"s, ""})), R"(STRING_ARRAY ["a",""])");
    EXPECT_EQ(loaded(21, block({word(104), word(1), word(0)})), "UINT32_ARRAY [0]");
    EXPECT_EQ(loaded(21, block({word(112), word(1), std::string(52, '\0')})), "DATETIME_ARRAY [(null)]");
    EXPECT_EQ(loaded(21, block({word(104), word(0), word(2)})), "OZMERROR_INVALID_FORMAT");
}

TEST(StoredValues, RefuseWhatHasNoForm) {
    CIMValue* deep = uint32(1);
    // Every turn wraps the value so far as the key of a new path, 200 references deep, which must
    // end in OZMERROR_OBJECT_TOO_BIG.
    for (int i = 0; i < 200; ++i) deep = newCIMValue(kTypeReference, instancePath("C", {key("K", deep)}));
    // A null array of objects is a type mismatch, while a single null object is not implemented.
    // The text of one unit 0xD800 is half a surrogate pair, which has no UTF-8 form.
    const std::pair<CIMValue*, OZMERROR> cases[] = {
        {none(kTypeObject), OZMERROR_NOT_IMPLEMENTED},
        {newCIMValueEmpty(), OZMERROR_NOT_IMPLEMENTED},
        {none(arrayOf(kTypeObject)), OZMERROR_TYPE_MISMATCH},
        {array(kTypeReference, {reference(examplePath())}), OZMERROR_NOT_IMPLEMENTED},
        {array(kTypeString, {uint32(1)}), OZMERROR_TYPE_MISMATCH},
        // Zero bytes are 0 and an empty field is "": a null element of these has no form.
        {array(kTypeString, {textValue("a"), none(kTypeString)}), OZMERROR_NOT_IMPLEMENTED},
        {array(kTypeUint32, {none(kTypeUint32), uint32(1)}), OZMERROR_NOT_IMPLEMENTED},
        {array(kTypeBoolean, {none(kTypeBoolean)}), OZMERROR_NOT_IMPLEMENTED},
        {newCIMValue(kTypeString, newCIMString(u"\xD800")), OZMERROR_INVALID_FORMAT},
        {deep, OZMERROR_OBJECT_TOO_BIG},
    };
    for (const auto& [value, expected] : cases) {
        Row row;
        EXPECT_EQ(repo::setValue(row.value, value), expected) << value->type;
    }
}

TEST(StoredValues, ThatAreDamagedFail) {
    // The cut block should have 12 + 8 + 8 + 6 = 34 bytes and has 33. Then come a type that is
    // neither reference nor array, a missing count, a count of 2 before one element, an element
    // after a count of 0, and elements of a wrong size: one byte for a uint16, three for UTF-16
    // text, five for a datetime of 52. The last has a namespace that is not UTF-8.
    std::vector<std::string> blocks = {
        "no serializer",
        block({word(102), word(1), "\1\0"s}).substr(0, 33),
        block({word(8), "x\0"s}),
        block({word(102)}),
        block({word(102), word(2), "\1\0"s}),
        block({word(102), word(0), "\1\0"s}),
        block({word(102), word(2), "\1"s, "\2\0"s}),
        block({word(108), word(1), "odd"}),
        block({word(112), word(1), "short"}),
        block({word(14), "\xFF\0"s, "C\0"s, word(0)}),
    };
    // Tries the beginnings of the path, from the type alone to all but the last field. Count 4
    // would give five fields, as many as the stored referenceTo("C") has, so that length is left
    // out.
    for (size_t count = 0; count < kExamplePathFields.size(); ++count) {
        Texts fields = {word(14)};
        fields.insert(fields.end(), kExamplePathFields.begin(),
                      kExamplePathFields.begin() + std::ptrdiff_t(count));
        if (fields.size() != 5) blocks.push_back(block(fields));  // Five fields are a null reference.
    }
    // A full path may be followed by the pair of host and declared class, so one or three more
    // fields are refused, as is a host that is not UTF-8.
    for (const Texts& after : {Texts{""}, Texts{"", "", ""}, Texts{"\xFF\0"s, ""}}) {
        Texts fields = {word(14)};
        fields.insert(fields.end(), kExamplePathFields.begin(), kExamplePathFields.end());
        fields.insert(fields.end(), after.begin(), after.end());
        blocks.push_back(block(fields));
    }
    for (const std::string& bytes : blocks)
        EXPECT_EQ(loaded(21, bytes), "OZMERROR_INVALID_FORMAT") << bytes.size();
    EXPECT_EQ(loaded(20, std::string(54, 'x')), "OZMERROR_BUFFER_TOO_SMALL");
    EXPECT_EQ(loaded(3, "x"), "OZMERROR_NOT_IMPLEMENTED");
}

TEST(Serialization, WritesFixedBytes) {
    const auto written = [](auto write, const auto* object) {
        OwnedSerializer serializer;
        ozmSerializerCreate(out(serializer));
        EXPECT_EQ(write(object, serializer.get()), OZMERROR_SUCCESS);
        return bytesOf(serializer);
    };
    EXPECT_EQ(written(serializeCIMValue, number<uint16_t>(kTypeUint16, 7)), block({word(2), "", "\7\0"s}));
    EXPECT_EQ(written(serializeCIMValue, none(kTypeUint32)), block({word(4), "", word(0)}));
    // Unlike a stored array, this one gives each element its own type, and its strings are UTF-8.
    // Null and empty stay apart: a null string is an empty field and "" a single NUL; a null array
    // has the count 0xFFFFFFFF and an empty one 0.
    EXPECT_EQ(written(serializeCIMValue, array(kTypeString, {textValue("a"), textValue("")})),
              block({word(108), "", word(2), word(8), "", "a\0"s, word(8), "", "\0"s}));
    EXPECT_EQ(written(serializeCIMValue, none(kTypeString)), block({word(8), "", ""}));
    EXPECT_EQ(written(serializeCIMValue, none(arrayOf(kTypeUint8))),
              block({word(100), "", word(0xFFFFFFFF)}));
    EXPECT_EQ(written(serializeCIMValue, array(kTypeUint8, {})), block({word(100), "", word(0)}));
    EXPECT_EQ(written(serializeCIMObjectPath, examplePath()), block(kExamplePathFields));
    EXPECT_EQ(written(serializeCIMMethod, method("M", kTypeUint8, newCIMPropertyList())),
              block({"M\0"s, "", word(0), word(0xFFFFFFFF), word(0), word(0)}));
    // 12 for the header, 4 for the length of each of ten fields, and 32 bytes of content.
    EXPECT_EQ(block(kExamplePathFields).size(), 84U);
}

TEST(Serialization, ReadsAClassBackUnlessItHasMethods) {
    CIMInstance* embedded = instanceOf("Inner", {key("K", textValue("k")), property("V", uint32(1))});
    CIMClass* cimClass = newCIMClass(
        string("C"), string("root/x"), string("Base"), listOf({setQualifierPropagated(flag("Q", true), 1)}),
        listOf(
            {property("Object", newCIMValue(kTypeObject, embedded)), declaredKey("Ref", referenceTo("Disk")),
             property("NoObject", none(kTypeObject)), property("At", newCIMValue(kTypeDateTime, kMoment)),
             property("List", array(kTypeReference, {reference(instancePath("D", {key("K", uint32(1))}))}))}),
        newCIMMethodList());
    OwnedSerializer record;
    OwnedClass copy;
    OwnedString name;
    ASSERT_EQ(serializeCIMClass(cimClass, out(record)), OZMERROR_SUCCESS);
    ASSERT_EQ(unserializeCIMClass(opened(bytesOf(record)).get(), out(copy)), OZMERROR_SUCCESS);
    EXPECT_EQ(linesOf(copy.get()), linesOf(cimClass));
    EXPECT_EQ(shown(getClassNameSpace(copy.get())), "root/x");
    ASSERT_EQ(unserializeCIMClassName(record.get(), out(name)), OZMERROR_SUCCESS);
    EXPECT_EQ(shown(name.get()), "C");

    classAddMethod(cimClass, method("M", kTypeUint8));
    // Writing a class with a method succeeds, though reading it back does not. The next write
    // therefore fails because of the property of type class, not because of the method.
    ASSERT_EQ(serializeCIMClass(cimClass, out(record)), OZMERROR_SUCCESS);
    EXPECT_EQ(unserializeCIMClass(record.get(), out(copy)), OZMERROR_NOT_IMPLEMENTED);
    classAddProperty(cimClass, property("Class", none(kTypeClass)));
    EXPECT_EQ(serializeCIMClass(cimClass, out(record)), OZMERROR_NOT_IMPLEMENTED);
}

TEST(Serialization, KeepsTheFieldsOfADeclaration) {
    OwnedSerializer record;
    const CIMQualifierType* declaration = newQualifierType(string("Q"), 8, uint32(3), kTypeUint32, 1, 16);
    ASSERT_EQ(serializeCIMQualifierType(declaration, out(record)), OZMERROR_SUCCESS);
    const std::string bytes = bytesOf(record);
    EXPECT_EQ(bytes, block({"Q\0"s, word(8), word(16), word(1), word(4), "", word(3)}));

    OwnedQualifierType copy;
    ASSERT_EQ(unserializeCIMQualifierType(record.get(), out(copy)), OZMERROR_SUCCESS);
    // Writing the copy again and comparing bytes checks all serialized fields at once; bytes is a
    // string of its own, so reusing record leaves it as it was.
    ASSERT_EQ(serializeCIMQualifierType(copy.get(), out(record)), OZMERROR_SUCCESS);
    EXPECT_EQ(bytesOf(record), bytes);
}

TEST(TypeNames, AreFoundByCode) {
    const auto dataType = [](int32_t code) {
        OZMREPDATATYPE row{};
        return ozmrepintGetDataType(code, &row) ? "refused" : narrow(row.name);
    };
    EXPECT_THAT((Texts{dataType(-3), dataType(18), dataType(100), dataType(116)}),
                ElementsAre("OZM_INVALID", "OZM_EMPTY", "OZM_UINT8_ARRAY", "OZM_CLASS_ARRAY"));
    // These are the nearest codes outside the two ranges, whose ends, -3 and 18, 100 and 116, are
    // found above.
    for (const int32_t code : {-4, 19, 99, 117}) EXPECT_EQ(dataType(code), "refused");

    OZMREPELEMENTTYPE row{};
    ASSERT_EQ(ozmrepintGetElementType(2, &row), OZMERROR_SUCCESS);
    EXPECT_EQ(narrow(row.name), "CLASS");
    EXPECT_EQ(ozmrepintGetElementType(14, &row), OZMERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace kelvor::test
