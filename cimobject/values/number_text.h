#pragma once

#include <string_view>

#include "cimapi/records.h"

namespace kelvor::cim {

/// The text of a value that is an integer, a real or a BOOLEAN; empty for any other. A real has six
/// decimals, whatever the locale.
class NumberText {
public:
    explicit NumberText(const CIMValue& value);

    /// Terminated.
    std::string_view view() const { return {text_, length_}; }

private:
    char text_[320];  // The largest real has 309 digits before its point.
    size_t length_ = 0;
};

}  // namespace kelvor::cim
