#include <gtest/gtest.h>

#include <thread>

#include "fake_caller.h"
#include "support/forced_collections.h"
#include "support/host_output.h"
#include "support/texts.h"

namespace kelvor::test {
namespace {

/// Each symbol as namespace:class.property=alias.
std::string listed(const FakeCaller& caller, decltype(ozmCQLEvaluateFromClause) enumerate) {
    OwnedEnumerator symbols;
    if (const OZMERROR code = enumerate(caller.parser(), out(symbols)))
        return code == OZMERROR_NOT_FOUND ? "" : "failed";
    std::string shown;
    const OZMERROR walked = forEachItem<const OZMCQLSYMBOL*>(symbols.get(), [&](const OZMCQLSYMBOL* symbol) {
        EXPECT_EQ(symbol->arrayIndex, OZMCQL_WHOLE_VALUE);
        if (!shown.empty()) shown += ' ';
        if (symbol->nameSpace) shown += narrow(symbol->nameSpace) + ':';
        shown += narrow(viewOf(symbol->className));
        if (symbol->propertyName) shown += '.' + narrow(symbol->propertyName);
        if (symbol->alias) shown += '=' + narrow(symbol->alias);
        return OZMERROR_SUCCESS;
    });
    EXPECT_EQ(walked, OZMERROR_SUCCESS);
    return shown;
}

TEST(Parser, ListsSelectedPropertiesFromClassesAndIsaClasses) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"SELECT * FROM C", "C.* | C | "},
        {u"SELECT *, p, q AS r FROM C", "C.* C.p C.q=r | C | "},
        {u"SELECT x.p, C.q, x.* FROM 'ns'.C x", "ns:C.p ns:C.q ns:C.* | ns:C=x | "},
        {u"SELECT D::onlyD, 'ns'.C::p AS a, 5 AS five, FROM C", "D.onlyD ns:C.p=a | C | "},
        {u"SELECT e.missing FROM C", "C.e | C | "},
        {u"SELECT DISTINCT p + q, MAX(r) FROM C ORDER BY s ASC, t DESC", "C.p C.q C.r | C | "},
        {u"SELECT * FROM C, D AS y", "C.* | C D=y | "},
        {u"SELECT q, y.p FROM C, D y", "C.q D.p | C D=y | "},
        {u"SELECT p FROM (SELECT q FROM C WHERE r = 1) x WHERE s = 1", "C.p C.q | C | "},
        {u"SELECT p FROM C WHERE e ISA D OR q ISA C", "C.p | C | D C"},
    };
    FakeCaller caller;
    for (const auto& [query, symbols] : cases) {
        ASSERT_EQ(caller.parse(query), OZMERROR_SUCCESS) << narrow(query);
        EXPECT_EQ(listed(caller, ozmCQLEvaluateSelectClause) + " | " +
                      listed(caller, ozmCQLEvaluateFromClause) + " | " +
                      listed(caller, ozmCQLEnumAffectedClasses),
                  symbols)
            << narrow(query);
    }
}

TEST(Parser, RefusesUnknownAndAmbiguousNames) {
    FakeCaller caller;
    for (const char16_t* query : {
             u"SELECT * FROM Unknown", u"SELECT missing FROM C", u"SELECT * FROM C WHERE e ISA Unknown",
             u"SELECT * FROM C ORDER BY missing ASC", u"SELECT * FROM C WHERE MAX(missing) = 1",
             u"SELECT * FROM C x WHERE x.missing = 1", u"SELECT * FROM D x WHERE X.p = 1",
             u"SELECT * FROM C, D WHERE p = 1",
             u"SELECT onlyD FROM C, D",  // The first refusal ends the search.
         }) {
        EXPECT_EQ(caller.parse(query), OZMERROR_INVALID_FORMAT) << narrow(query);
        EXPECT_EQ(listed(caller, ozmCQLEvaluateFromClause), "");
    }
}

TEST(Parser, ReportsWhatIsMalformed) {
    constexpr const char* kSyntaxError = "Parsing error: syntax error\n";
    const std::u16string where = u"SELECT * FROM C WHERE ";
    const std::pair<std::u16string, std::string> cases[] = {
        {u"", kSyntaxError},
        {u"SELECT FIRST 5 * FROM C", kSyntaxError},
        {u"SELECT COUNT(*) FROM C", kSyntaxError},
        {u"SELECT SUM(p) FROM C", kSyntaxError},
        {u"SELECT * FROM C ORDER BY p", kSyntaxError},
        {where + u"s LIKE 'a'", kSyntaxError},
        {where + u"p = NULL", kSyntaxError},
        {where + u"p -1 = 0", kSyntaxError},
        {where + u"p = 1 $", kSyntaxError},
        {where + u"p + 1 = #'OK'", kSyntaxError},
        {where + u"p = 1 'AND q = 5\n", "Parsing error: Unterminated string\n"},
        {where + u"p = 99999999999999999999", "Parsing error: Integer out of range\n"},
        {where + repeated(u"(", 10'000) + u"p" + repeated(u")", 10'000), "Parsing error: memory exhausted\n"},
    };
    HostOutput output;
    FakeCaller caller;
    for (const auto& [query, message] : cases) {
        EXPECT_EQ(caller.parse(query), OZMERROR_INVALID_FORMAT) << narrow(query);
        EXPECT_EQ(output.take(), message) << narrow(query);
    }
    EXPECT_EQ(caller.parse(where + u"p = 1"), OZMERROR_SUCCESS);
}

TEST(Parser, HasSixtyFourSlotsAndAPrefixTakesNone) {
    FakeCaller caller;
    for (const std::u16string_view mention : {u"p,", u"x.p,"}) {
        EXPECT_EQ(caller.parse(u"SELECT " + repeated(mention, 63) + u" FROM C x"), OZMERROR_SUCCESS);
        EXPECT_EQ(caller.parse(u"SELECT " + repeated(mention, 64) + u" FROM C x"), OZMERROR_INVALID_FORMAT);
    }
    EXPECT_EQ(caller.parse(u"SELECT " + repeated(u"e.p,", 32) + u" FROM C"), OZMERROR_INVALID_FORMAT);
}

TEST(Parser, EnumeratesForwardsOnly) {
    FakeCaller caller;
    ASSERT_EQ(caller.parse(u"SELECT p, q FROM C"), OZMERROR_SUCCESS);
    OwnedEnumerator symbols;
    ASSERT_EQ(ozmCQLEvaluateSelectClause(caller.parser(), out(symbols)), OZMERROR_SUCCESS);
    EXPECT_EQ(ozmEnumeratorMoveNext(symbols.get()), OZMERROR_SUCCESS);
    EXPECT_EQ(ozmEnumeratorMoveNext(symbols.get()), OZMERROR_AT_END);
    EXPECT_EQ(ozmEnumeratorMovePrev(symbols.get()), OZMERROR_NOT_FOUND);
    EXPECT_EQ(ozmEnumeratorMoveTo(symbols.get(), 0), OZMERROR_NOT_IMPLEMENTED);

    const OZMCQLSYMBOL* first = nullptr;
    EXPECT_EQ(ozmEnumeratorMoveFirst(symbols.get()), OZMERROR_SUCCESS);
    ASSERT_EQ(ozmEnumeratorGetItem(symbols.get(), &first, sizeof(first)), OZMERROR_SUCCESS);
    EXPECT_EQ(narrow(first->propertyName), "p");
    EXPECT_EQ(first->flags, 0x2014U);
}

TEST(Parser, KeepsItsRecordAcrossItsLife) {
    FakeCaller caller;
    uint32_t word = 7;
    void* userData = nullptr;
    EXPECT_EQ(ozmCQLGetFeatures(caller.parser(), &word), OZMERROR_SUCCESS);
    EXPECT_EQ(word, 0x1041U);
    EXPECT_EQ(ozmCQLGetUserDefinedData(caller.parser(), &userData), OZMERROR_SUCCESS);
    EXPECT_EQ(userData, &caller);
    EXPECT_EQ(caller.parse(u"SELECT"), OZMERROR_INVALID_FORMAT);
    EXPECT_EQ(ozmCQLGetParseError(caller.parser(), &word), OZMERROR_SUCCESS);
    EXPECT_EQ(word, 0U);

    const FakeInstance instance;
    const OZMCQLEVALCONTEXT context = FakeCaller::contextOf(instance);
    ASSERT_EQ(caller.parse(u"SELECT * FROM C"), OZMERROR_SUCCESS);
    EXPECT_EQ(ozmCQLExecute(caller.parser(), &context), OZMERROR_SUCCESS);
    EXPECT_EQ(caller.parser()->context.instance, &instance);
    EXPECT_EQ(caller.evaluate(instance, word), OZMERROR_SUCCESS);
    EXPECT_EQ(word, 1U);
    EXPECT_EQ(caller.parser()->context.instance, nullptr);

    EXPECT_EQ(ozmCQLParserReset(caller.parser()), OZMERROR_SUCCESS);
    EXPECT_EQ(caller.evaluate(instance, word), OZMERROR_INAPPROPRIATE_CALL);
}

TEST(Parser, TakesLongAndDeepQueriesOnSeveralThreadsWhileCollecting) {
    const std::u16string conditions[] = {
        repeated(u"'a longer text' = 'another text' OR ", 100'000) + u"p = 1",
        repeated(u"1 + ", 100'000) + u"p = 100001",
        repeated(u"(", 9'990) + u"p = 1" + repeated(u")", 9'990),
        repeated(u"NOT (", 4'990) + u"t" + repeated(u")", 4'990),
        repeated(u"1 + (", 3'300) + u"p" + repeated(u")", 3'300) + u" = 3301",
    };
    const ForcedCollections collections;
    std::vector<std::jthread> threads;
    for (const std::u16string& condition : conditions) {
        threads.emplace_back([&condition] {
            FakeCaller caller;
            uint32_t truth = 0;
            EXPECT_EQ(caller.parse(u"SELECT * FROM C WHERE " + condition), OZMERROR_SUCCESS);
            collectAndChurn();
            EXPECT_EQ(caller.evaluate(sampleInstance(), truth), OZMERROR_SUCCESS);
            EXPECT_EQ(truth, 1U) << narrow(condition.substr(0, 20));
        });
    }
}

}  // namespace
}  // namespace kelvor::test
