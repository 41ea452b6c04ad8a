// Values of every type on their way into the object model and back.
#include <cstring>
#include <memory>

#include "adapter_test.h"
#include "support/model/builders.h"

namespace kelvor::test {
namespace {

// Has an offset of 60 minutes and is expected back character for character, so a conversion to UTC
// on the way would fail the test.
constexpr auto kMoment = "20240229123456.000789+060";

class Values : public AdapterTest {
protected:
    // A value with what is expected of it. The size is the number of bytes that the type occupies
    // in the union, 8 for the types held by pointer, and text is what show prints for the stored
    // value.
    struct Case {
        CMPIType type;
        CMPIValue value;
        size_t size;
        CIMType stored;
        std::string text;
    };

    // Mostly the ends of the ranges, where a wrong width or sign shows: a sint64 of -9000000000
    // doesn't fit 32 bits, and ~0ULL would turn negative if it were read as signed. The boolean 2
    // checks that a non-zero value counts as TRUE.
    std::vector<Case> everyType() const {
        return {
            {CMPI_uint8, {.uint8 = 255}, 1, kTypeUint8, "255"},
            {CMPI_sint8, {.sint8 = -128}, 1, kTypeSint8, "-128"},
            {CMPI_uint16, {.uint16 = 65535}, 2, kTypeUint16, "65535"},
            {CMPI_sint16, {.sint16 = -32768}, 2, kTypeSint16, "-32768"},
            {CMPI_uint32, {.uint32 = 4294967295}, 4, kTypeUint32, "4294967295"},
            {CMPI_sint32, {.sint32 = -2147483647}, 4, kTypeSint32, "-2147483647"},
            {CMPI_uint64, {.uint64 = ~0ULL}, 8, kTypeUint64, "18446744073709551615"},
            {CMPI_sint64, {.sint64 = -9000000000}, 8, kTypeSint64, "-9000000000"},
            {CMPI_real32, {.real32 = 1.5}, 4, kTypeReal32, "1.500000"},
            {CMPI_real64, {.real64 = -0.25}, 8, kTypeReal64, "-0.250000"},
            {CMPI_boolean, {.boolean = 2}, 1, kTypeBoolean, "TRUE"},
            {CMPI_boolean, {.boolean = 0}, 1, kTypeBoolean, "FALSE"},
            {CMPI_char16, {.char16 = u'ü'}, 2, kTypeChar16, "ü"},
            {CMPI_string, {.string = CMNewString(broker, "grün 😀", nullptr)}, 8, kTypeString, "\"grün 😀\""},
            {CMPI_string, {.string = CMNewString(broker, "", nullptr)}, 8, kTypeString, "\"\""},
            {CMPI_dateTime,
             {.dateTime = CMNewDateTimeFromChars(broker, kMoment, nullptr)},
             8,
             kTypeDateTime,
             kMoment},
            {CMPI_ref, {.ref = newPath("a")}, 8, kTypeReference, "/root/test:Thing.Id=\"a\""},
            {CMPI_instance, {.inst = newThing()}, 8, kTypeObject, "Instance of //root/test/Thing {  }"},
        };
    }

    /// Takes a value through an argument list, a context, a key and an instance, and answers what the
    /// instance then holds.
    const CIMValue* passOn(const void* value, CMPIType type) {
        // Turns data back into the argument form, where a null pointer together with a type stands
        // for a null. It takes a reference because it returns an address inside the caller's data,
        // which holds until data is assigned again.
        const auto valueOf = [](const CMPIData& data) { return CMIsNullValue(data) ? nullptr : &data.value; };
        CMPIArgs* args = CMNewArgs(broker, nullptr);
        // A clone, so that entry "V" doesn't stay behind in the context that the fixture shares.
        CMPIContext* context = CMClone(factoryContext, nullptr);
        CMPIObjectPath* path = newPath();
        CMPIInstance* instance = newThing();

        EXPECT_EQ(show(CMAddArg(args, "V", value, type)), "0");
        // Stored as "V" and read as "v": the lookups in arguments, contexts and instances must
        // ignore case.
        CMPIData data = CMGetArg(args, "v", nullptr);
        // Kept for later, as reading a key adds the CMPI_keyValue bit. The property at the end
        // must show the state without it, for a null as well as for a value.
        const CMPIValueState state = data.state;
        CMAddContextEntry(context, "V", valueOf(data), data.type);
        data = CMGetContextEntry(context, "v", nullptr);
        CMAddKey(path, "V", valueOf(data), data.type);
        data = CMGetKeyAt(path, 0, nullptr, nullptr);
        EXPECT_EQ(data.state, state | CMPI_keyValue);
        CMSetProperty(instance, "V", valueOf(data), data.type);
        EXPECT_EQ(CMGetProperty(instance, "v", nullptr).state, state);
        // Looks into the object model directly instead of through CMPI, so the caller can check
        // the stored type and the null flag themselves. Index 0 is right because the instance is
        // new and holds just this property.
        return getCIMPropertyAt(contentOf(instance)->properties, 0)->value;
    }
};

TEST_F(Values, EveryTypeSurvivesAsAScalarAsANullAndInAnArray) {
    for (const Case& given : everyType()) {
        SCOPED_TRACE(given.text);
        const auto exact = std::make_unique<char[]>(given.size);  // The sanitizers see a longer read.
        // Members of a union share its address, so the first bytes are the value, whatever its
        // type. For a string or a path this copies the pointer, not the object.
        std::memcpy(exact.get(), &given.value, given.size);
        const CIMValue* scalar = passOn(exact.get(), given.type);
        EXPECT_EQ(scalar->type, given.stored);
        EXPECT_EQ(show(scalar), given.text);

        // A null must keep its type on the whole way, since nothing else says what it would have
        // been.
        const CIMValue* null = passOn(nullptr, given.type);
        EXPECT_EQ(null->type, given.stored);
        EXPECT_TRUE(null->isNull);

        // Covers three kinds of element: 0 is set to null, 1 holds the value and 2 is left unset.
        // For the uint8 the result is [(null),255,(null)], so an unset element counts as null.
        CMPIArray* array = CMNewArray(broker, 3, given.type, nullptr);
        CMSetArrayElementAt(array, 0, nullptr, given.type);
        CMSetArrayElementAt(array, 1, exact.get(), given.type);
        // An array is passed as the address of its pointer, like the other types held by pointer,
        // with CMPI_ARRAY added to the type of its elements.
        const CIMValue* stored = passOn(&array, CMPI_ARRAY | given.type);
        EXPECT_EQ(stored->type, arrayOf(given.stored));
        EXPECT_EQ(show(stored), "[(null)," + given.text + ",(null)]");
        for (const CIMValue* element : elements<CIMValue>(stored->data.array))
            EXPECT_EQ(element->type, given.stored);
    }
}

TEST_F(Values, CharsBecomeStringsAlsoInsideArrays) {
    EXPECT_EQ(show(passOn("é", CMPI_chars)), "\"é\"");
    EXPECT_EQ(show(passOn("", CMPI_chars)), "\"\"");
    EXPECT_EQ(passOn(nullptr, CMPI_chars)->type, kTypeString);

    // The array is declared for strings but filled with one element of chars and one string
    // object. Element 0 still reads as chars, and storing the array makes strings of both.
    CMPIArray* array = CMNewArray(broker, 3, CMPI_string, nullptr);
    CMPIString* string = CMNewString(broker, "string", nullptr);
    CMSetArrayElementAt(array, 0, "chärs", CMPI_chars);
    CMSetArrayElementAt(array, 1, &string, CMPI_string);
    EXPECT_STREQ(CMGetArrayElementAt(array, 0, nullptr).value.chars, "chärs");
    for (const CMPIType type : {CMPI_stringA, CMPI_charsA}) {
        const CIMValue* stored = passOn(&array, type);
        EXPECT_EQ(stored->type, arrayOf(kTypeString));
        EXPECT_EQ(show(stored), R"(["chärs","string",(null)])");
        for (const CIMValue* element : elements<CIMValue>(stored->data.array))
            EXPECT_EQ(element->type, kTypeString);
    }

    // An element set to null as chars reads like the unset one before: the text doesn't change.
    CMSetArrayElementAt(array, 2, nullptr, CMPI_chars);
    EXPECT_EQ(show(passOn(&array, CMPI_stringA)), R"(["chärs","string",(null)])");
    EXPECT_EQ(CMSetProperty(newThing(), "V", &array, CMPI_charsA).rc, CMPI_RC_ERR_FAILED);
}

// CMPI_null carries no type of its own. Number was a uint16 and stays one, while New has nothing
// to take a type from and becomes a string.
TEST_F(Values, TheNullTypeKeepsTheTypeOfThePropertyThatItClears) {
    CMPIInstance* instance = newThing();
    const uint16_t number = 3;
    CMSetProperty(instance, "Number", &number, CMPI_uint16);
    for (const auto& [name, type] : {std::pair{"Number", CMPI_uint16}, {"New", CMPI_string}}) {
        EXPECT_EQ(show(CMSetProperty(instance, name, nullptr, CMPI_null)), "0");
        const CMPIData data = CMGetProperty(instance, name, nullptr);
        EXPECT_EQ(data.type, type);
        EXPECT_EQ(data.state, CMPI_nullValue);
    }
}

TEST_F(Values, WhatCannotBeStoredIsRefusedAndChangesNothing) {
    CMPIInstance* instance = newThing();
    // The address of this variable is a value that is present but holds a null object. That is
    // refused, whereas a null address is an accepted way to store a null.
    const void* nothing = nullptr;
    const CMPIString* string = CMNewString(broker, "no path", nullptr);
    // Types that a property can't hold at all give 61, whatever the value. CMPI_class alone isn't
    // in this list: with a null object it gives 1 in the loop below.
    for (const CMPIType type : {CMPI_charsptr, CMPI_args, CMPI_ARRAY, CMPI_ARRAY | CMPI_class, 0x77})
        EXPECT_EQ(show(CMSetProperty(instance, "V", &string, type)), "61 Invalid data type") << type;
    for (const CMPIType type : {CMPI_string, CMPI_ref, CMPI_instance, CMPI_dateTime, CMPI_class})
        EXPECT_EQ(show(CMSetProperty(instance, "V", &nothing, type)), "1 Unspefic error occurred") << type;
    // The type is right in itself but the object behind the pointer is a string, so the adapter
    // has to look at the object and not trust the type it is told.
    EXPECT_EQ(CMSetProperty(instance, "V", &string, CMPI_ref).rc, CMPI_RC_ERR_FAILED);
    EXPECT_EQ(CMSetProperty(instance, "V", &string, CMPI_stringA).rc, CMPI_RC_ERR_FAILED);
    EXPECT_EQ(CMSetProperty(instance, "V", "\xFF", CMPI_chars).rc, CMPI_RC_ERR_FAILED);
    EXPECT_EQ(CMSetProperty(instance, nullptr, "text", CMPI_chars).rc, CMPI_RC_ERR_FAILED);
    // Every refusal above must leave the instance empty, without a half-made "V".
    EXPECT_EQ(CMGetPropertyCount(instance, nullptr), 0U);
    // A key reports this type as the general failure, where the property gave 61.
    EXPECT_EQ(CMAddKey(newPath(), "V", &string, CMPI_charsptr).rc, CMPI_RC_ERR_FAILED);
}

TEST_F(Values, AClassReadsAsABadValue) {
    CMPIObjectPath* path = newPath();
    CIMClass* cimClass = newCIMClassEmpty();
    // Writes to the object behind the handle, past the CMPI functions, to get a class into a key.
    objectPathAddKey(static_cast<CIMObjectPath*>(path->hdl),
                     newPropertyKey(newCIMString(u"C"), nullptr, newCIMValue(kTypeClass, cimClass)));
    EXPECT_EQ(CMGetKey(path, "C", &status).state, CMPI_badValue);
    EXPECT_EQ(show(status), "1 Unspefic error occurred");
    // Reading by position gives the same state as reading by name, but another message.
    EXPECT_EQ(CMGetKeyAt(path, 0, nullptr, &status).state, CMPI_badValue);
    EXPECT_EQ(show(status), "1 Unable to convert value");
}

TEST_F(Values, AKeyWithoutANameReadsAsFreshData) {
    CMPIObjectPath* path = newPath();
    objectPathAddKey(
        static_cast<CIMObjectPath*>(path->hdl),
        newPropertyKey(newCIMString(u""), nullptr, newCIMValue(kTypeString, newCIMString(u"x"))));
    CMPIString* name = nullptr;
    // The status carries the error here. The data looks like an ordinary null, and no name is
    // handed out.
    EXPECT_EQ(CMGetKeyAt(path, 0, &name, &status).state, CMPI_nullValue);
    EXPECT_EQ(show(status), "100 Property has an invalid name");
    EXPECT_EQ(name, nullptr);
}

}  // namespace
}  // namespace kelvor::test

namespace kelvor::test {
namespace {

/// What a provider reads of a string: "null", "NULL text" or the text quoted.
std::string readString(const CMPIData& data) {
    // The order matters: the value means nothing when the data is null, and value.string may be
    // read only for CMPI_string.
    if (CMIsNullValue(data)) return "null";
    if (data.type != CMPI_string) return "type " + std::to_string(data.type);
    const char* text = CMGetCharPtr(data.value.string);
    return text ? '"' + std::string(text) + '"' : "NULL text";
}

/// Each string of the list's values, in order.
std::string shownValues(const CIMList* properties) {
    std::string shown;
    for (const CIMProperty* property : elements<CIMProperty>(properties))
        shown += (shown.empty() ? "" : ",") + show(property->value);
    return shown;
}

// Makes either a string value without characters or a null of type string, the two cases that the
// tests below must keep apart.
CIMProperty* emptyAndNull(const char* name, bool empty) {
    return property(name,
                    empty ? newCIMValue(kTypeString, newString(std::u16string_view())) : none(kTypeString));
}

// Outside the tests, so that the slot lambdas, which can't capture, are able to write it. It
// belongs to one thread: what another thread wrote wouldn't show here.
thread_local std::string seen;

TEST_F(Values, AnEmptyStringStaysApartFromANullOnEveryRoad) {
    // Into a provider: the request's keys, its instance and its arguments.
    serve = [&](const ProbeCall& call) {
        // Starts afresh with each call, and the later lines append what the operation brings.
        // Creating gives key, Empty, Null and the cloned Empty; invoking gives key, Empty and the
        // cloned Null.
        seen = readString(CMGetKey(call.path, "Id", nullptr));
        if (call.instance) seen += " " + readString(CMGetProperty(call.instance, "Empty", nullptr));
        if (call.instance) seen += " " + readString(CMGetProperty(call.instance, "Null", nullptr));
        if (call.in) seen += " " + readString(CMGetArg(call.in, "Empty", nullptr));
        if (call.in) seen += " " + readString(CMGetArg(CMClone(call.in, nullptr), "Null", nullptr));
        if (call.instance)
            seen += " " + readString(CMGetProperty(CMClone(call.instance, nullptr), "Empty", nullptr));
        // And back: a name, an instance and data.
        CMPIObjectPath* name = newPath("");
        CMPIInstance* instance = CMNewInstance(broker, name, nullptr);
        CMSetProperty(instance, "Empty", "", CMPI_chars);
        CMSetProperty(instance, "Null", nullptr, CMPI_string);
        // Each call returns all three kinds, and each operation below picks up its own: the
        // created path, the instance or the returned value.
        CMReturnObjectPath(call.result, name);
        CMReturnInstance(call.result, instance);
        CMReturnData(call.result, "", CMPI_chars);
        return kDone;
    };
    CIMObjectPath* keyedByEmpty =
        instancePath("Thing", {key("Id", newCIMValue(kTypeString, newString(std::u16string_view())))});
    CIMInstance* given = instanceOf("Thing", {emptyAndNull("Empty", true), emptyAndNull("Null", false)});

    CIMObjectPath* created = nullptr;
    ASSERT_EQ(show(ops.createInstance(provider, keyedByEmpty, given, &created)), "0");
    EXPECT_EQ(seen, R"("" "" null "")");
    EXPECT_EQ(show(created), R"(/root/test:Thing.Id="")");

    CIMList* instances = nullptr;
    ASSERT_EQ(show(ops.enumerateInstances(provider, keyedByEmpty, 0, 0, 0, 0, nullptr, nullptr, &instances)),
              "0");
    // The empty property comes back as "" and the null one as (null), in the order in which the
    // provider set them.
    EXPECT_EQ(shownValues(getCIMInstanceAt(instances, 0)->properties), R"("",(null))");

    CIMValue* returned = nullptr;
    CIMList* in = listOf({emptyAndNull("Empty", true), emptyAndNull("Null", false)});
    ASSERT_EQ(
        show(ops.invokeMethod(provider, keyedByEmpty, string("Do"), in, newCIMPropertyList(), &returned)),
        "0");
    EXPECT_EQ(seen, R"("" "" null)");
    EXPECT_EQ(show(returned), R"("")");
}

TEST_F(Values, AnEmptyStringStaysApartFromANullInUpCalls) {
    kelvor.ozm_SetProperty = [](CIMObjectPath*, CIMString*, CIMValue* value) {
        seen = show(value);
        return success();
    };
    // Works in both directions: it notes the input arguments and returns an empty string, which
    // the provider must not read as a null.
    kelvor.ozm_InvokeMethod = [](CIMObjectPath*, CIMString*, CIMList* in, CIMList*, CIMValue** value) {
        seen = shownValues(in);
        *value = newCIMValue(kTypeString, newString(std::u16string_view()));
        return success();
    };
    kelvor.ozm_GetInstance = [](CIMObjectPath*, int, int, int, CIMList*, CIMInstance** found) {
        *found = instanceOf("Thing", {emptyAndNull("Empty", true), emptyAndNull("Null", false)});
        return success();
    };

    EXPECT_EQ(show(CBSetProperty(broker, factoryContext, newPath("a"), "P", "", CMPI_chars)),
              "0 CIM_ERR_SUCCESS");
    EXPECT_EQ(seen, R"("")");

    CMPIArgs* in = CMNewArgs(broker, nullptr);
    CMAddArg(in, "Empty", "", CMPI_chars);
    CMAddArg(in, "Null", nullptr, CMPI_string);
    const CMPIData answer =
        CBInvokeMethod(broker, factoryContext, newPath("a"), "Do", in, CMNewArgs(broker, nullptr), nullptr);
    EXPECT_EQ(seen, R"("",(null))");
    EXPECT_EQ(readString(answer), R"("")");

    CMPIInstance* found = CBGetInstance(broker, factoryContext, newPath("a"), nullptr, nullptr);
    EXPECT_EQ(readString(CMGetProperty(found, "Empty", nullptr)), R"("")");
    EXPECT_EQ(readString(CMGetProperty(found, "Null", nullptr)), "null");
    // Cloning is checked separately, as a copy could lose the difference even where the original
    // kept it.
    EXPECT_EQ(readString(CMGetProperty(CMClone(found, nullptr), "Empty", nullptr)), R"("")");
}

}  // namespace
}  // namespace kelvor::test
