// Which function serves which call, and what each needs before it can start.
#include "operations/operations.h"

namespace kelvor::cimxml {
namespace {

struct DispatchRow {
    std::u16string_view name;  ///< Case-sensitive. Empty for any name.
    Operation* operation;
    std::u16string_view label;
    /// The complaint about a call without a target; empty where the operation copes with that itself.
    /// A call without parameters is left to the operation, which names the parameter that it lacks.
    std::u16string_view noTarget = u": failed - Null parameter(s).";
    CallKind kind = CallKind::Intrinsic;
};

// clang-format off
constexpr DispatchRow kDispatchTable[] = {
    {u"GetInstance",            KELVORhdle_getInstance,              u"KELVORhdle_getInstance"},
    {u"EnumerateInstances",     KELVORhdle_enumerateInstances,       u"KELVORhdle_enumerateInstances"},
    {u"EnumerateInstanceNames", KELVORhdle_enumerateInstanceNames,   u"KELVORhdle_enumerateInstanceNames"},
    {u"CreateInstance",         KELVORhdle_createInstance,           u"KELVORhdle_createInstance",
        u" - failed - Null parameter(s)."},
    {u"ModifyInstance",         KELVORhdle_setInstance,              u"KELVORhdle_modifyInstance"},
    {u"DeleteInstance",         KELVORhdle_deleteInstance,           u"KELVORhdle_deleteInstance"},
    {u"GetProperty",            KELVORhdle_getProperty,              u"KELVORhdle_getProperty"},
    {u"SetProperty",            KELVORhdle_setProperty,              u"KELVORhdle_setProperty",
        u": failed - Null parameter."},
    {u"ExecQuery",              KELVORhdle_execQuery,                u"KELVORhdle_execQuery"},

    {u"Associators",            KELVORhdle_associators,              u"KELVORhdle_associators"},
    {u"AssociatorNames",        KELVORhdle_associatorNames,          u"KELVORhdle_associatorNames"},
    {u"References",             KELVORhdle_references,               u"KELVORhdle_references"},
    {u"ReferenceNames",         KELVORhdle_referenceNames,           u"KELVORhdle_referenceNames"},

    {u"GetClass",               KELVORhdle_getClass,                 u"KELVORhdle_getClass"},
    {u"EnumerateClasses",       KELVORhdle_enumerateClasses,         u"KELVORhdle_enumerateClasses"},
    {u"EnumerateClassNames",    KELVORhdle_enumerateClassNames,      u"KELVORhdle_enumerateClassNames"},
    {u"CreateClass",            KELVORhdle_createClass,              u"KELVORhdle_createClass"},
    {u"ModifyClass",            KELVORhdle_modifyClass,              u"KELVORhdle_modifyClass"},
    {u"DeleteClass",            KELVORhdle_deleteClass,              u"KELVORhdle_deleteClass"},

    {u"EnumerateQualifiers",    KELVORhdle_enumerateQualifiers,      u"KELVORhdle_enumerateQualifiers"},
    {u"GetQualifier",           KELVORhdle_getQualifier,             u"KELVORhdle_getQualifier"},
    {u"SetQualifier",           KELVORhdle_setQualifier,             u"KELVORhdle_setQualifier",
        u" - failed; Null parameter."},
    {u"DeleteQualifier",        KELVORhdle_deleteQualifier,          u"KELVORhdle_deleteQualifier",
        u" - failed; Null parameter."},

    {.operation = KELVORhdle_invokeMethod, .label = u"KELVORhdle_invokeMethod", .kind = CallKind::Extrinsic},
    {u"ExportIndication",       KELVORhdle_exportIndication,         u"KELVORhdle_exportIndication",
        u"", CallKind::Export},
};
// clang-format on

const DispatchRow* findRow(const ResponseHead& call) {
    for (const DispatchRow& row : kDispatchTable) {
        if (row.kind == call.kind && (row.name.empty() || row.name == call.name)) return &row;
    }
    return nullptr;
}

/// False, with a last error, when the operation wrote no answer.
bool run(const DispatchRow& row, Request& request) {
    try {
        if (!row.noTarget.empty() && !request.message.target) request.refuse(row.noTarget);
        row.operation(request);
        return true;
    } catch (const Refusal&) {
        CIM_LOG(kLogError, u"%ls", request.labelled(u" - failed.").c_str());
    } catch (const std::bad_alloc&) {
        cimxml_seterror(kLogError, request.labelled(u" - failed."));
    }
    return false;
}

}  // namespace

void dispatch(PoolString& record, CIMXMLMessageData& message, KelvorHandle& handle) {
    const ResponseHead head = responseHeadOf(message);
    const char16_t* name = formatStringParam(message.method->name);
    CIM_LOG(kLogDebug, u"Forwarding %ls request to object manager", name);

    const DispatchRow* row = findRow(head);
    if (!row) {
        cimxml_encode_ErrorResponse(record, head, own(failure(CIM_ERR_NOT_SUPPORTED)).get());
        return CIM_LOG(kLogError, u"%ls method not supported", name);
    }
    Request request(record, message, handle, row->label);
    if (run(*row, request)) return;
    release_PoolStringBuffer(&record);
    cimxml_encode_ErrorResponse(record, head, cimxml_getlasterror().get());
}

}  // namespace kelvor::cimxml
