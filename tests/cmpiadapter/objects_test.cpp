// The encapsulated objects, and the broker's functions that make and examine them.
#include "adapter_test.h"
#include "support/files.h"

namespace kelvor::test {
namespace {

using Objects = AdapterTest;

// Host, namespace and class name are set and copied independently of one another. What the getters
// return is a copy: releasing one leaves the path as it was, and one taken earlier outlives the
// path.
TEST_F(Objects, APathKeepsItsThreeTextsApartAndHandsOutCopies) {
    CMPIObjectPath* path = newPath("a");
    EXPECT_EQ(show(CMGetHostname(path, &status)), "NULL");
    EXPECT_EQ(show(status), "0");
    CMSetHostname(path, "host");
    CMSetClassName(path, "Other");
    CMSetNameSpace(path, "root/cimv2/interop");
    CMPIString* className = CMGetClassName(path, nullptr);
    CMRelease(CMGetHostname(path, nullptr));
    // The namespace set as root/cimv2/interop is expected to read as interop, while root/test
    // reads in full.
    EXPECT_EQ(show(path), R"(//host/interop:Other.Id="a")");

    CMPIObjectPath* copy = newPath();
    CMSetNameSpaceFromObjectPath(copy, path);
    EXPECT_EQ(show(copy), "/interop:Thing");
    CMSetHostAndNameSpaceFromObjectPath(copy, path);
    EXPECT_EQ(show(copy), "//host/interop:Thing");
    // The source has no host, so this call must remove the one that is there and not just skip it.
    // Class name and key stay.
    CMSetHostAndNameSpaceFromObjectPath(path, newPath());
    EXPECT_EQ(show(path), R"(/root/test:Other.Id="a")");
    CMRelease(path);
    EXPECT_EQ(show(className), "Other");

    // A null namespace can be set, but the path then has no text: converting it fails with status
    // 4.
    CMSetNameSpace(copy, nullptr);
    EXPECT_EQ(CMObjectPathToString(copy, &status), nullptr);
    EXPECT_EQ(show(status), "4 CIM_ERR_INVALID_PARAMETER");
}

TEST_F(Objects, AnInstanceTakesItsNameFromThePathAndKeepsItsKeysInStep) {
    CMPIObjectPath* path = newPath("a");
    CMSetHostname(path, "host");
    CMPIInstance* instance = CMNewInstance(broker, path, nullptr);
    // The host of the path is dropped, and its keys do not become properties, so the braces are
    // empty.
    EXPECT_EQ(show(contentOf(instance)), R"(/root/test:Thing.Id="a" {})");
    // Id is a key as well as a property, so setting it also changes the path, from "a" to "b".
    // Colour is no key and stays out of the name.
    CMSetProperty(instance, "Id", "b", CMPI_chars);
    CMSetProperty(instance, "Colour", "red", CMPI_chars);
    EXPECT_EQ(show(CMGetObjectPath(instance, nullptr)), R"(/root/test:Thing.Id="b")");

    CMPIInstance* clone = CMClone(instance, nullptr);
    // Setting the path works in one direction only: the clone's key becomes "a" while its property
    // Id remains "b". Here the host is kept, unlike when the instance was made.
    CMSetObjectPath(clone, path);
    CMSetProperty(clone, "Colour", "blue", CMPI_chars);
    EXPECT_EQ(show(contentOf(clone)), R"(//host/root/test:Thing.Id="a" {Id="b",Colour="blue"})");
    // The original shows neither the new path nor the new colour, so the clone shares no content
    // with it.
    EXPECT_EQ(show(contentOf(instance)), R"(/root/test:Thing.Id="b" {Id="b",Colour="red"})");

    EXPECT_EQ(CMNewObjectPath(broker, "root", nullptr, &status), nullptr);
    EXPECT_EQ(show(status), "6 Object not found");
    setObjectPathNameSpace(static_cast<CIMObjectPath*>(path->hdl), nullptr);
    EXPECT_EQ(CMNewInstance(broker, path, &status), nullptr);
    EXPECT_EQ(show(status), "3 Invalid namespace");
}

/// Adds A, B and A again, and reads the list by position after each step.
template <typename Api, typename Table>
std::string addAndList(Api* object, auto Table::*add, auto Table::*count, auto Table::*at) {
    std::string listed;
    uint32_t number = 0;
    for (const char* added : {"A", "B", "A"}) {
        // The numbers 1, 2 and 3 tell the two additions of A apart: "A3B2" means that the second
        // replaced the first in place, "A1B2A3" that it was appended.
        const CMPIValue value = {.uint32 = ++number};
        (object->ft->*add)(object, added, &value, CMPI_uint32);
        // Reading everything after each step would expose an index built for an earlier state of
        // the list.
        for (CMPICount i = 0; i < (object->ft->*count)(object, nullptr); ++i) {
            CMPIString* name = nullptr;
            const CMPIData data = (object->ft->*at)(object, i, &name, nullptr);
            listed += show(name) + std::to_string(data.value.uint32);
        }
        listed += ";";
    }
    // Position 3 is past the end either way, as the list holds two entries where names are
    // replaced and three where they are not.
    CMPIStatus status = kDone;
    (object->ft->*at)(object, 3, nullptr, &status);
    return listed + show(status);
}

TEST_F(Objects, ReadingByPositionFollowsEveryChange) {
    const std::string replaced = "A1;A1B2;A3B2;12 No such property";
    EXPECT_EQ(addAndList(newThing(), &CMPIInstanceFT::setProperty, &CMPIInstanceFT::getPropertyCount,
                         &CMPIInstanceFT::getPropertyAt),
              replaced);
    EXPECT_EQ(addAndList(newPath(), &CMPIObjectPathFT::addKey, &CMPIObjectPathFT::getKeyCount,
                         &CMPIObjectPathFT::getKeyAt),
              replaced);
    // Works on a clone, so that the entries do not end up in the context that the factories were
    // given.
    EXPECT_EQ(addAndList(CMClone(factoryContext, nullptr), &CMPIContextFT::addEntry,
                         &CMPIContextFT::getEntryCount, &CMPIContextFT::getEntryAt),
              replaced);
    // Arguments are the exception: a repeated name is added as a further entry.
    EXPECT_EQ(addAndList(CMNewArgs(broker, nullptr), &CMPIArgsFT::addArg, &CMPIArgsFT::getArgCount,
                         &CMPIArgsFT::getArgAt),
              "A1;A1B2;A1B2A3;12 No such property");
}

// The code is 12 throughout, but the rest differs. Properties and keys give the state notFound,
// context entries and arguments give nullValue, and the answer for an argument carries no message.
TEST_F(Objects, WhatIsMissingIsStatusTwelve) {
    const auto outcome = [&](const CMPIData& data) {
        // The call that fills the status is an argument of outcome, so it has finished by the time
        // the status is read here.
        return std::pair<int, std::string>(data.state, show(status));
    };
    const std::pair<int, std::string> notFound = {CMPI_notFound, "12 No such property"};
    EXPECT_EQ(outcome(CMGetProperty(newThing(), "X", &status)), notFound);
    EXPECT_EQ(outcome(CMGetPropertyAt(newThing(), 0, nullptr, &status)), notFound);
    // A null name counts as a key that is not there.
    EXPECT_EQ(outcome(CMGetKey(newPath("a"), nullptr, &status)), notFound);
    EXPECT_EQ(outcome(CMGetKeyAt(newPath(), 0, nullptr, &status)), notFound);
    EXPECT_THAT(outcome(CMGetContextEntry(factoryContext, "X", &status)),
                testing::Pair(CMPI_nullValue, "12 No such property"));
    EXPECT_THAT(outcome(CMGetArg(CMNewArgs(broker, nullptr), "X", &status)),
                testing::Pair(CMPI_nullValue, "12"));
}

TEST_F(Objects, AnArrayElementKeepsTheTypeThatItGetsFirst) {
    CMPIArray* array = CMNewArray(broker, 2, CMPI_uint16, nullptr);
    EXPECT_EQ(CMGetArrayCount(array, nullptr), 2U);
    // The type given at creation is not reported. The array has none until an element is set, and
    // the sint64 stored below then settles it.
    EXPECT_EQ(CMGetArrayType(array, nullptr), CMPI_null);
    const int64_t number = -5;
    EXPECT_EQ(show(CMSetArrayElementAt(array, 0, &number, CMPI_sint64)), "0");
    // uint16 is the type that the array was made with, yet it is refused, because the first
    // element has made this an array of sint64.
    EXPECT_EQ(show(CMSetArrayElementAt(array, 0, &number, CMPI_uint16)), "13 Type mismatch");
    EXPECT_EQ(show(CMSetArrayElementAt(array, 1, &number, CMPI_ptr)), "13 Type mismatch");
    // The array has two elements, so index 2 is the first one out of range.
    EXPECT_EQ(show(CMSetArrayElementAt(array, 2, &number, CMPI_sint64)), "12 No such property");

    CMPIArray* clone = CMClone(array, nullptr);
    // Setting null empties the element without releasing the type, and the clone made before it
    // still holds -5.
    EXPECT_EQ(show(CMSetArrayElementAt(array, 0, nullptr, CMPI_null)), "0");
    EXPECT_EQ(CMGetArrayType(array, nullptr), CMPI_sint64);
    EXPECT_TRUE(CMIsNullValue(CMGetArrayElementAt(array, 0, nullptr)));
    EXPECT_EQ(CMGetArrayElementAt(clone, 0, nullptr).value.sint64, -5);
    EXPECT_EQ(CMNewArray(broker, 1, CMPI_ptr, &status), nullptr);
    EXPECT_EQ(show(status), "61 Invalid data type");
}

TEST_F(Objects, DateTimesConvertBothWays) {
    // One day is 86'400 seconds, or 86'400'000'000 microseconds, and one more makes the .000001 in
    // the text. The 2 asks for an interval, whose first eight digits count days.
    CMPIDateTime* day = CMClone(CMNewDateTimeFromBinary(broker, 86'400'000'001, 2, nullptr), nullptr);
    EXPECT_EQ(show(CMGetStringFormat(day, nullptr)), "00000001000000.000001:000");
    EXPECT_TRUE(CMIsInterval(day, nullptr));
    EXPECT_EQ(CMGetBinaryFormat(day, nullptr), 86'400'000'001U);

    // The offset is in minutes: 02:00:01 at +120 is 00:00:01 UTC, one second after the epoch, or
    // 1'000'000 microseconds.
    CMPIDateTime* moment = CMNewDateTimeFromChars(broker, "19700101020001.000000+120", nullptr);
    EXPECT_FALSE(CMIsInterval(moment, nullptr));
    EXPECT_EQ(CMGetBinaryFormat(moment, nullptr), 1'000'000U);
    EXPECT_NEAR(CMGetBinaryFormat(CMNewDateTime(broker, nullptr), nullptr) / 1e6, time(nullptr), 60);

    // Text that cannot be parsed sets an error but still yields an object, a zero interval. Only a
    // null text yields no object.
    CMPIDateTime* refused = CMNewDateTimeFromChars(broker, "yesterday", &status);
    EXPECT_EQ(show(status), "1 Unspefic error occurred");
    EXPECT_EQ(show(CMGetStringFormat(refused, nullptr)), "00000000000000.000000:000");
    EXPECT_EQ(CMNewDateTimeFromChars(broker, nullptr, &status), nullptr);
    EXPECT_EQ(status.rc, CMPI_RC_ERR_FAILED);
}

TEST_F(Objects, AReleasedOrMistakenObjectIsAnInvalidHandle) {
    CMPIString* string = CMNewString(broker, "text", nullptr);
    // Each call hands out a fresh copy, so the two pointers differ though the text is the same.
    EXPECT_NE(CMGetCharPtr(string), CMGetCharPtr(string));
    const CMPIInstanceFT& instances = *newThing()->ft;
    // Passes a string to a function of the instance table. The object's real kind has to be
    // checked before its handle is used, or the string's content would be read as an instance.
    instances.getProperty(reinterpret_cast<CMPIInstance*>(string), "X", &status);
    EXPECT_EQ(show(status), "60 Invalid handle");
    EXPECT_EQ(instances.clone(nullptr, nullptr), nullptr);

    EXPECT_EQ(show(CMRelease(string)), "0");
    // The released object must still be readable, for the second release has to recognize it and
    // answer 60.
    EXPECT_EQ(show(CMRelease(string)), "60 Invalid handle");
    EXPECT_EQ(CMGetCharsPtr(string, &status), nullptr);
    EXPECT_EQ(status.rc, CMPI_RC_ERR_INVALID_HANDLE);
}

// Each object has to answer to its own name, and the context to none of them. Objects with nothing
// in them, such as the null string and the array of length 0, still have a type.
TEST_F(Objects, TheBrokerNamesTheTypesThatItKnows) {
    const std::pair<const void*, const char*> objects[] = {
        {newThing(), "CMPIInstance"},
        {newPath(), "CMPIObjectPath"},
        {CMNewArgs(broker, nullptr), "CMPIArgs"},
        {CMNewString(broker, nullptr, nullptr), "CMPIString"},
        {CMNewArray(broker, 0, CMPI_uint8, nullptr), "CMPIArray"},
        {CMNewDateTime(broker, nullptr), "CMPIDateTime"},
        {CMNewSelectExp(broker, "Q", "CQL", nullptr, nullptr), "CMPISelectExp"},
    };
    for (const auto& [object, name] : objects) {
        EXPECT_EQ(show(CDGetType(broker, object, nullptr)), name);
        EXPECT_TRUE(CDIsOfType(broker, object, name, nullptr));
        EXPECT_FALSE(CDIsOfType(broker, factoryContext, name, nullptr));
    }
    // This name is not among those above, and asking for it is an error with status 4, not just a
    // false.
    EXPECT_FALSE(CDIsOfType(broker, newThing(), "CMPIEnumeration", &status));
    EXPECT_EQ(show(status), "4 Invalid parameter");
    EXPECT_EQ(CDGetType(broker, factoryContext, &status), nullptr);
    EXPECT_EQ(status.rc, CMPI_RC_ERR_INVALID_PARAMETER);
}

TEST_F(Objects, WhatIsNotSupportedSaysSo) {
    const auto refusal = [&](auto answer) {
        // The status is reset as it is read, so each refusal must write its own. Otherwise the 7
        // of the one before would let a silent function pass.
        return answer ? "an answer" : show(std::exchange(status, kDone));
    };
    CMPISelectExp* expression = CMNewSelectExp(broker, "Q", "CQL", nullptr, nullptr);
    EXPECT_EQ(refusal(CDToString(broker, newThing(), &status)), "7 Not supported");
    EXPECT_EQ(refusal(CMGetDoc(expression, &status)), "7 Not supported");
    EXPECT_EQ(refusal(CMGetParameterQualifier(newPath(), "M", "P", "Q", &status).type), "7 Not supported");
    EXPECT_EQ(show(broker->eft->closeMessageFile(broker, nullptr)), "7 Not supported");
    EXPECT_EQ(show(CMSetPropertyFilter(newThing(), nullptr, nullptr)), "7 setPropertyFilter Not Supported");
    // The caller gets its default text and can go on, although the status still reports 7.
    EXPECT_EQ(show(broker->eft->getMessage(broker, "id", "default", &status, 0)), "default");
    EXPECT_EQ(status.rc, CMPI_RC_ERR_NOT_SUPPORTED);
}

TEST_F(Objects, AProvidersLinesReachTheMessageLog) {
    const WorkingDir folder;
    // At this level the lines of levels 1 and 2 are written, and the trace of level 3 is not. Once
    // the level is raised to debug, a trace of the same level 3 comes through.
    cimSetErrorLevel(kLogWarning);
    ASSERT_EQ(cimSetOutputFile("omtrace.log", 0, 2), 0);
    // The text has to reach the log as it is. Used as a format, its %s would read an argument that
    // was never passed.
    CMLogMessage(broker, 2, nullptr, "100%s", nullptr);
    // Without a plain text, the line is taken from the CMPIString.
    CMLogMessage(broker, 1, "id", nullptr, CMNewString(broker, "string", nullptr));
    CMTraceMessage(broker, 3, "hidden", nullptr, nullptr);
    cimSetErrorLevel(kLogDebug);
    CMTraceMessage(broker, 3, "part", nullptr, nullptr);
    cimSetErrorLevel(kLogOff);

    EXPECT_THAT(messageLog(), testing::AllOf(testing::HasSubstr("(CMPI Level: 2, MsgID: <none>): 100%s"),
                                             testing::HasSubstr("(CMPI Level: 1, MsgID: id): string"),
                                             testing::HasSubstr("(CMPI Level: 3, Component: part)"),
                                             testing::Not(testing::HasSubstr("hidden"))));
}

}  // namespace
}  // namespace kelvor::test
