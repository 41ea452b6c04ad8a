// The HTTP header lines of CIM-XML messages. Each line of a block ends with CR LF; the empty line that
// follows the block is not part of it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/vocabulary.h"

namespace kelvor::cimxml {

inline constexpr std::string_view kLineEnd = "\r\n";

// ---- Writing

inline constexpr std::string_view kOperationResponseHeader =
    "CIMOperation: MethodResponse\r\n"
    "CIMProtocolVersion: 1.2\r\n";

/// Without an error text there is no CIMError line.
std::string build_cimexpResponse_header(std::string_view errorText = {});

/// The request line and the header of a POST. The method and the object are percent-encoded here;
/// without an object, and in a batch, there is no CIMObject line.
std::string build_cimRequest_header(std::string_view method, std::string_view object, int contentLength,
                                    bool batch = false);
std::string build_cimexpRequest_header(std::string_view method, int contentLength, bool batch = false);

/// Local time as in "Mon Jan 05 09:03:07 2009"; empty when it cannot be had.
std::string get_date_string();
/// Local time as the ID of a message that has none to echo.
std::string getTimeStamp();

// ---- Reading. The results are views of the arguments.

using HeaderLines = std::span<const std::string_view>;

/// The pieces between line feeds that are not empty.
std::vector<std::string_view> splitLines(std::string_view text);
/// The first line that holds the text, in any case.
std::optional<std::string_view> findHeaderLine(HeaderLines lines, std::string_view text);
/// What follows the colon and one blank.
std::string_view getHeaderValue(std::string_view headerLine);
/// 0 when it is missing.
int getContentLength(HeaderLines lines);
CIMXMLMessageKind getMessageKindFromHeaders(HeaderLines lines);

}  // namespace kelvor::cimxml
