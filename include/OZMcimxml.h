// The CIM-XML codec: answers requests through the object manager's operations table, and writes
// export requests for indications. Any number of threads may call it at once.
#pragma once

#include "ozmlib/export.h"

struct CIMInstance;
struct KelvorHandle;
struct PoolString;

/// Serves one request. The body is terminated UTF-8 and stays the caller's; the second argument is
/// ignored. Success and failure alike give a new record with a complete answer; NULL means that there
/// was no memory for one. The record is a collector block: keep it where the collector sees it until
/// it is released.
OZM_API PoolString* CIMXML_RequestMessage_Handler(const char* body, void* ignored, KelvorHandle* handle);

/// The CIM header lines, an empty line and the document, with CR LF after each header line. The
/// status line and the general HTTP headers are the caller's to add. The text lives as long as the record.
OZM_API const char* CIMXML_getResponseFromMessageHandler(PoolString* record);

/// Frees the record and its text. NULL is ignored.
OZM_API void CIMXML_releaseMessageHandler(PoolString* record);

/// The ExportIndication request for an indication, which stays unchanged: a whole HTTP request, or
/// with bodyOnly the document alone. NULL, after a line in the message log, when it cannot be written.
/// The text is a pointer-free collector block: keep it where the collector sees it while it is being
/// sent, and never pass it to free().
OZM_API char* CIMXMLencode_exportIndication(const CIMInstance* indication, int bodyOnly);
