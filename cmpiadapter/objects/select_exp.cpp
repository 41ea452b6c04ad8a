// CMPISelectExp, over an expression of the query service.
#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

CIMSelectExp* validExpression(const CMPISelectExp* self) {
    CIMSelectExp* expression = contentOf(self);
    return expression && isValidCIMSelectExp(expression) ? expression : nullptr;
}

CMPIStatus releaseExpression(CMPISelectExp* self) {
    CIMSelectExp* expression = validExpression(self);
    release(self);
    if (!expression) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    if (recordOf(self).lifetime == Lifetime::Lent) return kOk;
    ReturnCode* closed = closeCIMSelectExp(expression);
    return succeeded(closed) ? kOk : toStatus(closed);
}

CMPISelectExp* clone(const CMPISelectExp* self, CMPIStatus* status) {
    const CIMSelectExp* expression = validExpression(self);
    if (!expression) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    CIMSelectExp* copy = nullptr;
    ReturnCode* copied = copyCIMSelectExp(expression, &copy);
    if (!succeeded(copied)) return fail(status, toStatus(copied));
    return made(wrap<CMPISelectExp>(copy, Lifetime::Cloned), status);
}

/// Keeps the query service's reason, which names what it refused, in place of the code's name.
CMPIStatus withReason(ReturnCode* result) {
    CIMString* reason = result && result->message ? copyCIMString(result->message) : nullptr;
    CMPIStatus status = toStatus(result);
    if (reason) status.msg = wrap<CMPIString>(reason);
    return status;
}

/// Parses for each instance, as each may lie in another namespace. The query service remembers parses.
CMPIBoolean evaluate(const CMPISelectExp* self, const CMPIInstance* candidate, CMPIStatus* status) {
    CIMSelectExp* expression = validExpression(self);
    const CIMInstance* instance = contentOf(candidate);
    if (!expression || !instance) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    const CIMString* nameSpace = getInstanceNameSpace(instance);
    if (viewOf(nameSpace).empty())
        return fail(status, CMPI_RC_ERR_INVALID_HANDLE, u"Instance namespace is NULL");

    ReturnCode* parsed = parseCIMSelectExp(expression, nameSpace);
    if (!succeeded(parsed)) return fail(status, withReason(parsed));
    int matches = 0;
    ReturnCode* evaluated = evaluateCIMSelectExp(expression, instance, &matches);
    isSuccessfulLogFree(kLogError, closeCIMSelectExp(expression));
    if (!succeeded(evaluated)) return fail(status, withReason(evaluated));
    return matches == 1;
}

CMPIString* getString(const CMPISelectExp* self, CMPIStatus* status) {
    const CIMSelectExp* expression = validExpression(self);
    const CIMString* query = expression ? getQueryString(expression) : nullptr;
    if (!query) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return made(wrap<CMPIString>(copyText(query)), status);
}

}  // namespace

const CMPISelectExpFT kSelectExpTable = {
    .ftVersion = CMPIVersion100,
    .release = entry<releaseExpression>,
    .clone = entry<clone>,
    .evaluate = entry<evaluate>,
    .getString = entry<getString>,
    .getDOC = NotSupported{},
    .getCOD = NotSupported{},
    .evaluateUsingAccessor = NotSupported{},
};

}  // namespace kelvor::cmpi
