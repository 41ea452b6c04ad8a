#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "fake_caller.h"

namespace kelvor::test {
namespace {

/// "true", "false", or the code of the failure.
std::string outcomeOf(const std::string& condition, const FakeInstance& instance) {
    constexpr uint32_t kUntouched = 0xABCD;
    FakeCaller caller;
    if (caller.parse(widen("SELECT * FROM C x WHERE " + condition)) != OZMERROR_SUCCESS) return "unparsed";

    uint32_t truth = kUntouched;
    const OZMERROR code = caller.evaluate(instance, truth);
    EXPECT_EQ(truth == kUntouched, code != OZMERROR_SUCCESS) << condition;
    return code ? std::to_string(code) : (truth ? "true" : "false");
}

void expectOutcome(const std::string& outcome, std::initializer_list<const char*> conditions) {
    for (const char* condition : conditions)
        EXPECT_EQ(outcomeOf(condition, sampleInstance()), outcome) << condition;
}

void expectFailure(OZMERROR code, std::initializer_list<const char*> conditions) {
    expectOutcome(std::to_string(code), conditions);
}

TEST(Evaluator, ComparesAndCalculates) {
    expectOutcome("true",
                  {"q = p + 1", "p = -p + q", "q = p * 2", "1 + q * 3 = 7", "5 - q - p = 2", "p < 1.5",
                   "big > 5000000000", "s = 'caf\u00E9'", "s <> 'CAF\u00C9'", "+s = -s", "t", "t = TRUE",
                   "t <> FALSE", "p = 1 OR p = 2 AND q = 3", "NOT p = 2", "p = 1 ORDER BY q DESC"});
    expectOutcome("false", {"p = q AND q = 2", "s = ''", "NOT t", "(p = 1 OR p = 2) AND q = 3"});
    expectFailure(OZMERROR_TYPE_MISMATCH, {"s = 1", "s <= 'x'", "t + 1 = 2", "t = 1", "MAX(p) = 1"});
    expectFailure(OZMERROR_IO_ERROR, {"t OR bad = 1", "FALSE AND bad IS NULL"});
}

TEST(Evaluator, TreatsAComparisonWithNullAsUnknown) {
    // Unknown selects nothing, and neither does NOT unknown; false and true decide AND and OR.
    expectOutcome("true", {"n IS NULL AND q = 2", "p IS NOT NULL", "-n + 1 IS NULL", "n OR t",
                           "n = 1 OR p = 1", "NOT (n = 1 AND p = 2)", "NOT (n AND FALSE)", "(n = 1) IS NULL",
                           "ANY holes = 2", "NOT EVERY holes = 3", "empty = '' AND empty IS NOT NULL"});
    expectOutcome("false", {"n = 1",
                            "n <> 1",
                            "n < 5",
                            "n = n",
                            "n = 'x'",
                            "n * 0 = 0",
                            "n",
                            "n AND t",
                            "p IS NULL",
                            "NOT n = 1",
                            "NOT n",
                            "NOT (NOT n)",
                            "n = 5 OR NOT (n = 5)",
                            "NOT (n = 1 OR p = 2)",
                            "NOT (n = 1 AND p = 1)",
                            "EVERY holes = 2",
                            "NOT EVERY holes = 2",
                            "NOT ANY holes = 3",
                            "empty IS NULL",
                            "empty <> ''"});
    // A null array has no elements, yet is no empty one.
    expectOutcome("true", {"NOT EVERY none = 1", "NOT ANY none = 1", "gone IS NULL"});
    expectOutcome("false", {"EVERY gone = 1", "NOT EVERY gone = 1", "NOT ANY gone = 1", "NOT gone = arr",
                            "NOT arr = gone"});
}

TEST(Evaluator, TakesTheWholeValueAsTheTruth) {
    expectOutcome(
        "true", {"wide", "quarter", "big AND wide", "NOT zero", "wide OR FALSE", "NOT (0.5 AND zero)", "c"});
    expectOutcome("false", {"NOT wide", "NOT quarter", "zero", "zero OR NOT quarter", "NOT 0.5"});
}

TEST(Evaluator, ComparesDateTimesByTheirMeaning) {
    expectOutcome("true",
                  {"stamp = utc", "utc = '20240229053000.000000-330'", "'20240229110000.000000+000' = stamp",
                   "stamp < later", "later > utc", "stamp <= utc", "stamp >= utc", "later <> stamp",
                   "early < stamp", "early = '19700101000059.999999+001'", "day > hours",
                   "hours < '00000001000000.000000:000'", "stamp IS NOT NULL"});
    expectOutcome("false", {"stamp <> utc", "stamp > later", "later <= utc", "day < hours", "stamp = n",
                            "NOT stamp = n"});
    expectFailure(OZMERROR_TYPE_MISMATCH,
                  {"stamp = day", "hours < later", "stamp = 'noon'", "stamp = ''", "stamp < 5",
                   "stamp = TRUE", "day = '20240229110000.000000+000'", "stamp = '00000001000000.000000:000'",
                   "stamp = '20230229110000.000000+000'", "stamp = '20240229250000.000000+000'",
                   "stamp = '20240229110000.000000:060'", "stamp = '20240229110000.000000+000 '",
                   "day = '00000000240000.000000:000'", "vague = stamp", "stamp = vague", "day + 1 = day"});
}

TEST(Evaluator, ComparesAChar16AsACharacter) {
    expectOutcome("true",
                  {"c = 'A'", "'A' = c", "c <> 'B'", "c < 'B'", "'B' >= c", "c <> 'AB'", "c = c", "c <> ''"});
    expectOutcome("false", {"c = 'a'", "c = 'AB'", "c > 'B'", "c = n", "NOT c = n"});
    expectFailure(OZMERROR_TYPE_MISMATCH, {"c = 65", "c < 'AB'", "c + 1 = 66", "c = TRUE", "c = stamp"});
}

TEST(Evaluator, NamesThePropertyOfARefusedComparison) {
    const struct {
        const char* condition;
        const char16_t* property;  ///< NULL: none is named.
        uint32_t isDateTime;
        OZMERROR refusal = OZMERROR_SUCCESS;
    } cases[] = {
        {"stamp = 'noon'", u"stamp", 1},
        {"'noon' = stamp", u"stamp", 1},
        {"(x.stamp) < day", u"stamp", 1},
        {"hours = stamp", u"hours", 1},
        {"s = 1", u"s", 0},
        {"1 = s", u"s", 0},
        {"ANY arr = 'x'", u"arr", 0},
        {"'a' = 1", nullptr, 0},
        {"p = 1", nullptr, 0, OZMERROR_NOT_FOUND},
        {"t + 1 = 2", nullptr, 0, OZMERROR_NOT_FOUND},
    };
    const FakeInstance instance = sampleInstance();
    for (const auto& [condition, property, isDateTime, refusal] : cases) {
        FakeCaller caller;
        ASSERT_EQ(caller.parse(widen(std::string("SELECT * FROM C x WHERE ") + condition)), OZMERROR_SUCCESS);
        uint32_t truth = 0;
        caller.evaluate(instance, truth);
        const OZMCQLSYMBOL* named = nullptr;
        uint32_t dateTime = 2;
        ASSERT_EQ(ozmCQLGetRefusedComparison(caller.parser(), &named, &dateTime), refusal) << condition;
        if (refusal) continue;
        EXPECT_EQ(named ? std::u16string(named->propertyName) : u"(none)", property ? property : u"(none)")
            << condition;
        EXPECT_EQ(dateTime, isDateTime) << condition;
    }
}

TEST(Evaluator, ReachesPropertiesThroughClassesAliasesAndObjects) {
    expectOutcome("true", {"x.p = 1", "C.q = 2", "C::p = 1", "x.C::q = 2", "e.p = 3", "x.e.p = 3",
                           "e.D::p = 3", "e.arr = 3", "e.missing IS NULL", "e ISA D AND e.p > p"});
    expectOutcome("false", {"e ISA C", "p ISA C"});
}

TEST(Evaluator, QuantifiesOverArrays) {
    expectOutcome("true", {"arr = 2", "2 < arr", "arr[*] = q", "ANY arr < 2", "2 < ANY arr", "EVERY arr < 4",
                           "0 < EVERY x.arr[*]", "EVERY arr <= q + 1", "arr = head", "arr <= other",
                           "arr = arr", "holes = 2", "ANY p = 1", "ANY torn = 1", "arr IS NOT NULL"});
    expectOutcome("false",
                  {"arr = 4", "3 < arr", "ANY arr < 1", "3 < ANY arr", "EVERY arr < 3", "1 < EVERY arr",
                   "arr = other", "ANY none = 1", "EVERY none = 1", "none = arr", "EVERY holes = 2"});
    expectFailure(OZMERROR_IO_ERROR, {"ANY torn = 3", "arr = torn"});
    expectFailure(OZMERROR_TYPE_MISMATCH, {"arr = 'x'", "arr + 1 = 2"});
}

TEST(Evaluator, DecidesForEachInstanceWhatIsAnArray) {
    FakeCaller caller;
    ASSERT_EQ(caller.parse(u"SELECT * FROM C WHERE e.p = 2"), OZMERROR_SUCCESS);
    const FakeInstance torn = {.arrays = {{u"e.p", {integerValue(1), kUnreadableValue}}}};
    const FakeInstance single = {.values = {{u"e.p", integerValue(2)}}};
    uint32_t truth = 0;
    EXPECT_EQ(caller.evaluate(torn, truth), OZMERROR_IO_ERROR);
    EXPECT_EQ(caller.evaluate(single, truth), OZMERROR_SUCCESS);  // Fails if the index 1 was left behind.
    EXPECT_EQ(truth, 1U);
}

TEST(Evaluator, FailsOnFormsThatAreOnlyParsed) {
    expectFailure(OZMERROR_FAILURE,
                  {"t OR q / 2 = 1", "n / 2 = 1", "s || 'x' = 'y'", "p = #'OK'", "#'OK' = p", "p#'OK' = 1",
                   "x.p#'OK' = 1", "e.D::p#'OK' = 3", "p CLASSQUALIFIER Key = 1", "p PROPERTYQUALIFIER Key",
                   "x.p PROPERTYQUALIFIER Key = 1", "e.D::p PROPERTYQUALIFIER Key = 3"});
    expectFailure(OZMERROR_NOT_IMPLEMENTED,
                  {"arr[1] = 2", "arr[0 .. 1, *] = 2", "e[0].p = 3", "ANY arr + 1 = 3", "ANY 5 = 5",
                   "ANY arr = #'OK'", "#'OK' = EVERY arr"});
    expectFailure(OZMERROR_INVALID_FORMAT, {"(e).p = 3"});
}

/// Makes up conditions over p, q and r, and works out their value as it goes.
class RandomConditions {
public:
    /// Holds is empty when the condition is unknown.
    struct Condition {
        std::string text;
        std::optional<bool> holds;
    };

    FakeInstance instance;

    Condition next() {
        for (const char16_t* name : {u"p", u"q", u"r"})
            instance.values[name] = below(5) ? integerValue(below(7) - 3) : kNullValue;
        return condition(3);
    }

private:
    struct Number {
        std::string text;
        std::optional<double> value;
    };

    int below(int limit) { return static_cast<int>(random_() % limit); }

    Number leaf() {
        if (below(2)) {
            const int halves = below(13) - 6;
            return {halves % 2 ? std::to_string(halves / 2.0) : std::to_string(halves / 2), halves / 2.0};
        }
        const std::string name(1, "pqr"[below(3)]);
        const OZMVARIANT& value = instance.values.at(widen(name));
        if (value.type & OZMCQL_NULL_BIT) return {name};
        return {name, value.value.sint64};
    }

    Number number(int depth) {
        if (depth == 0 || below(3) == 0) return leaf();
        const Number a = number(depth - 1), b = number(depth - 1);
        const int op = below(4);
        const std::string text = op == 3 ? "-(" + a.text + ") * (" + b.text + ")"
                                         : "(" + a.text + ") " + "+-*"[op] + " (" + b.text + ")";
        if (!a.value || !b.value) return {text};
        const double results[] = {*a.value + *b.value, *a.value - *b.value, *a.value * *b.value,
                                  -*a.value * *b.value};
        return {text, results[op]};
    }

    Condition comparison() {
        const Number a = number(2), b = number(2);
        const int op = below(7);
        if (op == 6) return {a.text + " IS NULL", !a.value};
        const char* spellings[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
        const std::string text = a.text + spellings[op] + b.text;
        if (!a.value || !b.value) return {text};
        const double x = *a.value, y = *b.value;
        const bool results[] = {x == y, x != y, x<y, x <= y, x> y, x >= y};
        return {text, results[op]};
    }

    Condition condition(int depth) {
        if (depth == 0) return comparison();
        const Condition a = condition(below(depth)), b = condition(below(depth));
        const auto x = a.holds, y = b.holds;
        switch (below(3)) {
            case 0: {
                if (x == true || y == true) return {a.text + " OR " + b.text, true};
                return {a.text + " OR " + b.text, x && y ? std::optional(false) : std::nullopt};
            }
            case 1: {
                const std::string text = "(" + a.text + ") AND (" + b.text + ")";
                if (x == false || y == false) return {text, false};
                return {text, x && y ? std::optional(true) : std::nullopt};
            }
            default: return {"NOT (" + a.text + ")", x ? std::optional(!*x) : std::nullopt};
        }
    }

    std::mt19937 random_{20};
};

TEST(Evaluator, AgreesWithAnIndependentModelOnRandomConditions) {
    RandomConditions conditions;
    for (int i = 0; i < 2000; ++i) {
        const auto [text, holds] = conditions.next();
        ASSERT_EQ(outcomeOf(text, conditions.instance), holds == true ? "true" : "false") << text;
    }
}

}  // namespace
}  // namespace kelvor::test
