// Two instances of Test_Typed, whose properties hold one value of every CIM type: "full" holds values,
// "nulls" a null in each but its key. ExecQuery filters them with the broker's select expressions.
#include <stddef.h>

#include "cmpi/cmpi.h"

// Lets the broker compile and run a query against two instances built afresh for the call.
// ExecQuery gets a select expression from the broker, has typedInstance build "full" and then
// "nulls", and returns those for which the expression holds. Nothing is kept between calls apart
// from the broker pointer, and the other instance operations answer that they are not supported.
static const CMPIBroker* broker;

static CMPIStatus refused(void) {
    CMReturn(CMPI_RC_ERR_NOT_SUPPORTED);
}

// The request supplies the namespace alone. With full at 0 the same properties are set, but
// without values; Name is set in both cases, on the path and on the instance, as it is the key.
static CMPIInstance* typedInstance(const CMPIObjectPath* request, const char* name, CMPIBoolean full) {
    CMPIObjectPath* path =
        CMNewObjectPath(broker, CMGetCharPtr(CMGetNameSpace(request, NULL)), "Test_Typed", NULL);
    CMAddKey(path, "Name", name, CMPI_chars);
    CMPIInstance* instance = CMNewInstance(broker, path, NULL);
    CMSetProperty(instance, "Name", name, CMPI_chars);

    const struct {
        const char* name;
        CMPIType type;
        CMPIValue value;
    } values[] = {
        {"U8", CMPI_uint8, {.uint8 = 200}},
        {"S8", CMPI_sint8, {.sint8 = -100}},
        {"U16", CMPI_uint16, {.uint16 = 60000}},
        {"S16", CMPI_sint16, {.sint16 = -30000}},
        {"U32", CMPI_uint32, {.uint32 = 4000000000U}},
        {"S32", CMPI_sint32, {.sint32 = -2000000000}},
        {"U64", CMPI_uint64, {.uint64 = 4294967296ULL}},
        {"S64", CMPI_sint64, {.sint64 = -9000000000LL}},
        {"R32", CMPI_real32, {.real32 = 0.5F}},
        {"R64", CMPI_real64, {.real64 = 2.25}},
        {"Flag", CMPI_boolean, {.boolean = 1}},
        {"C", CMPI_char16, {.char16 = 'A'}},
        {"S", CMPI_string, {.string = CMNewString(broker, "OK", NULL)}},
        {"E", CMPI_string, {.string = CMNewString(broker, "", NULL)}},
        {"D", CMPI_dateTime, {.dateTime = CMNewDateTimeFromChars(broker, "20240229120000.000000+060", NULL)}},
        {"I", CMPI_dateTime, {.dateTime = CMNewDateTimeFromChars(broker, "00000001000000.000000:000", NULL)}},
    };
    // A NULL address together with the type sets a null that still has its type.
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i)
        CMSetProperty(instance, values[i].name, full ? &values[i].value : NULL, values[i].type);

    CMPIArray* array = CMNewArray(broker, full ? 3 : 0, CMPI_uint32, NULL);
    // Fills the array with 1, 2 and 3. For "nulls" the loop does not run, and the property below
    // gets NULL and not the empty array, since an empty array is a value.
    for (CMPIUint32 i = 0; full && i < 3; ++i) {
        const CMPIValue element = {.uint32 = i + 1};
        CMSetArrayElementAt(array, i, &element, CMPI_uint32);
    }
    const CMPIValue arrayValue = {.array = array};
    CMSetProperty(instance, "A", full ? &arrayValue : NULL, CMPI_uint32A);
    return instance;
}

static CMPIStatus TypedQueryCleanup(CMPIInstanceMI* mi, const CMPIContext* context, CMPIBoolean terminating) {
    (void)mi, (void)context, (void)terminating;
    CMReturn(CMPI_RC_OK);
}

static CMPIStatus TypedQueryEnumInstanceNames(CMPIInstanceMI* mi, const CMPIContext* context,
                                              const CMPIResult* result, const CMPIObjectPath* path) {
    (void)mi, (void)context, (void)result, (void)path;
    return refused();
}

static CMPIStatus TypedQueryEnumInstances(CMPIInstanceMI* mi, const CMPIContext* context,
                                          const CMPIResult* result, const CMPIObjectPath* path,
                                          const char** properties) {
    (void)mi, (void)context, (void)result, (void)path, (void)properties;
    return refused();
}

static CMPIStatus TypedQueryGetInstance(CMPIInstanceMI* mi, const CMPIContext* context,
                                        const CMPIResult* result, const CMPIObjectPath* path,
                                        const char** properties) {
    (void)mi, (void)context, (void)result, (void)path, (void)properties;
    return refused();
}

static CMPIStatus TypedQueryCreateInstance(CMPIInstanceMI* mi, const CMPIContext* context,
                                           const CMPIResult* result, const CMPIObjectPath* path,
                                           const CMPIInstance* instance) {
    (void)mi, (void)context, (void)result, (void)path, (void)instance;
    return refused();
}

static CMPIStatus TypedQueryModifyInstance(CMPIInstanceMI* mi, const CMPIContext* context,
                                           const CMPIResult* result, const CMPIObjectPath* path,
                                           const CMPIInstance* instance, const char** properties) {
    (void)mi, (void)context, (void)result, (void)path, (void)instance, (void)properties;
    return refused();
}

static CMPIStatus TypedQueryDeleteInstance(CMPIInstanceMI* mi, const CMPIContext* context,
                                           const CMPIResult* result, const CMPIObjectPath* path) {
    (void)mi, (void)context, (void)result, (void)path;
    return refused();
}

static CMPIStatus TypedQueryExecQuery(CMPIInstanceMI* mi, const CMPIContext* context,
                                      const CMPIResult* result, const CMPIObjectPath* path, const char* query,
                                      const char* language) {
    (void)mi, (void)context;
    CMPIStatus status = {CMPI_RC_OK, NULL};
    const CMPISelectExp* expression = CMNewSelectExp(broker, query, language, NULL, &status);
    // A query that the broker cannot compile ends here, with the broker's own status as the
    // answer.
    if (!expression) return status;
    const char* names[] = {"full", "nulls"};
    // "full" comes first, so a query that both match answers them in that order. A status that is
    // not OK stops the loop, and is returned below in place of a finished result.
    for (size_t i = 0; i < 2 && status.rc == CMPI_RC_OK; ++i) {
        const CMPIInstance* instance = typedInstance(path, names[i], i == 0);
        if (CMEvaluateSelExp(expression, instance, &status)) CMReturnInstance(result, instance);
    }
    if (status.rc != CMPI_RC_OK) return status;
    CMReturnDone(result);
    CMReturn(CMPI_RC_OK);
}

CMInstanceMIStub(TypedQuery, TestTypedQueryProvider, broker, CMNoHook)
