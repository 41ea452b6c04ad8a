// The way of a request into a provider, and of its answer back.
#include "adapter_test.h"
#include "platform/query.h"

namespace kelvor::test {
namespace {

using testing::ElementsAre;

CIMString* text(const char16_t* wide) {
    return newCIMString(wide);
}

// Until a test sets serve itself, each provider call is written down in seen as one line and
// answered with success, but without a result. A test that replaces serve therefore stops the
// record, which is why the indication test compares seen before it swaps the script.
class Operations : public AdapterTest {
protected:
    Operations() {
        serve = [this](const ProbeCall& request) {
            seen.push_back(describe(request));
            return kDone;
        };
    }

    // Joins the entry's name with whatever the call brought. A null path, instance or filter
    // leaves no trace in the line, so a missing part shows up as a shorter text in the comparison.
    static std::string describe(const ProbeCall& request) {
        std::string line = request.entry;
        if (request.path) line += " " + show(CMGetClassName(request.path, nullptr));
        line += request.arguments;
        if (request.instance) line += " " + show(contentOf(request.instance));
        if (request.filter) line += " <" + show(CMGetSelExpString(request.filter, nullptr)) + ">";
        // A context without this entry has to give a line without "flags=", which is not the same
        // as "flags=0". The type tells the two apart.
        const CMPIData flags = CMGetContextEntry(request.context, CMPIInvocationFlags, nullptr);
        return flags.type == CMPI_uint32 ? line + " flags=" + std::to_string(flags.value.uint32) : line;
    }

    /// A fresh out-parameter whose content does not matter.
    template <typename T>
    static T** ignored() {
        return gc::make<T*>();
    }

    std::vector<std::string> seen;
};

// Compares the recorded lines as a whole, so the order of the calls counts too. The script hands
// back no results, and the statuses of the recorded calls are not looked at.
TEST_F(Operations, EachSlotPassesItsArgumentsAndFlags) {
    CIMObjectPath* path = testPath();
    CIMInstance* instance = newInstance(text(u"Given"), text(u"root/test"), nullptr);
    CIMObjectPath* link = testPath(u"Link");
    // The letters outside ASCII have to survive the change from wide to narrow text.
    CIMList* names = nameList({u"A", u"Größe"});
    ops.createInstance(provider, path, instance, ignored<CIMObjectPath>());
    ops.deleteInstance(provider, path);
    ops.enumerateInstanceNames(provider, path, nullptr, ignored<CIMList>());
    // The four numbers stand for the flag bits 1, 2, 4 and 8, in that order: 5, 0, 1, 0 gives 1 +
    // 4 = 5, and 0, 1, 0, 1 in the next call gives 2 + 8 = 10.
    ops.enumerateInstances(provider, path, 5, 0, 1, 0, names, nullptr, ignored<CIMList>());
    // An empty list differs from none: here no name follows the class, whereas the null list given
    // to getInstance below reads "all".
    ops.enumerateInstances(provider, path, 0, 1, 0, 1, nameList({}), nullptr, ignored<CIMList>());
    ops.execQuery(provider, path, text(u"query"), text(u"CQL"), nullptr, ignored<CIMList>());
    // getInstance has no number for bit 2, so 1, 0, 1 becomes 1 + 8 = 9.
    ops.getInstance(provider, path, 1, 0, 1, nullptr, nullptr, ignored<CIMInstance>());
    ops.setInstance(provider, path, instance, 1, names);
    ops.associators(provider, path, link, text(u"Far"), text(u"From"), text(u"To"), 1, 0, names,
                    ignored<CIMList>());
    // An empty string reaches the provider as null, just like a missing one, hence "NULL NULL From
    // NULL".
    ops.associatorNames(provider, path, nullptr, newString(u""), text(u"From"), nullptr, ignored<CIMList>());
    ops.references(provider, path, link, text(u"From"), 0, 1, nullptr, ignored<CIMList>());
    ops.referenceNames(provider, path, link, newCIMStringEmpty(), ignored<CIMList>());
    ops.invokeMethod(provider, path, text(u"Run"), nullptr, newCIMPropertyList(), ignored<CIMValue>());
    // Neither this call nor the next reaches the provider: the expected list ends with
    // invokeMethod. The adapter itself turns down the null query, with code 1.
    EXPECT_EQ(show(ops.notSupported(provider)), "7 Operation not supported");
    EXPECT_EQ(show(ops.execQuery(provider, path, nullptr, text(u"CQL"), nullptr, ignored<CIMList>())),
              "1 cmpi_execQuery failed: Could not allocate query string");

    const std::vector<std::string> expected = {
        "createInstance Thing /root/test:Given {}",
        "deleteInstance Thing",
        "enumInstanceNames Thing",
        "enumInstances Thing A Größe flags=5",
        "enumInstances Thing flags=10",
        "execQuery Thing query CQL",
        "getInstance Thing all flags=9",
        "modifyInstance Thing A Größe /root/test:Given {} flags=4",
        "associators Thing Link Far From To A Größe flags=4",
        "associatorNames Thing NULL NULL From NULL",
        "references Thing Link From all flags=8",
        "referenceNames Thing Link NULL",
        "invokeMethod Thing Run",
    };
    EXPECT_EQ(seen, expected);
}

// One script serves both operations. It returns two instances, of which enumerateInstances hands
// out both and getInstance the first.
TEST_F(Operations, ReturnedInstancesAreCopiesThatCarryTheirKeys) {
    serve = [&](const ProbeCall& request) {
        // newThing puts a key Id with the value "unset" into the path. The property ID, which
        // differs only in case, has to take its place in what the caller receives.
        CMPIInstance* instance = newThing("unset");
        for (const char* id : {"a", "b"}) {
            // The same object is changed and returned twice. If the result kept a reference
            // instead of a copy, the first entry would read "b" as well.
            CMSetProperty(instance, "ID", id, CMPI_chars);
            CMReturnInstance(request.result, instance);
        }
        // A result takes only what its operation asks for: a path is refused where instances are
        // wanted, and a null instance fails too. Neither adds to the list, whose length stays 2.
        EXPECT_EQ(show(CMReturnObjectPath(request.result, request.path)), "60 Invalid handle");
        EXPECT_EQ(CMReturnInstance(request.result, nullptr).rc, CMPI_RC_ERR_FAILED);
        // Releasing a clone must leave the original open, or the CMReturnDone below would not
        // succeed.
        CMRelease(CMClone(request.result, nullptr));
        return CMReturnDone(request.result);
    };
    CIMList* instances = nullptr;
    ASSERT_EQ(show(ops.enumerateInstances(provider, testPath(), 0, 0, 0, 0, nullptr, nullptr, &instances)),
              "0");
    ASSERT_EQ(getLength(instances), 2U);
    EXPECT_EQ(show(getCIMInstanceAt(instances, 1)), R"(/root/test:Thing.ID="b" {ID="b"})");

    CIMInstance* first = nullptr;
    ops.getInstance(provider, testPath(), 0, 0, 0, nullptr, nullptr, &first);
    EXPECT_EQ(show(first), R"(/root/test:Thing.ID="a" {ID="a"})");
}

// Finding nothing is a success for the list, which comes back empty rather than null, and for
// getInstance and invokeMethod, which leave null. createInstance fails, since it has no path to
// give back.
TEST_F(Operations, AProviderThatReturnsNothing) {
    serve = [](const ProbeCall& request) { return CMReturnDone(request.result); };
    CIMList* paths = nullptr;
    CIMInstance* instance = nullptr;
    CIMValue* value = nullptr;
    EXPECT_EQ(show(ops.enumerateInstanceNames(provider, testPath(), nullptr, &paths)), "0");
    EXPECT_TRUE(isEmptyCIMList(paths));
    EXPECT_EQ(show(ops.getInstance(provider, testPath(), 0, 0, 0, nullptr, nullptr, &instance)), "0");
    EXPECT_EQ(
        show(ops.invokeMethod(provider, testPath(), text(u"Run"), nullptr, newCIMPropertyList(), &value)),
        "0");
    EXPECT_FALSE(instance || value);
    EXPECT_EQ(show(ops.deleteInstance(provider, testPath())), "0");
    EXPECT_EQ(show(ops.createInstance(provider, testPath(), newInstanceEmpty(), ignored<CIMObjectPath>())),
              "1 cmpi_createInstance: NULL object path returned ");

    // setInstance has no place for an instance, so the return itself answers 60, Invalid handle.
    // The caller sees that code as 1, with the message kept.
    serve = [](const ProbeCall& request) { return CMReturnInstance(request.result, request.instance); };
    EXPECT_EQ(show(ops.setInstance(provider, testPath(), newInstanceEmpty(), 0, nullptr)),
              "1 Invalid handle");
}

// The codes 6 and 17 pass unchanged, while 18, 50 and -1 become 1, the general failure. The
// message survives in each case, its letter outside ASCII included.
TEST_F(Operations, AFailureKeepsItsMessageAndHandsOutNothing) {
    for (const auto& [answered, received] :
         {std::pair{6, "6 nö"}, {17, "17 nö"}, {18, "1 nö"}, {50, "1 nö"}, {-1, "1 nö"}}) {
        serve = [&, code = answered](const ProbeCall& request) -> CMPIStatus {
            // The result already holds a path when the call fails. It has to be dropped, so that
            // paths stays null.
            CMReturnObjectPath(request.result, request.path);
            CMReturnWithChars(broker, CMPIrc(code), "nö");
        };
        CIMList* paths = nullptr;
        EXPECT_EQ(show(ops.enumerateInstanceNames(provider, testPath(), nullptr, &paths)), received);
        EXPECT_EQ(paths, nullptr);
    }
}

// The provider releases what it was lent and detaches in the middle of the call, then goes on
// using the same objects. They have to last until the call ends, whatever the provider does with
// them.
TEST_F(Operations, ReleasingWhatWasLentHarmsNobody) {
    const CMPIResult* kept = nullptr;
    serve = [&](const ProbeCall& request) {
        const uint32_t seven = 7;
        // The provider works on its own copy of the arguments: the caller's list still has length
        // 0 afterwards.
        CMAddArg(request.in, "Scribble", &seven, CMPI_uint32);
        CMRelease(const_cast<CMPIContext*>(request.context));
        CMRelease(const_cast<CMPIObjectPath*>(request.path));
        CMRelease(const_cast<CMPIResult*>(request.result));
        CMRelease(request.out);
        CBDetachThread(broker, request.context);
        EXPECT_EQ(show(CMAddContextEntry(request.context, "Mine", &seven, CMPI_uint32)), "0");
        // Only "Mine" is counted, so the context of a method call arrives without flags.
        EXPECT_EQ(CMGetContextEntryCount(request.context, nullptr), 1U);
        CMAddArg(request.out, "Path", &request.path, CMPI_ref);
        // Outlives the call. Once invokeMethod has come back, returning data through it must
        // answer with an invalid handle.
        kept = request.result;
        return CMReturnData(request.result, &seven, CMPI_uint32);
    };
    CIMList* in = newCIMPropertyList();
    CIMList* out = newCIMPropertyList();
    CIMValue* value = nullptr;
    EXPECT_EQ(show(ops.invokeMethod(provider, testPath(), text(u"Run"), in, out, &value)), "0");
    EXPECT_EQ(show(value), "7");
    EXPECT_EQ(getLength(in), 0U);
    EXPECT_EQ(show(getCIMPropertyAt(out, 0)->value), "/root/test:Thing");
    EXPECT_EQ(CMReturnData(kept, "late", CMPI_chars).rc, CMPI_RC_ERR_INVALID_HANDLE);
}

// Both arguments are typed as arrays of uint32, and only the null state tells them apart: the
// script notes "0" for the array without elements and "null" for the missing value.
TEST_F(Operations, AnEmptyArrayArgumentStaysApartFromAnUnsetOne) {
    std::vector<std::string> received;
    serve = [&](const ProbeCall& request) {
        for (const char* name : {"Empty", "Unset"}) {
            const CMPIData data = CMGetArg(request.in, name, nullptr);
            received.push_back(
                CMIsNullValue(data) ? "null" : std::to_string(CMGetArrayCount(data.value.array, nullptr)));
        }
        return CMReturnDone(request.result);
    };
    CIMList* in = newCIMPropertyList();
    for (const auto& [name, value] :
         {std::pair{u"Empty", newCIMValue(arrayOf(kTypeUint32), newCIMValueList())},
          {u"Unset", newCIMValueNULL(arrayOf(kTypeUint32))}}) {
        ASSERT_EQ(show(append(in, own(newProperty(text(name), nullptr, value, value->type, nullptr, 0)))),
                  "0");
    }
    CIMValue* value = nullptr;
    EXPECT_EQ(show(ops.invokeMethod(provider, testPath(), text(u"Run"), in, newCIMPropertyList(), &value)),
              "0");
    EXPECT_THAT(received, ElementsAre("0", "null"));
}

// A copy has to carry the null state along with the elements. Two ways are tried: an instance
// returned by getInstance, and one embedded in an argument.
TEST_F(Operations, AnInstanceKeepsItsEmptyArraysWhereverItIsCopied) {
    serve = [&](const ProbeCall& request) {
        CMPIInstance* instance = newThing("a");
        CMPIArray* empty = CMNewArray(broker, 0, CMPI_uint32, nullptr);
        // Values go in by address, so an array is passed as a pointer to its CMPIArray pointer.
        // The null address given for Unset leaves a typed property without a value.
        CMSetProperty(instance, "Empty", &empty, CMPI_uint32A);
        CMSetProperty(instance, "Unset", nullptr, CMPI_uint32A);
        return CMReturnInstance(request.result, instance);
    };
    CIMInstance* instance = nullptr;
    ASSERT_EQ(show(ops.getInstance(provider, testPath(), 0, 0, 0, nullptr, nullptr, &instance)), "0");
    // The status does not prove that an instance came, as getInstance also answers 0 with null,
    // and the loop below dereferences it.
    ASSERT_TRUE(instance);
    std::vector<std::string> received;
    for (const char16_t* name : {u"Empty", u"Unset"}) {
        const CIMValue* value = findByName<CIMProperty>(instance->properties, name)->value;
        received.push_back(value->isNull ? "null" : std::to_string(getLength(value->data.array)));
    }
    EXPECT_THAT(received, ElementsAre("0", "null"));

    // An instance that travels as a value is copied on the way in and on the way out.
    CMPIInstance* wrapped =
        CMNewInstance(broker, CMNewObjectPath(broker, "root/test", "Thing", nullptr), nullptr);
    CMPIArray* empty = CMNewArray(broker, 0, CMPI_uint32, nullptr);
    CMSetProperty(wrapped, "Empty", &empty, CMPI_uint32A);
    CMPIArgs* args = CMNewArgs(broker, nullptr);
    ASSERT_EQ(show(CMAddArg(args, "Embedded", &wrapped, CMPI_instance)), "0");
    const CMPIData embedded = CMGetArg(args, "Embedded", nullptr);
    ASSERT_EQ(embedded.type, CMPI_instance);
    EXPECT_FALSE(CMIsNullValue(CMGetProperty(embedded.value.inst, "Empty", nullptr)));
}

// Activating calls activateFilter and then, for the first filter, enableIndications. Deactivating
// calls deActivateFilter and then, for the last one, disableIndications.
TEST_F(Operations, IndicationsAreSwitchedOnByTheFirstFilterAndOffByTheLast) {
    CIMSelectExp* filter = newCIMSelectExp(text(u"CQL"), text(u"Q"), kDefaultSelectExpOptions);
    CIMObjectPath* alert = testPath(u"Alert");
    ops.authorizeIndicationFilter(provider, nullptr, filter, alert, testPath(), text(u"me"));
    for (const int first : {2, 0})
        ops.activateIndicationFilter(provider, nullptr, filter, alert, testPath(), first);
    // Any number but zero means true. The low byte of 256 is zero, so cutting it to an 8-bit
    // boolean too early would lose the call to disableIndications.
    for (const int last : {0, 256})
        ops.deactivateIndicationFilter(provider, nullptr, filter, alert, testPath(), last);
    // The adapter stops this call and the next one: seen holds no line for the missing filter or
    // for the path without a class name.
    EXPECT_EQ(show(ops.authorizeIndicationFilter(provider, nullptr, nullptr, alert, testPath(), nullptr)),
              "1 cmpi_authorizeIndicationFilter: Invalid Select Expression passed");
    EXPECT_EQ(show(ops.activateIndicationFilter(provider, nullptr, filter, testPath(nullptr), testPath(), 1)),
              "4 Indication Class Name is NULL");
    EXPECT_THAT(seen, ElementsAre("authorizeFilter Thing Alert me <Q>", "activateFilter Thing Alert true <Q>",
                                  "enableIndications", "activateFilter Thing Alert false <Q>",
                                  "deActivateFilter Thing Alert false <Q>",
                                  "deActivateFilter Thing Alert true <Q>", "disableIndications"));

    // An old provider's switches return nothing, so their status is rubbish.
    indicationTable.ftVersion = 100;
    // Calls with a filter succeed. The switches, which bring none, answer with a failure and a
    // message pointer that cannot be followed, so a plain "0" shows that neither was used.
    serve = [](const ProbeCall& request) {
        return request.filter ? kDone : CMPIStatus{CMPI_RC_ERR_FAILED, reinterpret_cast<CMPIString*>(8)};
    };
    EXPECT_EQ(show(ops.activateIndicationFilter(provider, nullptr, filter, alert, testPath(), 1)), "0");
    EXPECT_EQ(show(ops.deactivateIndicationFilter(provider, nullptr, filter, alert, testPath(), 1)), "0");

    // After a refused activateFilter, enableIndications must not follow; it would fail the check
    // on the entry.
    serve = [](const ProbeCall& request) {
        EXPECT_EQ(request.entry, "activateFilter");
        return CMPIStatus{CMPI_RC_ERR_ACCESS_DENIED, nullptr};
    };
    EXPECT_EQ(show(ops.activateIndicationFilter(provider, nullptr, filter, alert, testPath(), 1)), "2");
}

}  // namespace
}  // namespace kelvor::test
