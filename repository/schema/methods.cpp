#include "schema/methods.h"

#include "ozmrepository/conversions.h"
#include "schema/parameters.h"
#include "schema/propagation.h"
#include "schema/qualifiers.h"
#include "statistics.h"
#include "store/elements.h"
#include "values/making.h"
#include "values/unstorable.h"

namespace kelvor::repo {
namespace {

OZMERROR insertMethod(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& classID,
                      const CIMMethod* method) {
    const uint32_t flags =
        flagIf(method->propagated, OZMREP_PROPAGATED) | flagIf(methodIsOverride(method), OZMREP_OVERRIDE);
    OZMDBID id{};
    OZM_TRY(ozmrepintInsertElement(handle, ElementType::Method, classID, method->name, flags, id));
    OZM_TRY(ozmrepintInsertReturnType(handle, id, method->returnType));
    OZM_TRY(carriedBy(ozmrepintInsertParameters(handle, namespaceID, id, method->parameters), u"method",
                      method->name));
    return carriedBy(ozmrepintInsertQualifiers(handle, namespaceID, id, method->qualifiers), u"method",
                     method->name);
}

/// An ancestor's method that a nearer class declares again only passes its qualifiers on to that one.
OZMERROR addMethod(OZMREPHANDLE* handle, const OZMREPELEMENT& element, bool inherited, bool includeQualifiers,
                   OwnedList<CIMMethod>& methods) {
    OwnedString name;
    OZM_TRY(varstringToCCIM(&element.name.string, out(name)));
    CIMMethod* overriding = inherited ? findByName<CIMMethod>(methods.get(), viewOf(name.get())) : nullptr;
    if (overriding && !includeQualifiers) return OZMERROR_SUCCESS;

    CIMType returnType = kTypeInvalid;
    OwnedList<CIMQualifier> qualifiers;
    OwnedList<CIMProperty> parameters;
    OZM_TRY(ozmrepintGetReturnType(handle, element.id, returnType));
    if (includeQualifiers) OZM_TRY(ozmrepintGetQualifierListByElement(handle, element.id, qualifiers));
    OZM_TRY(ozmrepintGetParameters(handle, element.id, includeQualifiers, parameters));

    OwnedMethod method;
    OZM_TRY(deliver(newMethod(name.get(), nullptr, inherited, qualifiers.get(), returnType, parameters.get()),
                    out(method), name, qualifiers, parameters));
    if (element.flags & OZMREP_OVERRIDE) setMethodOverride(method.get());
    if (inherited) dropRestricted(*method);
    markPropagated(*method, inherited);
    if (overriding) {
        mergeQualifiers(*overriding, *method);
        return OZMERROR_SUCCESS;
    }
    return addTo(methods, std::move(method));
}

OZMERROR repMethodsGetLocal(OZMREPHANDLE* handle, const OZMDBID& classID, bool inherited,
                            bool includeQualifiers, OwnedList<CIMMethod>& methods) {
    return forEachElement(handle, ElementType::Method, classID, [&](const OZMREPELEMENT& element) {
        return ignoringNotFound(addMethod(handle, element, inherited, includeQualifiers, methods));
    });
}

}  // namespace

OZMERROR ozmrepintInsertMethods(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& classID,
                                const CIMList* methods) {
    const CountedScope counted(handle->store->statistics, Statistic::InsertMethods);
    for (const CIMMethod* method : elements<CIMMethod>(methods)) {
        OZM_TRY(ignoringDuplicate(insertMethod(handle, namespaceID, classID, method)));
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintGetMethods(OZMREPHANDLE* handle, const KnownClass& known, const Reading& reading,
                             OwnedList<CIMMethod>& methods) {
    const CountedScope counted(handle->store->statistics, Statistic::GetMethods);
    for (const OZMDBID& classID : reading.classesOf(known)) {
        const bool inherited = !sameID(classID, known.lineage.front());
        OZM_TRY(repMethodsGetLocal(handle, classID, inherited, reading.includeQualifiers, methods));
    }
    return reading.localOnly ? OZMERROR_SUCCESS : ensureList<CIMMethod>(methods);
}

OZMERROR ozmrepintDeleteMethods(OZMREPHANDLE* handle, const OZMDBID& classID) {
    return ozmrepintDeleteElementsByScopingID(handle, ElementType::Method, classID, [&](const OZMDBID& id) {
        OZM_TRY(ozmrepintDeleteQualifiers(handle, id));
        return ozmrepintDeleteParameters(handle, id);
    });
}

}  // namespace kelvor::repo
