// Up-calls, against an object manager that writes down what it is asked.
#include "adapter_test.h"

namespace kelvor::test {
namespace {

// Static, as the slots are plain functions and the collector must see the answers.
std::vector<std::string> asked;
// Handed back by the slots that RECORD fills. A code other than CIM_ERR_SUCCESS also keeps them
// from touching their out-parameters.
uint32_t answerCode;
// Untyped, because one variable serves slots with different results. It is cast without a check,
// so a test must store exactly what the next slot hands out: a path, an instance, a value or a
// list.
void* answer;

std::string word(int flag) {
    return " " + std::to_string(flag);
}
// The list's own type picks the printer. A null list leaves text null and prints as NULL, so that
// it differs from an empty list, which prints as [].
std::string word(const CIMList* list) {
    CIMString* text = nullptr;
    if (list)
        (list->type == kListString ? getCIMStringListAsString : getCIMPropertyListAsString)(list, &text);
    return " " + show(text);
}
// Takes the pointers that the overloads above don't match exactly. A T that is itself a pointer
// marks an out-parameter: it receives the answer and adds no word, which is why GetProperty is
// recorded as just its path and "P".
template <typename T>
std::string word(T* given) {
    if constexpr (std::is_pointer_v<T>) {
        if (answerCode == CIM_ERR_SUCCESS) *given = static_cast<T>(answer);
        return "";
    } else if constexpr (std::is_same_v<T, CIMList>) {
        // The cast selects the overload for const lists. Without it a plain CIMList* would match
        // this template best, and the call would recurse without end.
        return word(static_cast<const CIMList*>(given));
    } else {
        return " " + show(given);
    }
}

// The fold over the comma operator runs from left to right, so the words stand in the order of the
// slot's parameters. Each word brings its own leading space.
template <typename... Arguments>
ReturnCode* record(std::string line, Arguments... arguments) {
    ((line += word(arguments)), ...);
    asked.push_back(line);
    // This text differs from the name of the code on purpose: the tests expect statuses such as "6
    // CIM_ERR_NOT_FOUND", so an adapter that passed the text through would fail them.
    return newReturnCode(answerCode, u"the object manager's own words");
}

// The lambda captures nothing and therefore converts to the plain function pointer of the slot,
// whose signature fixes the argument types. A slot with a new kind of parameter needs a matching
// word or show.
#define RECORD(slot) kelvor.ozm_##slot = [](auto... arguments) { return record(#slot, arguments...); }

class UpCalls : public AdapterTest {
protected:
    // The recorder's variables outlive a single test, so they are reset here, before any call is
    // made. A test that needs another behaviour replaces its slot afterwards.
    UpCalls() {
        asked.clear();
        answerCode = CIM_ERR_SUCCESS;
        answer = nullptr;
        RECORD(EnumInstanceNames);
        RECORD(EnumInstances);
        RECORD(GetInstance);
        RECORD(CreateInstance);
        RECORD(SetInstance);
        RECORD(DeleteInstance);
        RECORD(ExecQuery);
        RECORD(Associators);
        RECORD(AssociatorNames);
        RECORD(References);
        RECORD(ReferenceNames);
        RECORD(InvokeMethod);
        RECORD(SetProperty);
        RECORD(GetProperty);
        RECORD(DeliverIndication);
        // Not recorded, but needed: when it answers 0, a delivery comes back as "7 Indications are
        // not supported".
        kelvor.ozm_IsIndicationServiceRunning = [] { return 1; };
        // Sets the path apart from newPath and newThing, which live in /root/test. In the recorded
        // lines /n:Thing is thus the path that the test passed, and /root/test:Thing comes from
        // elsewhere.
        CMSetNameSpace(path, "n");
    }

    // The flags go into a context of their own, so the shared factoryContext stays as it was for
    // the calls that follow.
    CMPIContext* withFlags(CMPIFlags flags) const {
        CMPIContext* flagged = CBPrepareAttachThread(broker, context);
        CMAddContextEntry(flagged, CMPIInvocationFlags, &flags, CMPI_uint32);
        return flagged;
    }

    const CMPIContext* context = factoryContext;
    CMPIObjectPath* path = newPath();
    // Ends with a null, as CMPI expects of a property list, so names + 2 is an empty list. The
    // elements can be replaced, which one test uses to plant a bad name.
    const char* names[3] = {"A", "B", nullptr};
};

// The calls are compared as one sequence, so a new call needs its expected line at the same
// position. The numbers in a line are the flags, one word for each: 5 is 1 + 4 and gives "1 0 1 0"
// for EnumInstances, 12 is 4 + 8 and gives "0 0 1 1". The plain context gives "0 1 0 0", so the
// second word is 1 there without any flag being passed.
TEST_F(UpCalls, EachReachesItsSlotWithItsArgumentsAndTheFlagsOfTheContext) {
    CMPIArgs* in = CMNewArgs(broker, nullptr);
    CMPIArgs* out = CMNewArgs(broker, nullptr);
    CMAddArg(in, "In", "i", CMPI_chars);
    CMAddArg(out, "Out", "o", CMPI_chars);
    CBEnumInstanceNames(broker, context, path, nullptr);
    CBEnumInstances(broker, context, path, nullptr, nullptr);
    CBEnumInstances(broker, withFlags(5), path, names, nullptr);
    CBEnumInstances(broker, withFlags(12), path, names + 2, nullptr);
    CBGetInstance(broker, context, path, nullptr, nullptr);
    CBGetInstance(broker, withFlags(9), path, names, nullptr);
    CBCreateInstance(broker, context, path, newThing(), nullptr);
    // The path that has keys is the one used. Here the given path has none and SetInstance
    // receives the instance's own, Id="own". In the next call the instance has none and the given
    // path, Id="given", is used for the slot's first argument.
    CBModifyInstance(broker, context, path, newThing("own"), names);
    CBModifyInstance(broker, context, newPath("given"), newThing(), nullptr);
    CBDeleteInstance(broker, context, path);
    CBExecQuery(broker, context, path, "query", "CQL", nullptr);
    CBAssociators(broker, withFlags(4), path, "Link", "Far", "From", "To", names, nullptr);
    // An empty filter means no filter: both the null and the "" arrive as NULL.
    CBAssociatorNames(broker, context, path, nullptr, "", "From", "To", nullptr);
    CBReferences(broker, withFlags(8), path, "Link", "From", nullptr, nullptr);
    CBReferenceNames(broker, context, path, "Link", "", nullptr);
    CBInvokeMethod(broker, context, path, "Run", in, out, nullptr);
    CBSetProperty(broker, context, path, "P", "text", CMPI_chars);
    CBGetProperty(broker, context, path, "P", nullptr);
    // Delivery accepts a null context, whereas CBEnumInstanceNames and CBGetInstance answer 60 to
    // one.
    CBDeliverIndication(broker, nullptr, "space", newThing());

    const std::vector<std::string> expected = {
        "EnumInstanceNames /n:Thing",
        "EnumInstances /n:Thing 0 1 0 0 NULL",
        "EnumInstances /n:Thing 1 0 1 0 [A,B]",
        "EnumInstances /n:Thing 0 0 1 1 []",
        "GetInstance /n:Thing 0 0 0 NULL",
        "GetInstance /n:Thing 1 0 1 [A,B]",
        "CreateInstance /n:Thing /root/test:Thing {}",
        R"(SetInstance /root/test:Thing.Id="own" /root/test:Thing.Id="own" {} 0 [A,B])",
        R"(SetInstance /root/test:Thing.Id="given" /root/test:Thing {} 0 NULL)",
        "DeleteInstance /n:Thing",
        "ExecQuery /n:Thing query CQL",
        "Associators /n:Thing Link Far From To 1 0 [A,B]",
        "AssociatorNames /n:Thing NULL NULL From To",
        "References /n:Thing Link From 0 1 NULL",
        "ReferenceNames /n:Thing Link NULL",
        R"(InvokeMethod /n:Thing Run In="i" Out="o")",
        R"(SetProperty /n:Thing P "text")",
        "GetProperty /n:Thing P",
        "DeliverIndication space /root/test:Thing {}",
    };
    EXPECT_EQ(asked, expected);
}

TEST_F(UpCalls, AnswersComeBackAsObjectsAndData) {
    answer = testPath(u"Thing", u"new");
    EXPECT_EQ(show(CBCreateInstance(broker, context, path, newThing(), &status)),
              R"(/root/test:Thing.Id="new")");
    EXPECT_EQ(show(status), "0 CIM_ERR_SUCCESS");
    // The same text is expected again from the next call, so it has to survive the release of this
    // message.
    CMRelease(status.msg);
    answer = newInstanceEmpty();
    // Compares addresses: the returned CMPIInstance wraps the very object that the slot handed
    // out, not a copy.
    EXPECT_EQ(contentOf(CBGetInstance(broker, context, path, nullptr, &status)), answer);
    EXPECT_EQ(show(status), "0 CIM_ERR_SUCCESS");
    answer = newCIMValue(kTypeString, newCIMString(u"value"));
    EXPECT_EQ(show(CBGetProperty(broker, context, path, "P", nullptr).value.string), "value");

    // Success without a result is judged by the kind of call. A missing instance becomes "6 Object
    // not found", while a missing list becomes an empty enumeration.
    answer = nullptr;
    EXPECT_EQ(CBGetInstance(broker, context, path, nullptr, &status), nullptr);
    EXPECT_EQ(show(status), "6 Object not found");
    EXPECT_FALSE(CMHasNext(CBEnumInstanceNames(broker, context, path, nullptr), nullptr));
}

// The slot sets a host on the path it is given. The caller's path still shows none afterwards, so
// the slot must work on a copy.
TEST_F(UpCalls, WhatTheHandlerDoesToThePathStaysWithTheRequest) {
    kelvor.ozm_DeleteInstance = [](CIMObjectPath* given) {
        setObjectPathHost(given, newCIMString(u"here"));
        return success();
    };
    EXPECT_EQ(CBDeleteInstance(broker, context, path).rc, CMPI_RC_OK);
    EXPECT_EQ(show(path), "/n:Thing");
}

// The provider that serves the class may fill in what the instance lacks, as CMSetProperty does.
TEST_F(UpCalls, ACreatedInstanceThatWasAlreadyReadShowsWhatItsProviderFilledIn) {
    kelvor.ozm_CreateInstance = [](CIMObjectPath* given, CIMInstance* instance, CIMObjectPath** created) {
        for (const char16_t* name : {u"Id", u"Size"}) {
            CIMValue* value = newCIMValue(kTypeString, newCIMString(u"filled"));
            // The caller has already set Id to "asked", so this covers both an existing property
            // and, with Size, a new one.
            instanceAddProperty(instance,
                                newProperty(newCIMString(name), nullptr, value, kTypeString, nullptr, 0));
        }
        *created = copyObjectPath(given);
        return success();
    };
    CMPIInstance* instance = newThing();
    CMSetProperty(instance, "Id", "asked", CMPI_chars);
    // Reading before the up-call is the point of the test: whatever the adapter derived from the
    // instance for this read is out of date once the slot has changed it.
    EXPECT_EQ(CMGetPropertyCount(instance, nullptr), 1U);
    EXPECT_TRUE(CBCreateInstance(broker, context, path, instance, &status)) << show(status);
    std::string read;
    for (CMPICount i = 0; i < CMGetPropertyCount(instance, nullptr); ++i) {
        CMPIString* name = nullptr;
        read += show(name) + "=" + show(CMGetPropertyAt(instance, i, &name, nullptr).value.string) + ";";
    }
    EXPECT_EQ(read, "Id=filled;Size=filled;");
}

TEST_F(UpCalls, AMethodAddsToArgumentsThatWereAlreadyRead) {
    kelvor.ozm_InvokeMethod = [](CIMObjectPath*, CIMString* method, CIMList*, CIMList* out, CIMValue**) {
        return appendToCIMPropertyList(
            out, newProperty(copyCIMString(method), nullptr, nullptr, kTypeUint8, nullptr, 0));
    };
    CMPIArgs* arguments = CMNewArgs(broker, nullptr);
    // The same object is passed as input and output, and each round appends one more argument, so
    // the count goes from 1 to 2. The second round starts from arguments whose count has already
    // been read. The slot sets no return value, which reads as null data with an OK status.
    for (const CMPICount count : {1, 2}) {
        EXPECT_EQ(CBInvokeMethod(broker, context, path, "Run", arguments, arguments, &status).state,
                  CMPI_nullValue);
        EXPECT_EQ(status.rc, CMPI_RC_OK);
        EXPECT_EQ(CMGetArgCount(arguments, nullptr), count);
    }
}

TEST_F(UpCalls, AFailureCarriesTheNameOfItsCode) {
    answerCode = CIM_ERR_NOT_FOUND;
    EXPECT_EQ(CBEnumInstances(broker, context, path, nullptr, &status), nullptr);
    EXPECT_EQ(show(status), "6 CIM_ERR_NOT_FOUND");
    // This code comes back as the general failure 1, so the text alone tells which error it was.
    answerCode = CIM_ERR_NAMESPACE_NOT_EMPTY;
    EXPECT_TRUE(CMIsNullValue(CBGetProperty(broker, context, path, "P", &status)));
    EXPECT_EQ(show(status), "1 CIM_ERR_NAMESPACE_NOT_EMPTY");
}

TEST_F(UpCalls, BadArgumentsNeverReachTheObjectManager) {
    // The call is the lambda's argument and has therefore finished before status is read. The
    // exchange puts kDone back, so a code left by one call can't satisfy the next check.
    const auto code = [&](auto) { return std::exchange(status, kDone).rc; };
    // Not valid UTF-8. Arguments that can't be converted give 1 and missing ones 60. The call with
    // both a null context and these names gives 60, so the null check comes first.
    names[1] = "\xFF";
    EXPECT_EQ(code(CBCreateInstance(broker, context, nullptr, newThing(), &status)), 60);
    EXPECT_EQ(code(CBCreateInstance(broker, context, path, nullptr, &status)), 60);
    EXPECT_EQ(code(CBEnumInstanceNames(broker, nullptr, path, &status)), 60);
    EXPECT_EQ(code(CBGetInstance(broker, nullptr, path, names, &status)), 60);
    EXPECT_EQ(code(CBInvokeMethod(broker, context, path, "Run", nullptr, nullptr, &status)), 60);
    // Called through the function table, since the CB macro would dereference the null broker to
    // find it.
    EXPECT_EQ(code(broker->bft->getProperty(nullptr, context, path, "P", &status)), 60);
    EXPECT_EQ(CBModifyInstance(broker, context, path, nullptr, nullptr).rc, 60);
    EXPECT_EQ(CBDeliverIndication(broker, context, "n", nullptr).rc, 60);
    EXPECT_EQ(code(CBGetInstance(broker, context, path, names, &status)), 1);
    EXPECT_EQ(code(CBExecQuery(broker, context, path, names[1], "CQL", &status)), 1);
    EXPECT_EQ(CBSetProperty(broker, context, path, "P", "text", CMPI_charsptr).rc, 1);
    EXPECT_THAT(asked, testing::IsEmpty());
}

// Unlike the other up-calls, a delivery succeeds without a message, and code 4 becomes a bare 1.
TEST_F(UpCalls, DeliveryHasItsOwnStatuses) {
    for (const auto& [code, expected] : {std::pair{0, "0"},
                                         {1, "1 Unspefic error occurred"},
                                         {7, "7 Indications are not supported"},
                                         {4, "1"}}) {
        answerCode = code;
        EXPECT_EQ(show(CBDeliverIndication(broker, context, "n", newThing())), expected);
    }
    // The recorder would still answer 4, which gave "1" above. The 7 therefore comes from this
    // check and not from the slot.
    kelvor.ozm_IsIndicationServiceRunning = [] { return 0; };
    EXPECT_EQ(show(CBDeliverIndication(broker, context, "n", newThing())), "7 Indications are not supported");
}

TEST_F(UpCalls, AHalfReadEnumerationIsClonedAndConvertedWhole) {
    CIMList* paths = newCIMObjectPathList();
    for (const char16_t* name : {u"A", u"B", u"C"}) appendToList(paths, testPath(name));
    answer = paths;
    const auto rest = [](const CMPIEnumeration* enumeration) {
        std::string read;
        while (CMHasNext(enumeration, nullptr)) {
            const CMPIData next = CMGetNext(enumeration, nullptr);
            read += show(CMGetClassName(next.value.ref, nullptr));
        }
        return read;
    };

    CMPIEnumeration* enumeration = CBEnumInstanceNames(broker, context, path, nullptr);
    const CMPIData first = CMGetNext(enumeration, nullptr);
    EXPECT_EQ(first.type, CMPI_ref);
    // Changes an element that was already handed out. The clone and the array must still show A,
    // so they can't share that object.
    CMSetClassName(first.value.ref, "Changed");
    CMPIEnumeration* clone = CMClone(enumeration, nullptr);
    CMPIArray* array = CMToArray(enumeration, nullptr);
    // Neither the clone nor the array moved the original, which continues after A. They cover the
    // whole list all the same: "ABC" and three elements.
    EXPECT_EQ(rest(enumeration), "BC");
    EXPECT_TRUE(CMIsNullValue(CMGetNext(enumeration, &status)));
    EXPECT_EQ(show(status), "1 Unspefic error occurred");
    // Released before the clone and the array are read, so both must stand on their own.
    EXPECT_EQ(show(CMRelease(enumeration)), "0");

    EXPECT_EQ(rest(clone), "ABC");
    EXPECT_EQ(CMGetArrayCount(array, nullptr), 3U);
    EXPECT_EQ(show(CMGetArrayElementAt(array, 0, nullptr).value.ref), "/root/test:A");
}

TEST_F(UpCalls, ClassesCannotBeReadButALoopOverThemEnds) {
    CIMList* classes = newCIMClassList();
    appendToList(classes, newCIMClassEmpty());
    answer = classes;
    CMPIEnumeration* enumeration = CBReferences(broker, context, path, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(CMClone(enumeration, nullptr) || CMToArray(enumeration, nullptr));
    // The element can't be converted, yet the enumeration has to step past it. Otherwise a loop on
    // CMHasNext would run forever.
    CMGetNext(enumeration, &status);
    EXPECT_EQ(status.rc, CMPI_RC_ERR_FAILED);
    EXPECT_FALSE(CMHasNext(enumeration, nullptr));
}

}  // namespace
}  // namespace kelvor::test
