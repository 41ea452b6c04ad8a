#include "associations/references.h"

#include "cimapi.h"

namespace kelvor::repo {
namespace {

using Row = OZMREPREFERENCEROW;

struct End {
    OZMDBID id;
    const char16_t* role;  ///< Lent by the reference.
};

OZMERROR findEnds(const CIMList* properties, const FindEnd& findEnd, std::vector<End>& ends) {
    for (const CIMProperty* property : elements<CIMProperty>(properties)) {
        if (!propertyIsRefType(property) || !hasText(property->name)) continue;
        End end = {.role = property->name->buffer};
        const OZMERROR found = findEnd(property, end.id);
        OZM_TRY(ignoringNotFound(found));
        if (found == OZMERROR_SUCCESS) ends.push_back(end);
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintInsertReference(Store& store, const OZMDBID& associationID, const End& from,
                                  const End& to) {
    Held<Row> row;
    row.refID = from.id;
    row.associationID = associationID;
    row.associatorID = to.id;
    OZM_TRY(setText(row.refRole, from.role));
    OZM_TRY(setText(row.associatorRole, to.role));
    OZM_TRY(store.references.insert(row));
    if (store.associationEnds) store.associationEnds->emplace(numberOf(associationID), numberOf(from.id));
    return OZMERROR_SUCCESS;
}

OZMERROR loadAssociationEnds(Store& store) {
    if (store.associationEnds) return OZMERROR_SUCCESS;
    decltype(store.associationEnds)::value_type ends;
    OZM_TRY(store.references.scan([&](const Row& row) {
        ends.emplace(numberOf(row.associationID), numberOf(row.refID));
        return OZMERROR_SUCCESS;
    }));
    store.associationEnds = std::move(ends);
    return OZMERROR_SUCCESS;
}

}  // namespace

OZMERROR ozmrepintInsertRefsAssocs(OZMREPHANDLE* handle, const OZMDBID& associationID,
                                   const CIMList* properties, const FindEnd& findEnd) {
    std::vector<End> ends;
    OZM_TRY(findEnds(properties, findEnd, ends));
    for (const End& from : ends) {
        for (const End& to : ends) {
            if (&from != &to) OZM_TRY(ozmrepintInsertReference(*handle->store, associationID, from, to));
        }
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintDeleteReferenceByElement(OZMREPHANDLE* handle, const OZMDBID& associationID) {
    Store& store = *handle->store;
    OZM_TRY(loadAssociationEnds(store));
    auto& ends = *store.associationEnds;
    const uint64_t association = numberOf(associationID);
    for (auto end = ends.lower_bound({association, 0}); end != ends.end() && end->first == association;) {
        const Row key = {.refID = {.counter = end->second}, .associationID = associationID};
        OZM_TRY(store.references.removeAll<repReferencesAssociationCompareFunc>(key));
        end = ends.erase(end);
    }
    return OZMERROR_SUCCESS;
}

}  // namespace kelvor::repo
