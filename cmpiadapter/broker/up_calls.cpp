// Up-calls: a provider's own requests, which reach the same handlers as those of a client.
#include <optional>

#include "broker/broker.h"
#include "objects/conversion.h"
#include "objects/named_values.h"
#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

/// One request about a path. It converts the arguments and remembers a failure, after which it no
/// longer reaches the object manager.
class UpCall {
public:
    UpCall(const CMPIBroker* broker, const CIMObjectPath* path)
        : kelvor_(kelvorOf(broker)), path_(copyOf(path)) {
        if (!kelvor_ || !path) failure_ = CMPI_RC_ERR_INVALID_HANDLE;
        require(path_ != nullptr);
    }
    UpCall(const CMPIBroker* broker, const CMPIObjectPath* path) : UpCall(broker, contentOf(path)) {}

    /// For the requests that take flags from the context.
    UpCall(const CMPIBroker* broker, const CMPIObjectPath* path, const CMPIContext* context)
        : UpCall(broker, path) {
        const CIMProperty* flags = findNamed(content(context), CMPIInvocationFlags);
        if (!flags) return;
        const CMPIData data = toData(flags->value);
        if (require(!isBad(data))) {
            flags_ = data.value.uint32;
        } else {
            CIM_LOG(kLogError, u"CMPI: Unhandled case in processing invocation flags: %d",
                    CMPI_RC_ERR_FAILED);
        }
    }

    int flag(CMPIFlags bit) const { return (flags_ & bit) != 0; }

    template <typename Api>
    ContentOf<Api>* content(const Api* object) {
        if (!contentOf(object)) failure_ = CMPI_RC_ERR_INVALID_HANDLE;
        return contentOf(object);
    }

    /// NULL and "" give a string without text, which the object manager reads as "none".
    CIMString* text(const char* narrow) {
        CIMString* string = createCIMStringFromChar(viewOf(narrow).empty() ? nullptr : narrow);
        require(string != nullptr);
        return string;
    }

    CIMList* names(const char** properties) {
        if (!properties) return nullptr;
        CIMList* list = newCIMStringList();
        require(list != nullptr);
        for (; *properties; ++properties) require(succeeded(append(list, own(text(*properties)))));
        return list;
    }

    CIMValue* value(const CMPIValue* given, CMPIType type) {
        CIMValue* converted = toValue(given, type).release();
        require(converted != nullptr);
        return converted;
    }

    template <typename Slot, typename... Arguments>
    CMPIStatus run(Slot KelvorHandle::*slot, Arguments... arguments) const {
        if (failure_ != CMPI_RC_OK) return statusOf(failure_);
        return toStatus((kelvor_->*slot)(path_.get(), arguments...));
    }

    /// Runs a slot whose last parameter receives a T. Nothing when it fails.
    template <typename T, typename Slot, typename... Arguments>
    std::optional<T*> fetch(CMPIStatus* status, Slot slot, Arguments... arguments) const {
        T* answer = nullptr;
        const CMPIStatus outcome = run(slot, arguments..., &answer);
        if (status) *status = outcome;
        return outcome.rc == CMPI_RC_OK ? std::optional(answer) : std::nullopt;
    }

    template <typename Slot, typename... Arguments>
    CMPIEnumeration* enumerate(CMPIStatus* status, Slot slot, Arguments... arguments) const {
        const std::optional<CIMList*> list = fetch<CIMList>(status, slot, arguments...);
        return list ? made(wrap<CMPIEnumeration>(*list ? *list : newCIMValueList()), status) : nullptr;
    }

private:
    bool require(bool condition) {
        if (!condition && failure_ == CMPI_RC_OK) failure_ = CMPI_RC_ERR_FAILED;
        return condition;
    }

    KelvorHandle* kelvor_;
    OwnedPath path_;  ///< A copy: the handlers write to it, and the provider's threads may share its own.
    CMPIFlags flags_ = CMPI_FLAG_DeepInheritance;
    CMPIrc failure_ = CMPI_RC_OK;
};

// ---- Threads

CMPIContext* prepareAttachThread(const CMPIBroker*, const CMPIContext* context) {
    CMPIStatus status = kOk;
    CMPIContext* copy = kContextTable.clone(context, &status);
    if (!copy) {
        CIM_LOG(kLogError, u"OZMCMPI_prepareAttachThread - Can not clone context: %s",
                kStringTable.getCharPtr(status.msg, nullptr));
    }
    return copy;
}

/// The entry has made the thread known to the collector.
CMPIStatus attachThread(const CMPIBroker*, const CMPIContext*) {
    return kOk;
}

CMPIStatus detachThread(const CMPIBroker*, const CMPIContext* context) {
    release(const_cast<CMPIContext*>(context));
    endThreadScope();
    return kOk;
}

// ---- Indications

CMPIStatus deliverIndication(const CMPIBroker* broker, const CMPIContext*, const char* nameSpace,
                             const CMPIInstance* indication) {
    constexpr auto kNoService = u"Indications are not supported";
    KelvorHandle* kelvor = kelvorOf(broker);
    if (!kelvor || !contentOf(indication)) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    const OwnedString wideNameSpace(createCIMStringFromChar(nameSpace));
    if (!wideNameSpace) return statusOf(CMPI_RC_ERR_FAILED);
    if (!kelvor->ozm_IsIndicationServiceRunning()) return statusOf(CMPI_RC_ERR_NOT_SUPPORTED, kNoService);

    const OwnedReturnCode result(
        logged(kelvor->ozm_DeliverIndication(wideNameSpace.get(), contentOf(indication))));
    switch (getErrorFromRetCode(result.get())) {
        case CIM_ERR_SUCCESS: return kOk;
        case CIM_ERR_FAILED: return statusOf(CMPI_RC_ERR_FAILED);
        case CIM_ERR_NOT_SUPPORTED: return statusOf(CMPI_RC_ERR_NOT_SUPPORTED, kNoService);
        default: return {CMPI_RC_ERR_FAILED, nullptr};
    }
}

// ---- Instances

CMPIEnumeration* enumerateInstanceNames(const CMPIBroker* broker, const CMPIContext* context,
                                        const CMPIObjectPath* path, CMPIStatus* status) {
    UpCall call(broker, path);
    call.content(context);
    return call.enumerate(status, &KelvorHandle::ozm_EnumInstanceNames);
}

CMPIEnumeration* enumerateInstances(const CMPIBroker* broker, const CMPIContext* context,
                                    const CMPIObjectPath* path, const char** properties, CMPIStatus* status) {
    UpCall call(broker, path, context);
    return call.enumerate(status, &KelvorHandle::ozm_EnumInstances, call.flag(CMPI_FLAG_LocalOnly),
                          call.flag(CMPI_FLAG_DeepInheritance), call.flag(CMPI_FLAG_IncludeQualifiers),
                          call.flag(CMPI_FLAG_IncludeClassOrigin), call.names(properties));
}

CMPIInstance* getInstance(const CMPIBroker* broker, const CMPIContext* context, const CMPIObjectPath* path,
                          const char** properties, CMPIStatus* status) {
    UpCall call(broker, path, context);
    const auto instance =
        call.fetch<CIMInstance>(status, &KelvorHandle::ozm_GetInstance, call.flag(CMPI_FLAG_LocalOnly),
                                call.flag(CMPI_FLAG_IncludeQualifiers),
                                call.flag(CMPI_FLAG_IncludeClassOrigin), call.names(properties));
    if (!instance) return nullptr;
    if (!*instance) return fail(status, CMPI_RC_ERR_NOT_FOUND);
    return made(wrap<CMPIInstance>(*instance), status);
}

CMPIObjectPath* createInstance(const CMPIBroker* broker, const CMPIContext*, const CMPIObjectPath* path,
                               const CMPIInstance* instance, CMPIStatus* status) {
    UpCall call(broker, path);
    const auto created =
        call.fetch<CIMObjectPath>(status, &KelvorHandle::ozm_CreateInstance, call.content(instance));
    // The provider of the class gets the instance itself, and may have set properties on it.
    if (isOurs(instance)) recordOf(instance).state.forget();
    return created ? made(wrap<CMPIObjectPath>(*created), status) : nullptr;
}

/// The instance's own name says what is modified. The path serves only when that has no keys.
CMPIStatus modifyInstance(const CMPIBroker* broker, const CMPIContext*, const CMPIObjectPath* path,
                          const CMPIInstance* modified, const char** properties) {
    CIMInstance* instance = contentOf(modified);
    if (!instance) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    const bool keyless = elements<CIMProperty>(getCIMInstanceKeys(instance)).empty();
    UpCall call(broker, keyless && contentOf(path) ? contentOf(path) : instance->objectPath);
    return call.run(&KelvorHandle::ozm_SetInstance, instance, 0, call.names(properties));
}

CMPIStatus deleteInstance(const CMPIBroker* broker, const CMPIContext*, const CMPIObjectPath* path) {
    return UpCall(broker, path).run(&KelvorHandle::ozm_DeleteInstance);
}

CMPIEnumeration* execQuery(const CMPIBroker* broker, const CMPIContext*, const CMPIObjectPath* path,
                           const char* query, const char* language, CMPIStatus* status) {
    UpCall call(broker, path);
    return call.enumerate(status, &KelvorHandle::ozm_ExecQuery, call.text(query), call.text(language));
}

// ---- Associations

CMPIEnumeration* associators(const CMPIBroker* broker, const CMPIContext* context, const CMPIObjectPath* path,
                             const char* assocClass, const char* resultClass, const char* role,
                             const char* resultRole, const char** properties, CMPIStatus* status) {
    UpCall call(broker, path, context);
    return call.enumerate(status, &KelvorHandle::ozm_Associators, call.text(assocClass),
                          call.text(resultClass), call.text(role), call.text(resultRole),
                          call.flag(CMPI_FLAG_IncludeQualifiers), call.flag(CMPI_FLAG_IncludeClassOrigin),
                          call.names(properties));
}

CMPIEnumeration* associatorNames(const CMPIBroker* broker, const CMPIContext*, const CMPIObjectPath* path,
                                 const char* assocClass, const char* resultClass, const char* role,
                                 const char* resultRole, CMPIStatus* status) {
    UpCall call(broker, path);
    return call.enumerate(status, &KelvorHandle::ozm_AssociatorNames, call.text(assocClass),
                          call.text(resultClass), call.text(role), call.text(resultRole));
}

CMPIEnumeration* references(const CMPIBroker* broker, const CMPIContext* context, const CMPIObjectPath* path,
                            const char* resultClass, const char* role, const char** properties,
                            CMPIStatus* status) {
    UpCall call(broker, path, context);
    return call.enumerate(status, &KelvorHandle::ozm_References, call.text(resultClass), call.text(role),
                          call.flag(CMPI_FLAG_IncludeQualifiers), call.flag(CMPI_FLAG_IncludeClassOrigin),
                          call.names(properties));
}

CMPIEnumeration* referenceNames(const CMPIBroker* broker, const CMPIContext*, const CMPIObjectPath* path,
                                const char* resultClass, const char* role, CMPIStatus* status) {
    UpCall call(broker, path);
    return call.enumerate(status, &KelvorHandle::ozm_ReferenceNames, call.text(resultClass), call.text(role));
}

// ---- Methods and properties

CMPIData invokeMethod(const CMPIBroker* broker, const CMPIContext*, const CMPIObjectPath* path,
                      const char* method, const CMPIArgs* in, CMPIArgs* out, CMPIStatus* status) {
    UpCall call(broker, path);
    const auto value = call.fetch<CIMValue>(status, &KelvorHandle::ozm_InvokeMethod, call.text(method),
                                            call.content(in), call.content(out));
    if (isOurs(out)) recordOf(out).state.forget();
    return toData(value.value_or(nullptr), status);
}

CMPIStatus setProperty(const CMPIBroker* broker, const CMPIContext*, const CMPIObjectPath* path,
                       const char* name, const CMPIValue* value, CMPIType type) {
    UpCall call(broker, path);
    return call.run(&KelvorHandle::ozm_SetProperty, call.text(name), call.value(value, type));
}

CMPIData getProperty(const CMPIBroker* broker, const CMPIContext*, const CMPIObjectPath* path,
                     const char* name, CMPIStatus* status) {
    UpCall call(broker, path);
    const auto value = call.fetch<CIMValue>(status, &KelvorHandle::ozm_GetProperty, call.text(name));
    return toData(value.value_or(nullptr), status);
}

}  // namespace

const CMPIBrokerFT kUpCallTable = {
    .brokerCapabilities = 0x1BF,
    .brokerVersion = CMPIVersion200,
    .brokerName = "OZM_C_CMPIBroker",
    .prepareAttachThread = entry<prepareAttachThread>,
    .attachThread = entry<attachThread>,
    .detachThread = entry<detachThread>,
    .deliverIndication = entry<deliverIndication>,
    .enumerateInstanceNames = entry<enumerateInstanceNames>,
    .getInstance = entry<getInstance>,
    .createInstance = entry<createInstance>,
    .modifyInstance = entry<modifyInstance>,
    .deleteInstance = entry<deleteInstance>,
    .execQuery = entry<execQuery>,
    .enumerateInstances = entry<enumerateInstances>,
    .associators = entry<associators>,
    .associatorNames = entry<associatorNames>,
    .references = entry<references>,
    .referenceNames = entry<referenceNames>,
    .invokeMethod = entry<invokeMethod>,
    .setProperty = entry<setProperty>,
    .getProperty = entry<getProperty>,
};

}  // namespace kelvor::cmpi
