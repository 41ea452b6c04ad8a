// A provider written to CMPI alone, as a provider's author would write one, to try a host with:
//   Test_Standard  instances whose Text is "", null or words, kept as they are set; the methods Echo,
//                  which answers how its Text argument arrived, and Churn, which takes and frees the
//                  broker's memory
//   Test_Keyless   whose EnumerateInstanceNames and CreateInstance answer a path without keys
//   Test_Link      an association whose AssociatorNames and ReferenceNames answer the same
//   Test_Singleton a class without keys, whose one instance is named without keys, and which the
//                  association Test_SingletonLink links with itself
// Where the broker has a memory table, every call takes its scratch memory there.
#include <stdbool.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "cmpi/cmpi.h"

// Serves instances, methods and associations through three function tables that the stub macros
// build from the prefix Standard; each stub also stores the broker here. The instance functions
// share the table things: start fills it, create appends to it, modify replaces a text, and get
// and enumerate read it through returnThing. The methods and associations leave that table alone.
// Paths in answers come from pathOf, in the namespace of the request. Copies for a single call go
// through duplicate and release, while texts that outlast a call belong to strdup and free.
static const CMPIBroker* broker;

// kIdSize counts the closing NUL, so an Id has at most 63 characters.
enum { kMaxThings = 16, kIdSize = 64 };

typedef struct Thing {
    char id[kIdSize];
    char* text;  // NULL for a null; from malloc, as it outlives calls
} Thing;

// Entries 0 to thingCount - 1 are in use. None is taken out again, so a pointer to an entry stays
// good while the library is loaded.
static Thing things[kMaxThings];
static int thingCount;

// ---- Memory: the broker's where it has a table, else the C library's.

static char* duplicate(const char* text) {
    // The block must go back through release, which makes the same choice between the two
    // allocators.
    if (broker->mft) return broker->mft->cmpiStrDup(broker, text);
    return strdup(text);
}

// For blocks from duplicate. The text of a Thing comes from strdup and needs free instead, even
// where the broker has a memory table.
static void release(void* block) {
    if (broker->mft) {
        broker->mft->cmpiFree(broker, block);
    } else {
        free(block);
    }
}

// ---- Reading

static const char* charsOf(const CMPIString* string) {
    return string ? CMGetCharPtr(string) : NULL;
}

// Ignores case, as CIM does for class names; a path without a class name matches nothing.
static bool isClass(const CMPIObjectPath* path, const char* name) {
    const char* className = charsOf(CMGetClassName(path, NULL));
    return className && strcasecmp(className, name) == 0;
}

// Finds the entry whose Id equals the key of the path, with case counting. Gives NULL when the key
// is null or no string, when the copy fails, and when no entry matches.
static Thing* thingAt(const CMPIObjectPath* path) {
    const CMPIData key = CMGetKey(path, "Id", NULL);
    if (key.type != CMPI_string || CMIsNullValue(key)) return NULL;
    // A copy of the broker's, freed at once, so that a host that keeps such blocks shows it.
    char* id = duplicate(charsOf(key.value.string));
    Thing* found = NULL;
    for (int i = 0; id && i < thingCount && !found; ++i) {
        if (strcmp(things[i].id, id) == 0) found = &things[i];
    }
    release(id);
    return found;
}

// NULL for a null, and false for what is no string.
static bool textIn(CMPIData data, const char** text) {
    *text = NULL;
    // A null is accepted whatever its type, so this test has to come before the one for the type.
    if (CMIsNullValue(data)) return true;
    // *text is still NULL here, which lets a caller that ignores the result treat the value as a
    // null.
    if (data.type != CMPI_string) return false;
    *text = charsOf(data.value.string);
    return *text != NULL;
}

// Replaces the text of an entry, where NULL stands for a null. The copy is made before the old
// text is freed, so a failed strdup leaves the entry as it was.
static bool setText(Thing* thing, const char* text) {
    char* copy = text ? strdup(text) : NULL;
    if (text && !copy) return false;
    free(thing->text);
    thing->text = copy;
    return true;
}

// ---- Answering

static CMPIObjectPath* pathOf(const CMPIObjectPath* request, const char* className, const char* id) {
    // A NULL id gives a path without keys. The namespace comes from the request, so the object is
    // named where it was asked for.
    CMPIObjectPath* path = CMNewObjectPath(broker, charsOf(CMGetNameSpace(request, NULL)), className, NULL);
    if (path && id) CMAddKey(path, "Id", id, CMPI_chars);
    return path;
}

// Answers an entry as its path or as a full instance. The instance is built on that same path, so
// both forms agree on the key.
static CMPIStatus returnThing(const CMPIResult* result, const CMPIObjectPath* request, const Thing* thing,
                              bool namesOnly) {
    CMPIObjectPath* path = pathOf(request, "Test_Standard", thing->id);
    if (namesOnly) return CMReturnObjectPath(result, path);
    CMPIInstance* instance = CMNewInstance(broker, path, NULL);
    if (!instance) CMReturn(CMPI_RC_ERR_FAILED);
    CMSetProperty(instance, "Id", thing->id, CMPI_chars);
    // A null goes as the NULL address of a string, "" as the text "".
    CMSetProperty(instance, "Text", thing->text, thing->text ? CMPI_chars : CMPI_string);
    return CMReturnInstance(result, instance);
}

static CMPIStatus returnSingleton(const CMPIResult* result, const CMPIObjectPath* path, bool namesOnly) {
    CMPIObjectPath* name = pathOf(path, "Test_Singleton", NULL);
    if (namesOnly) return CMReturnObjectPath(result, name);
    CMPIInstance* instance = CMNewInstance(broker, name, NULL);
    if (!instance) CMReturn(CMPI_RC_ERR_FAILED);
    CMSetProperty(instance, "Text", "alone", CMPI_chars);
    return CMReturnInstance(result, instance);
}

// Serves both enumerations. The class of the path picks the answer, and whatever is neither
// Test_Singleton nor Test_Keyless gets the entries of things.
static CMPIStatus returnAll(const CMPIResult* result, const CMPIObjectPath* path, bool namesOnly) {
    if (isClass(path, "Test_Singleton")) return returnSingleton(result, path, namesOnly);
    if (isClass(path, "Test_Keyless")) {
        CMReturnObjectPath(result, pathOf(path, "Test_Keyless", NULL));
        CMReturn(CMPI_RC_OK);
    }
    // Scratch memory that is never freed: the host reclaims it when the call ends.
    if (broker->mft) broker->mft->cmpiCalloc(broker, kMaxThings, sizeof(Thing));
    for (int i = 0; i < thingCount; ++i) {
        const CMPIStatus status = returnThing(result, path, &things[i], namesOnly);
        if (status.rc != CMPI_RC_OK) return status;
    }
    CMReturnDone(result);
    CMReturn(CMPI_RC_OK);
}

// ---- Instances

static CMPIStatus StandardEnumInstanceNames(CMPIInstanceMI* mi, const CMPIContext* context,
                                            const CMPIResult* result, const CMPIObjectPath* path) {
    (void)mi, (void)context;
    return returnAll(result, path, true);
}

static CMPIStatus StandardEnumInstances(CMPIInstanceMI* mi, const CMPIContext* context,
                                        const CMPIResult* result, const CMPIObjectPath* path,
                                        const char** properties) {
    (void)mi, (void)context, (void)properties;
    return returnAll(result, path, false);
}

static CMPIStatus StandardGetInstance(CMPIInstanceMI* mi, const CMPIContext* context,
                                      const CMPIResult* result, const CMPIObjectPath* path,
                                      const char** properties) {
    (void)mi, (void)context, (void)properties;
    const Thing* thing = thingAt(path);
    if (!thing) CMReturn(CMPI_RC_ERR_NOT_FOUND);
    return returnThing(result, path, thing, false);
}

static CMPIStatus StandardCreateInstance(CMPIInstanceMI* mi, const CMPIContext* context,
                                         const CMPIResult* result, const CMPIObjectPath* path,
                                         const CMPIInstance* instance) {
    (void)mi, (void)context;
    // These two classes store nothing: the answer is a path without keys, whatever the new
    // instance holds.
    if (isClass(path, "Test_Keyless")) return CMReturnObjectPath(result, pathOf(path, "Test_Keyless", NULL));
    if (isClass(path, "Test_Singleton")) return returnSingleton(result, path, true);
    const char* id;
    const char* text;
    // textIn accepts a null, so the Id needs its own test for NULL; a null Text is fine. An Id of
    // 63 characters passes and one of 64 is refused, since the strcpy below needs room for the
    // NUL.
    if (!textIn(CMGetProperty(instance, "Id", NULL), &id) || !id || strlen(id) >= kIdSize ||
        !textIn(CMGetProperty(instance, "Text", NULL), &text))
        CMReturn(CMPI_RC_ERR_INVALID_PARAMETER);
    // With three entries from start there is room for 13 more.
    if (thingCount == kMaxThings) CMReturn(CMPI_RC_ERR_FAILED);
    // The entry is filled beyond the counted ones and counted last, so when setText fails the
    // table keeps its size and the next create uses the same slot.
    Thing* thing = &things[thingCount];
    strcpy(thing->id, id);
    if (!setText(thing, text)) CMReturn(CMPI_RC_ERR_FAILED);
    ++thingCount;
    return returnThing(result, path, thing, true);
}

static CMPIStatus StandardModifyInstance(CMPIInstanceMI* mi, const CMPIContext* context,
                                         const CMPIResult* result, const CMPIObjectPath* path,
                                         const CMPIInstance* instance, const char** properties) {
    (void)mi, (void)context, (void)result, (void)properties;
    // The path picks the entry and only Text is taken from the new instance, so the Id cannot
    // change.
    Thing* thing = thingAt(path);
    const char* text;
    if (!thing) CMReturn(CMPI_RC_ERR_NOT_FOUND);
    if (!textIn(CMGetProperty(instance, "Text", NULL), &text)) CMReturn(CMPI_RC_ERR_INVALID_PARAMETER);
    CMReturn(setText(thing, text) ? CMPI_RC_OK : CMPI_RC_ERR_FAILED);
}

static CMPIStatus StandardDeleteInstance(CMPIInstanceMI* mi, const CMPIContext* context,
                                         const CMPIResult* result, const CMPIObjectPath* path) {
    (void)mi, (void)context, (void)result, (void)path;
    CMReturn(CMPI_RC_ERR_NOT_SUPPORTED);
}

static CMPIStatus StandardExecQuery(CMPIInstanceMI* mi, const CMPIContext* context, const CMPIResult* result,
                                    const CMPIObjectPath* path, const char* query, const char* language) {
    (void)mi, (void)context, (void)result, (void)path, (void)query, (void)language;
    CMReturn(CMPI_RC_ERR_NOT_SUPPORTED);
}

static CMPIStatus StandardCleanup(CMPIInstanceMI* mi, const CMPIContext* context, CMPIBoolean terminating) {
    (void)mi, (void)context, (void)terminating;
    CMReturn(CMPI_RC_OK);
}

// Runs as the hook of the instance stub, when the broker asks for the instance functions. The
// entries cover the three kinds of text: empty, null and words.
static void start(void) {
    // A second run must not write over entries that were created or changed since the first.
    if (thingCount) return;
    const char* first[][2] = {{"empty", ""}, {"null", NULL}, {"words", "some words"}};
    for (int i = 0; i < 3; ++i) {
        strcpy(things[i].id, first[i][0]);
        setText(&things[i], first[i][1]);
    }
    thingCount = 3;
}

// The macro pastes the prefix onto fixed names, such as StandardEnumInstances, so renaming one of
// those functions breaks the build.
CMInstanceMIStub(Standard, TestStandardProvider, broker, start())

    // ---- Methods

    // "null", "empty" or "text:" and the text, for an argument as it arrived.
    static const char* describe(CMPIData data, char* buffer, size_t size) {
    const char* text;
    // Must come before the test for NULL, as a number leaves text at NULL too and would otherwise
    // read as null.
    if (!textIn(data, &text)) return "not a string";
    if (!text) return "null";
    if (!*text) return "empty";
    strcpy(buffer, "text:");
    // The prefix takes 5 characters and the NUL one more, so a buffer of 128 leaves 122 for the
    // argument; a longer one is cut.
    strncat(buffer, text, size - 6);
    return buffer;
}

static CMPIStatus StandardInvokeMethod(CMPIMethodMI* mi, const CMPIContext* context, const CMPIResult* result,
                                       const CMPIObjectPath* path, const char* method, const CMPIArgs* in,
                                       CMPIArgs* out) {
    (void)mi, (void)context, (void)path;
    if (method && strcasecmp(method, "Echo") == 0) {
        const CMPIData given = CMGetArg(in, "Text", NULL);
        char buffer[128] = "";
        CMAddArg(out, "Seen", describe(given, buffer, sizeof buffer), CMPI_chars);
        const char* text;
        // For an argument that is no string the result is false and text is NULL, so the method
        // answers a null while Seen says "not a string".
        textIn(given, &text);
        CMReturnData(result, text, text ? CMPI_chars : CMPI_string);  // back as it came
        CMReturnDone(result);
        CMReturn(CMPI_RC_OK);
    }
    if (method && strcasecmp(method, "Churn") == 0) {
        // Without a table duplicate would use the C library, and the broker's memory would not be
        // exercised.
        if (!broker->mft) CMReturn(CMPI_RC_ERR_NOT_SUPPORTED);
        const CMPIData count = CMGetArg(in, "Count", NULL);
        if (count.type != CMPI_uint32 || CMIsNullValue(count)) CMReturn(CMPI_RC_ERR_INVALID_PARAMETER);
        char text[1000];
        // Gives a string of 999 characters, so each copy takes 1000 bytes with its NUL.
        memset(text, 'x', sizeof text - 1);
        text[sizeof text - 1] = '\0';
        CMPIUint32 done = 0;
        // A copy is freed before the next is made, so a large Count costs time but no memory, as
        // long as the broker reclaims the block at once.
        for (; done < count.value.uint32; ++done) {
            char* copy = duplicate(text);
            if (!copy) break;
            release(copy);
        }
        CMReturnData(result, &done, CMPI_uint32);
        CMReturnDone(result);
        CMReturn(CMPI_RC_OK);
    }
    CMReturn(CMPI_RC_ERR_METHOD_NOT_FOUND);
}

static CMPIStatus StandardMethodCleanup(CMPIMethodMI* mi, const CMPIContext* context,
                                        CMPIBoolean terminating) {
    (void)mi, (void)context, (void)terminating;
    CMReturn(CMPI_RC_OK);
}

// No hook is needed, since the methods do not read things.
CMMethodMIStub(Standard, TestStandardProvider, broker, CMNoHook)

    // ---- Associations: every answer is a path without keys.

    static CMPIStatus keyless(const CMPIResult* result, const CMPIObjectPath* path, const char* className) {
    CMReturnObjectPath(result, pathOf(path, className, NULL));
    CMReturnDone(result);
    CMReturn(CMPI_RC_OK);
}

// Succeeds without returning an object, as StandardReferences does; the two functions for names
// are the ones that give a path.
static CMPIStatus StandardAssociators(CMPIAssociationMI* mi, const CMPIContext* context,
                                      const CMPIResult* result, const CMPIObjectPath* path,
                                      const char* assocClass, const char* resultClass, const char* role,
                                      const char* resultRole, const char** properties) {
    (void)mi, (void)context, (void)result, (void)path, (void)assocClass, (void)resultClass, (void)role,
        (void)resultRole, (void)properties;
    CMReturn(CMPI_RC_OK);
}

static CMPIStatus StandardAssociatorNames(CMPIAssociationMI* mi, const CMPIContext* context,
                                          const CMPIResult* result, const CMPIObjectPath* path,
                                          const char* assocClass, const char* resultClass, const char* role,
                                          const char* resultRole) {
    (void)mi, (void)context, (void)assocClass, (void)resultClass, (void)role, (void)resultRole;
    // A path of Test_Singleton leads back to that class, which is how the association links it
    // with itself; from other classes it leads to Test_Standard.
    return keyless(result, path, isClass(path, "Test_Singleton") ? "Test_Singleton" : "Test_Standard");
}

static CMPIStatus StandardReferences(CMPIAssociationMI* mi, const CMPIContext* context,
                                     const CMPIResult* result, const CMPIObjectPath* path,
                                     const char* resultClass, const char* role, const char** properties) {
    (void)mi, (void)context, (void)result, (void)path, (void)resultClass, (void)role, (void)properties;
    CMReturn(CMPI_RC_OK);
}

static CMPIStatus StandardReferenceNames(CMPIAssociationMI* mi, const CMPIContext* context,
                                         const CMPIResult* result, const CMPIObjectPath* path,
                                         const char* resultClass, const char* role) {
    (void)mi, (void)context, (void)resultClass, (void)role;
    return keyless(result, path, "Test_Link");
}

static CMPIStatus StandardAssociationCleanup(CMPIAssociationMI* mi, const CMPIContext* context,
                                             CMPIBoolean terminating) {
    (void)mi, (void)context, (void)terminating;
    CMReturn(CMPI_RC_OK);
}

CMAssociationMIStub(Standard, TestStandardProvider, broker, CMNoHook)
