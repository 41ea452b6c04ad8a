// What all requests that the codec sends have in common: the document around the call, and the
// header in front of it.
#pragma once

#include <climits>
#include <new>
#include <string>

#include "encode/requests.h"
#include "protocol/http_headers.h"

namespace kelvor::cimxml {

/// The document, with a new message ID, around what writeCall(XmlWriter&) writes; unless bodyOnly,
/// after the block that buildHeader(contentLength) answers and an empty line. The text is a
/// pointer-free collector block. NULL when writeCall answers false or the text cannot be had.
template <typename WriteCall, typename BuildHeader>
char* join_cimmessage(bool bodyOnly, WriteCall&& writeCall, BuildHeader&& buildHeader) try {
    PoolString document{};
    ScopeGuard discard([&] { release_PoolStringBuffer(&document); });
    XmlWriter xml(document);
    cim_prolog_toxml(xml, nullptr);
    if (!writeCall(xml)) return nullptr;
    cim_endtags_toxml(xml);
    if (xml.failed() || document.length > INT_MAX) return nullptr;
    if (bodyOnly) {
        discard.dismiss();
        return document.text;
    }

    PoolString whole{};
    XmlWriter joined(whole);
    joined.append(buildHeader(static_cast<int>(document.length)), kLineEnd,
                  std::string_view(document.text, document.length));
    return joined.failed() ? nullptr : whole.text;
} catch (const std::bad_alloc&) {
    return nullptr;
}

}  // namespace kelvor::cimxml
