// Parses the input as a query and, where that succeeds, lists its symbols and evaluates it.

#include "cql/fake_caller.h"

using namespace kelvor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test::FakeInstance instance = test::sampleInstance();

    // The byte 0xFF stands for a lone surrogate, which UTF-8 cannot carry.
    std::u16string query(data, data + size);
    std::replace(query.begin(), query.end(), u'\xFF', u'\xD800');

    test::FakeCaller caller;
    const OZMERROR parsed = caller.parse(query);
    if (parsed == OZMERROR_INVALID_FORMAT) return 0;
    if (parsed != OZMERROR_SUCCESS) std::abort();

    for (auto enumerate : {ozmCQLEvaluateSelectClause, ozmCQLEvaluateFromClause, ozmCQLEnumAffectedClasses}) {
        OwnedEnumerator symbols;
        if (enumerate(caller.parser(), out(symbols)) != OZMERROR_SUCCESS) continue;
        forEachItem<const OZMCQLSYMBOL*>(symbols.get(), [](const OZMCQLSYMBOL* symbol) {
            if (!symbol->className) std::abort();
            return OZMERROR_SUCCESS;
        });
    }

    // An evaluation must leave nothing behind that changes the next.
    uint32_t first = 0;
    uint32_t second = 0;
    const OZMERROR evaluated = caller.evaluate(instance, first);
    if (caller.evaluate(instance, second) != evaluated || first != second) std::abort();
    return 0;
}
