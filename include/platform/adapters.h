// The adapter framework (OZMaf): it runs the adapter that brings requests in, and knows which
// provider serves a class.
#pragma once

#include "ozmlib/export.h"

struct CIMInstance;
struct CIMObjectPath;
struct CIMString;
struct KelvorHandle;
struct OZMMODULE;
struct PPAProviderHandle;

// ---- What a client protocol adapter exports. It may link kelvor, for the settings path.

/// The adapter for CIM-XML over HTTP. Outside build mode, [HTTP] Library may name another.
inline constexpr char kCimXmlAdapterLibrary[] = "OZMcimxmlCPA";

struct CPAFT {
    /// Begins to listen and returns. Answers 1, or 0 after reporting the cause through ozmError.
    int (*cpa_start)();
    /// Stops listening, and returns when the last running request has ended. Called once after a
    /// cpa_start that succeeded, and otherwise never.
    void (*cpa_stop)();
    void* reserved[7];
};
static_assert(sizeof(CPAFT) == 9 * sizeof(void*));

/// The adapter's one export: fills the table and does not listen yet. Answers 1, or 0 after reporting
/// the cause through ozmError.
///
/// In a normal run buildAdapter is NULL, and the adapter reads its settings. In build mode it is a
/// CIM_ObjectManagerAdapter, which stays the caller's, whose UINT32 "PortNumber" is the port. Nobody
/// is authenticated then, so the adapter must listen on the loopback address only.
OZM_API int cpa_initialize(CPAFT* table, KelvorHandle* kelvor, CIMInstance* buildAdapter);

// ---- What the object manager calls. Each int answer is 1 for success or yes, else 0.

/// A filled CPAFT or PPAFT, and the library that filled it.
template <typename Table>
struct ProtocolRecord {
    Table table;
    OZMMODULE* module;
};
static_assert(sizeof(ProtocolRecord<CPAFT>) == 10 * sizeof(void*));

enum ProtocolKind : int {
    AF_CLIENT_PROTOCOL = 2,    ///< ProtocolRecord<CPAFT>
    AF_PROVIDER_PROTOCOL = 3,  ///< ProtocolRecord<PPAFT>
};

OZM_API int af_initialize(KelvorHandle* kelvor);

/// Copies the record, and on success takes its module. There is room for one protocol of each kind.
/// A client protocol starts listening at once.
OZM_API int af_RegisterProtocol(CIMString* name, const void* record, ProtocolKind kind, int ignored);

/// Loads and registers the CIM-XML adapter. Reports the cause of a failure through ozmError.
OZM_API int af_startAdapters(CIMString* interopNamespace);

/// Stops the client protocol, which waits for running requests, and then the providers.
OZM_API void af_terminate();

/// Finds the provider that the path's class names, and loads it on first use; it then stays until
/// af_terminate. As any client can create a class, only a plain name of a library in lib/providers/
/// counts. A provider may call this, through an up-call, while it is being loaded or called.
OZM_API int af_HasProvider(CIMObjectPath* path, PPAProviderHandle* provider);

OZM_API int af_IsInstanceProvider(const PPAProviderHandle* provider);
OZM_API int af_IsMethodProvider(const PPAProviderHandle* provider);
OZM_API int af_IsAssociationProvider(const PPAProviderHandle* provider);
