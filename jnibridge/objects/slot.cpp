#include "objects/slot.h"

#include "objects/objects.h"
#include "runtime/java_log.h"
#include "runtime/java_text.h"

namespace kelvor::jni {

void reportStatus(const std::optional<Failure>& failure, CMPIStatus* place) {
    if (place) *place = {failure ? failure->code : CMPI_RC_OK, nullptr};
    if (!failure) return;

    attempt([&] {
        if (place && failure->message) {
            place->msg = newCMPIStringFromJava(newDisplayString(*failure->message));
        } else if (!place && failure->fromJava) {
            logFailure(kLogDiagnostic,
                       formatted("An exception occurred that will not be 'caught' as the passed in status is "
                                 "NULL. Status code: %d",
                                 failure->code),
                       *failure);
        }
    });
}

}  // namespace kelvor::jni
