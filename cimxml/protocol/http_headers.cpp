#include "protocol/http_headers.h"

#include <array>
#include <charconv>
#include <ctime>

#include "ozmlib/format.h"
#include "ozmlib/system.h"
#include "platform/commonkit.h"
#include "protocol/text_pieces.h"

namespace kelvor::cimxml {
namespace {

std::string line(std::string_view name, std::string_view value) {
    return std::string(name).append(": ").append(value).append(kLineEnd);
}

std::string optionalLine(std::string_view name, std::string_view value) {
    return value.empty() ? std::string() : line(name, value);
}

std::string percentEncoded(std::string_view text) {
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    constexpr std::string_view kPlain = "abcdefghijklmnopqrstuvwxyz0123456789-._~/";
    std::string encoded;
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (kPlain.find(asciiLower(byte)) != std::string_view::npos) {
            encoded += byte;
        } else {
            encoded += {'%', kHexDigits[code / 16], kHexDigits[code % 16]};
        }
    }
    return encoded;
}

/// What operation and export requests share, around the lines in which they differ.
std::string requestHeader(int contentLength, const std::string& targetLine, const std::string& kindLine,
                          const std::string& methodLine) {
    std::string header = "POST /KELVOR2 HTTP/1.1\r\n";
    header += line("Content-Length", std::to_string(contentLength));
    header += targetLine;
    header += line("Connection", "Keep-Alive");
    header += optionalLine("Host", viewOf(get_system_ip()));
    header += line("User-Agent", "OZM_CLIENT_ADAPTER");
    header += kindLine;
    header += line("CIMProtocolVersion", "1.2");
    header += methodLine;
    header += line("Content-Type", "text/xml;charset=UTF-8");
    header += optionalLine("Date", get_date_string());
    header += line("Accept", "text/xml, application/xml");
    return header;
}

std::optional<std::tm> localTime() {
    std::tm now{};
    if (ozmDateTimeToTM(std::time(nullptr), &now) != OZMERROR_SUCCESS) return std::nullopt;
    return now;
}

/// For formats of numbers only: names would follow the locale.
std::string formatTime(const char* format, const std::tm& time) {
    std::array<char, 40> text{};
    return {text.data(), std::strftime(text.data(), text.size(), format, &time)};
}

}  // namespace

std::string build_cimexpResponse_header(std::string_view errorText) {
    return line("CIMExport", "MethodResponse") + line("CIMProtocolVersion", "1.2") +
           optionalLine("CIMError", errorText);
}

std::string build_cimRequest_header(std::string_view method, std::string_view object, int contentLength,
                                    bool batch) {
    return requestHeader(contentLength,
                         batch ? line("CIMBatch", "") : optionalLine("CIMObject", percentEncoded(object)),
                         line("CIMOperation", "MethodCall"), line("CIMMethod", percentEncoded(method)));
}

std::string build_cimexpRequest_header(std::string_view method, int contentLength, bool batch) {
    return requestHeader(contentLength, batch ? line("CIMExportBatch", "") : "",
                         line("CIMExport", "MethodRequest"), line("CIMExportMethod", percentEncoded(method)));
}

std::string get_date_string() {
    constexpr const char* kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const std::optional<std::tm> now = localTime();
    if (!now) return {};
    return std::string(kDayNames[now->tm_wday]) + ' ' + kMonthNames[now->tm_mon] +
           formatTime(" %d %H:%M:%S %Y", *now);
}

std::string getTimeStamp() {
    return formatTime("%Y:%m:%d:%H:%M:%S:%U%m%d%S", localTime().value_or(std::tm{}));
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::string_view next; !(next = takePiece(text, "\n")).empty();) lines.push_back(next);
    return lines;
}

std::optional<std::string_view> findHeaderLine(HeaderLines lines, std::string_view text) {
    const auto sameLetter = [](char a, char b) { return asciiLower(a) == asciiLower(b); };
    for (const std::string_view candidate : lines) {
        if (std::search(candidate.begin(), candidate.end(), text.begin(), text.end(), sameLetter) !=
            candidate.end())
            return candidate;
    }
    return std::nullopt;
}

std::string_view getHeaderValue(std::string_view headerLine) {
    const std::string_view value = getDelimitedText(headerLine, ':', '\r').value_or("");
    return value.substr(value.find_first_of(kWhiteSpace) == 0 ? 1 : 0);
}

int getContentLength(HeaderLines lines) {
    const std::string_view value =
        trimWhiteSpace(getHeaderValue(findHeaderLine(lines, "Content-Length").value_or("")));
    int length = 0;
    if (isDigitText(value)) std::from_chars(value.begin(), value.end(), length);
    return length;
}

CIMXMLMessageKind getMessageKindFromHeaders(HeaderLines lines) {
    struct Announcement {
        std::string_view header;
        std::string_view value;
        CIMXMLMessageKind kind;
    };
    constexpr Announcement kAnnouncements[] = {
        {"CIMOperation", "MethodCall", CIMXMLMessageKind::OperationRequest},
        {"CIMOperation", "MethodResponse", CIMXMLMessageKind::OperationResponse},
        {"CIMExport:", "MethodRequest", CIMXMLMessageKind::ExportRequest},
        {"CIMExport:", "MethodResponse", CIMXMLMessageKind::ExportResponse},
    };
    for (const Announcement& row : kAnnouncements) {
        const std::string_view value = getHeaderValue(findHeaderLine(lines, row.header).value_or(""));
        if (startsIgnoringCase(value, row.value)) return row.kind;
    }
    return CIMXMLMessageKind::Unknown;
}

}  // namespace kelvor::cimxml
