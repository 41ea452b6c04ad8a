// The points at which the libraries count their operations. Nothing is kept: every call answers
// OZMERROR_FAILURE and writes nothing, and callers go on regardless.
#pragma once

#include <cstdint>

#include "ozmlib/errors.h"

struct OZMSTATS;

/// For ozmStatsDump.
inline constexpr int32_t OZMSTATS_ALL_BUCKETS = -1;

OZM_API OZMERROR ozmStatsInitialize(uint32_t bucketCount, const char16_t* const* bucketNames,
                                    OZMSTATS** stats);
OZM_API OZMERROR ozmStatsDeinitialize(OZMSTATS* stats);
OZM_API OZMERROR ozmStatsClear(OZMSTATS* stats);
OZM_API OZMERROR ozmStatsGetBucket(OZMSTATS* stats, uint32_t bucket, void* out);
OZM_API OZMERROR ozmStatsDump(OZMSTATS* stats, int32_t which);
OZM_API OZMERROR ozmStatsStart(OZMSTATS* stats, uint32_t bucket);
OZM_API OZMERROR ozmStatsEnd(OZMSTATS* stats, uint32_t bucket);
OZM_API OZMERROR ozmStatsStartOne(OZMSTATS* stats, uint32_t bucket);
OZM_API OZMERROR ozmStatsEndOne(OZMSTATS* stats, uint32_t bucket);

namespace kelvor {

/// Counts the scope as one operation of a bucket.
class [[nodiscard]] CountedScope {
public:
    template <typename Bucket>
    CountedScope(OZMSTATS* stats, Bucket bucket) : stats_(stats), bucket_(static_cast<uint32_t>(bucket)) {
        ozmStatsStart(stats_, bucket_);
    }
    CountedScope(const CountedScope&) = delete;
    CountedScope& operator=(const CountedScope&) = delete;
    ~CountedScope() { ozmStatsEnd(stats_, bucket_); }

private:
    OZMSTATS* stats_;
    uint32_t bucket_;
};

}  // namespace kelvor
