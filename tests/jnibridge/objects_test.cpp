/*
 * Drives the broker's object functions from inside a provider call and compares their answers,
 * mostly as text, with exact expectations. asProvider hands the test body a ProbeCall whose path,
 * context and result belong to that call, while further objects come from the broker or the
 * fixture's helpers. A failure reads as the status code followed by its message, if it has one.
 * The clone test spans two provider calls: clones made in the first are checked and released in
 * the second.
 */
#include "bridge_fixture.h"

namespace kelvor::test {
namespace {

using Objects = BridgeTest;

TEST_F(Objects, APathKeepsItsPartsApart) {
    asProvider([&](const ProbeCall& call) {
        const CMPIObjectPath* path = newPath("Old", nullptr);
        EXPECT_EQ(STATUS_OF(CMGetHostname, path), "1");
        // A source without a namespace is refused and call.path keeps its own, which is why "ns"
        // can still be copied from it further down.
        EXPECT_EQ(text(CMSetNameSpaceFromObjectPath(call.path, path)), "1 Could not get namespace chars");
        CMSetNameSpace(path, "root/a");
        CMSetHostname(path, "host");
        CMSetClassName(path, "Fan");
        CMAddKey(path, "Name", "f", CMPI_chars);
        EXPECT_EQ(text(CMGetHostname(path, nullptr)) + text(CMGetNameSpace(path, nullptr)) +
                      text(CMGetClassName(path, nullptr)),
                  "hostroot/aFan");
        // Class names compare without regard to case, so "FAN" matches "Fan".
        EXPECT_TRUE(CMClassPathIsA(broker, path, "FAN", nullptr));
        EXPECT_FALSE(CMClassPathIsA(broker, path, "Device", nullptr));

        CMPIString* name = nullptr;
        EXPECT_EQ(CMGetKeyCount(path, nullptr), 1U);
        EXPECT_EQ(text(CMGetKeyAt(path, 0, &name, nullptr).value.string), "f");
        EXPECT_EQ(text(name), "Name");
        EXPECT_EQ(text(CMGetKey(path, "NAME", nullptr).value.string), "f");
        // The key's name is a required output here, unlike the status, which may be null.
        EXPECT_EQ(STATUS_OF(CMGetKeyAt, path, 0, nullptr), "1 Invalid param, key name can not be null.");

        // The missing host overwrites nothing: "host" stays while the namespace goes from "root/a"
        // to "ns". Class and keys are not copied either.
        CMSetHostAndNameSpaceFromObjectPath(path, call.path);  // Which has no host.
        EXPECT_EQ(text(CMObjectPathToString(path, nullptr)), R"(//host/ns:Fan.Name="f")");
        CMSetHostAndNameSpaceFromObjectPath(call.path, path);
        EXPECT_EQ(shown(call.path), R"(//host/ns:Disk.Id="a")");
    });
}

TEST_F(Objects, AnInstanceFollowsItsKeysAndItsFilter) {
    asProvider([&](const ProbeCall& call) {
        CMPIInstance* instance = CMNewInstance(broker, call.path, nullptr);
        const char* wanted[] = {"model", nullptr};
        // Of the three names set below, Model passes because the filter ignores case, Id passes as
        // a key of the path though the filter lacks it, and Colour is dropped.
        CMSetPropertyFilter(instance, wanted, nullptr);
        for (const char* name : {"Id", "Model", "Colour"}) CMSetProperty(instance, name, "x", CMPI_chars);
        // A property the filter drops still answers 0, so a provider can't tell from the status
        // that nothing was stored.
        EXPECT_EQ(text(CMSetProperty(instance, "Nothing", nullptr, CMPI_uint8)), "0");
        // Setting the key property also rewrote the key in the instance's path, from "a" to "x".
        EXPECT_EQ(shown(CMGetObjectPath(instance, nullptr)), R"(ns:Disk.Id="x")");
        // The reverse does not hold: a new path without keys replaces the old one and leaves the
        // properties as they were.
        CMSetObjectPath(instance, newPath("Other"));
        EXPECT_EQ(shown(instance), R"(ns:Other{Id="x",Model="x"})");

        CMPIString* name = nullptr;
        EXPECT_EQ(CMGetPropertyCount(instance, nullptr), 2U);
        CMGetPropertyAt(instance, 1, &name, nullptr);
        // With two properties, index 2 is one past the end. The failed call leaves name as the
        // call before it set it.
        EXPECT_THAT(STATUS_OF(CMGetPropertyAt, instance, 2, &name), StartsWith("12 "));
        EXPECT_EQ(text(name), "Model");

        // Takes the earlier log away, so that the check below sees what the failed lookup wrote.
        // Having no status to fill, that lookup logs its error instead.
        java("takeLog");
        EXPECT_EQ(CMGetProperty(instance, "Colour", nullptr).state, CMPI_badValue);
        EXPECT_THAT(java("takeLog"),
                    HasSubstr("status is NULL. Status code: 12\n4 javax.wbem.WBEMException"));
    });
}

TEST_F(Objects, ArgumentsAndEntriesMayRepeatAName) {
    asProvider([&](const ProbeCall& call) {
        const CMPIArgs* args = CMNewArgs(broker, nullptr);
        // Both containers append instead of replacing: the arguments end with two entries and the
        // context with its own five plus two.
        for (const char* value : {"first", "second"}) {
            CMAddArg(args, "Twice", value, CMPI_chars);
            CMAddContextEntry(call.context, "Twice", value, CMPI_chars);
        }
        CMPIString* name = nullptr;
        EXPECT_EQ(CMGetArgCount(args, nullptr), 2U);
        EXPECT_EQ(text(CMGetArgAt(args, 1, &name, nullptr).value.string), "second");
        EXPECT_EQ(text(name), "Twice");
        // An absent argument gives a null value, whereas an absent instance property gives a bad
        // one.
        EXPECT_EQ(CMGetArg(args, "Absent", nullptr).state, CMPI_nullValue);
        EXPECT_EQ(STATUS_OF(CMGetArg, args, nullptr), "4 The 'str' parameter is NULL");

        // The refused entry must not be added, or the count below would be 8.
        EXPECT_EQ(CMAddContextEntry(call.context, "Null", nullptr, CMPI_null).rc, CMPI_RC_ERR_FAILED);
        EXPECT_EQ(CMGetContextEntryCount(call.context, nullptr), 7U);
        // Lookup by name ignores case and finds the later of two equal names.
        EXPECT_EQ(text(CMGetContextEntry(call.context, "TWICE", nullptr).value.string), "second");
        EXPECT_EQ(text(CMGetContextEntryAt(call.context, 2, &name, nullptr).value.string), "ann");
        EXPECT_EQ(text(name), CMPIPrincipal);
        EXPECT_EQ(STATUS_OF(CMGetContextEntry, call.context, "X"),
                  "12 Could not find a context property with name: X.");
        // Seven entries have the indexes 0 to 6, so 7 is the first one out of range.
        EXPECT_EQ(STATUS_OF(CMGetContextEntryAt, call.context, 7, nullptr),
                  "12 Context does not contain an entry # 7.");
    });
}

TEST_F(Objects, ASelectExpressionIsEvaluatedByJava) {
    asProvider([&](const ProbeCall&) {
        const CMPISelectExp* query =
            CMNewSelectExp(broker, "SELECT * FROM Fan", "DMTF:CQL", nullptr, nullptr);
        EXPECT_TRUE(CMEvaluateSelExp(query, newInstance("Fan"), nullptr));
        EXPECT_FALSE(CMEvaluateSelExp(query, newInstance("Disk"), nullptr));
        // The last nullptr is the instance; STATUS_OF supplies the status argument itself.
        EXPECT_EQ(STATUS_OF(CMEvaluateSelExp, query, nullptr), "60 Object is NULL.");
        EXPECT_EQ(STATUS_OF(CMGetDoc, query), "7 CMPISelectCond.getDOC is not implemented yet.");
        // Language names must match a supported one: "DMTF:CQL" and "WQL" are taken in these
        // tests, while a bare "cql" gives code 14.
        EXPECT_EQ(STATUS_OF(CMNewSelectExp, broker, "q", "cql", nullptr),
                  "14 Query language (cql) is not supported");
        EXPECT_EQ(STATUS_OF(CMNewSelectExp, broker, nullptr, "WQL", nullptr),
                  "1 Unable to convert query string");
    });
}

TEST_F(Objects, EveryKindKnowsItsTypeAndItsCloneOutlivesTheCall) {
    const GlobalRefCount references;
    std::vector<std::function<void()>> laterChecks;
    asProvider([&](const ProbeCall& call) {
        // Clones the clone and releases both its source and the original, so the survivor can't
        // lean on either. The rendering is taken now, to be compared in a later call.
        const auto check = [&](auto* object, const char* type) {
            EXPECT_EQ(text(CDGetType(broker, object, nullptr)), type);
            EXPECT_TRUE(CDIsOfType(broker, object, type, nullptr));
            auto* first = CMClone(object, nullptr);
            auto* second = CMClone(first, nullptr);
            CMRelease(first);
            // Captures by value, because second and the text must live on after this body has
            // returned.
            laterChecks.emplace_back([=, this, before = shown(second)] {
                EXPECT_EQ(shown(second), before);
                CMRelease(second);
            });
            CMRelease(object);
        };
        check(newInstance("C"), "CMPIInstance");
        check(newPath("C"), "CMPIObjectPath");
        check(CMNewArgs(broker, nullptr), "CMPIArgs");
        check(CMNewString(broker, "text", nullptr), "CMPIString");
        check(CMNewArray(broker, 3, CMPI_uint8, nullptr), "CMPIArray");
        check(CMNewDateTime(broker, nullptr), "CMPIDateTime");
        check(CMNewSelectExp(broker, "SELECT * FROM C", "WQL", nullptr, nullptr), "CMPISelectExp");
        check(CBEnumInstanceNames(broker, call.context, call.path, nullptr), "CMPIEnumeration");
        EXPECT_EQ(STATUS_OF(CDGetType, broker, call.result), "1 Unknown object Type");

        // Changing a clone must not show in its source. It is released here and so is not among
        // the eight counted below.
        CMPIObjectPath* copy = CMClone(call.path, nullptr);
        CMSetClassName(copy, "Changed");
        EXPECT_EQ(shown(call.path), R"(ns:Disk.Id="a")");
        CMRelease(copy);
    });
    // One global reference for the surviving clone of each of the eight kinds checked above. A
    // higher number would mean that a first clone or the path copy was kept.
    EXPECT_EQ(references.live, 8);
    asProvider([&](const ProbeCall&) {
        for (const auto& check : laterChecks) check();
    });
    EXPECT_EQ(references.live, 0);
}

TEST_F(Objects, MissingObjectsAndUnsupportedEntriesAnswerAStatus) {
    asProvider([&](const ProbeCall& call) {
        // One path lacks its handle and the other its function table, so that the two refusals can
        // be told apart.
        const CMPIObjectPath hollow{nullptr, call.path->ft};
        const CMPIObjectPath bare{call.path->hdl, nullptr};
        EXPECT_EQ(STATUS_OF(CMNewInstance, broker, nullptr), "60 Object is NULL.");
        EXPECT_EQ(STATUS_OF(CMNewInstance, broker, &hollow), "60 Object handle is NULL.");
        EXPECT_EQ(STATUS_OF(CMNewInstance, broker, &bare), "60 Object function table is NULL.");
        // CMClone goes through the object's own function table, so hollow can be used here but
        // bare would be a null dereference.
        EXPECT_EQ(STATUS_OF(CMClone, &hollow), "1 Can not clone object path, inst was the bad parameter.");
        EXPECT_EQ(STATUS_OF(CMNewObjectPath, broker, "ns", nullptr),
                  "1 Invalid param, classname can not be null.");
        EXPECT_EQ(STATUS_OF(CDToString, broker, &hollow), "1 Objects 'hdl' member is NULL.");
        // Null characters make a string reading "NULL" instead of an error.
        EXPECT_EQ(text(CMNewString(broker, nullptr, nullptr)), "NULL");
        EXPECT_EQ(CMSetProperty(newInstance("C"), nullptr, "x", CMPI_chars).rc, CMPI_RC_ERR_FAILED);

        CMPIStatus status{};
        EXPECT_EQ(CMGetClassQualifier(call.path, "Key", &status).state, CMPI_badValue);
        EXPECT_EQ(text(status), "7");
        // Called through the table directly. It returns null and reports the reason in the status.
        EXPECT_FALSE(broker->eft->getMessage(broker, "id", "text", &status, 0));
        EXPECT_EQ(text(status), "7 getMessage is not supported");
        EXPECT_EQ(text(broker->eft->closeMessageFile(broker, nullptr)), "7 Not implemented.");
    });
}

TEST_F(Objects, LogAndTraceLinesReachJavaAtABoundedLevel) {
    asProvider([&](const ProbeCall&) {
        // Long enough to show that the message is not cut to a small buffer.
        const std::string longText(3000, 'x');
        // The text must be logged as it stands: used as a format, "%s" would read an argument that
        // isn't there. Severity 0 arrives as 4.
        EXPECT_EQ(text(CMLogMessage(broker, 0, nullptr, "100%s", nullptr)), "0");
        CMLogMessage(broker, 2, "Id", longText.c_str(), nullptr);
        // The text may come as a CMPIString when the characters are null. Trace level 7 is capped
        // and arrives as 13, while level 1 below arrives as 11.
        CMTraceMessage(broker, 7, "Disks", nullptr, CMNewString(broker, "string", nullptr));
        CMTraceMessage(broker, 1, "Disks", nullptr, nullptr);
        EXPECT_EQ(java("takeLog"),
                  "4 (CMPI Severity: 4, MsgID: <none>): 100%s\n"
                  "2 (CMPI Severity: 2, MsgID: Id): " +
                      longText +
                      "\n"
                      "13 (CMPI Level: 13, Component: Disks): string\n"
                      "11 Both 'text' and 'string' are null, unable to log message");
    });
}

}  // namespace
}  // namespace kelvor::test
