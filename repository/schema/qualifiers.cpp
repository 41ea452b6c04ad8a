#include "schema/qualifiers.h"

#include <algorithm>

#include "ozmrepository/rows.h"
#include "schema/qualifier_types.h"
#include "statistics.h"
#include "values/making.h"
#include "values/unstorable.h"
#include "values/variants.h"

namespace kelvor::repo {
namespace {

using Row = OZMREPQUALIFIERROW;

OZMERROR ozmrepintInsertQualifier(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& elementID,
                                  const CIMQualifier& qualifier) {
    QualifierTypeRow declaration;
    OZM_TRY(ozmrepintGetQualifierType(handle, namespaceID, formatStringParam(qualifier.name), declaration));
    Held<Row> row;
    row.elementID = elementID;
    row.qualifierTypeID = declaration.id;
    row.flags = flagIf(qualifier.propagated, OZMREP_PROPAGATED);
    OZM_TRY(carriedBy(setValue(row.value, qualifier.value), u"qualifier", qualifier.name));
    return handle->store->qualifiers.insert(row);
}

OZMERROR makeQualifier(OZMREPHANDLE* handle, const KnownQualifierType& declaration, const Row& row,
                       CIMQualifier** qualifier) {
    OwnedString name(newString(declaration.name));
    OwnedValue value;
    OZM_TRY(variantToCCIM(handle, &row.value.variant, out(value)));
    CIMQualifier* made = newQualifier(name.get(), declaration.flavors, value.get(), declaration.type,
                                      row.flags & OZMREP_PROPAGATED);
    return deliver(made, qualifier, name, value);
}

OZMERROR addQualifier(OZMREPHANDLE* handle, const Row& row, OwnedList<CIMQualifier>& qualifiers) {
    const KnownQualifierType* declaration = nullptr;
    OZM_TRY(knownQualifierType(handle, row.qualifierTypeID, declaration));
    OwnedQualifier qualifier;
    OZM_TRY(makeQualifier(handle, *declaration, row, out(qualifier)));
    return addTo(qualifiers, std::move(qualifier));
}

}  // namespace

OZMERROR ozmrepintInsertQualifiers(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& elementID,
                                   const CIMList* qualifiers) {
    const CountedScope counted(handle->store->statistics, Statistic::InsertQualifiers);
    for (const CIMQualifier* qualifier : elements<CIMQualifier>(qualifiers)) {
        const OZMERROR inserted = ozmrepintInsertQualifier(handle, namespaceID, elementID, *qualifier);
        OZM_TRY(ignoringDuplicate(ignoringNotFound(inserted)));
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintGetQualifierListByElement(OZMREPHANDLE* handle, const OZMDBID& elementID,
                                            OwnedList<CIMQualifier>& qualifiers) {
    const CountedScope counted(handle->store->statistics, Statistic::GetQualifiers);
    OwnedEnumerator rows;
    const OZMERROR selected = ozmrepintGetQualifiersByElement(handle, &elementID, out(rows));
    if (selected != OZMERROR_SUCCESS) return ignoringNotFound(selected);
    return qlistEnumToCCIM(handle, rows.get(), out(qualifiers));
}

OZMERROR ozmrepintDeleteQualifiers(OZMREPHANDLE* handle, const OZMDBID& elementID) {
    return handle->store->qualifiers.removeAll<repQualifiersElementCompareFunc>({elementID});
}

OZMERROR ozmrepintIsQualifierTypeUsed(OZMREPHANDLE* handle, const OZMDBID& qualifierTypeID, bool& used) {
    const auto repQualifiersTypeUsedFunc = [&](const Row& row) {
        return sameID(row.qualifierTypeID, qualifierTypeID) ? OZMERROR_ACTION_CANCELLED : OZMERROR_SUCCESS;
    };
    const OZMERROR walked = handle->store->qualifiers.scan(repQualifiersTypeUsedFunc);
    used = walked == OZMERROR_ACTION_CANCELLED;
    return used ? OZMERROR_SUCCESS : walked;
}

}  // namespace kelvor::repo

using namespace kelvor;
using namespace kelvor::repo;

OZMERROR qualifierToCCIM(OZMREPHANDLE* handle, const OZMREPQUALIFIERTYPEREC* declaration,
                         const OZMREPQUALIFIERROW* row, CIMQualifier** qualifier) {
    return guarded([&] {
        KnownQualifierType description{};
        OZM_TRY(describeQualifierType(*declaration, description));
        return makeQualifier(handle, description, *row, qualifier);
    });
}

OZMERROR qlistEnumToCCIM(OZMREPHANDLE* handle, OZMENUMERATOR* rows, CIMList** qualifiers) {
    OwnedList<CIMQualifier> list = newListOf<CIMQualifier>();
    OZM_TRY(forEachItem<Held<Row>>(
        rows, [&](const Row& row) { return ignoringNotFound(addQualifier(handle, row, list)); }));
    return deliver(list.release(), qualifiers);
}

OZMERROR ozmrepintHasQualifier(OZMREPHANDLE*, const char16_t* name, const CIMList* qualifiers,
                               uint32_t* found) {
    const auto all = elements<CIMQualifier>(qualifiers);
    *found = std::any_of(all.begin(), all.end(), [&](const CIMQualifier* qualifier) {
        return hasText(qualifier->name) && nameOf(qualifier) == viewOf(name);
    });
    return OZMERROR_SUCCESS;
}
