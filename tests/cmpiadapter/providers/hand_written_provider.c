// A method provider that does without our headers and calls every slot by its number, as a binary
// built elsewhere does. It shows a layout that the headers and the adapter have wrong alike.
#include <stddef.h>

typedef struct {
    int code;
    void* message;
} Status;
typedef struct {
    unsigned short type, state;
    union {
        unsigned number;
        void* pointer;
        char all[16];
    } value;
} Data;
typedef void (*Slot)(void);
typedef struct {
    void* handle;
    const Slot* table;
} Object;
typedef struct {
    void* handle;
    const Slot *upCalls, *constructors;
} Broker;

static const Broker* broker;

static const char* textOf(Object* string) {
    return ((const char* (*)(Object*, Status*))string->table[3])(string, NULL);
}

// Answers a path on host "elsewhere" in the request's namespace, of the class that is named like the
// method, whose key "Twice" is twice the argument "N".
static Status invoke(void* mi, Object* context, Object* result, Object* path, const char* method, Object* in,
                     Object* out) {
    (void)mi, (void)context, (void)out;
    const Data n = ((Data(*)(Object*, const char*, Status*))in->table[4])(in, "N", NULL);
    if (n.type != 0xA0 || n.state != 0) return (Status){13, NULL};
    const unsigned twice = 2 * n.value.number;

    const char* nameSpace = textOf(((Object * (*)(Object*, Status*)) path->table[4])(path, NULL));
    Object* answer = ((Object * (*)(const Broker*, const char*, const char*, Status*))
                          broker->constructors[2])(broker, nameSpace, "Unnamed", NULL);
    ((Status(*)(Object*, const char*))answer->table[5])(answer, "elsewhere");
    ((Status(*)(Object*, const char*))answer->table[7])(answer, method);
    ((Status(*)(Object*, const char*, const void*, unsigned short))answer->table[9])(answer, "Twice", &twice,
                                                                                     0xA0);
    return ((Status(*)(Object*, const void*, unsigned short))result->table[3])(result, &answer, 0x1100);
}

static Status cleanUp(void) {
    return (Status){0, NULL};
}

// Like many old factories, it leaves the status alone.
void* HandWrittenProvider_Create_MethodMI(const Broker* given) {
    static const struct {
        int version, miVersion;
        const char* name;
        Slot cleanUp, invoke;
    } table = {100, 1, "hand-written", (Slot)cleanUp, (Slot)invoke};
    static struct {
        void* handle;
        const void* table;
    } mi = {NULL, &table};
    broker = given;
    return &mi;
}
