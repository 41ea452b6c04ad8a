/*
 * Tests the query service against a small fake object manager and repository, which count how
 * often they are asked. An expression is built from a language and a text, parsed for a namespace,
 * evaluated against instances and closed again; the helper filter runs the last three steps and
 * puts the outcome into a short string. The fixture starts the service before each test and stops
 * it afterwards, and stopping also reports whether a parse was left open. Parsing looks up classes
 * and properties, while the types of values matter only during evaluation.
 */
#include "platform/query.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "cimapi.h"
#include "kelvor/handle.h"
#include "ozmrepository.h"
#include "support/forced_collections.h"
#include "support/model/builders.h"

namespace kelvor::test {
namespace {

// ---- An object manager whose namespaces "one" and "two" hold Device, its subclass Fan, and Event.

std::atomic<int> classesFetched;
// Atomic, because the test with several threads reaches both counters from all of them.
std::atomic<int> subclassTests;

// Device alone is found in any case, which the queries that write DEVICE or device rely on.
bool isKnownClass(std::u16string_view name) {
    return equalsIgnoringCase(name, u"Device") || name == u"Fan" || name == u"Event" ||
           name == u"CIM_Namespace";
}

// The checks run in a fixed order: namespace, then access, then existence. A request with
// localOnly set is refused, so a parse that asked for local properties alone would fail these
// tests.
ReturnCode* getClass(CIMObjectPath* path, int localOnly, int, int, CIMList*, CIMClass** found) {
    ++classesFetched;
    const std::u16string_view nameSpace = viewOf(path->nameSpace);
    if (nameSpace != u"one" && nameSpace != u"two" && nameSpace != u"/interop")
        return failure(CIM_ERR_INVALID_NAMESPACE);
    if (localOnly || nameOf(path) == u"Unreadable") return failure(CIM_ERR_ACCESS_DENIED);
    if (!isKnownClass(nameOf(path))) return failure(CIM_ERR_NOT_FOUND);

    CIMList* properties = newCIMPropertyList();
    // Whatever the class, it declares Value and Other as strings, while the instances below hold
    // numbers, arrays and objects under these names. Parsing thus settles the names, and
    // evaluation goes by the type that the instance brings.
    for (const char* name : {"Value", "Other"}) appendToList(properties, property(name, none(kTypeString)));
    *found = newCIMClass(copyCIMString(path->className), copyCIMString(path->nameSpace), nullptr, nullptr,
                         properties, nullptr);
    return success();
}

// The three outcomes lead to three results of a query: an unknown class does not match, any other
// error ends the evaluation, and success leaves the answer in result. Names are compared with
// their case, so a match in another case has to come from the caller.
OZMERROR isSubclassOf(OZMREPHANDLE*, CIMObjectPath*, const char16_t* base, const char16_t* derived,
                      uint32_t* result) {
    ++subclassTests;
    if (viewOf(derived) == u"Unreadable") return OZMERROR_IO_ERROR;
    if (!isKnownClass(derived)) return OZMERROR_NOT_FOUND;
    *result = viewOf(base) == derived || (viewOf(base) == u"Device" && viewOf(derived) == u"Fan");
    return OZMERROR_SUCCESS;
}

OZMREPFT repository = {.ozmrepIsSubclassOf = isSubclassOf};
KelvorHandle objectManager = {.ozm_GetClass = getClass, .repository = &repository};

// ---- Instances and expressions

/// first, first + 1, ...
CIMValue* countingArray(uint32_t first, uint32_t length) {
    // For example, countingArray(490, 20) holds 490 to 509.
    CIMList* list = newCIMValueList();
    for (uint32_t i = 0; i < length; ++i) appendToList(list, number(kTypeUint32, first + i));
    return newCIMValue(arrayOf(kTypeUint32), list);
}

/// An instance whose one property is Value.
CIMInstance* holding(const char16_t* className, CIMValue* value, const char16_t* nameSpace = u"one") {
    return newInstance(newCIMString(className), newCIMString(nameSpace), listOf({property("Value", value)}));
}

using Expression = Owned<CIMSelectExp, freeCIMSelectExp>;

// Both strings are freed on return, so the expression has to hold copies of its own.
Expression expressionOf(const std::u16string& query, const char16_t* language = u"DMTF:CQL") {
    const OwnedString languageString(newCIMString(language));
    const OwnedString queryString(newCIMString(query.c_str()));
    return Expression(newCIMSelectExp(languageString.get(), queryString.get(), kDefaultSelectExpOptions));
}

// Takes over the result and frees it, so the caller must not use it afterwards.
uint32_t codeOf(ReturnCode* result) {
    return getErrorFromRetCode(own(result).get());
}

// The namespace is borrowed for this one call; a parse that stays open must not point into it.
uint32_t parse(const Expression& expression, const char16_t* nameSpace = u"one") {
    const CIMString borrowed = borrowString(nameSpace);
    return codeOf(parseCIMSelectExp(expression.get(), &borrowed));
}

/// Does what the provider adapter does for each instance: "1", "0", or "error" with the code.
std::string filter(const Expression& expression, const CIMInstance* instance) {
    // The instance's own namespace decides where the classes of the query are looked up.
    if (parse(expression, getInstanceNameSpace(instance)->buffer) != CIM_ERR_SUCCESS) return "unparsed";
    // Neither 0 nor 1, so an evaluation that succeeds without setting it shows up as "-1".
    int matches = -1;
    const uint32_t code = codeOf(evaluateCIMSelectExp(expression.get(), instance, &matches));
    // A failed evaluation leaves the parse open too, so the close comes before the code is looked
    // at.
    EXPECT_EQ(codeOf(closeCIMSelectExp(expression.get())), CIM_ERR_SUCCESS);
    return code ? "error " + std::to_string(code) : std::to_string(matches);
}

std::string filter(const std::u16string& condition, const CIMInstance* instance) {
    return filter(expressionOf(u"SELECT * FROM Device WHERE " + condition), instance);
}

class QueryService : public testing::Test {
    void SetUp() override {
        classesFetched = subclassTests = 0;
        ASSERT_EQ(codeOf(OZMQSVCInitializeQueryService(&objectManager)), CIM_ERR_SUCCESS);
    }
    // Returns false while a parse is open, which makes each test of this fixture check that its
    // parses and closes balance.
    void TearDown() override { EXPECT_TRUE(OZMQSVCDeinitializeQueryService(0)) << "a parse is still open"; }
};

TEST_F(QueryService, GivesEachFaultOfAQueryItsStatus) {
    const std::u16string good = u"SELECT value FROM DEVICE";
    // These parses succeed and are never closed. Destroying the expression has to end them, or
    // TearDown would find them open.
    for (const char16_t* language : {u"DMTF:CQL", u"CQL", u"WQL"})
        EXPECT_EQ(parse(expressionOf(good, language)), CIM_ERR_SUCCESS);
    for (const char16_t* language : {u"SQL", u""})
        EXPECT_EQ(parse(expressionOf(good, language)), CIM_ERR_QUERY_LANGUAGE_NOT_SUPPORTED);
    EXPECT_EQ(parse(expressionOf(good), u"nowhere"), CIM_ERR_INVALID_NAMESPACE);

    // The object manager's status is not simply passed on: its NOT_FOUND for Unknown becomes
    // INVALID_QUERY and its ACCESS_DENIED for Unreadable becomes FAILED, while INVALID_NAMESPACE
    // stays. The query with five million blanks is valid but for its length.
    const std::pair<std::u16string, uint32_t> cases[] = {
        {u"", CIM_ERR_INVALID_QUERY},
        {u"SELECT * FROM", CIM_ERR_INVALID_QUERY},
        {u"SELECT * FROM Unknown", CIM_ERR_INVALID_QUERY},
        {u"SELECT Unknown FROM Device", CIM_ERR_INVALID_QUERY},
        {u"SELECT Unknown::Value FROM Device", CIM_ERR_INVALID_QUERY},
        {u"SELECT Value FROM Device, Event", CIM_ERR_INVALID_QUERY},
        {good + std::u16string(5'000'000, u' '), CIM_ERR_INVALID_QUERY},
        {u"SELECT * FROM 'nowhere'.Device", CIM_ERR_INVALID_NAMESPACE},
        {u"SELECT * FROM Unreadable", CIM_ERR_FAILED},
    };
    for (const auto& [query, code] : cases)
        EXPECT_EQ(parse(expressionOf(query)), code) << narrow(query.substr(0, 50));

    // The temporary expression is gone once refusal is constructed, so the message must not point
    // into it.
    const CIMString nameSpace = borrowString(u"one");
    const OwnedReturnCode refusal(
        parseCIMSelectExp(expressionOf(u"SELECT Volts FROM Fan").get(), &nameSpace));
    EXPECT_EQ(narrow(viewOf(refusal->message)), "Class Fan has no property Volts");
}

TEST_F(QueryService, NamesTheFromClassesWithTheirNamespaces) {
    const Expression expression = expressionOf(u"SELECT * FROM Event, 'two'.Fan f WHERE f.Value ISA Device");
    // The list exists only after a parse. It then follows the order of FROM: Event takes the
    // namespace of the parse, Fan keeps its own, and Device, named only in WHERE, is left out.
    EXPECT_EQ(getAffectedClassList(expression.get()), nullptr);
    ASSERT_EQ(parse(expression), CIM_ERR_SUCCESS);

    std::string paths;
    for (const CIMObjectPath* path : elements<CIMObjectPath>(getAffectedClassList(expression.get()))) {
        paths += narrow(viewOf(path->nameSpace)) + ':' + narrow(nameOf(path)) + ' ';
    }
    EXPECT_EQ(paths, "one:Event two:Fan ");
}

TEST_F(QueryService, MatchesOnlyInstancesOfAFromClassOrBelow) {
    const Expression expression = expressionOf(u"SELECT * FROM Device");
    // The fake repository would say no to "device" below "Device", so this match shows that the
    // service compares the two names itself, ignoring case.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"device", "1"}, {u"Fan", "1"}, {u"Event", "0"}, {u"Unknown", "0"}, {u"Unreadable", "error 1"}};
    for (const auto& [className, outcome] : cases) {
        EXPECT_EQ(filter(expression, holding(className, newCIMValueEmpty())), outcome) << narrow(className);
    }
}

TEST_F(QueryService, MatchesTheClassThatStandsForNamespaces) {
    // The fake knows CIM_Namespace but not __Namespace, so the service must translate the name
    // before it asks for the class.
    const OwnedInstance nameSpace(holding(u"CIM_Namespace", number(kTypeUint32, 1), u"/interop"));
    EXPECT_EQ(filter(expressionOf(u"SELECT * FROM __Namespace"), nameSpace.get()), "1");
}

TEST_F(QueryService, HandsEveryKindOfValueToTheEngine) {
    // Value.Value reads a property of such an object. A Fan within a Fan needs one step more,
    // which is refused with code 7.
    const auto embedded = [](const char16_t* className, CIMValue* value) {
        return newCIMValue(kTypeObject, holding(className, value));
    };
    // Only a class name, which is enough for ISA; reading a property through the reference is
    // refused.
    const auto reference = [] {
        return newCIMValue(kTypeReference, newObjectPathWithName(newCIMString(u"Fan")));
    };
    const struct {
        // Several values sit where a narrower conversion would show: 2^32 cut to 32 bits would be
        // 0 and so false, and UINT64_MAX read as signed would be -1.
        CIMValue* value;
        // A comparison with null is neither true nor false, so NOT does not turn it into a match.
        // An array matches if one element does, and EVERY is false for an empty array. Time stamps
        // compare as moments: 13:30 at 90 minutes ahead of UTC equals 12:00 at offset 0.
        const char16_t* condition;
        // "1" is a match and "0" none. The errors carry CIM status codes: 1 is FAILED, 7
        // NOT_SUPPORTED and 15 INVALID_QUERY.
        const char* outcome = "1";
    } cases[] = {
        {number(kTypeUint8, uint8_t{200}), u"value = 200"},
        {number(kTypeSint8, int8_t{-2}), u"Value = -2"},
        {number(kTypeUint16, uint16_t{60000}), u"Value = 60000"},
        {number(kTypeSint16, int16_t{-300}), u"Value = -300"},
        {number(kTypeUint32, 4'000'000'000U), u"Value = 4000000000"},
        {number(kTypeSint32, -70000), u"Value = -70000"},
        {number(kTypeUint64, UINT64_MAX), u"Value = 18446744073709551615"},
        {number(kTypeSint64, INT64_MIN), u"Value < -5000000000"},
        {number(kTypeReal32, 1.5F), u"Value = 1.5"},
        {number(kTypeReal64, 0.1), u"Value = 0.1"},
        {number(kTypeChar16, u'A'), u"Value = 'A' AND Value < 'B' AND Value <> 'AB'"},
        {number(kTypeChar16, u'A'), u"Value = 65", "error 15"},
        {number(kTypeBoolean, 2U), u"Value = TRUE"},
        {number(kTypeUint32, 7U), u"Value"},
        {number(kTypeUint64, uint64_t{1} << 32), u"Value AND NOT (NOT Value)"},
        {number(kTypeReal64, 2.25), u"Value"},
        {newCIMValue(kTypeString, newString(std::string_view())), u"Value = '' AND Value IS NOT NULL"},
        {newCIMValue(kTypeDateTime, u"20240229120000.000000+000"), u"Value = '20240229120000.000000+000'"},
        {newCIMValue(kTypeDateTime, u"20240229120000.000000+000"),
         u"Value = '20240229133000.000000+090' AND Value < '20240229120000.000001+000'"},
        {newCIMValue(kTypeDateTime, u"00000000000001.000000:000"), u"Value > '00000000000000.999999:000'"},
        {newCIMValue(kTypeDateTime, u"00000000000001.000000:000"), u"Value = '20240229120000.000000+000'",
         "error 15"},
        {none(kTypeUint32), u"Value IS NULL AND Other IS NULL"},
        {none(kTypeUint32), u"NOT Value = 0 OR Value = 0 OR NOT Value", "0"},
        {none(arrayOf(kTypeUint32)), u"Value IS NULL"},
        {none(arrayOf(kTypeUint32)), u"NOT EVERY Value = 0 OR NOT ANY Value = 0", "0"},
        {newCIMValue(arrayOf(kTypeUint32), newCIMValueList()), u"Value IS NOT NULL AND NOT EVERY Value = 0"},
        {number(kTypeUint32, 7U), u"EVERY Value = 7 AND NOT ANY Value = 8"},
        {countingArray(1, 3), u"Value = 3 AND Value = 1 AND NOT Value = 4 AND Value = Value"},
        {reference(), u"Value ISA Device AND NOT Value ISA Event"},
        {embedded(u"Fan", countingArray(1, 2)), u"Value ISA Device AND Value.Value > 1"},
        {embedded(u"Event", countingArray(1, 2)), u"Value ISA Device AND Value.Value > 1", "0"},
        {none(kTypeObject), u"Value ISA Device OR Value.Value = 1", "0"},
        {number(kTypeUint32, 7U), u"Value = 'x'", "error 15"},
        {number(kTypeUint32, 7U), u"Value.Value = 7", "error 15"},
        {number(kTypeUint32, 7U), u"Value / 7 = 1", "error 1"},
        {countingArray(1, 3), u"Value[0] = 1", "error 7"},
        {reference(), u"Value.Value = 1", "error 7"},
        {embedded(u"Fan", embedded(u"Fan", countingArray(1, 1))), u"Value.Value.Value = 1", "error 7"},
    };
    for (const auto& [value, condition, outcome] : cases)
        EXPECT_EQ(filter(condition, holding(u"Device", value)), outcome) << narrow(condition);
}

TEST_F(QueryService, NamesThePropertyOfAComparisonThatItRefuses) {
    const OwnedInstance instance(
        holding(u"Device", newCIMValue(kTypeDateTime, u"00000000000001.000000:000")));
    // A message names a property if the refused comparison has one; 'a' = 1 has none and gets the
    // general text.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"Value = 'noon'",
         "Property Value cannot be compared: a date-time compares only with a complete date-time of its "
         "kind, a time stamp with a time stamp, an interval with an interval"},
        {u"Other = 1", "Property Other is compared with a value of another type"},
        {u"'a' = 1", "The query applies an operator to a value of the wrong type"},
    };
    // Other needs a string here, since its comparison with 1 is meant to fail on the types.
    ASSERT_EQ(
        codeOf(instanceAddProperty(
            instance.get(), property("Other", newCIMValue(kTypeString, newString(std::string_view("x")))))),
        CIM_ERR_SUCCESS);
    for (const auto& [condition, message] : cases) {
        const Expression expression =
            expressionOf(u"SELECT * FROM Device WHERE " + std::u16string(condition));
        ASSERT_EQ(parse(expression), CIM_ERR_SUCCESS);
        int matches = 0;
        const OwnedReturnCode refusal(evaluateCIMSelectExp(expression.get(), instance.get(), &matches));
        EXPECT_EQ(getErrorFromRetCode(refusal.get()), CIM_ERR_INVALID_QUERY) << narrow(condition);
        EXPECT_EQ(narrow(viewOf(refusal->message)), message);
        EXPECT_EQ(codeOf(closeCIMSelectExp(expression.get())), CIM_ERR_SUCCESS);
    }
}

TEST_F(QueryService, WalksTwoLongArraysSideBySide) {
    constexpr uint32_t kLength = 200'000;  // Too long for a walk from the start for each element.
    CIMInstance* instance = holding(u"Device", countingArray(0, kLength));
    ASSERT_EQ(codeOf(instanceAddProperty(instance, property("Other", countingArray(1, kLength)))),
              CIM_ERR_SUCCESS);
    // Only the last element of Other is 200000, and NOT Value = 200000 holds only once every
    // element was seen. Starting over for each element would take about 20 billion steps per
    // array.
    EXPECT_EQ(filter(u"Value < Other AND Other = 200000 AND NOT Value = 200000", instance), "1");
}

TEST_F(QueryService, AsksAboutAClassOnceForAnyNumberOfInstances) {
    const Expression expression =
        expressionOf(u"SELECT Value FROM Device WHERE Value > 49 AND Other IS NULL");
    // Odd numbers go to namespace "one", even ones to "two". Each round parses and closes, yet the
    // class is fetched and the subclass tested once per namespace, so what was learnt must outlast
    // the close.
    for (uint32_t i = 0; i < 100; ++i) {
        EXPECT_EQ(filter(expression, holding(u"Fan", number(kTypeUint32, i), i % 2 ? u"one" : u"two")),
                  i > 49 ? "1" : "0");
    }
    EXPECT_EQ(classesFetched, 2);
    EXPECT_EQ(subclassTests, 2);
}

TEST_F(QueryService, LetsThreadsShareAnExpressionWhileCollecting) {
    constexpr int kThreads = 4;
    const Expression expression =
        expressionOf(u"SELECT * FROM Device WHERE Value = 500 AND 'some long text' <> ''");
    const ForcedCollections collections;
    std::latch start(kThreads);
    // Declared last and so destroyed first: the threads are joined while the latch, the
    // collections and the expression still exist.
    std::vector<std::jthread> threads;
    for (uint32_t thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            // Threads 0 and 1 hold 490 to 509, which contains 500; threads 2 and 3 hold 0 to 19.
            // Each namespace gets one thread of either kind, so a result that leaked between
            // threads would be noticed.
            const bool matches = thread < 2;
            const CIMInstance* instance =
                holding(u"Fan", countingArray(matches ? 490 : 0, 20), thread % 2 ? u"one" : u"two");
            // Lets the threads go together, so that they compete for the first parse of the shared
            // expression.
            start.arrive_and_wait();
            for (int i = 0; i < 20'000; ++i) ASSERT_EQ(filter(expression, instance), matches ? "1" : "0");
        });
    }
}

TEST_F(QueryService, CopiesUnparsedAndTellsOfParsesLeftOpen) {
    const Expression expression = expressionOf(u"SELECT * FROM Device", u"WQL");
    EXPECT_TRUE(isValidCIMSelectExp(expression.get()));
    // Closing what was never parsed is no error. The parse that follows is left open on purpose.
    EXPECT_EQ(codeOf(closeCIMSelectExp(expression.get())), CIM_ERR_SUCCESS);
    ASSERT_EQ(parse(expression), CIM_ERR_SUCCESS);

    Expression copy;
    ASSERT_EQ(codeOf(copyCIMSelectExp(expression.get(), out(copy))), CIM_ERR_SUCCESS);
    EXPECT_EQ(narrow(viewOf(getQueryString(copy.get()))), "SELECT * FROM Device");
    EXPECT_EQ(narrow(viewOf(getQueryLang(copy.get()))), "WQL");
    int matches = 0;
    // The copy carries text and language but not the open parse, so it cannot be evaluated before
    // a parse of its own.
    EXPECT_EQ(codeOf(evaluateCIMSelectExp(copy.get(), holding(u"Device", newCIMValueEmpty()), &matches)),
              CIM_ERR_FAILED);

    // False reports the parse still open, but the service stops all the same, as the failing parse
    // below shows. TearDown then stops it a second time, after the expressions are gone, and
    // expects true.
    EXPECT_FALSE(OZMQSVCDeinitializeQueryService(0));
    EXPECT_EQ(parse(copy), CIM_ERR_FAILED);
}

}  // namespace
}  // namespace kelvor::test
