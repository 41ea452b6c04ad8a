#include "schema.h"

#include <atomic>

#include "kelvor/handle.h"
#include "ozmrepository.h"

namespace kelvor::query {
namespace {

constexpr size_t kRememberedDerivations = 64;

std::atomic<KelvorHandle*> objectManager;

Schema& schemaOf(const OZMCQLPARSER* parser) {
    return *static_cast<Schema*>(parser->userData);
}

bool nameSameClass(const OZMCQLSYMBOL& a, const OZMCQLSYMBOL& b) {
    return viewOf(a.nameSpace) == viewOf(b.nameSpace) &&
           equalsIgnoringCase(viewOf(a.className), viewOf(b.className));
}

}  // namespace

void Schema::connect(KelvorHandle* handle) {
    objectManager = handle;
}

OwnedPath Schema::pathOf(const OZMCQLSYMBOL& symbol) const {
    const char16_t* nameSpace = viewOf(symbol.nameSpace).empty() ? nameSpace_.c_str() : symbol.nameSpace;
    return own(newClassObjectPathFromWide(symbol.className, nameSpace, nullptr));
}

// ---- The names of a query

OZMERROR Schema::validateClass(OZMCQLPARSER* parser, OZMCQLSYMBOL* symbol) {
    return guarded([&] { return schemaOf(parser).classOf(*symbol) ? OZMERROR_SUCCESS : OZMERROR_NOT_FOUND; });
}

OZMERROR Schema::resolveProperty(OZMCQLPARSER* parser, OZMCQLSYMBOL* symbol) {
    return guarded([&] {
        Schema& schema = schemaOf(parser);
        const CIMClass* cimClass = schema.classOf(*symbol);
        if (!cimClass) return OZMERROR_NOT_FOUND;
        const std::u16string_view name = symbol->propertyName;
        if (name == u"*" || findByName<CIMProperty>(cimClass->properties, name)) return OZMERROR_SUCCESS;
        schema.refuse(newReturnCodeFmt(CIM_ERR_INVALID_QUERY, u"Class %s has no property %s",
                                       symbol->className, symbol->propertyName));
        return OZMERROR_NOT_FOUND;
    });
}

/// NULL, and the name is refused, when the class cannot be had.
const CIMClass* Schema::classOf(const OZMCQLSYMBOL& symbol) {
    for (const Fetched& fetched : fetched_) {
        if (nameSameClass(fetched.symbol, symbol)) return fetched.cimClass.get();
    }
    OwnedClass cimClass;
    if (ReturnCode* result = fetchClass(symbol, cimClass); !succeeded(result)) refuse(result);
    fetched_.push_back({symbol, std::move(cimClass)});
    return fetched_.back().cimClass.get();
}

ReturnCode* Schema::fetchClass(const OZMCQLSYMBOL& symbol, OwnedClass& cimClass) const {
    const KelvorHandle* handle = objectManager;
    if (!handle) return failure(CIM_ERR_FAILED, u"The query service is not running");
    const OwnedPath path = pathOf(symbol);
    if (!path) return outOfMemory();

    OwnedReturnCode result(handle->ozm_GetClass(path.get(), /*localOnly=*/0, /*includeQualifiers=*/0,
                                                /*includeClassOrigin=*/0, nullptr, out(cimClass)));
    switch (getErrorFromRetCode(result.get())) {
        case CIM_ERR_SUCCESS:
        case CIM_ERR_INVALID_NAMESPACE: return result.release();
        case CIM_ERR_NOT_FOUND:
        case CIM_ERR_INVALID_CLASS:
            return newReturnCodeFmt(CIM_ERR_INVALID_QUERY, u"Class %s does not exist", symbol.className);
        default: return newReturnCodeFmt(CIM_ERR_FAILED, u"Class %s could not be read", symbol.className);
    }
}

void Schema::refuse(ReturnCode* reason) {
    OwnedReturnCode owned(reason);
    if (!refusal_) refusal_ = std::move(owned);
}

OwnedReturnCode Schema::endParse() {
    fetched_ = gc::Vector<Fetched>();
    return std::move(refusal_);
}

// ---- The classes of instances

OZMERROR Schema::derivesFrom(const CIMString* className, const OZMCQLSYMBOL& base, bool& derives) {
    const std::u16string_view name = viewOf(className);
    derives = equalsIgnoringCase(name, base.className);
    if (derives || name.empty()) return OZMERROR_SUCCESS;

    for (const Derivation& known : derivations_) {
        if (known.base != &base || known.className != name) continue;
        derives = known.derives;
        return OZMERROR_SUCCESS;
    }

    const KelvorHandle* handle = objectManager;
    if (!handle) return OZMERROR_NOT_INITIALIZED;
    const OwnedPath path = pathOf(base);
    if (!path) return OZMERROR_OUT_OF_MEMORY;
    const OZMREPFT& repository = *handle->repository;
    uint32_t answer = 0;
    // The path's name, not the symbol's: a path turns "__Namespace" into the class that stands for it.
    const OZMERROR asked = repository.ozmrepIsSubclassOf(repository.handle, path.get(),
                                                         path->className->buffer, className->buffer, &answer);
    if (asked == OZMERROR_NOT_FOUND) return OZMERROR_SUCCESS;  // Not remembered: it may yet be created.
    OZM_TRY(asked);

    derives = answer != 0;
    if (derivations_.size() == kRememberedDerivations) derivations_.clear();
    return guarded([&] {
        derivations_.push_back({&base, gc::WideString(name), derives});
        return OZMERROR_SUCCESS;
    });
}

}  // namespace kelvor::query
