// What a query needs to know about classes, asked of the object manager.
#pragma once

#include <string_view>

#include "cimapi.h"
#include "ozmcql.h"
#include "ozmlib/collector.h"

struct KelvorHandle;

namespace kelvor::query {

/// The classes as one query sees them. Used by one thread at a time.
class Schema {
public:
    /// The table through which every Schema asks; NULL while the service is not running.
    static void connect(KelvorHandle* handle);

    /// nameSpace is that of the classes which the query names without one.
    explicit Schema(std::u16string_view nameSpace) : nameSpace_(nameSpace) {}

    std::u16string_view nameSpace() const { return nameSpace_; }
    /// The path of the symbol's class; empty when there is no memory.
    OwnedPath pathOf(const OZMCQLSYMBOL& symbol) const;

    /// The callbacks of a parser whose user data is a Schema.
    static OZMERROR validateClass(OZMCQLPARSER* parser, OZMCQLSYMBOL* symbol);
    static OZMERROR resolveProperty(OZMCQLPARSER* parser, OZMCQLSYMBOL* symbol);

    /// Lets go of the classes that a parse has fetched. Answers why the first name was refused, if any was.
    OwnedReturnCode endParse();

    /// Sets derives when the class is that of the symbol or lies below it. A class that does not exist
    /// derives from none.
    OZMERROR derivesFrom(const CIMString* className, const OZMCQLSYMBOL& base, bool& derives);

private:
    struct Fetched {
        OZMCQLSYMBOL symbol;
        OwnedClass cimClass;
    };

    struct Derivation {
        const OZMCQLSYMBOL* base;
        gc::WideString className;
        bool derives;
    };

    const CIMClass* classOf(const OZMCQLSYMBOL& symbol);
    ReturnCode* fetchClass(const OZMCQLSYMBOL& symbol, OwnedClass& cimClass) const;
    void refuse(ReturnCode* reason);

    gc::WideString nameSpace_;
    gc::Vector<Fetched> fetched_;
    OwnedReturnCode refusal_;
    gc::Vector<Derivation> derivations_;  ///< Spares the repository one question for every instance.
};

}  // namespace kelvor::query
