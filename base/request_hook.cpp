#include "ozmlib/request_hook.h"

namespace {

struct RequestHook {
    OZMREQUESTWANTED wanted;
    void* context;  ///< Never a collector block, which the thread's storage would hide.
    bool begun;
};

thread_local RequestHook hook{};

}  // namespace

void ozmSetRequestHook(OZMREQUESTWANTED wanted, void* context) {
    hook = {wanted, wanted ? context : nullptr, false};
}

int ozmRequestWanted(int waited) {
    return !hook.wanted || hook.begun || hook.wanted(hook.context, waited);
}

void ozmRequestBegins() {
    hook.begun = true;
}
