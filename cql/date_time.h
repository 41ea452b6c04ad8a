// What the 25-character text of a CIM date-time means, so that date-times compare as moments and
// lengths of time rather than as text.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelvor::cql {

struct DateTimeMeaning {
    bool isInterval;
    /// A time stamp's microseconds since 1970-01-01 00:00:00 UTC (negative before), or an interval's
    /// length in microseconds.
    int64_t microseconds;
};

/// False for a text that is no complete date-time: of another length or layout, with a field out of
/// range, or with '*' in place of a digit.
bool readDateTime(std::u16string_view text, DateTimeMeaning& meaning);

}  // namespace kelvor::cql
