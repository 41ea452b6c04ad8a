// jnicmpi: runs CMPI providers in a Java virtual machine. Its exports are the two hooks that <jni.h>
// declares and the native methods of com.tarnwick.wbem.ppa.cmpi.CMPIProvider, whose Java source in
// platform/java states their contracts. The library links none of the others, nor the collector.
#pragma once

#include <jni.h>

#include "ozmlib/export.h"

/// The symbol of a native method. After the environment and the class come its Java arguments.
#define JNICMPI_NATIVE(method) Java_com_tarnwick_wbem_ppa_cmpi_CMPIProvider_##method

// ---- Start and loading. initializeHelpers comes before all others.

OZM_API void JNICMPI_NATIVE(initializeHelpers)(JNIEnv*, jclass);
OZM_API jlong JNICMPI_NATIVE(loadNativeLib)(JNIEnv*, jclass, jstring library, jstring name, jobject broker);
OZM_API jshort JNICMPI_NATIVE(getProviderCapabilities)(JNIEnv*, jclass, jlong handle);

// ---- Instances

OZM_API jobject JNICMPI_NATIVE(doCreateInstance)(JNIEnv*, jclass, jlong handle, jobject instance);
OZM_API void JNICMPI_NATIVE(doDeleteInstance)(JNIEnv*, jclass, jlong handle, jobject path);
OZM_API void JNICMPI_NATIVE(doEnumInstanceNames)(JNIEnv*, jclass, jlong handle, jobject path,
                                                 jobject results);
OZM_API void JNICMPI_NATIVE(doEnumInstances)(JNIEnv*, jclass, jlong handle, jobject path, jboolean, jboolean,
                                             jobject properties, jobject results);
OZM_API jobject JNICMPI_NATIVE(doGetInstance)(JNIEnv*, jclass, jlong handle, jobject path, jboolean localOnly,
                                              jboolean includeClassOrigin, jobject properties);
OZM_API void JNICMPI_NATIVE(doExecQuery)(JNIEnv*, jclass, jlong handle, jobject path, jstring query,
                                         jstring language, jobject results);
OZM_API void JNICMPI_NATIVE(doModifyInstance)(JNIEnv*, jclass, jlong handle, jobject instance,
                                              jobject properties);

// ---- Methods

OZM_API jobject JNICMPI_NATIVE(doInvokeMethod)(JNIEnv*, jclass, jlong handle, jobject path, jstring method,
                                               jobject in, jobject out);

// ---- Associations

OZM_API void JNICMPI_NATIVE(doAssociatorNames)(JNIEnv*, jclass, jlong handle, jobject path,
                                               jstring assocClass, jstring resultClass, jstring role,
                                               jstring resultRole, jobject results);
OZM_API void JNICMPI_NATIVE(doAssociators)(JNIEnv*, jclass, jlong handle, jobject path, jstring assocClass,
                                           jstring resultClass, jstring role, jstring resultRole,
                                           jboolean includeClassOrigin, jobject properties, jobject results);
OZM_API void JNICMPI_NATIVE(doRefNames)(JNIEnv*, jclass, jlong handle, jobject path, jstring resultClass,
                                        jstring role, jobject results);
OZM_API void JNICMPI_NATIVE(doReferences)(JNIEnv*, jclass, jlong handle, jobject path, jstring resultClass,
                                          jstring role, jboolean includeClassOrigin, jobject properties,
                                          jobject results);

// ---- Indications

OZM_API void JNICMPI_NATIVE(doActivateFilter)(JNIEnv*, jclass, jlong handle, jobject path, jobject filter,
                                              jstring className, jboolean firstActivation);
OZM_API void JNICMPI_NATIVE(doAuthorizeFilter)(JNIEnv*, jclass, jlong handle, jobject path, jobject filter,
                                               jstring className);
OZM_API void JNICMPI_NATIVE(doDeActivateFilter)(JNIEnv*, jclass, jlong handle, jobject path, jobject filter,
                                                jboolean lastActivation, jstring className);
