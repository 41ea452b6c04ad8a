// A provider to copy. It presents an inventory of devices and fans as the classes in schema/;
// docs/writing-a-provider.md explains the rules that it follows.
#include <pthread.h>
#include <stdbool.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "cmpi/cmpi.h"
#include "inventory.h"

static const CMPIBroker* broker;

// Requests arrive on many threads at once. This guards the inventory.
static pthread_rwlock_t lock = PTHREAD_RWLOCK_INITIALIZER;

// ---- Reading a request. CIM names ignore case.

static const char* textOf(const CMPIString* string) {
    const char* text = string ? CMGetCharPtr(string) : NULL;
    return text ? text : "";
}

static bool isClass(const CMPIObjectPath* path, const char* name) {
    return strcasecmp(textOf(CMGetClassName(path, NULL)), name) == 0;
}

// A filter that is not given lets everything pass.
static bool passes(const char* filter, const char* name) {
    return !filter || !*filter || strcasecmp(filter, name) == 0;
}

static bool isListed(const char** properties, const char* name) {
    if (!properties) return true;
    while (*properties && strcasecmp(*properties, name) != 0) ++properties;
    return *properties != NULL;
}

static bool holds(CMPIData data, CMPIType type) {
    return data.type == type && (data.state & ~CMPI_keyValue) == CMPI_goodValue;
}

static const char* stringIn(CMPIData data) {
    return holds(data, CMPI_string) ? textOf(data.value.string) : "";
}

// The readers answer false for a value that does not fit, and take a null for "", 0 or false. Where a
// request names no type, as SetProperty never does, the value arrives as a string.
static bool readText(CMPIData data, char text[kTextSize]) {
    const char* given = stringIn(data);
    if (strlen(given) >= kTextSize) return false;
    strcpy(text, given);
    return holds(data, CMPI_string) || CMIsNullValue(data);
}

static bool readNumber(CMPIData data, CMPIUint32* number) {
    const char* text = stringIn(data);
    const unsigned long long value = holds(data, CMPI_uint32) ? data.value.uint32 : strtoull(text, NULL, 10);
    const bool isDigits = *text && text[strspn(text, "0123456789")] == '\0';
    *number = (CMPIUint32)value;
    return holds(data, CMPI_uint32) || CMIsNullValue(data) || (isDigits && *number == value);
}

static bool readBoolean(CMPIData data, CMPIBoolean* truth) {
    const char* text = stringIn(data);
    *truth = holds(data, CMPI_boolean) ? data.value.boolean : strcasecmp(text, "true") == 0;
    return holds(data, CMPI_boolean) || CMIsNullValue(data) || *truth || strcasecmp(text, "false") == 0;
}

static bool isGiven(const CMPIInstance* instance, const char** properties, const char* name, CMPIData* data) {
    CMPIStatus status = {CMPI_RC_OK, NULL};
    *data = CMGetProperty(instance, name, &status);
    return status.rc == CMPI_RC_OK && isListed(properties, name);
}

// Changes all that the instance gives and the list names, or nothing. A key never changes.
static bool readDevice(const CMPIInstance* instance, const char** properties, Device* device) {
    Device changed = *device;
    CMPIData data;
    bool fits = true;
    if (isGiven(instance, properties, "Name", &data)) fits &= strcmp(stringIn(data), device->name) == 0;
    if (isGiven(instance, properties, "Model", &data)) fits &= readText(data, changed.model);
    if (isGiven(instance, properties, "Watts", &data)) fits &= readNumber(data, &changed.watts);
    if (isGiven(instance, properties, "Enabled", &data)) fits &= readBoolean(data, &changed.enabled);
    if (isGiven(instance, properties, "Speed", &data)) fits &= readNumber(data, &changed.speed);
    if (fits) *device = changed;
    return fits;
}

static const char* classOf(const Device* device) {
    return device->isFan ? "Example_Fan" : "Example_Device";
}

static bool isA(const Device* device, const char* className) {
    return passes(className, "Example_Device") || passes(className, classOf(device));
}

// These three answer NULL when there is no such thing.
static Device* deviceAt(const CMPIObjectPath* path) {
    Device* device = findDevice(stringIn(CMGetKey(path, "Name", NULL)));
    return device && isA(device, textOf(CMGetClassName(path, NULL))) ? device : NULL;
}

static Device* deviceIn(CMPIData reference) {
    return holds(reference, CMPI_ref) ? deviceAt(reference.value.ref) : NULL;
}

static Cooling* coolingAt(const CMPIObjectPath* path) {
    if (!isClass(path, "Example_Cools")) return NULL;
    return findCooling(deviceIn(CMGetKey(path, "Fan", NULL)), deviceIn(CMGetKey(path, "Device", NULL)));
}

// ---- Answering. The broker frees what is made here when the request ends.

typedef struct Answer {
    const CMPIResult* result;
    const CMPIObjectPath* request;  // Names the namespace.
    bool namesOnly;
    const char** properties;
    const CMPISelectExp* query;  // May be NULL.
    CMPIStatus status;           // The first failure.
} Answer;

static void note(Answer* answer, CMPIStatus status) {
    if (answer->status.rc == CMPI_RC_OK) answer->status = status;
}

static CMPIObjectPath* newPath(Answer* answer, const char* className) {
    CMPIStatus status = {CMPI_RC_OK, NULL};
    CMPIObjectPath* path =
        CMNewObjectPath(broker, textOf(CMGetNameSpace(answer->request, NULL)), className, &status);
    note(answer, status);
    return path;
}

static CMPIObjectPath* devicePath(Answer* answer, const Device* device) {
    CMPIObjectPath* path = newPath(answer, classOf(device));
    if (path) note(answer, CMAddKey(path, "Name", device->name, CMPI_chars));
    return path;
}

// Returns the path itself where only names are wanted. Else makes the instance of that name, which
// takes its keys from the path.
static CMPIInstance* begin(Answer* answer, const CMPIObjectPath* path) {
    if (answer->status.rc != CMPI_RC_OK) return NULL;
    if (!answer->namesOnly) return CMNewInstance(broker, path, &answer->status);
    note(answer, CMReturnObjectPath(answer->result, path));
    return NULL;
}

static void set(Answer* answer, CMPIInstance* instance, const char* name, const void* value, CMPIType type) {
    if (isListed(answer->properties, name)) note(answer, CMSetProperty(instance, name, value, type));
}

static void finish(Answer* answer, const CMPIInstance* instance) {
    if (answer->status.rc != CMPI_RC_OK) return;
    if (answer->query && !CMEvaluateSelExp(answer->query, instance, &answer->status)) return;
    note(answer, CMReturnInstance(answer->result, instance));
}

static void returnDevice(Answer* answer, const Device* device) {
    CMPIInstance* instance = begin(answer, devicePath(answer, device));
    if (!instance) return;
    set(answer, instance, "Name", device->name, CMPI_chars);
    set(answer, instance, "Model", device->model, CMPI_chars);
    set(answer, instance, "Watts", &device->watts, CMPI_uint32);
    set(answer, instance, "Enabled", &device->enabled, CMPI_boolean);
    if (device->isFan) set(answer, instance, "Speed", &device->speed, CMPI_uint32);
    finish(answer, instance);
}

static void returnCooling(Answer* answer, const Cooling* cooling) {
    CMPIObjectPath* fan = devicePath(answer, cooling->fan);
    CMPIObjectPath* device = devicePath(answer, cooling->device);
    CMPIObjectPath* path = newPath(answer, "Example_Cools");
    if (!fan || !device || !path) return;
    note(answer, CMAddKey(path, "Fan", &fan, CMPI_ref));
    note(answer, CMAddKey(path, "Device", &device, CMPI_ref));

    CMPIInstance* instance = begin(answer, path);
    if (!instance) return;
    set(answer, instance, "Fan", &fan, CMPI_ref);
    set(answer, instance, "Device", &device, CMPI_ref);
    finish(answer, instance);
}

static CMPIStatus done(Answer* answer) {
    if (answer->status.rc == CMPI_RC_OK) CMReturnDone(answer->result);
    return answer->status;
}

// ---- Instances

// The server asks for each subclass separately, so this returns the instances of exactly one class.
static CMPIStatus returnAll(Answer answer) {
    const char* className = textOf(CMGetClassName(answer.request, NULL));
    pthread_rwlock_rdlock(&lock);
    for (const Device* device = devices; device; device = device->next) {
        if (strcasecmp(className, classOf(device)) == 0) returnDevice(&answer, device);
    }
    if (strcasecmp(className, "Example_Cools") == 0) {
        for (const Cooling* cooling = coolings; cooling; cooling = cooling->next)
            returnCooling(&answer, cooling);
    }
    pthread_rwlock_unlock(&lock);
    return done(&answer);
}

static CMPIStatus ExampleEnumInstanceNames(CMPIInstanceMI* mi, const CMPIContext* context,
                                           const CMPIResult* result, const CMPIObjectPath* path) {
    return returnAll((Answer){result, path, .namesOnly = true});
}

static CMPIStatus ExampleEnumInstances(CMPIInstanceMI* mi, const CMPIContext* context,
                                       const CMPIResult* result, const CMPIObjectPath* path,
                                       const char** properties) {
    return returnAll((Answer){result, path, .properties = properties});
}

static CMPIStatus ExampleExecQuery(CMPIInstanceMI* mi, const CMPIContext* context, const CMPIResult* result,
                                   const CMPIObjectPath* path, const char* text, const char* language) {
    CMPIStatus status = {CMPI_RC_OK, NULL};
    const CMPISelectExp* query = CMNewSelectExp(broker, text, language, NULL, &status);
    return query ? returnAll((Answer){result, path, .query = query}) : status;
}

static CMPIStatus ExampleGetInstance(CMPIInstanceMI* mi, const CMPIContext* context, const CMPIResult* result,
                                     const CMPIObjectPath* path, const char** properties) {
    Answer answer = {result, path, .properties = properties};
    pthread_rwlock_rdlock(&lock);
    const Device* device = deviceAt(path);
    const Cooling* cooling = coolingAt(path);
    if (device) returnDevice(&answer, device);
    if (cooling) returnCooling(&answer, cooling);
    pthread_rwlock_unlock(&lock);
    if (!device && !cooling) CMReturn(CMPI_RC_ERR_NOT_FOUND);
    return done(&answer);
}

static CMPIrc createDevice(Answer* answer, const CMPIInstance* instance) {
    Device device = {.isFan = isClass(answer->request, "Example_Fan")};
    const bool named = readText(CMGetProperty(instance, "Name", NULL), device.name) && device.name[0];
    if (!named || !readDevice(instance, NULL, &device)) return CMPI_RC_ERR_INVALID_PARAMETER;
    if (findDevice(device.name)) return CMPI_RC_ERR_ALREADY_EXISTS;
    if (!addDevice(device)) return CMPI_RC_ERR_FAILED;
    returnDevice(answer, &device);
    return CMPI_RC_OK;
}

static CMPIrc createCooling(Answer* answer, const CMPIInstance* instance) {
    const Cooling cooling = {deviceIn(CMGetProperty(instance, "Fan", NULL)),
                             deviceIn(CMGetProperty(instance, "Device", NULL))};
    if (!cooling.fan || !cooling.fan->isFan || !cooling.device) return CMPI_RC_ERR_INVALID_PARAMETER;
    if (findCooling(cooling.fan, cooling.device)) return CMPI_RC_ERR_ALREADY_EXISTS;
    if (!addCooling(cooling)) return CMPI_RC_ERR_FAILED;
    returnCooling(answer, &cooling);
    return CMPI_RC_OK;
}

static CMPIStatus ExampleCreateInstance(CMPIInstanceMI* mi, const CMPIContext* context,
                                        const CMPIResult* result, const CMPIObjectPath* path,
                                        const CMPIInstance* instance) {
    Answer answer = {result, path, .namesOnly = true};
    pthread_rwlock_wrlock(&lock);
    const CMPIrc code =
        isClass(path, "Example_Cools") ? createCooling(&answer, instance) : createDevice(&answer, instance);
    pthread_rwlock_unlock(&lock);
    if (code != CMPI_RC_OK) CMReturn(code);
    return done(&answer);
}

static CMPIStatus ExampleModifyInstance(CMPIInstanceMI* mi, const CMPIContext* context,
                                        const CMPIResult* result, const CMPIObjectPath* path,
                                        const CMPIInstance* instance, const char** properties) {
    CMPIrc code = CMPI_RC_ERR_NOT_FOUND;
    pthread_rwlock_wrlock(&lock);
    Device* device = deviceAt(path);
    if (device) code = readDevice(instance, properties, device) ? CMPI_RC_OK : CMPI_RC_ERR_INVALID_PARAMETER;
    if (coolingAt(path)) code = CMPI_RC_OK;  // It has only keys, and those never change.
    pthread_rwlock_unlock(&lock);
    CMReturn(code);
}

static CMPIStatus ExampleDeleteInstance(CMPIInstanceMI* mi, const CMPIContext* context,
                                        const CMPIResult* result, const CMPIObjectPath* path) {
    pthread_rwlock_wrlock(&lock);
    Device* device = deviceAt(path);
    Cooling* cooling = coolingAt(path);
    const CMPIrc code = device || cooling ? CMPI_RC_OK : CMPI_RC_ERR_NOT_FOUND;
    if (cooling) removeCooling(cooling);
    if (device) removeDevice(device);
    pthread_rwlock_unlock(&lock);
    CMReturn(code);
}

static CMPIStatus ExampleCleanup(CMPIInstanceMI* mi, const CMPIContext* context, CMPIBoolean terminating) {
    pthread_rwlock_wrlock(&lock);
    while (devices) removeDevice(devices);
    pthread_rwlock_unlock(&lock);
    CMReturn(CMPI_RC_OK);
}

static void start(void) {
    pthread_rwlock_wrlock(&lock);
    if (!devices) addFirstDevices();
    pthread_rwlock_unlock(&lock);
}

CMInstanceMIStub(Example, ExampleProvider, broker, start());

// ---- Associations. The request names one end, which plays the role; the other plays the result role.

static CMPIStatus returnAssociators(Answer answer, const char* assocClass, const char* resultClass,
                                    const char* role, const char* resultRole) {
    const bool asFan = passes(role, "Fan") && passes(resultRole, "Device");
    const bool asDevice = passes(role, "Device") && passes(resultRole, "Fan");
    pthread_rwlock_rdlock(&lock);
    const Device* source = passes(assocClass, "Example_Cools") ? deviceAt(answer.request) : NULL;
    for (const Cooling* cooling = coolings; cooling; cooling = cooling->next) {
        const Device* other = NULL;
        if (asFan && cooling->fan == source) other = cooling->device;
        if (asDevice && cooling->device == source) other = cooling->fan;
        if (other && isA(other, resultClass)) returnDevice(&answer, other);
    }
    pthread_rwlock_unlock(&lock);
    return done(&answer);
}

static CMPIStatus returnReferences(Answer answer, const char* resultClass, const char* role) {
    pthread_rwlock_rdlock(&lock);
    const Device* source = passes(resultClass, "Example_Cools") ? deviceAt(answer.request) : NULL;
    for (const Cooling* cooling = coolings; cooling; cooling = cooling->next) {
        if ((cooling->fan == source && passes(role, "Fan")) ||
            (cooling->device == source && passes(role, "Device")))
            returnCooling(&answer, cooling);
    }
    pthread_rwlock_unlock(&lock);
    return done(&answer);
}

static CMPIStatus ExampleAssociators(CMPIAssociationMI* mi, const CMPIContext* context,
                                     const CMPIResult* result, const CMPIObjectPath* path,
                                     const char* assocClass, const char* resultClass, const char* role,
                                     const char* resultRole, const char** properties) {
    return returnAssociators((Answer){result, path, .properties = properties}, assocClass, resultClass, role,
                             resultRole);
}

static CMPIStatus ExampleAssociatorNames(CMPIAssociationMI* mi, const CMPIContext* context,
                                         const CMPIResult* result, const CMPIObjectPath* path,
                                         const char* assocClass, const char* resultClass, const char* role,
                                         const char* resultRole) {
    return returnAssociators((Answer){result, path, .namesOnly = true}, assocClass, resultClass, role,
                             resultRole);
}

static CMPIStatus ExampleReferences(CMPIAssociationMI* mi, const CMPIContext* context,
                                    const CMPIResult* result, const CMPIObjectPath* path,
                                    const char* resultClass, const char* role, const char** properties) {
    return returnReferences((Answer){result, path, .properties = properties}, resultClass, role);
}

static CMPIStatus ExampleReferenceNames(CMPIAssociationMI* mi, const CMPIContext* context,
                                        const CMPIResult* result, const CMPIObjectPath* path,
                                        const char* resultClass, const char* role) {
    return returnReferences((Answer){result, path, .namesOnly = true}, resultClass, role);
}

static CMPIStatus ExampleAssociationCleanup(CMPIAssociationMI* mi, const CMPIContext* context,
                                            CMPIBoolean terminating) {
    CMReturn(CMPI_RC_OK);
}

CMAssociationMIStub(Example, ExampleProvider, broker, CMNoHook);

// ---- The method, and the indication that it raises

// The change stands whether or not anybody hears of it, so a failure here is not passed on.
static void announceChange(const CMPIContext* context, const CMPIObjectPath* path, CMPIBoolean enabled) {
    const char* nameSpace = textOf(CMGetNameSpace(path, NULL));
    CMPIObjectPath* classPath = CMNewObjectPath(broker, nameSpace, "Example_DeviceChanged", NULL);
    CMPIInstance* indication = classPath ? CMNewInstance(broker, classPath, NULL) : NULL;
    if (!indication) return;
    CMSetProperty(indication, "Name", stringIn(CMGetKey(path, "Name", NULL)), CMPI_chars);
    CMSetProperty(indication, "Enabled", &enabled, CMPI_boolean);
    CBDeliverIndication(broker, context, nameSpace, indication);
}

static CMPIStatus ExampleInvokeMethod(CMPIMethodMI* mi, const CMPIContext* context, const CMPIResult* result,
                                      const CMPIObjectPath* path, const char* method, const CMPIArgs* in,
                                      CMPIArgs* out) {
    if (!method || strcasecmp(method, "SetEnabled") != 0) CMReturn(CMPI_RC_ERR_METHOD_NOT_FOUND);
    const CMPIData argument = CMGetArg(in, "Enabled", NULL);
    CMPIBoolean enabled;
    if (CMIsNullValue(argument) || !readBoolean(argument, &enabled))
        CMReturnWithChars(broker, CMPI_RC_ERR_INVALID_PARAMETER, "Enabled must be TRUE or FALSE");

    pthread_rwlock_wrlock(&lock);
    Device* device = deviceAt(path);
    if (device) device->enabled = enabled;
    pthread_rwlock_unlock(&lock);
    if (!device) CMReturn(CMPI_RC_ERR_NOT_FOUND);

    announceChange(context, path, enabled);  // An up-call may come back into this provider: hold no lock.
    const CMPIUint32 success = 0;
    CMReturnData(result, &success, CMPI_uint32);
    return CMReturnDone(result);
}

static CMPIStatus ExampleMethodCleanup(CMPIMethodMI* mi, const CMPIContext* context,
                                       CMPIBoolean terminating) {
    CMReturn(CMPI_RC_OK);
}

CMMethodMIStub(Example, ExampleProvider, broker, CMNoHook);
