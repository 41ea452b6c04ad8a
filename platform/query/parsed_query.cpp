#include "parsed_query.h"

#include "candidate.h"

namespace kelvor::query {
namespace {

/// A parse takes some sixty bytes for each character, which a client must not be free to multiply.
constexpr uint32_t kLongestQuery = 2 * 1024 * 1024;

ReturnCode* resultOf(OZMERROR code) {
    switch (code) {
        case OZMERROR_SUCCESS: return success();
        case OZMERROR_OUT_OF_MEMORY: return outOfMemory();
        case OZMERROR_TYPE_MISMATCH:
            return failure(CIM_ERR_INVALID_QUERY,
                           u"The query applies an operator to a value of the wrong type");
        case OZMERROR_NOT_IMPLEMENTED:
            return failure(CIM_ERR_NOT_SUPPORTED, u"The query uses a form that is not supported");
        default: return failure(CIM_ERR_FAILED, u"The query could not be evaluated");
    }
}

}  // namespace

ReturnCode* ParsedQuery::parse(const CIMString& text) {
    if (text.length > kLongestQuery) return failure(CIM_ERR_INVALID_QUERY, u"The query is too long");
    const OZMCQLCALLBACKS callbacks = {Schema::validateClass, Schema::resolveProperty};
    CIM_TRY(resultOf(ozmCQLCreateParser(&callbacks, out(parser_), &schema_)));

    const OZMERROR parsed = ozmCQLParse(parser_.get(), text.buffer);
    OwnedReturnCode refusal = schema_.endParse();
    if (parsed == OZMERROR_INVALID_FORMAT) {
        if (refusal) return refusal.release();
        return failure(CIM_ERR_INVALID_QUERY, u"The query is malformed, ambiguous or too complex");
    }
    CIM_TRY(resultOf(parsed));
    CIM_TRY(resultOf(listFromClasses()));
    return resultOf(listSelectedNames());
}

OZMERROR ParsedQuery::listFromClasses() {
    OwnedEnumerator symbols;
    OZM_TRY(ozmCQLEvaluateFromClause(parser_.get(), out(symbols)));
    fromPaths_.reset(newCIMObjectPathList());
    return forEachItem<const OZMCQLSYMBOL*>(symbols.get(), [&](const OZMCQLSYMBOL* symbol) {
        fromClasses_.push_back(symbol);
        return isSuccessfulFree(append(fromPaths_.get(), schema_.pathOf(*symbol))) ? OZMERROR_SUCCESS
                                                                                   : OZMERROR_OUT_OF_MEMORY;
    });
}

OZMERROR ParsedQuery::listSelectedNames() {
    OwnedList<CIMString> names(newList(kListString));
    if (!names) return OZMERROR_OUT_OF_MEMORY;
    OwnedEnumerator symbols;
    const OZMERROR listed = ozmCQLEvaluateSelectClause(parser_.get(), out(symbols));
    if (listed == OZMERROR_NOT_FOUND) {  // It names no property.
        selectedNames_ = std::move(names);
        return OZMERROR_SUCCESS;
    }
    OZM_TRY(listed);
    bool all = false;
    OZM_TRY(forEachItem<const OZMCQLSYMBOL*>(symbols.get(), [&](const OZMCQLSYMBOL* symbol) {
        all = all || std::u16string_view(symbol->propertyName) == u"*";
        if (all) return OZMERROR_SUCCESS;
        return isSuccessfulFree(append(names.get(), OwnedString(newString(symbol->propertyName))))
                   ? OZMERROR_SUCCESS
                   : OZMERROR_OUT_OF_MEMORY;
    }));
    if (!all) selectedNames_ = std::move(names);
    return OZMERROR_SUCCESS;
}

ReturnCode* ParsedQuery::evaluate(const CIMInstance& instance, bool& matches) {
    const OZMERROR tested = test(instance, matches);
    if (tested == OZMERROR_TYPE_MISMATCH) {
        if (ReturnCode* named = refusedComparison()) return named;
    }
    return resultOf(tested);
}

/// Names the property whose comparison the engine refused; NULL when it was no comparison with one.
ReturnCode* ParsedQuery::refusedComparison() const {
    const OZMCQLSYMBOL* property = nullptr;
    uint32_t isDateTime = 0;
    if (ozmCQLGetRefusedComparison(parser_.get(), &property, &isDateTime) != OZMERROR_SUCCESS || !property)
        return nullptr;
    if (isDateTime) {
        return newReturnCodeFmt(CIM_ERR_INVALID_QUERY,
                                u"Property %s cannot be compared: a date-time compares only with a complete "
                                u"date-time of its kind, a time stamp with a time stamp, an interval with an "
                                u"interval",
                                property->propertyName);
    }
    return newReturnCodeFmt(CIM_ERR_INVALID_QUERY, u"Property %s is compared with a value of another type",
                            property->propertyName);
}

OZMERROR ParsedQuery::test(const CIMInstance& instance, bool& matches) {
    matches = false;
    for (const OZMCQLSYMBOL* fromClass : fromClasses_) {
        if (!matches) OZM_TRY(schema_.derivesFrom(getInstanceName(&instance), *fromClass, matches));
    }
    if (!matches) return OZMERROR_SUCCESS;

    Candidate candidate(instance, schema_);
    const OZMCQLEVALCONTEXT context = candidate.context();
    uint32_t truth = 0;
    OZM_TRY(ozmCQLEvaluateWhereClause(parser_.get(), &context, &truth));
    matches = truth != 0;
    return OZMERROR_SUCCESS;
}

}  // namespace kelvor::query
