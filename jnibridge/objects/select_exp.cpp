// CMPISelectExp over the Java class of that name, which parses and evaluates the query.
#include "objects/objects.h"
#include "objects/records.h"
#include "objects/slot.h"

namespace kelvor::jni {

namespace {

jobject expressionFor(const char* action, const CMPISelectExp* expression, CMPIrc failureCode) {
    if (const char* bad = badParameter(expression, "SelectExp"))
        throw Failure(failureCode,
                      formatted("Can not %s Select Exp, %s was the bad parameter.", action, bad));
    return static_cast<jobject>(expression->hdl);
}

CMPISelectExp* cloneExpression(const CMPISelectExp* expression) {
    return newClone<CMPISelectExp>(cloneJavaObject(expressionFor("clone", expression, CMPI_RC_ERR_FAILED)),
                                   &kSelectExpTable, "unable to clone SelectExp.");
}

CMPIBoolean evaluate(const CMPISelectExp* expression, const CMPIInstance* instance) {
    return call<"CMPISelectExp.evaluate">(expressionFor("evaluate", expression, CMPI_RC_ERR_INVALID_HANDLE),
                                          instance);
}

CMPIString* getString(const CMPISelectExp* expression) {
    return newCMPIStringFromJava(
        call<"Object.toString">(expressionFor("get string for", expression, CMPI_RC_ERR_INVALID_HANDLE)));
}

}  // namespace

constinit const CMPISelectExpFT kSelectExpTable{
    .ftVersion = CMPIVersion200,
    .release = slot<releaseRecord<CMPISelectExp>>,
    .clone = slot<cloneExpression>,
    .evaluate = slot<evaluate>,
    .getString = slot<getString>,
    .getDOC = unsupported<"CMPISelectCond.getDOC is not implemented yet.">,
    .getCOD = unsupported<"CMPISelectCond.getCOD is not implemented yet.">,
    .evaluateUsingAccessor = unsupported<"CMPISelectCond.evaluateUsingAccessor is not implemented.">,
};

// Nothing hands out a condition while getDOC and getCOD refuse.
constinit const CMPISelectCondFT kSelectCondTable{
    .ftVersion = CMPIVersion200,
    .release = unsupported<"CMPISubCond.release is not implemented yet.">,
    .clone = unsupported<"CMPISubCond.clone is not implemented.">,
    .getCountAndType = unsupported<"CMPISubCond.getCountAndType is not implemented">,
    .getSubCondAt = unsupported<"CMPISubCond.getCountAndType is not implemented">,
};

CMPISelectExp* newCMPISelectExpFromQuery(const char* query) {
    if (!getJNIEnv()) throw Failure("Unable to get JNI Environement");
    LocalRef text;
    if (attempt([&] { text = newJavaString(query); }) || !text)
        throw Failure("Unable to convert query string");
    return newRecord<CMPISelectExp>(call<"CMPISelectExp.<init>">(text), &kSelectExpTable,
                                    "newCMPISelectExp: Unable to allocate memory");
}

}  // namespace kelvor::jni
