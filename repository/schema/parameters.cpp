#include "schema/parameters.h"

#include "ozmrepository/conversions.h"
#include "schema/qualifiers.h"
#include "store/directory.h"
#include "store/elements.h"
#include "values/making.h"
#include "values/unstorable.h"

namespace kelvor::repo {
namespace {

using Row = OZMREPPARAMETERROW;

OZMERROR ozmrepintGetParameterByPK(OZMREPHANDLE* handle, const OZMDBID& elementID, Row& row) {
    return handle->store->parameters.find(Row{elementID}, row);
}

/// The class that a reference parameter declares; an array declares its class as a single reference
/// does. OZMERROR_NOT_FOUND when that class does not exist.
OZMERROR repParameteresGetReferenceID(OZMREPHANDLE* handle, const OZMDBID& namespaceID,
                                      const CIMProperty* parameter, OZMDBID& classID) {
    return classIDFromCIMProperty(handle, &namespaceID, parameter, &classID);
}

OZMERROR ozmrepintInsertParameter(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& methodID,
                                  const CIMProperty* parameter) {
    if (!parameter->value) return OZMERROR_OBJECT_INVALID;
    Row row = {.type = parameter->value->type, .referenceClassID = OZMDB_NO_ID};
    OZM_TRY(
        ozmrepintInsertElement(handle, ElementType::Parameter, methodID, parameter->name, 0, row.elementID));
    if (elementTypeOf(row.type) == kTypeReference) {
        // One that does not exist leaves none.
        OZM_TRY(ignoringNotFound(
            repParameteresGetReferenceID(handle, namespaceID, parameter, row.referenceClassID)));
    }
    OZM_TRY(handle->store->parameters.insert(row));
    return carriedBy(ozmrepintInsertQualifiers(handle, namespaceID, row.elementID, parameter->qualifiers),
                     u"parameter", parameter->name);
}

OZMERROR repParametersGetReferenceValue(OZMREPHANDLE* handle, const Row& row, CIMValue** value) {
    OwnedPath path;
    OZM_TRY(classIDToCIMObjectPath(handle, &row.referenceClassID, out(path)));
    OwnedString className = copyOf(path->className);
    if (!className) return OZMERROR_OUT_OF_MEMORY;
    if (isArrayType(row.type)) path.reset();
    OZM_TRY(deliverValue(row.type, path, value));
    setCIMValueReferenceType(*value, className.release());
    return OZMERROR_SUCCESS;
}

OZMERROR addParameter(OZMREPHANDLE* handle, const OZMREPELEMENT& element, bool includeQualifiers,
                      OwnedList<CIMProperty>& parameters) {
    Row row{};
    OwnedString name;
    OwnedList<CIMQualifier> qualifiers;
    OwnedValue value;
    OZM_TRY(ozmrepintGetParameterByPK(handle, element.id, row));
    OZM_TRY(varstringToCCIM(&element.name.string, out(name)));
    if (includeQualifiers) OZM_TRY(ozmrepintGetQualifierListByElement(handle, element.id, qualifiers));
    if (elementTypeOf(row.type) == kTypeReference) {
        OZM_TRY(ignoringNotFound(repParametersGetReferenceValue(handle, row, out(value))));
    }
    OwnedProperty parameter;
    OZM_TRY(deliver(newProperty(name.get(), nullptr, value.get(), row.type, qualifiers.get(),
                                element.flags & OZMREP_PROPAGATED),
                    out(parameter), name, value, qualifiers));
    return addTo(parameters, std::move(parameter));
}

}  // namespace

OZMERROR ozmrepintInsertReturnType(OZMREPHANDLE* handle, const OZMDBID& methodID, CIMType type) {
    return handle->store->parameters.insert(
        {.elementID = methodID, .type = type, .referenceClassID = OZMDB_NO_ID});
}

OZMERROR ozmrepintGetReturnType(OZMREPHANDLE* handle, const OZMDBID& methodID, CIMType& type) {
    Row row{};
    OZM_TRY(ozmrepintGetParameterByPK(handle, methodID, row));
    type = row.type;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintInsertParameters(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& methodID,
                                   const CIMList* parameters) {
    for (const CIMProperty* parameter : elements<CIMProperty>(parameters)) {
        OZM_TRY(ignoringDuplicate(ozmrepintInsertParameter(handle, namespaceID, methodID, parameter)));
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintGetParameters(OZMREPHANDLE* handle, const OZMDBID& methodID, bool includeQualifiers,
                                OwnedList<CIMProperty>& parameters) {
    return forEachElement(handle, ElementType::Parameter, methodID, [&](const OZMREPELEMENT& element) {
        return ignoringNotFound(addParameter(handle, element, includeQualifiers, parameters));
    });
}

OZMERROR ozmrepintDeleteParameters(OZMREPHANDLE* handle, const OZMDBID& methodID) {
    auto& table = handle->store->parameters;
    OZM_TRY(table.removeAll({methodID}));
    return ozmrepintDeleteElementsByScopingID(handle, ElementType::Parameter, methodID,
                                              [&](const OZMDBID& id) {
                                                  OZM_TRY(ozmrepintDeleteQualifiers(handle, id));
                                                  return table.removeAll({id});
                                              });
}

}  // namespace kelvor::repo
