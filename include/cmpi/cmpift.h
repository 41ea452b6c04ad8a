// The function tables of CMPI. Providers call them by position, so no slot may ever move.
//
// Texts are UTF-8. A last parameter `status` may be NULL. An object that a provider makes or is
// handed lives until the call from the broker returns; a clone lives until it is released.
#pragma once

#include "cmpidt.h"

struct timespec;

// ---- Encapsulated objects

typedef struct CMPIStringFT {
    int ftVersion;
    CMPIStatus (*release)(CMPIString* string);
    CMPIString* (*clone)(const CMPIString* string, CMPIStatus* status);
    const char* (*getCharPtr)(const CMPIString* string, CMPIStatus* status);
} CMPIStringFT;

/// hdl is not the text: call getCharPtr.
struct CMPIString {
    void* hdl;
    const CMPIStringFT* ft;
};

typedef struct CMPIDateTimeFT {
    int ftVersion;
    CMPIStatus (*release)(CMPIDateTime* dateTime);
    CMPIDateTime* (*clone)(const CMPIDateTime* dateTime, CMPIStatus* status);
    /// Microseconds since 1970, or the length of an interval.
    CMPIUint64 (*getBinaryFormat)(const CMPIDateTime* dateTime, CMPIStatus* status);
    CMPIString* (*getStringFormat)(const CMPIDateTime* dateTime, CMPIStatus* status);
    CMPIBoolean (*isInterval)(const CMPIDateTime* dateTime, CMPIStatus* status);
} CMPIDateTimeFT;

struct CMPIDateTime {
    void* hdl;
    const CMPIDateTimeFT* ft;
};

typedef struct CMPIArrayFT {
    int ftVersion;
    CMPIStatus (*release)(CMPIArray* array);
    CMPIArray* (*clone)(const CMPIArray* array, CMPIStatus* status);
    CMPICount (*getSize)(const CMPIArray* array, CMPIStatus* status);
    CMPIType (*getSimpleType)(const CMPIArray* array, CMPIStatus* status);
    CMPIData (*getElementAt)(const CMPIArray* array, CMPICount index, CMPIStatus* status);
    CMPIStatus (*setElementAt)(const CMPIArray* array, CMPICount index, const CMPIValue* value,
                               CMPIType type);
} CMPIArrayFT;

struct CMPIArray {
    void* hdl;
    const CMPIArrayFT* ft;
};

typedef struct CMPIArgsFT {
    int ftVersion;
    CMPIStatus (*release)(CMPIArgs* args);
    CMPIArgs* (*clone)(const CMPIArgs* args, CMPIStatus* status);
    CMPIStatus (*addArg)(const CMPIArgs* args, const char* name, const CMPIValue* value, CMPIType type);
    CMPIData (*getArg)(const CMPIArgs* args, const char* name, CMPIStatus* status);
    CMPIData (*getArgAt)(const CMPIArgs* args, CMPICount index, CMPIString** name, CMPIStatus* status);
    CMPICount (*getArgCount)(const CMPIArgs* args, CMPIStatus* status);
} CMPIArgsFT;

struct CMPIArgs {
    void* hdl;
    const CMPIArgsFT* ft;
};

typedef struct CMPIContextFT {
    int ftVersion;
    CMPIStatus (*release)(CMPIContext* context);
    CMPIContext* (*clone)(const CMPIContext* context, CMPIStatus* status);
    CMPIData (*getEntry)(const CMPIContext* context, const char* name, CMPIStatus* status);
    CMPIData (*getEntryAt)(const CMPIContext* context, CMPICount index, CMPIString** name,
                           CMPIStatus* status);
    CMPICount (*getEntryCount)(const CMPIContext* context, CMPIStatus* status);
    CMPIStatus (*addEntry)(const CMPIContext* context, const char* name, const CMPIValue* value,
                           CMPIType type);
} CMPIContextFT;

struct CMPIContext {
    void* hdl;
    const CMPIContextFT* ft;
};

typedef struct CMPIObjectPathFT {
    int ftVersion;
    CMPIStatus (*release)(CMPIObjectPath* path);
    CMPIObjectPath* (*clone)(const CMPIObjectPath* path, CMPIStatus* status);
    CMPIStatus (*setNameSpace)(const CMPIObjectPath* path, const char* nameSpace);
    CMPIString* (*getNameSpace)(const CMPIObjectPath* path, CMPIStatus* status);
    CMPIStatus (*setHostname)(const CMPIObjectPath* path, const char* host);
    CMPIString* (*getHostname)(const CMPIObjectPath* path, CMPIStatus* status);
    CMPIStatus (*setClassName)(const CMPIObjectPath* path, const char* className);
    CMPIString* (*getClassName)(const CMPIObjectPath* path, CMPIStatus* status);
    CMPIStatus (*addKey)(const CMPIObjectPath* path, const char* name, const CMPIValue* value, CMPIType type);
    CMPIData (*getKey)(const CMPIObjectPath* path, const char* name, CMPIStatus* status);
    CMPIData (*getKeyAt)(const CMPIObjectPath* path, CMPICount index, CMPIString** name, CMPIStatus* status);
    CMPICount (*getKeyCount)(const CMPIObjectPath* path, CMPIStatus* status);
    CMPIStatus (*setNameSpaceFromObjectPath)(const CMPIObjectPath* path, const CMPIObjectPath* source);
    CMPIStatus (*setHostAndNameSpaceFromObjectPath)(const CMPIObjectPath* path, const CMPIObjectPath* source);
    CMPIData (*getClassQualifier)(const CMPIObjectPath* path, const char* qualifier, CMPIStatus* status);
    CMPIData (*getPropertyQualifier)(const CMPIObjectPath* path, const char* property, const char* qualifier,
                                     CMPIStatus* status);
    CMPIData (*getMethodQualifier)(const CMPIObjectPath* path, const char* method, const char* qualifier,
                                   CMPIStatus* status);
    CMPIData (*getParameterQualifier)(const CMPIObjectPath* path, const char* method, const char* parameter,
                                      const char* qualifier, CMPIStatus* status);
    CMPIString* (*toString)(const CMPIObjectPath* path, CMPIStatus* status);
} CMPIObjectPathFT;

struct CMPIObjectPath {
    void* hdl;
    const CMPIObjectPathFT* ft;
};

typedef struct CMPIInstanceFT {
    int ftVersion;
    CMPIStatus (*release)(CMPIInstance* instance);
    CMPIInstance* (*clone)(const CMPIInstance* instance, CMPIStatus* status);
    CMPIData (*getProperty)(const CMPIInstance* instance, const char* name, CMPIStatus* status);
    CMPIData (*getPropertyAt)(const CMPIInstance* instance, CMPICount index, CMPIString** name,
                              CMPIStatus* status);
    CMPICount (*getPropertyCount)(const CMPIInstance* instance, CMPIStatus* status);
    CMPIStatus (*setProperty)(const CMPIInstance* instance, const char* name, const CMPIValue* value,
                              CMPIType type);
    CMPIObjectPath* (*getObjectPath)(const CMPIInstance* instance, CMPIStatus* status);
    CMPIStatus (*setPropertyFilter)(CMPIInstance* instance, const char** properties, const char** keys);
    CMPIStatus (*setObjectPath)(CMPIInstance* instance, const CMPIObjectPath* path);
    CMPIStatus (*setPropertyWithOrigin)(const CMPIInstance* instance, const char* name,
                                        const CMPIValue* value, CMPIType type, const char* origin);
} CMPIInstanceFT;

struct CMPIInstance {
    void* hdl;
    const CMPIInstanceFT* ft;
};

typedef struct CMPIEnumerationFT {
    int ftVersion;
    CMPIStatus (*release)(CMPIEnumeration* enumeration);
    CMPIEnumeration* (*clone)(const CMPIEnumeration* enumeration, CMPIStatus* status);
    CMPIData (*getNext)(const CMPIEnumeration* enumeration, CMPIStatus* status);
    CMPIBoolean (*hasNext)(const CMPIEnumeration* enumeration, CMPIStatus* status);
    CMPIArray* (*toArray)(const CMPIEnumeration* enumeration, CMPIStatus* status);
} CMPIEnumerationFT;

struct CMPIEnumeration {
    void* hdl;
    const CMPIEnumerationFT* ft;
};

/// The return functions copy, so the provider may change the object and return it again.
typedef struct CMPIResultFT {
    int ftVersion;
    CMPIStatus (*release)(CMPIResult* result);
    CMPIResult* (*clone)(const CMPIResult* result, CMPIStatus* status);
    CMPIStatus (*returnData)(const CMPIResult* result, const CMPIValue* value, CMPIType type);
    CMPIStatus (*returnInstance)(const CMPIResult* result, const CMPIInstance* instance);
    CMPIStatus (*returnObjectPath)(const CMPIResult* result, const CMPIObjectPath* path);
    CMPIStatus (*returnDone)(const CMPIResult* result);
    CMPIStatus (*returnError)(const CMPIResult* result, const CMPIError* error);
} CMPIResultFT;

struct CMPIResult {
    void* hdl;
    const CMPIResultFT* ft;
};

typedef CMPIData CMPIAccessor(const char* propertyName, void* parameter);

typedef struct CMPISelectExpFT {
    int ftVersion;
    CMPIStatus (*release)(CMPISelectExp* expression);
    CMPISelectExp* (*clone)(const CMPISelectExp* expression, CMPIStatus* status);
    CMPIBoolean (*evaluate)(const CMPISelectExp* expression, const CMPIInstance* instance,
                            CMPIStatus* status);
    CMPIString* (*getString)(const CMPISelectExp* expression, CMPIStatus* status);
    CMPISelectCond* (*getDOC)(const CMPISelectExp* expression, CMPIStatus* status);
    CMPISelectCond* (*getCOD)(const CMPISelectExp* expression, CMPIStatus* status);
    CMPIBoolean (*evaluateUsingAccessor)(const CMPISelectExp* expression, CMPIAccessor* accessor,
                                         void* parameter, CMPIStatus* status);
} CMPISelectExpFT;

struct CMPISelectExp {
    void* hdl;
    const CMPISelectExpFT* ft;
};

typedef struct CMPISelectCondFT {
    int ftVersion;
    CMPIStatus (*release)(CMPISelectCond* condition);
    CMPISelectCond* (*clone)(const CMPISelectCond* condition, CMPIStatus* status);
    CMPICount (*getCountAndType)(const CMPISelectCond* condition, int* type, CMPIStatus* status);
    CMPISubCond* (*getSubCondAt)(const CMPISelectCond* condition, CMPICount index, CMPIStatus* status);
} CMPISelectCondFT;

struct CMPISelectCond {
    void* hdl;
    const CMPISelectCondFT* ft;
};

// ---- The broker. `properties` is a NULL-terminated array of names, or NULL for all.

/// Up-calls: requests of the provider's own to the object manager.
typedef struct CMPIBrokerFT {
    unsigned int brokerCapabilities;
    int brokerVersion;
    const char* brokerName;

    /// A context for another thread, which passes it to attachThread first and detachThread last.
    CMPIContext* (*prepareAttachThread)(const CMPIBroker* broker, const CMPIContext* context);
    CMPIStatus (*attachThread)(const CMPIBroker* broker, const CMPIContext* context);
    CMPIStatus (*detachThread)(const CMPIBroker* broker, const CMPIContext* context);
    CMPIStatus (*deliverIndication)(const CMPIBroker* broker, const CMPIContext* context,
                                    const char* nameSpace, const CMPIInstance* indication);

    CMPIEnumeration* (*enumerateInstanceNames)(const CMPIBroker* broker, const CMPIContext* context,
                                               const CMPIObjectPath* path, CMPIStatus* status);
    CMPIInstance* (*getInstance)(const CMPIBroker* broker, const CMPIContext* context,
                                 const CMPIObjectPath* path, const char** properties, CMPIStatus* status);
    CMPIObjectPath* (*createInstance)(const CMPIBroker* broker, const CMPIContext* context,
                                      const CMPIObjectPath* path, const CMPIInstance* instance,
                                      CMPIStatus* status);
    CMPIStatus (*modifyInstance)(const CMPIBroker* broker, const CMPIContext* context,
                                 const CMPIObjectPath* path, const CMPIInstance* instance,
                                 const char** properties);
    CMPIStatus (*deleteInstance)(const CMPIBroker* broker, const CMPIContext* context,
                                 const CMPIObjectPath* path);
    CMPIEnumeration* (*execQuery)(const CMPIBroker* broker, const CMPIContext* context,
                                  const CMPIObjectPath* path, const char* query, const char* language,
                                  CMPIStatus* status);
    CMPIEnumeration* (*enumerateInstances)(const CMPIBroker* broker, const CMPIContext* context,
                                           const CMPIObjectPath* path, const char** properties,
                                           CMPIStatus* status);

    CMPIEnumeration* (*associators)(const CMPIBroker* broker, const CMPIContext* context,
                                    const CMPIObjectPath* path, const char* assocClass,
                                    const char* resultClass, const char* role, const char* resultRole,
                                    const char** properties, CMPIStatus* status);
    CMPIEnumeration* (*associatorNames)(const CMPIBroker* broker, const CMPIContext* context,
                                        const CMPIObjectPath* path, const char* assocClass,
                                        const char* resultClass, const char* role, const char* resultRole,
                                        CMPIStatus* status);
    CMPIEnumeration* (*references)(const CMPIBroker* broker, const CMPIContext* context,
                                   const CMPIObjectPath* path, const char* resultClass, const char* role,
                                   const char** properties, CMPIStatus* status);
    CMPIEnumeration* (*referenceNames)(const CMPIBroker* broker, const CMPIContext* context,
                                       const CMPIObjectPath* path, const char* resultClass, const char* role,
                                       CMPIStatus* status);

    CMPIData (*invokeMethod)(const CMPIBroker* broker, const CMPIContext* context, const CMPIObjectPath* path,
                             const char* method, const CMPIArgs* in, CMPIArgs* out, CMPIStatus* status);
    CMPIStatus (*setProperty)(const CMPIBroker* broker, const CMPIContext* context,
                              const CMPIObjectPath* path, const char* name, const CMPIValue* value,
                              CMPIType type);
    CMPIData (*getProperty)(const CMPIBroker* broker, const CMPIContext* context, const CMPIObjectPath* path,
                            const char* name, CMPIStatus* status);
} CMPIBrokerFT;

/// Constructors, questions about types, and the log.
typedef struct CMPIBrokerEncFT {
    int ftVersion;
    /// The instance is named as the path is, keys included, and has no properties yet.
    CMPIInstance* (*newInstance)(const CMPIBroker* broker, const CMPIObjectPath* path, CMPIStatus* status);
    CMPIObjectPath* (*newObjectPath)(const CMPIBroker* broker, const char* nameSpace, const char* className,
                                     CMPIStatus* status);
    CMPIArgs* (*newArgs)(const CMPIBroker* broker, CMPIStatus* status);
    CMPIString* (*newString)(const CMPIBroker* broker, const char* text, CMPIStatus* status);
    CMPIArray* (*newArray)(const CMPIBroker* broker, CMPICount size, CMPIType type, CMPIStatus* status);
    CMPIDateTime* (*newDateTime)(const CMPIBroker* broker, CMPIStatus* status);
    CMPIDateTime* (*newDateTimeFromBinary)(const CMPIBroker* broker, CMPIUint64 microseconds,
                                           CMPIBoolean interval, CMPIStatus* status);
    CMPIDateTime* (*newDateTimeFromChars)(const CMPIBroker* broker, const char* text, CMPIStatus* status);
    CMPISelectExp* (*newSelectExp)(const CMPIBroker* broker, const char* query, const char* language,
                                   CMPIArray** projection, CMPIStatus* status);

    CMPIBoolean (*classPathIsA)(const CMPIBroker* broker, const CMPIObjectPath* path, const char* className,
                                CMPIStatus* status);
    CMPIString* (*toString)(const CMPIBroker* broker, const void* object, CMPIStatus* status);
    CMPIBoolean (*isOfType)(const CMPIBroker* broker, const void* object, const char* typeName,
                            CMPIStatus* status);
    CMPIString* (*getType)(const CMPIBroker* broker, const void* object, CMPIStatus* status);

    CMPIString* (*getMessage)(const CMPIBroker* broker, const char* id, const char* defaultText,
                              CMPIStatus* status, CMPICount count, ...);
    /// These two write the text or, when that is NULL, the string.
    CMPIStatus (*logMessage)(const CMPIBroker* broker, int severity, const char* id, const char* text,
                             const CMPIString* string);
    CMPIStatus (*trace)(const CMPIBroker* broker, int level, const char* component, const char* text,
                        const CMPIString* string);

    CMPIError* (*newCMPIError)(const CMPIBroker* broker, const char* owner, const char* id,
                               const char* message, int severity, int probableCause, CMPIrc code,
                               CMPIStatus* status);
    CMPIStatus (*openMessageFile)(const CMPIBroker* broker, const char* file, CMPIMsgFileHandle* handle);
    CMPIStatus (*closeMessageFile)(const CMPIBroker* broker, CMPIMsgFileHandle handle);
    CMPIString* (*getMessage2)(const CMPIBroker* broker, const char* id, CMPIMsgFileHandle handle,
                               const char* defaultText, CMPIStatus* status, CMPICount count, ...);
} CMPIBrokerEncFT;

/// Services of the operating system.
typedef struct CMPIBrokerExtFT {
    int ftVersion;
    /// The file name of a library. The caller frees it with free().
    char* (*resolveFileName)(const char* name);

    CMPI_THREAD_TYPE (*newThread)(CMPI_THREAD_RETURN (*start)(void*), void* parameter, int detached);
    int (*joinThread)(CMPI_THREAD_TYPE thread, CMPI_THREAD_RETURN* result);
    int (*exitThread)(CMPI_THREAD_RETURN result);
    int (*cancelThread)(CMPI_THREAD_TYPE thread);
    int (*threadSleep)(CMPIUint32 milliseconds);
    /// *once starts as 0.
    int (*threadOnce)(int* once, void (*function)(void));

    int (*createThreadKey)(CMPI_THREAD_KEY_TYPE* key, void (*cleanup)(void*));
    int (*destroyThreadKey)(CMPI_THREAD_KEY_TYPE key);
    void* (*getThreadSpecific)(CMPI_THREAD_KEY_TYPE key);
    int (*setThreadSpecific)(CMPI_THREAD_KEY_TYPE key, void* value);

    CMPI_MUTEX_TYPE (*newMutex)(int options);
    void (*destroyMutex)(CMPI_MUTEX_TYPE mutex);
    void (*lockMutex)(CMPI_MUTEX_TYPE mutex);
    void (*unlockMutex)(CMPI_MUTEX_TYPE mutex);

    CMPI_COND_TYPE (*newCondition)(int options);
    void (*destroyCondition)(CMPI_COND_TYPE condition);
    int (*condWait)(CMPI_COND_TYPE condition, CMPI_MUTEX_TYPE mutex);
    /// The deadline is a time on the real-time clock.
    int (*timedCondWait)(CMPI_COND_TYPE condition, CMPI_MUTEX_TYPE mutex, struct timespec* deadline);
    int (*signalCondition)(CMPI_COND_TYPE condition);
} CMPIBrokerExtFT;

/// Memory that the broker frees when the thread ends.
typedef struct CMPIBrokerMemFT {
    int ftVersion;
    CMPIGcStat* (*mark)(const CMPIBroker* broker, CMPIStatus* status);
    CMPIStatus (*release)(const CMPIBroker* broker, const CMPIGcStat* mark);
    void* (*cmpiMalloc)(const CMPIBroker* broker, size_t size);
    void* (*cmpiCalloc)(const CMPIBroker* broker, size_t count, size_t size);
    void* (*cmpiRealloc)(const CMPIBroker* broker, void* block, size_t size);
    char* (*cmpiStrDup)(const CMPIBroker* broker, const char* text);
    void (*cmpiFree)(const CMPIBroker* broker, void* block);
    void (*freeInstance)(const CMPIBroker* broker, CMPIInstance* instance);
    void (*freeObjectPath)(const CMPIBroker* broker, CMPIObjectPath* path);
    void (*freeArgs)(const CMPIBroker* broker, CMPIArgs* args);
    void (*freeString)(const CMPIBroker* broker, CMPIString* string);
    void (*freeArray)(const CMPIBroker* broker, CMPIArray* array);
    void (*freeDateTime)(const CMPIBroker* broker, CMPIDateTime* dateTime);
    void (*freeSelectExp)(const CMPIBroker* broker, CMPISelectExp* expression);
} CMPIBrokerMemFT;

struct CMPIBroker {
    void* hdl;
    const CMPIBrokerFT* bft;
    const CMPIBrokerEncFT* eft;
    const CMPIBrokerExtFT* xft;
    const CMPIBrokerMemFT* mft;  ///< NULL where the broker has none.
};

// ---- Management interfaces (MIs): what a provider implements.
//
// For each kind that it serves a library exports a factory, in one of two forms; the second wins:
//     CMPI<Kind>MI* <provider>_Create_<Kind>MI(broker, context, status)
//     CMPI<Kind>MI* _Generic_Create_<Kind>MI(broker, context, providerName, status)

typedef struct CMPIInstanceMI CMPIInstanceMI;
typedef struct CMPIAssociationMI CMPIAssociationMI;
typedef struct CMPIMethodMI CMPIMethodMI;
typedef struct CMPIIndicationMI CMPIIndicationMI;

typedef struct CMPIInstanceMIFT {
    int ftVersion;
    int miVersion;
    const char* miName;
    CMPIStatus (*cleanup)(CMPIInstanceMI* mi, const CMPIContext* context, CMPIBoolean terminating);
    CMPIStatus (*enumInstanceNames)(CMPIInstanceMI* mi, const CMPIContext* context, const CMPIResult* result,
                                    const CMPIObjectPath* path);
    CMPIStatus (*enumInstances)(CMPIInstanceMI* mi, const CMPIContext* context, const CMPIResult* result,
                                const CMPIObjectPath* path, const char** properties);
    CMPIStatus (*getInstance)(CMPIInstanceMI* mi, const CMPIContext* context, const CMPIResult* result,
                              const CMPIObjectPath* path, const char** properties);
    CMPIStatus (*createInstance)(CMPIInstanceMI* mi, const CMPIContext* context, const CMPIResult* result,
                                 const CMPIObjectPath* path, const CMPIInstance* instance);
    CMPIStatus (*modifyInstance)(CMPIInstanceMI* mi, const CMPIContext* context, const CMPIResult* result,
                                 const CMPIObjectPath* path, const CMPIInstance* instance,
                                 const char** properties);
    CMPIStatus (*deleteInstance)(CMPIInstanceMI* mi, const CMPIContext* context, const CMPIResult* result,
                                 const CMPIObjectPath* path);
    CMPIStatus (*execQuery)(CMPIInstanceMI* mi, const CMPIContext* context, const CMPIResult* result,
                            const CMPIObjectPath* path, const char* query, const char* language);
} CMPIInstanceMIFT;

struct CMPIInstanceMI {
    void* hdl;
    const CMPIInstanceMIFT* ft;
};

typedef struct CMPIAssociationMIFT {
    int ftVersion;
    int miVersion;
    const char* miName;
    CMPIStatus (*cleanup)(CMPIAssociationMI* mi, const CMPIContext* context, CMPIBoolean terminating);
    CMPIStatus (*associators)(CMPIAssociationMI* mi, const CMPIContext* context, const CMPIResult* result,
                              const CMPIObjectPath* path, const char* assocClass, const char* resultClass,
                              const char* role, const char* resultRole, const char** properties);
    CMPIStatus (*associatorNames)(CMPIAssociationMI* mi, const CMPIContext* context, const CMPIResult* result,
                                  const CMPIObjectPath* path, const char* assocClass, const char* resultClass,
                                  const char* role, const char* resultRole);
    CMPIStatus (*references)(CMPIAssociationMI* mi, const CMPIContext* context, const CMPIResult* result,
                             const CMPIObjectPath* path, const char* resultClass, const char* role,
                             const char** properties);
    CMPIStatus (*referenceNames)(CMPIAssociationMI* mi, const CMPIContext* context, const CMPIResult* result,
                                 const CMPIObjectPath* path, const char* resultClass, const char* role);
} CMPIAssociationMIFT;

struct CMPIAssociationMI {
    void* hdl;
    const CMPIAssociationMIFT* ft;
};

typedef struct CMPIMethodMIFT {
    int ftVersion;
    int miVersion;
    const char* miName;
    CMPIStatus (*cleanup)(CMPIMethodMI* mi, const CMPIContext* context, CMPIBoolean terminating);
    CMPIStatus (*invokeMethod)(CMPIMethodMI* mi, const CMPIContext* context, const CMPIResult* result,
                               const CMPIObjectPath* path, const char* method, const CMPIArgs* in,
                               CMPIArgs* out);
} CMPIMethodMIFT;

struct CMPIMethodMI {
    void* hdl;
    const CMPIMethodMIFT* ft;
};

typedef struct CMPIIndicationMIFT {
    int ftVersion;
    int miVersion;
    const char* miName;
    CMPIStatus (*cleanup)(CMPIIndicationMI* mi, const CMPIContext* context, CMPIBoolean terminating);
    CMPIStatus (*authorizeFilter)(CMPIIndicationMI* mi, const CMPIContext* context,
                                  const CMPISelectExp* filter, const char* className,
                                  const CMPIObjectPath* path, const char* owner);
    CMPIStatus (*mustPoll)(CMPIIndicationMI* mi, const CMPIContext* context, const CMPISelectExp* filter,
                           const char* className, const CMPIObjectPath* path);
    CMPIStatus (*activateFilter)(CMPIIndicationMI* mi, const CMPIContext* context,
                                 const CMPISelectExp* filter, const char* className,
                                 const CMPIObjectPath* path, CMPIBoolean first);
    CMPIStatus (*deActivateFilter)(CMPIIndicationMI* mi, const CMPIContext* context,
                                   const CMPISelectExp* filter, const char* className,
                                   const CMPIObjectPath* path, CMPIBoolean last);
    /// Below version 200 these two may return nothing.
    CMPIStatus (*enableIndications)(CMPIIndicationMI* mi, const CMPIContext* context);
    CMPIStatus (*disableIndications)(CMPIIndicationMI* mi, const CMPIContext* context);
} CMPIIndicationMIFT;

struct CMPIIndicationMI {
    void* hdl;
    const CMPIIndicationMIFT* ft;
};
