// A virtual machine in this process, which runs TestServer.java over the bridge.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "support/java/probe_provider.h"

namespace kelvor::test {

inline const std::string kProbeLibrary = KELVOR_BINARY_DIR "/test-modules/probe_provider.so";

enum class JniChecks { Off, On };

/// Starts the machine, unless it runs already. It stays until the process ends.
void startJava(JniChecks checks);

/// The calling thread's environment. A thread that has none is attached until it ends.
JNIEnv& javaEnv();

/// Calls a static method of TestServer that takes texts. Answers its result as a text, or what it threw:
/// "WBEMException 6: message" or "Exception: message".
std::string java(const std::string& method, const std::vector<std::string>& arguments = {});

/// What the machine has printed since the last call, such as the findings of its checks.
std::string takeJavaOutput();

void setProbeScript(ProbeScript script);

/// The bytes that are in use on the C heap.
double heapInUse();

}  // namespace kelvor::test
