// The native methods that run a provider's operations. Each makes its CallResult first, so that
// Java's iterator is closed whatever fails after that.
#include "jnicmpi.h"
#include "natives/native.h"
#include "natives/request.h"
#include "runtime/property_lists.h"

using namespace kelvor::jni;

namespace {

constexpr const char* kBadHandle = "Invalid provider handle!";
constexpr const char* kBadFilterHandle = "doActivateFilter: Invalid provider handle!";

CMPIFlags invocationFlags(bool localOnly, bool includeClassOrigin) {
    return (localOnly ? CMPI_FLAG_LocalOnly : 0) | (includeClassOrigin ? CMPI_FLAG_IncludeClassOrigin : 0);
}

Lent<CMPIInstance> lendInstance(jobject instance) {
    if (!instance) throw Failure(CMPI_RC_ERR_INVALID_PARAMETER, "The instance is null");
    return {newLocalRef(instance), &kInstanceTable};
}

Lent<CMPIArgs> lendArguments(jobject array) {
    return {argumentsOrEmpty(newLocalRef(array)), &kArgsTable};
}

Request requestAbout(jlong handle, const Lent<CMPIInstance>& instance) {
    return {handle, kBadHandle, call<"CMPIObject.getEmbeddedObjectPath">(instance.object()).get()};
}

/// Runs an operation whose answer is the holder, as the provider has filled it.
jobject fill(LocalRef holder, auto&& operation) {
    operation(CallResult(holder.get()));
    return holder.release();
}

struct AssociatorFilter {
    jstring assocClass;
    jstring resultClass;
    jstring role;
    jstring resultRole;
};

/// Without a property list the entry is the one for names.
void runAssociators(auto entry, jlong handle, jobject path, AssociatorFilter filter, CMPIFlags flags,
                    jobject results, auto... properties) {
    serveJava([&] {
        const CallResult result(results);
        Request request(handle, "doAssociatorCall: Invalid provider handle!", path, flags);
        const auto assocClass =
            TextArgument::required(filter.assocClass, "doAssociators could not get object name");
        const TextArgument resultClass(filter.resultClass, "doAssociatorCall could not create resultclass");
        const TextArgument role(filter.role, "doAssociatorCall could not create role");
        const TextArgument resultRole(filter.resultRole, "doAssociatorCall could not create result role");
        request.run(entry, result, assocClass.get(), resultClass.get(), role.get(), resultRole.get(),
                    propertiesFromArrayList(properties).get()...);
    });
}

void runReferences(auto entry, jlong handle, jobject path, jstring resultClass, jstring role, CMPIFlags flags,
                   jobject results, auto... properties) {
    serveJava([&] {
        const CallResult result(results);
        Request request(handle, "doRefNames: Invalid provider handle!", path, flags);
        const auto classText = TextArgument::required(resultClass, "doRefNames could not get object name");
        const TextArgument roleText(role, "doRefNames could not create role");
        request.run(entry, result, classText.get(), roleText.get(),
                    propertiesFromArrayList(properties).get()...);
    });
}

}  // namespace

// ---- Instances

jobject JNICMPI_NATIVE(doCreateInstance)(JNIEnv*, jclass, jlong handle, jobject instance) {
    return serveJava([&] {
        return fill(newJavaCMPIObject(ObjectKind::Path), [&](const CallResult& result) {
            Lent<CMPIInstance> lent = lendInstance(instance);
            requestAbout(handle, lent).run(&CMPIInstanceMIFT::createInstance, result, lent.get());
        });
    });
}

void JNICMPI_NATIVE(doDeleteInstance)(JNIEnv*, jclass, jlong handle, jobject path) {
    serveJava([&] {
        const CallResult result(nullptr);
        Request(handle, kBadHandle, path).run(&CMPIInstanceMIFT::deleteInstance, result);
    });
}

void JNICMPI_NATIVE(doEnumInstanceNames)(JNIEnv*, jclass, jlong handle, jobject path, jobject results) {
    serveJava([&] {
        const CallResult result(results);
        Request request(handle, "doEnumInstanceNames: Invalid provider handle!", path);
        request.run(&CMPIInstanceMIFT::enumInstanceNames, result);
    });
}

void JNICMPI_NATIVE(doEnumInstances)(JNIEnv*, jclass, jlong handle, jobject path, jboolean, jboolean,
                                     jobject properties, jobject results) {
    serveJava([&] {
        const CallResult result(results);
        Request request(handle, "doEnumInstances: Invalid provider handle!", path);
        request.run(&CMPIInstanceMIFT::enumInstances, result, propertiesFromArrayList(properties).get());
    });
}

jobject JNICMPI_NATIVE(doGetInstance)(JNIEnv*, jclass, jlong handle, jobject path, jboolean localOnly,
                                      jboolean includeClassOrigin, jobject properties) {
    return serveJava([&] {
        return fill(newJavaCMPIObject(ObjectKind::Instance), [&](const CallResult& result) {
            Request request(handle, "doGetInstance: Invalid provider handle!", path,
                            invocationFlags(localOnly, includeClassOrigin));
            request.run(&CMPIInstanceMIFT::getInstance, result, propertiesFromArrayList(properties).get());
        });
    });
}

void JNICMPI_NATIVE(doExecQuery)(JNIEnv*, jclass, jlong handle, jobject path, jstring query, jstring language,
                                 jobject results) {
    serveJava([&] {
        const CallResult result(results);
        Request request(handle, kBadHandle, path);
        const TextArgument queryText(query, "Unable to convert query string");
        const TextArgument languageText(language, "Unable to convert query language");
        request.run(&CMPIInstanceMIFT::execQuery, result, queryText.get(), languageText.get());
    });
}

void JNICMPI_NATIVE(doModifyInstance)(JNIEnv*, jclass, jlong handle, jobject instance, jobject properties) {
    serveJava([&] {
        const CallResult result(nullptr);
        Lent<CMPIInstance> lent = lendInstance(instance);
        requestAbout(handle, lent)
            .run(&CMPIInstanceMIFT::modifyInstance, result, lent.get(),
                 propertiesFromArrayList(properties).get());
    });
}

// ---- Methods

jobject JNICMPI_NATIVE(doInvokeMethod)(JNIEnv*, jclass, jlong handle, jobject path, jstring method,
                                       jobject in, jobject out) {
    return serveJava([&] {
        return fill(call<"CMPIValue.createUInt32">("None", 0), [&](const CallResult& result) {
            Request request(handle, kBadHandle, path);
            const TextArgument name(method, "Unable to convert method name");
            request.run(&CMPIMethodMIFT::invokeMethod, result, name.get(), lendArguments(in).get(),
                        lendArguments(out).get());
        });
    });
}

// ---- Associations

void JNICMPI_NATIVE(doAssociatorNames)(JNIEnv*, jclass, jlong handle, jobject path, jstring assocClass,
                                       jstring resultClass, jstring role, jstring resultRole,
                                       jobject results) {
    runAssociators(&CMPIAssociationMIFT::associatorNames, handle, path,
                   {assocClass, resultClass, role, resultRole}, 0, results);
}

void JNICMPI_NATIVE(doAssociators)(JNIEnv*, jclass, jlong handle, jobject path, jstring assocClass,
                                   jstring resultClass, jstring role, jstring resultRole,
                                   jboolean includeClassOrigin, jobject properties, jobject results) {
    runAssociators(&CMPIAssociationMIFT::associators, handle, path,
                   {assocClass, resultClass, role, resultRole}, invocationFlags(false, includeClassOrigin),
                   results, properties);
}

void JNICMPI_NATIVE(doRefNames)(JNIEnv*, jclass, jlong handle, jobject path, jstring resultClass,
                                jstring role, jobject results) {
    runReferences(&CMPIAssociationMIFT::referenceNames, handle, path, resultClass, role, 0, results);
}

void JNICMPI_NATIVE(doReferences)(JNIEnv*, jclass, jlong handle, jobject path, jstring resultClass,
                                  jstring role, jboolean includeClassOrigin, jobject properties,
                                  jobject results) {
    runReferences(&CMPIAssociationMIFT::references, handle, path, resultClass, role,
                  invocationFlags(false, includeClassOrigin), results, properties);
}

// ---- Indications

void JNICMPI_NATIVE(doActivateFilter)(JNIEnv*, jclass, jlong handle, jobject path, jobject filter,
                                      jstring className, jboolean firstActivation) {
    serveJava([&] {
        Request request(handle, kBadFilterHandle, path);
        request.runFilter(&CMPIIndicationMIFT::activateFilter, filter, className, firstActivation);
        request.enableIndications();
    });
}

void JNICMPI_NATIVE(doAuthorizeFilter)(JNIEnv*, jclass, jlong handle, jobject path, jobject filter,
                                       jstring className) {
    serveJava([&] {
        Request request(handle, kBadFilterHandle, path);
        request.runFilter(&CMPIIndicationMIFT::authorizeFilter, filter, className, "none");
    });
}

void JNICMPI_NATIVE(doDeActivateFilter)(JNIEnv*, jclass, jlong handle, jobject path, jobject filter,
                                        jboolean lastActivation, jstring className) {
    serveJava([&] {
        Request request(handle, kBadFilterHandle, path);
        request.runFilter(&CMPIIndicationMIFT::deActivateFilter, filter, className, lastActivation);
    });
}
