#include "provider_call.h"

#include "objects/conversion.h"

namespace kelvor::cmpi {
namespace {

const char* wrongKind(MIKind kind) {
    switch (kind) {
        case MIKind::Association: return "Not an association provider";
        case MIKind::Method: return "Not a method provider";
        default: return "Not an instance provider";
    }
}

bool addFlags(const CMPIContext* context, CMPIFlags flags) {
    const CMPIValue value = {.uint32 = flags};
    return context->ft->addEntry(context, CMPIInvocationFlags, &value, CMPI_uint32).rc == CMPI_RC_OK;
}

const char** narrowNames(const CIMList* names) {
    auto** array = static_cast<const char**>(gc::allocate((getLength(names) + size_t{1}) * sizeof(char*)));
    if (!keepInScope(array)) return nullptr;
    const char** next = array;
    for (const CIMString* name : elements<CIMString>(names)) {
        *next = narrowInScope(name);
        if (!*next++) return nullptr;
    }
    return array;
}

}  // namespace

const char* narrowInScope(const CIMString* text) {
    if (!hasText(text)) return "";
    const char* narrow = createCharFromCIMString(text);
    return keepInScope(narrow) ? narrow : nullptr;
}

ProviderCall::ProviderCall(const Operation& operation, const CMPIProvider& provider, CIMObjectPath* path,
                           const void* out, std::optional<CMPIFlags> flags)
    : operation_(operation) {
    if (out) {
        CIM_LOG(kLogWarning, u"CMPI PPA: Passing NON-NULL OUT parameter in %s",
                operation.logName ? operation.logName : operation.name);
    }
    if (!provider.serves(operation.kind)) {
        failBecause(wrongKind(operation.kind));
        return;
    }
    if (operation.results != kNoResults) {
        results_ = newList(operation.results);
        if (!results_) failBecause(operation.listFailure);
    }
    path_ = newObject<CMPIObjectPath>(path, Lifetime::Lent);
    result_ = newObject<CMPIResult>(results_, Lifetime::Lent);
    context_ = newCallContext();
    if (!path_ || !result_ || !context_ || (flags && !addFlags(context_, *flags))) failWith(outOfMemory());
}

// The list may now be our caller's, and a provider that kept the result must not add to it.
ProviderCall::~ProviderCall() {
    if (result_) result_->hdl = nullptr;
}

const char* ProviderCall::optionalText(const CIMString* text) {
    if (viewOf(text).empty()) return nullptr;
    const char* narrow = narrowInScope(text);
    if (!narrow) {
        CIM_LOG(kLogError, u"toChar failed: %s %d", __FILE__, __LINE__);
        failBecause("toChat() failed");
    }
    return narrow;
}

const char* ProviderCall::className(const CIMObjectPath* path) {
    return optionalText(path ? path->className : nullptr);
}

const char* ProviderCall::requiredText(const CIMString* text, const char16_t* failureMessage) {
    const char* narrow = hasText(text) ? narrowInScope(text) : nullptr;
    if (!narrow) failWith(failure(CIM_ERR_FAILED, failureMessage));
    return narrow;
}

const char** ProviderCall::names(const CIMList* propertyList, const char16_t* failureMessage) {
    if (!propertyList) return nullptr;
    const char** array = narrowNames(propertyList);
    if (!array) failWith(failure(CIM_ERR_FAILED, failureMessage));
    return array;
}

CMPIInstance* ProviderCall::instance(CIMInstance* content) {
    auto* wrapped = wrap<CMPIInstance>(content, Lifetime::Lent);
    if (!wrapped) failBecause("OZM_newCMPIInstanceEmpty() failed");
    return wrapped;
}

CMPIArgs* ProviderCall::copiedArguments(const CIMList* properties) {
    return lentArguments(properties ? copyCIMPropertyList(properties) : newCIMPropertyList());
}

CMPIArgs* ProviderCall::lentArguments(CIMList* properties) {
    auto* wrapped = wrap<CMPIArgs>(properties, Lifetime::Lent);
    if (!wrapped) failBecause("insufficient memory");
    return wrapped;
}

void ProviderCall::failWith(ReturnCode* failure) {
    if (!std::exchange(failed_, true)) failure_ = failure;
}

void ProviderCall::failBecause(const char* reason) {
    failWith(newReturnCodeFmt(CIM_ERR_FAILED, u"%hs: %hs", operation_.name, reason));
}

}  // namespace kelvor::cmpi
