// CMPIDateTime over the Java class of that name.
#include <cstdint>
#include <ctime>

#include "objects/objects.h"
#include "objects/records.h"
#include "objects/slot.h"

namespace kelvor::jni {

namespace {

constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr int64_t kMicrosecondsPerMillisecond = 1000;

/// The local clock time, and the offset from UTC that is in force at that time.
std::string timestampText(int64_t microseconds) {
    const time_t seconds = microseconds / kMicrosecondsPerSecond;
    const auto fraction = static_cast<int>(microseconds % kMicrosecondsPerSecond);
    tm local{};
    tzset();
    if (!localtime_r(&seconds, &local)) throw Failure("Could not convert date struict to TM.");

    char clock[sizeof "yyyymmddhhmmss."];
    if (std::strftime(clock, sizeof clock, "%Y%m%d%H%M%S.", &local) != sizeof clock - 1)
        throw Failure("_dateTimeFrom1970EpochBinary: wcsftime failed");
    if (fraction < 0) throw Failure("_dateTimeFrom1970EpochBinary: Failed to convert microseconds");
    return formatted("%s%6.6d%+4.3ld", clock, fraction, local.tm_gmtoff / 60);
}

CMPIDateTime* newDateTime(LocalRef object,
                          const char* noMemory = "newCMPIDateTimeNow, Unable to allocate CMPIDateTime") {
    return newRecord<CMPIDateTime>(std::move(object), &kDateTimeTable, noMemory);
}

CMPIDateTime* cloneDateTime(const CMPIDateTime* dateTime) {
    const LocalRef text = call<"CMPIDateTime.getStringFormat">(dateTime);
    if (!text) throw Failure();
    const LocalRef copy = call<"CMPIDateTime.<init>(L", OnException::Ignore>(text);
    if (!copy)
        throw Failure(formatted("CMPIDateTime::cloneCould not create DateTime object with str: %s",
                                displayText(text.get()).c_str()));
    return newClone<CMPIDateTime>(copy, &kDateTimeTable, "clone: insf memory to allocate new CMPIDateTime.");
}

CMPIUint64 getBinaryFormat(const CMPIDateTime* dateTime) {
    return call<"CMPIDateTime.getBinaryFormat">(dateTime);
}

CMPIString* getStringFormat(const CMPIDateTime* dateTime) {
    return newRequiredString(call<"CMPIDateTime.getStringFormat">(dateTime));
}

CMPIBoolean isInterval(const CMPIDateTime* dateTime) {
    return call<"CMPIDateTime.isInterval">(dateTime);
}

}  // namespace

constinit const CMPIDateTimeFT kDateTimeTable{
    .ftVersion = CMPIVersion200,
    .release = slot<releaseRecord<CMPIDateTime>>,
    .clone = slot<cloneDateTime>,
    .getBinaryFormat = slot<getBinaryFormat>,
    .getStringFormat = slot<getStringFormat>,
    .isInterval = slot<isInterval>,
};

CMPIDateTime* newCMPIDateTimeNow() {
    return newDateTime(call<"CMPIDateTime.<init>()">());
}

CMPIDateTime* newCMPIDateTimeFromChars(const char* text) {
    return newDateTime(call<"CMPIDateTime.<init>(L">(text));
}

CMPIDateTime* newCMPIDateTimeFromBinary(CMPIUint64 microseconds, bool interval) {
    const auto count = static_cast<int64_t>(microseconds);
    if (!interval) return newCMPIDateTimeFromChars(timestampText(count).c_str());
    return newDateTime(call<"CMPIDateTime.<init>(J">(count / kMicrosecondsPerMillisecond),
                       "newCMPIDateTimeFromBinary, Unable to allocate CMPIDateTime");
}

CMPIDateTime* newDateTimeFromObject(LocalRef object) {
    if (!isInstanceOf<"CMPIDateTime">(object.get()))
        throw Failure("The passed in java object is not a DateTime");
    return newDateTime(std::move(object), "newDateTimeFromObject, Unable to allocate CMPIDateTime");
}

}  // namespace kelvor::jni
