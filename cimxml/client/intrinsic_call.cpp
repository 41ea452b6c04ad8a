#include "client/intrinsic_call.h"

#include "client/path_text.h"
#include "client/request_text.h"
#include "encode/paths.h"

namespace kelvor::cimxml {
namespace {

constexpr char kNoMemory[] = "newProperty failed.";

/// NULL only when memory runs out.
CIMValue* newTextValue(const CIMString* text) {
    CIMString* copy = copyCIMString(text);
    return text && !copy ? nullptr : newCIMValue(kTypeString, copy);
}

}  // namespace

char* encodingFailed(const char* encoder, const char* reason) {
    CIM_LOG(kLogError, u"%s - %s", encoder, reason);
    return nullptr;
}

IntrinsicCall::IntrinsicCall(const char* encoder, std::string_view operation, const CIMObjectPath* target,
                             std::string_view headerSpelling)
    : encoder_(encoder),
      operation_(operation),
      headerSpelling_(headerSpelling.empty() ? operation : headerSpelling),
      target_(target),
      parameters_(newCIMPropertyList()) {
    if (!target) fail(kNullParameter);
    if (!parameters_) fail("newCIMPropertyList failed");
}

IntrinsicCall& IntrinsicCall::fail(const char* reason) {
    if (!failure_) failure_ = reason;
    return *this;
}

IntrinsicCall& IntrinsicCall::add(const char16_t* name, CIMValue* value) {
    OwnedProperty parameter(value ? newProperty(newCIMString(name), nullptr, value, value->type, nullptr, 0)
                                  : nullptr);
    if (!parameter) return fail(kNoMemory);
    return succeeded(append(parameters_.get(), std::move(parameter)))
               ? *this
               : fail("appendToCIMPropertyList failed.");
}

template <typename T>
IntrinsicCall& IntrinsicCall::addCopy(const char16_t* name, CIMType type, const T* value) {
    if (!value) return fail(kNullParameter);
    T* copy = copyOf(value).release();
    return copy ? add(name, newCIMValue(type, copy))
                : fail(type == kTypeClass ? "copyCIMClass failed." : kNoMemory);
}

IntrinsicCall& IntrinsicCall::className() {
    const CIMString renamed = borrowString(kNamespaceClass);
    const CIMString* name = target_ ? target_->className : nullptr;
    return text(u"ClassName", viewOf(name) == kPseudoNamespaceClass ? &renamed : name);
}

IntrinsicCall& IntrinsicCall::qualifierName() {
    return hasClassName(target_) ? text(u"QualifierName", target_->className)
                                 : fail("failed; Qualifier name is NULL.");
}

IntrinsicCall& IntrinsicCall::targetAs(const char16_t* name) {
    return addCopy(name, kTypeReference, target_);
}

IntrinsicCall& IntrinsicCall::flag(const char16_t* name, int value) {
    const uint32_t truth = value != 0;
    return add(name, newCIMValue(kTypeBoolean, &truth));
}

IntrinsicCall& IntrinsicCall::detail(int includeQualifiers, int includeClassOrigin) {
    return flag(u"IncludeQualifiers", includeQualifiers).flag(u"IncludeClassOrigin", includeClassOrigin);
}

IntrinsicCall& IntrinsicCall::text(const char16_t* name, const CIMString* value) {
    return add(name, newTextValue(value));
}

IntrinsicCall& IntrinsicCall::propertyList(const CIMList* names) {
    CIMList* values = names ? newCIMValueList() : nullptr;
    if (names && !values) return fail(kNoMemory);
    for (const CIMString* name : elements<CIMString>(names)) {
        if (!succeeded(append(values, own(newTextValue(name))))) return fail(kNoMemory);
    }
    return add(u"PropertyList", newCIMValue(arrayOf(kTypeString), values));
}

IntrinsicCall& IntrinsicCall::cimClass(const char16_t* name, const CIMClass* value) {
    return addCopy(name, kTypeClass, value);
}

IntrinsicCall& IntrinsicCall::instance(const char16_t* name, const CIMInstance* value) {
    return addCopy(name, kTypeObject, value);
}

IntrinsicCall& IntrinsicCall::newValue(const CIMValue* value) {
    return value ? add(u"NewValue", copyCIMValue(value)) : fail(kNullParameter);
}

IntrinsicCall& IntrinsicCall::declaration(const CIMQualifierType* value) {
    declaration_ = value;
    return value ? text(u"QualifierDeclaration", nullptr) : fail(kNullParameter);
}

char* IntrinsicCall::encode(int bodyOnly) const {
    if (failure_) return encodingFailed(encoder_, failure_);
    const auto writeCall = [&](XmlWriter& xml) {
        return cim_imethodcall_toxml(xml, widen(operation_), *target_, parameters_.get(), declaration_);
    };
    const auto buildHeader = [&](int contentLength) {
        return build_cimRequest_header(headerSpelling_, nameSpaceText(*target_), contentLength);
    };
    char* request = join_cimmessage(bodyOnly, writeCall, buildHeader);
    return request ? request : encodingFailed(encoder_);
}

}  // namespace kelvor::cimxml
