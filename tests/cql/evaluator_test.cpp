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

TEST(Evaluator, TreatsNullAsNeitherEqualNorTrue) {
    expectOutcome("true",
                  {"n IS NULL AND q = 2", "p IS NOT NULL", "-n + 1 IS NULL", "NOT n = 1", "NOT n", "n OR t"});
    expectOutcome("false",
                  {"n = 1", "n <> 1", "n < 5", "n = n", "n = 'x'", "n * 0 = 0", "n", "n AND t", "p IS NULL"});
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
    struct Condition {
        std::string text;
        bool holds;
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
        const auto x = a.value, y = b.value;
        const bool results[] = {x == y, x != y, (x < y), x <= y, (x > y), x >= y};
        return {a.text + spellings[op] + b.text, x && y && results[op]};
    }

    Condition condition(int depth) {
        if (depth == 0) return comparison();
        const Condition a = condition(below(depth)), b = condition(below(depth));
        switch (below(3)) {
            case 0: return {a.text + " OR " + b.text, a.holds || b.holds};
            case 1: return {"(" + a.text + ") AND (" + b.text + ")", a.holds && b.holds};
            default: return {"NOT (" + a.text + ")", !a.holds};
        }
    }

    std::mt19937 random_{20};
};

TEST(Evaluator, AgreesWithAnIndependentModelOnRandomConditions) {
    RandomConditions conditions;
    for (int i = 0; i < 2000; ++i) {
        const auto [text, holds] = conditions.next();
        ASSERT_EQ(outcomeOf(text, conditions.instance), holds ? "true" : "false") << text;
    }
}

}  // namespace
}  // namespace kelvor::test
