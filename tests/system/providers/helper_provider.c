// Any method starts a helper process, "sleep 600", and answers its process ID, or 0 when it could not.
// The argument How names the way: "posix_spawn", or "fork" followed by exec, on the thread of the call;
// after "thread " either one, on a thread that the broker starts for it.
#include <pthread.h>
#include <spawn.h>
#include <stdbool.h>
#include <string.h>
#include <unistd.h>

#include "cmpi/cmpi.h"

extern char** environ;

static const CMPIBroker* broker;

static pid_t startHelper(const char* how) {
    char* arguments[] = {"sleep", "600", NULL};
    pid_t child = 0;
    if (strcmp(how, "posix_spawn") == 0)
        return posix_spawnp(&child, arguments[0], NULL, NULL, arguments, environ) == 0 ? child : 0;
    if (strcmp(how, "fork") == 0) {
        child = fork();
        if (child == 0) {
            execvp(arguments[0], arguments);
            _exit(127);
        }
        return child > 0 ? child : 0;
    }
    return 0;
}

// What a call and the thread that it started share.
typedef struct Start {
    const char* how;
    pid_t child;
    bool done;
    pthread_mutex_t mutex;
    pthread_cond_t changed;
} Start;

static void* startOnThread(void* argument) {
    Start* start = argument;
    const pid_t child = startHelper(start->how);
    pthread_mutex_lock(&start->mutex);
    start->child = child;
    start->done = true;
    pthread_cond_signal(&start->changed);
    pthread_mutex_unlock(&start->mutex);
    return NULL;
}

static pid_t startThroughThread(const char* how) {
    Start start = {how, 0, false, PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER};
    if (!broker->xft->newThread(startOnThread, &start, 1)) return 0;
    pthread_mutex_lock(&start.mutex);
    while (!start.done) pthread_cond_wait(&start.changed, &start.mutex);
    pthread_mutex_unlock(&start.mutex);
    return start.child;
}

static CMPIStatus HelperMethodCleanup(CMPIMethodMI* mi, const CMPIContext* context, CMPIBoolean terminating) {
    (void)mi, (void)context, (void)terminating;
    CMReturn(CMPI_RC_OK);
}

static CMPIStatus HelperInvokeMethod(CMPIMethodMI* mi, const CMPIContext* context, const CMPIResult* result,
                                     const CMPIObjectPath* path, const char* method, const CMPIArgs* in,
                                     CMPIArgs* out) {
    (void)mi, (void)context, (void)path, (void)method, (void)out;
    const CMPIData how = CMGetArg(in, "How", NULL);
    if (how.type != CMPI_string || CMIsNullValue(how)) CMReturn(CMPI_RC_ERR_INVALID_PARAMETER);
    const char* way = CMGetCharPtr(how.value.string);
    static const char kThread[] = "thread ";
    const bool onThread = strncmp(way, kThread, sizeof kThread - 1) == 0;
    const CMPIUint32 child =
        (CMPIUint32)(onThread ? startThroughThread(way + sizeof kThread - 1) : startHelper(way));
    CMReturnData(result, &child, CMPI_uint32);
    CMReturnDone(result);
    CMReturn(CMPI_RC_OK);
}

CMMethodMIStub(Helper, TestHelperProvider, broker, CMNoHook)
