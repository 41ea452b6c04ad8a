#include "ozmlib/statistics.h"

OZMERROR ozmStatsInitialize(uint32_t, const char16_t* const*, OZMSTATS**) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmStatsDeinitialize(OZMSTATS*) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmStatsClear(OZMSTATS*) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmStatsGetBucket(OZMSTATS*, uint32_t, void*) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmStatsDump(OZMSTATS*, int32_t) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmStatsStart(OZMSTATS*, uint32_t) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmStatsEnd(OZMSTATS*, uint32_t) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmStatsStartOne(OZMSTATS*, uint32_t) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmStatsEndOne(OZMSTATS*, uint32_t) {
    return OZMERROR_FAILURE;
}
