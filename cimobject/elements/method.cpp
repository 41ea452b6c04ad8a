/*
 * Builds, copies, frees and edits method records, whose parameters are CIMProperty records and so
 * share the list handling of class and instance properties. Constructors and string setters take
 * over the pointers they are given, while copyCIMMethod duplicates what it reads. List edits go on
 * to the shared element functions, which create a missing list when something is added. The
 * override mark is worked out from the qualifiers when it is asked for and is then kept in the
 * record.
 */
#include "cimapi/method.h"

#include "cimapi/conveniences.h"
#include "cimapi/members.h"
#include "runtime/failure.h"
#include "runtime/record_memory.h"

using namespace kelvor;
using namespace kelvor::cim;

CIMMethod* newMethod(CIMString* name, CIMString* classOrigin, uint32_t propagated, CIMList* qualifiers,
                     CIMType returnType, CIMList* parameters) {
    // The name starts out null and is set below, where a null one is refused. The other pointers
    // may be null and are stored as they come, not copied, so the finished method owns them.
    Unfinished<CIMMethod> method(
        gc::make<CIMMethod>(nullptr, classOrigin, propagated, qualifiers, returnType, parameters));
    if (!method) return failed(u"newMethod: Could not allocate CCIMMethod structure");
    if (!setStringMember(&method->name, name, /*allowNull=*/0))
        return failed(u"newMethod: Could not assign members of CCIMMethod");
    return method.release();
}

CIMMethod* copyCIMMethod(const CIMMethod* method) {
    OwnedMethod copy(
        gc::make<CIMMethod>(CIMMethod{.propagated = method->propagated, .returnType = method->returnType}));
    if (!copy) return failed(u"newMethod - Could not allocate CCIMMethod structure");
    // Stops at the first part that cannot be copied, and the half-filled copy is then not handed
    // out. Parts that are null in the source count as copied.
    const bool copied = copyStringMember(&copy->name, method->name) &&
                        copyStringMember(&copy->classOrigin, method->classOrigin) &&
                        copyListMember(&copy->qualifiers, method->qualifiers, copyCIMQualifierList) &&
                        copyListMember(&copy->parameters, method->parameters, copyCIMPropertyList);
    return copied ? copy.release() : failed(u"copyCIMMethod - Could not duplicate CCIMMethod");
}

void freeMethod(CIMMethod* method) {
    if (!method) return;
    // The strings and lists go before the record that points to them.
    freeCIMString(method->name);
    freeCIMString(method->classOrigin);
    freeCIMPropertyList(method->parameters);
    freeCIMQualifierList(method->qualifiers);
    method->propagated = 0;
    method->returnType = 0;
    releaseRecord(method);
}

CIMString* getMethodName(const CIMMethod* method) {
    return method->name;
}

CIMString* getCIMMethodNameVoid(const void* method) {
    // The cast is unchecked, so the pointer must be to a CIMMethod.
    return getMethodName(static_cast<const CIMMethod*>(method));
}

CIMString* getMethodOrigin(const CIMMethod* method) {
    return method->classOrigin;
}

ReturnCode* setMethodOrigin(CIMMethod* method, CIMString* classOrigin) {
    // Frees the old origin unless it is the same pointer, and null clears it. As null is allowed,
    // this cannot fail, and success can be returned without a test.
    setStringMember(&method->classOrigin, classOrigin, /*allowNull=*/1);
    return success();
}

uint32_t isMethodPropagated(const CIMMethod* method) {
    return method->propagated;
}

ReturnCode* setMethodPropagated(CIMMethod* method, uint32_t propagated) {
    method->propagated = propagated;
    return success();
}

CIMType getMethodRetType(const CIMMethod* method) {
    return method->returnType;
}

ReturnCode* setMethodRetCode(CIMMethod* method, CIMType returnType) {
    method->returnType = returnType;
    return success();
}

int methodIsOverride(const CIMMethod* method) {
    // The qualifiers are searched while the mark is 0, and a hit is stored for later calls even
    // though the method is const. The presence of the qualifier is enough; its value is not read.
    // The mark is not taken back here if the qualifier is removed afterwards.
    if (!method->override && methodGetQualifier(method, qualifierGetOverrideString())) method->override = 1;
    return method->override != 0;
}

CIMMethod* setMethodOverride(CIMMethod* method) {
    method->override = 1;
    // Gives back the same record, not a copy, so there is nothing more to free.
    return method;
}

CIMList* methodGetQualifiers(const CIMMethod* method) {
    // The method's own list, which freeMethod frees, so the caller must not. It is null when there
    // is no list yet.
    return method->qualifiers;
}

CIMQualifier* methodGetQualifier(const CIMMethod* method, const CIMString* name) {
    return elementGetQualifier(&method->qualifiers, name);
}

ReturnCode* methodAddQualifier(CIMMethod* method, CIMQualifier* qualifier) {
    // The override mark is not touched here; the next call of methodIsOverride finds a newly added
    // override qualifier.
    return elementAddQualifier(&method->qualifiers, qualifier);
}

ReturnCode* methodRemoveQualifer(CIMMethod* method, const CIMString* name) {
    return elementRemoveQualifier(&method->qualifiers, name);
}

CIMList* methodGetParameters(const CIMMethod* method) {
    // Also the method's own list: an edit to it changes the method.
    return method->parameters;
}

CIMProperty* methodGetParameter(const CIMMethod* method, const CIMString* name) {
    return elementGetProperty(&method->parameters, name);
}

ReturnCode* methodAddParameter(CIMMethod* method, CIMProperty* parameter) {
    // A null parameter is refused with CIM_ERR_INVALID_PARAMETER. Once the add succeeds, the
    // parameter is freed along with the method's list.
    return elementAddProperty(&method->parameters, parameter);
}

ReturnCode* methodRemoveParameter(CIMMethod* method, const CIMString* name) {
    return elementRemoveProperty(&method->parameters, name);
}
