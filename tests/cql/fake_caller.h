// A caller of the engine with two classes and one instance, for the tests and the fuzzer.
//
// The class C has every property but "onlyD" and "missing"; the class D has "p" and "onlyD".
#pragma once

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ozmcql.h"
#include "ozmlib/text.h"

namespace kelvor::test {

inline OZMVARIANT integerValue(int64_t value) {
    return {OZMVARIANT_SINT64, 0, {.sint64 = value}};
}
inline OZMVARIANT booleanValue(bool value) {
    return {OZMVARIANT_BOOLEAN, 0, {.uint64 = value}};
}
inline OZMVARIANT textValue(const char16_t* text, uint16_t type = OZMVARIANT_STRING) {
    return {type, static_cast<uint32_t>(viewOf(text).size()), {.string = text}};
}
inline OZMVARIANT dateTimeValue(const char16_t* text) {
    return textValue(text, OZMCQL_DATETIME);
}
/// With a value word that would pass for true.
inline constexpr OZMVARIANT kNullValue = {OZMVARIANT_UINT32 | OZMCQL_NULL_BIT, 0, {.uint64 = 1}};
/// Reading it fails with OZMERROR_IO_ERROR.
inline constexpr OZMVARIANT kUnreadableValue = {0xFF};

/// By name, which is "e.p" for a member. A text counts as an instance of the class that it names.
struct FakeInstance {
    std::map<std::u16string, OZMVARIANT> values;
    std::map<std::u16string, std::vector<OZMVARIANT>> arrays;
    std::set<std::u16string> nullArrays;
};

inline FakeInstance sampleInstance() {
    const auto one = integerValue(1), two = integerValue(2), three = integerValue(3);
    return {.values = {{u"p", one},
                       {u"q", two},
                       {u"big", integerValue(5'000'000'001)},
                       {u"s", textValue(u"caf\u00E9")},
                       {u"t", booleanValue(true)},
                       {u"n", kNullValue},
                       {u"e", textValue(u"D")},
                       {u"e.p", three},
                       {u"bad", kUnreadableValue},
                       {u"empty", textValue(u"")},
                       {u"c", {OZMCQL_CHAR16, 0, {.uint16 = u'A'}}},
                       {u"wide", {OZMVARIANT_UINT64, 0, {.uint64 = uint64_t{1} << 32}}},
                       {u"quarter", {OZMVARIANT_REAL64, 0, {.real64 = 2.25}}},
                       {u"zero", {OZMVARIANT_REAL32, 0, {.real32 = 0}}},
                       {u"stamp", dateTimeValue(u"20240229120000.000000+060")},
                       {u"utc", dateTimeValue(u"20240229110000.000000+000")},
                       {u"later", dateTimeValue(u"20240229103000.000001-030")},
                       {u"early", dateTimeValue(u"19691231235959.999999+000")},
                       {u"day", dateTimeValue(u"00000001000000.000000:000")},
                       {u"hours", dateTimeValue(u"00000000235959.999999:000")},
                       {u"vague", dateTimeValue(u"2024022912****.******+000")}},
            .arrays = {{u"arr", {one, two, three}},
                       {u"head", {one, two}},
                       {u"other", {one, three, three}},
                       {u"none", {}},
                       {u"holes", {kNullValue, two}},
                       {u"torn", {one, kUnreadableValue, three}},
                       {u"e.arr", {three}}},
            .nullArrays = {u"gone"}};
}

/// Holds a collector pointer: keep it on the stack. A nameless symbol ends the process.
class FakeCaller {
public:
    FakeCaller() {
        const OZMCQLCALLBACKS callbacks = {validateClass, resolveProperty};
        if (ozmCQLCreateParser(&callbacks, out(parser_), this) != OZMERROR_SUCCESS) std::abort();
    }

    OZMCQLPARSER* parser() const { return parser_.get(); }

    OZMERROR parse(const std::u16string& query) { return ozmCQLParse(parser(), query.c_str()); }

    static OZMCQLEVALCONTEXT contextOf(const FakeInstance& instance) {
        return {const_cast<FakeInstance*>(&instance), isA, propertyType, propertyValue};
    }

    OZMERROR evaluate(const FakeInstance& instance, uint32_t& truth) {
        const OZMCQLEVALCONTEXT context = contextOf(instance);
        return ozmCQLEvaluateWhereClause(parser(), &context, &truth);
    }

private:
    static std::u16string required(const char16_t* name) {
        if (!name) std::abort();
        return name;
    }

    static OZMERROR validateClass(OZMCQLPARSER*, OZMCQLSYMBOL* symbol) {
        const std::u16string name = required(symbol->className);
        return name == u"C" || name == u"D" ? OZMERROR_SUCCESS : OZMERROR_NOT_FOUND;
    }

    static OZMERROR resolveProperty(OZMCQLPARSER* parser, OZMCQLSYMBOL* symbol) {
        OZM_TRY(validateClass(parser, symbol));
        const std::u16string name = required(symbol->propertyName);
        const bool known = viewOf(symbol->className) == u"C"
                               ? name != u"onlyD" && name != u"missing"
                               : name == u"onlyD" || name == u"p" || name == u"*";
        return known ? OZMERROR_SUCCESS : OZMERROR_NOT_FOUND;
    }

    static const FakeInstance& instanceOf(const OZMCQLPARSER* parser) {
        return *static_cast<const FakeInstance*>(parser->context.instance);
    }

    static std::u16string keyOf(const OZMCQLSYMBOL* symbol, const OZMCQLSYMBOL* member) {
        return required(symbol->propertyName) + (member ? u"." + required(member->propertyName) : u"");
    }

    static OZMERROR isA(OZMCQLPARSER*, const OZMVARIANT* value, const OZMCQLSYMBOL* symbol) {
        if (value->type != OZMVARIANT_STRING) return OZMERROR_TYPE_MISMATCH;
        return value->value.string == required(symbol->className) ? OZMERROR_SUCCESS : OZMERROR_NOT_FOUND;
    }

    static OZMERROR propertyType(OZMCQLPARSER* parser, const OZMCQLSYMBOL* symbol, const OZMCQLSYMBOL* member,
                                 uint16_t* type) {
        const FakeInstance& instance = instanceOf(parser);
        const std::u16string key = keyOf(symbol, member);
        *type = instance.arrays.contains(key) || instance.nullArrays.contains(key) ? OZMCQL_ARRAY_BIT : 0;
        return OZMERROR_SUCCESS;
    }

    static OZMERROR propertyValue(OZMCQLPARSER* parser, const OZMCQLSYMBOL* symbol,
                                  const OZMCQLSYMBOL* member, OZMVARIANT* value) {
        const FakeInstance& instance = instanceOf(parser);
        const std::u16string key = keyOf(symbol, member);
        const int32_t index = (member ? member : symbol)->arrayIndex;
        if (instance.nullArrays.contains(key)) {
            if (index != OZMCQL_WHOLE_VALUE) return OZMERROR_NOT_IN_RANGE;
            *value = {OZMCQL_ARRAY_BIT | OZMCQL_NULL_BIT};
            return OZMERROR_SUCCESS;
        }
        if (const auto array = instance.arrays.find(key); array != instance.arrays.end()) {
            if (index >= std::ssize(array->second)) return OZMERROR_NOT_IN_RANGE;
            *value = index == OZMCQL_WHOLE_VALUE ? OZMVARIANT{OZMCQL_ARRAY_BIT} : array->second[index];
        } else {
            if (index > 0) return OZMERROR_NOT_IN_RANGE;
            *value = instance.values.contains(key) ? instance.values.at(key) : kNullValue;
        }
        return value->type == kUnreadableValue.type ? OZMERROR_IO_ERROR : OZMERROR_SUCCESS;
    }

    Owned<OZMCQLPARSER, ozmCQLDestroyParser> parser_;
};

}  // namespace kelvor::test
