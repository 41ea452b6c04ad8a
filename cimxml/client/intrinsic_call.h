#pragma once

#include <string_view>

#include "cimapi.h"

namespace kelvor::cimxml {

/// Gathers copies of the parameters of one operation, in their order, and writes its request.
/// A step that fails is remembered, so that the steps can be chained and only encode() tells.
class IntrinsicCall {
public:
    /// Failures are logged under the encoder's name. The header names the operation as it is, unless
    /// it is given another spelling.
    IntrinsicCall(const char* encoder, std::string_view operation, const CIMObjectPath* target,
                  std::string_view headerSpelling = {});

    /// The target as the parameter ClassName, QualifierName, InstanceName or ObjectName.
    IntrinsicCall& className();
    IntrinsicCall& qualifierName();
    IntrinsicCall& targetAs(const char16_t* name);

    IntrinsicCall& flag(const char16_t* name, int value);
    /// IncludeQualifiers and IncludeClassOrigin.
    IntrinsicCall& detail(int includeQualifiers, int includeClassOrigin);
    IntrinsicCall& text(const char16_t* name, const CIMString* value);
    IntrinsicCall& propertyList(const CIMList* names);

    /// These fail for NULL.
    IntrinsicCall& cimClass(const char16_t* name, const CIMClass* value);
    IntrinsicCall& instance(const char16_t* name, const CIMInstance* value);
    IntrinsicCall& newValue(const CIMValue* value);
    IntrinsicCall& declaration(const CIMQualifierType* value);

    /// The request, or NULL.
    char* encode(int bodyOnly) const;

private:
    IntrinsicCall& add(const char16_t* name, CIMValue* value);
    template <typename T>
    IntrinsicCall& addCopy(const char16_t* name, CIMType type, const T* value);
    IntrinsicCall& fail(const char* reason);

    const char* encoder_;
    std::string_view operation_;
    std::string_view headerSpelling_;
    const CIMObjectPath* target_;
    OwnedList<CIMProperty> parameters_;
    const CIMQualifierType* declaration_ = nullptr;
    const char* failure_ = nullptr;
};

inline constexpr char kNullParameter[] = "failed; Null parameter.";

/// Logs why an encoder has no request, and answers NULL.
char* encodingFailed(const char* encoder, const char* reason = "failed.");

}  // namespace kelvor::cimxml
