// The customary shorthand of CMPI: CM... calls a slot of an object, CB... makes an up-call, and the
// stubs at the end write a provider's tables and factories. A macro may evaluate an argument twice.
#pragma once

#include "cmpift.h"

// ---- Status

#define CMReturn(code)                        \
    do {                                      \
        CMPIStatus cmpiStatus = {code, NULL}; \
        return cmpiStatus;                    \
    } while (0)
#define CMReturnWithString(code, string)        \
    do {                                        \
        CMPIStatus cmpiStatus = {code, string}; \
        return cmpiStatus;                      \
    } while (0)
#define CMReturnWithChars(broker, code, text) CMReturnWithString(code, CMNewString(broker, text, NULL))

#define CMSetStatusWithString(status, code, string) \
    do {                                            \
        CMPIStatus* cmpiStatus = (status);          \
        if (cmpiStatus) {                           \
            cmpiStatus->rc = (code);                \
            cmpiStatus->msg = (string);             \
        }                                           \
    } while (0)
#define CMSetStatus(status, code) CMSetStatusWithString(status, code, NULL)
#define CMSetStatusWithChars(broker, status, code, text) \
    CMSetStatusWithString(status, code, CMNewString(broker, text, NULL))

// ---- Data

#define CMIsNullValue(data) (((data).state & CMPI_nullValue) != 0)
#define CMIsKeyValue(data) (((data).state & CMPI_keyValue) != 0)
#define CMIsArray(data) (((data).type & CMPI_ARRAY) != 0)
#define CMIsNullObject(object) ((object) == NULL || (object)->hdl == NULL)

// ---- Every object

#define CMRelease(object) ((object)->ft->release(object))
#define CMClone(object, status) ((object)->ft->clone(object, status))

// ---- Strings and date-times

#define CMGetCharsPtr(string, status) ((string)->ft->getCharPtr(string, status))
#define CMGetCharPtr(string) CMGetCharsPtr(string, NULL)
#define CMGetBinaryFormat(dateTime, status) ((dateTime)->ft->getBinaryFormat(dateTime, status))
#define CMGetStringFormat(dateTime, status) ((dateTime)->ft->getStringFormat(dateTime, status))
#define CMIsInterval(dateTime, status) ((dateTime)->ft->isInterval(dateTime, status))

// ---- Arrays and enumerations

#define CMGetArrayCount(array, status) ((array)->ft->getSize(array, status))
#define CMGetArrayType(array, status) ((array)->ft->getSimpleType(array, status))
#define CMGetArrayElementAt(array, index, status) ((array)->ft->getElementAt(array, index, status))
#define CMSetArrayElementAt(array, index, value, type) \
    ((array)->ft->setElementAt(array, index, (const CMPIValue*)(value), type))
#define CMGetNext(enumeration, status) ((enumeration)->ft->getNext(enumeration, status))
#define CMHasNext(enumeration, status) ((enumeration)->ft->hasNext(enumeration, status))
#define CMToArray(enumeration, status) ((enumeration)->ft->toArray(enumeration, status))

// ---- Arguments and contexts

#define CMAddArg(args, name, value, type) ((args)->ft->addArg(args, name, (const CMPIValue*)(value), type))
#define CMGetArg(args, name, status) ((args)->ft->getArg(args, name, status))
#define CMGetArgAt(args, index, name, status) ((args)->ft->getArgAt(args, index, name, status))
#define CMGetArgCount(args, status) ((args)->ft->getArgCount(args, status))
#define CMAddContextEntry(context, name, value, type) \
    ((context)->ft->addEntry(context, name, (const CMPIValue*)(value), type))
#define CMGetContextEntry(context, name, status) ((context)->ft->getEntry(context, name, status))
#define CMGetContextEntryAt(context, index, name, status) \
    ((context)->ft->getEntryAt(context, index, name, status))
#define CMGetContextEntryCount(context, status) ((context)->ft->getEntryCount(context, status))

// ---- Object paths

#define CMSetNameSpace(path, text) ((path)->ft->setNameSpace(path, text))
#define CMGetNameSpace(path, status) ((path)->ft->getNameSpace(path, status))
#define CMSetHostname(path, text) ((path)->ft->setHostname(path, text))
#define CMGetHostname(path, status) ((path)->ft->getHostname(path, status))
#define CMSetClassName(path, text) ((path)->ft->setClassName(path, text))
#define CMGetClassName(path, status) ((path)->ft->getClassName(path, status))
#define CMAddKey(path, name, value, type) ((path)->ft->addKey(path, name, (const CMPIValue*)(value), type))
#define CMGetKey(path, name, status) ((path)->ft->getKey(path, name, status))
#define CMGetKeyAt(path, index, name, status) ((path)->ft->getKeyAt(path, index, name, status))
#define CMGetKeyCount(path, status) ((path)->ft->getKeyCount(path, status))
#define CMSetNameSpaceFromObjectPath(path, source) ((path)->ft->setNameSpaceFromObjectPath(path, source))
#define CMSetHostAndNameSpaceFromObjectPath(path, source) \
    ((path)->ft->setHostAndNameSpaceFromObjectPath(path, source))
#define CMGetClassQualifier(path, name, status) ((path)->ft->getClassQualifier(path, name, status))
#define CMGetPropertyQualifier(path, property, name, status) \
    ((path)->ft->getPropertyQualifier(path, property, name, status))
#define CMGetMethodQualifier(path, method, name, status) \
    ((path)->ft->getMethodQualifier(path, method, name, status))
#define CMGetParameterQualifier(path, method, parameter, name, status) \
    ((path)->ft->getParameterQualifier(path, method, parameter, name, status))
#define CMObjectPathToString(path, status) ((path)->ft->toString(path, status))

// ---- Instances

#define CMGetProperty(instance, name, status) ((instance)->ft->getProperty(instance, name, status))
#define CMGetPropertyAt(instance, index, name, status) \
    ((instance)->ft->getPropertyAt(instance, index, name, status))
#define CMGetPropertyCount(instance, status) ((instance)->ft->getPropertyCount(instance, status))
#define CMSetProperty(instance, name, value, type) \
    ((instance)->ft->setProperty(instance, name, (const CMPIValue*)(value), type))
#define CMSetPropertyWithOrigin(instance, name, value, type, origin) \
    ((instance)->ft->setPropertyWithOrigin(instance, name, (const CMPIValue*)(value), type, origin))
#define CMGetObjectPath(instance, status) ((instance)->ft->getObjectPath(instance, status))
#define CMSetObjectPath(instance, path) ((instance)->ft->setObjectPath(instance, path))
#define CMSetPropertyFilter(instance, properties, keys) \
    ((instance)->ft->setPropertyFilter(instance, properties, keys))

// ---- Results

#define CMReturnData(result, value, type) ((result)->ft->returnData(result, (const CMPIValue*)(value), type))
#define CMReturnInstance(result, instance) ((result)->ft->returnInstance(result, instance))
#define CMReturnObjectPath(result, path) ((result)->ft->returnObjectPath(result, path))
#define CMReturnDone(result) ((result)->ft->returnDone(result))

// ---- Select expressions

#define CMEvaluateSelExp(expression, instance, status) \
    ((expression)->ft->evaluate(expression, instance, status))
#define CMEvaluateSelExpUsingAccessor(expression, accessor, parameter, status) \
    ((expression)->ft->evaluateUsingAccessor(expression, accessor, parameter, status))
#define CMGetSelExpString(expression, status) ((expression)->ft->getString(expression, status))
#define CMGetDoc(expression, status) ((expression)->ft->getDOC(expression, status))
#define CMGetCod(expression, status) ((expression)->ft->getCOD(expression, status))

// ---- Constructors and other services of the broker

#define CMNewInstance(broker, path, status) ((broker)->eft->newInstance(broker, path, status))
#define CMNewObjectPath(broker, nameSpace, className, status) \
    ((broker)->eft->newObjectPath(broker, nameSpace, className, status))
#define CMNewArgs(broker, status) ((broker)->eft->newArgs(broker, status))
#define CMNewString(broker, text, status) ((broker)->eft->newString(broker, text, status))
#define CMNewArray(broker, size, type, status) ((broker)->eft->newArray(broker, size, type, status))
#define CMNewDateTime(broker, status) ((broker)->eft->newDateTime(broker, status))
#define CMNewDateTimeFromBinary(broker, microseconds, interval, status) \
    ((broker)->eft->newDateTimeFromBinary(broker, microseconds, interval, status))
#define CMNewDateTimeFromChars(broker, text, status) \
    ((broker)->eft->newDateTimeFromChars(broker, text, status))
#define CMNewSelectExp(broker, query, language, projection, status) \
    ((broker)->eft->newSelectExp(broker, query, language, projection, status))
#define CMClassPathIsA(broker, path, className, status) \
    ((broker)->eft->classPathIsA(broker, path, className, status))
#define CDToString(broker, object, status) ((broker)->eft->toString(broker, object, status))
#define CDIsOfType(broker, object, typeName, status) \
    ((broker)->eft->isOfType(broker, object, typeName, status))
#define CDGetType(broker, object, status) ((broker)->eft->getType(broker, object, status))
#define CMLogMessage(broker, severity, id, text, string) \
    ((broker)->eft->logMessage(broker, severity, id, text, string))
#define CMTraceMessage(broker, level, component, text, string) \
    ((broker)->eft->trace(broker, level, component, text, string))

// ---- Up-calls

#define CBGetCapabilities(broker) ((broker)->bft->brokerCapabilities)
#define CBBrokerVersion(broker) ((broker)->bft->brokerVersion)
#define CBBrokerName(broker) ((broker)->bft->brokerName)

// Each takes the broker and then the other parameters of its slot in CMPIBrokerFT.
#define CBPrepareAttachThread(broker, ...) ((broker)->bft->prepareAttachThread(broker, __VA_ARGS__))
#define CBAttachThread(broker, ...) ((broker)->bft->attachThread(broker, __VA_ARGS__))
#define CBDetachThread(broker, ...) ((broker)->bft->detachThread(broker, __VA_ARGS__))
#define CBDeliverIndication(broker, ...) ((broker)->bft->deliverIndication(broker, __VA_ARGS__))
#define CBEnumInstanceNames(broker, ...) ((broker)->bft->enumerateInstanceNames(broker, __VA_ARGS__))
#define CBEnumInstances(broker, ...) ((broker)->bft->enumerateInstances(broker, __VA_ARGS__))
#define CBGetInstance(broker, ...) ((broker)->bft->getInstance(broker, __VA_ARGS__))
#define CBCreateInstance(broker, ...) ((broker)->bft->createInstance(broker, __VA_ARGS__))
#define CBModifyInstance(broker, ...) ((broker)->bft->modifyInstance(broker, __VA_ARGS__))
#define CBDeleteInstance(broker, ...) ((broker)->bft->deleteInstance(broker, __VA_ARGS__))
#define CBExecQuery(broker, ...) ((broker)->bft->execQuery(broker, __VA_ARGS__))
#define CBAssociators(broker, ...) ((broker)->bft->associators(broker, __VA_ARGS__))
#define CBAssociatorNames(broker, ...) ((broker)->bft->associatorNames(broker, __VA_ARGS__))
#define CBReferences(broker, ...) ((broker)->bft->references(broker, __VA_ARGS__))
#define CBReferenceNames(broker, ...) ((broker)->bft->referenceNames(broker, __VA_ARGS__))
#define CBInvokeMethod(broker, ...) ((broker)->bft->invokeMethod(broker, __VA_ARGS__))
#define CBGetProperty(broker, ...) ((broker)->bft->getProperty(broker, __VA_ARGS__))
#define CBSetProperty(broker, context, path, name, value, type) \
    ((broker)->bft->setProperty(broker, context, path, name, (const CMPIValue*)(value), type))

// ---- Factories
//
// CMInstanceMIStub(Disk, DiskProvider, broker, CMNoHook) exports DiskProvider_Create_InstanceMI, whose
// table holds the functions DiskCleanup, DiskEnumInstanceNames and so on. The factory stores the
// broker in the variable that is named third and then runs the hook, a statement that may use the
// factory's parameters `ctx` and `rc`.

#ifdef __cplusplus
#define CMPI_EXTERN_C extern "C" __attribute__((visibility("default")))
#else
#define CMPI_EXTERN_C __attribute__((visibility("default")))
#endif

#define CMNoHook

#define CMPI_DEFINE_MI(Kind, provider, broker, hook, ...)                                                \
    CMPI_EXTERN_C CMPI##Kind##MI* provider##_Create_##Kind##MI(const CMPIBroker* cmpiBroker,             \
                                                               const CMPIContext* ctx, CMPIStatus* rc) { \
        static const CMPI##Kind##MIFT cmpiTable = {CMPICurrentVersion, CMPICurrentVersion, #provider,    \
                                                   __VA_ARGS__};                                         \
        static CMPI##Kind##MI mi = {NULL, &cmpiTable};                                                   \
        (void)ctx;                                                                                       \
        (broker) = cmpiBroker;                                                                           \
        CMSetStatus(rc, CMPI_RC_OK);                                                                     \
        hook;                                                                                            \
        return &mi;                                                                                      \
    }

#define CMInstanceMIStub(prefix, provider, broker, hook)                                         \
    CMPI_DEFINE_MI(Instance, provider, broker, hook, prefix##Cleanup, prefix##EnumInstanceNames, \
                   prefix##EnumInstances, prefix##GetInstance, prefix##CreateInstance,           \
                   prefix##ModifyInstance, prefix##DeleteInstance, prefix##ExecQuery)

#define CMAssociationMIStub(prefix, provider, broker, hook)                                              \
    CMPI_DEFINE_MI(Association, provider, broker, hook, prefix##AssociationCleanup, prefix##Associators, \
                   prefix##AssociatorNames, prefix##References, prefix##ReferenceNames)

#define CMMethodMIStub(prefix, provider, broker, hook) \
    CMPI_DEFINE_MI(Method, provider, broker, hook, prefix##MethodCleanup, prefix##InvokeMethod)

#define CMIndicationMIStub(prefix, provider, broker, hook)                                                 \
    CMPI_DEFINE_MI(Indication, provider, broker, hook, prefix##IndicationCleanup, prefix##AuthorizeFilter, \
                   prefix##MustPoll, prefix##ActivateFilter, prefix##DeActivateFilter,                     \
                   prefix##EnableIndications, prefix##DisableIndications)
