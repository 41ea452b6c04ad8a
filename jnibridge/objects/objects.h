// The encapsulated types: their tables and their factories. A factory makes a record of the current
// call, or fails.
#pragma once

#include "cmpi/cmpift.h"
#include "runtime/virtual_machine.h"

namespace kelvor::jni {

extern const CMPIArgsFT kArgsTable;
extern const CMPIArrayFT kArrayTable;
extern const CMPIContextFT kContextTable;
extern const CMPIDateTimeFT kDateTimeTable;
extern const CMPIEnumerationFT kEnumerationTable;
extern const CMPIInstanceFT kInstanceTable;
extern const CMPIObjectPathFT kObjectPathTable;
extern const CMPIResultFT kResultTable;
extern const CMPISelectCondFT kSelectCondTable;
extern const CMPISelectExpFT kSelectExpTable;
extern const CMPIStringFT kStringTable;

// ---- Strings. Null gives a string without a text.

CMPIString* newCMPIStringFromJava(LocalRef string);
CMPIString* newCMPIString(const char* text);

/// As newCMPIStringFromJava, but null is a failure.
CMPIString* newRequiredString(LocalRef string);

// ---- Instances and paths, both over a Java CMPIObject. Null gives an empty one.

enum class ObjectKind { Instance, Path };

LocalRef newJavaCMPIObject(ObjectKind kind);
LocalRef orEmpty(LocalRef object, ObjectKind kind);

CMPIInstance* newCMPIInstance(LocalRef object);
CMPIInstance* newCMPIInstanceFromObjectPath(const CMPIObjectPath* path);
CMPIObjectPath* newCMPIObjectPath(LocalRef object);
CMPIObjectPath* newCMPIObjectPath(const char* nameSpace, const char* className);

// ---- Date-times

CMPIDateTime* newCMPIDateTimeNow();
CMPIDateTime* newCMPIDateTimeFromChars(const char* text);
CMPIDateTime* newCMPIDateTimeFromBinary(CMPIUint64 microseconds, bool interval);
CMPIDateTime* newDateTimeFromObject(LocalRef object);

// ---- Collections and queries

/// Null gives an empty list.
LocalRef argumentsOrEmpty(LocalRef array);
CMPIArgs* newArgs();

CMPIArray* newCMPIArray(CMPICount size, CMPIType type);
CMPIArray* newCMPIArrayFromJava(LocalRef array);
CMPIEnumeration* newCMPIEnumeration(LocalRef iterator);
CMPISelectExp* newCMPISelectExpFromQuery(const char* query);

// ---- Contexts

/// The Java list behind the context of a call about the path, with what the Java broker knows of it.
LocalRef newCMPIContext(jobject path, jobject broker, CMPIFlags flags);

/// What factories and clean-ups get. It outlasts a provider's release.
CMPIContext* sharedEmptyContext();
void makeSharedEmptyContext();
void releaseSharedEmptyContext();

// ---- Results

/// The result of one call, over a Java holder: an iterator, a CMPIObject, a CMPIValue or null. An
/// iterator is closed when this ends.
class CallResult {
public:
    explicit CallResult(jobject holder);
    CallResult(const CallResult&) = delete;
    CallResult& operator=(const CallResult&) = delete;
    ~CallResult();  // NOLINT(bugprone-exception-escape)

    const CMPIResult* get() const { return &record_; }

private:
    CMPIResult record_;
};

}  // namespace kelvor::jni
