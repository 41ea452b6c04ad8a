// The exports of the query service.
//
// A provider's filter is parsed, evaluated and closed for every single instance, so an expression keeps
// its parses: one for each namespace, and more when threads evaluate it at the same time. Its mutex is
// never held across a parse or an evaluation, as those take the repository's lock, which a thread may
// hold already when it arrives here.

#include <algorithm>
#include <atomic>
#include <mutex>

#include "parsed_query.h"
#include "platform/query.h"

using namespace kelvor;
using namespace kelvor::query;

namespace {

constexpr std::u16string_view kLanguages[] = {u"DMTF:CQL", u"CQL", u"WQL"};

std::atomic<int64_t> openParses;

bool isKnownLanguage(std::u16string_view language) {
    return std::any_of(std::begin(kLanguages), std::end(kLanguages),
                       [&](auto known) { return equalsIgnoringCase(known, language); });
}

struct Parse {
    explicit Parse(std::u16string_view nameSpace) : query(nameSpace) {}

    ParsedQuery query;
    std::atomic<bool> taken = true;  ///< By one thread, at first the one that makes it.

    void giveBack() { taken.store(false, std::memory_order_release); }
};

using OwnedParse = Owned<Parse, gc::destroy<Parse>>;

/// Runs the body of an export, which any thread of a provider may call.
template <typename Body>
ReturnCode* withExpression(const CIMSelectExp* expression, Body&& body) {
    ozmThreadAttach();
    if (!isValidCIMSelectExp(expression))
        return failure(CIM_ERR_INVALID_PARAMETER, u"Invalid select expression");
    return guardedOr<ReturnCode*>(nullptr, body);
}

}  // namespace

struct CIMSelectExp {
    CIMSelectExp(OwnedString queryLanguage, OwnedString queryText)
        : language(std::move(queryLanguage)), text(std::move(queryText)) {}
    ~CIMSelectExp() { openParses -= open_; }

    ReturnCode* parse(std::u16string_view nameSpace);
    ReturnCode* evaluate(const CIMInstance& instance, bool& matches);
    void close();
    CIMList* fromPaths();
    CIMList* selectedNames();

    const OwnedString language;
    const OwnedString text;

private:
    ReturnCode* addParse(std::u16string_view nameSpace, Parse*& added);
    // Both with the mutex held; NULL when there is none, or none that is free.
    Parse* findParse(std::u16string_view nameSpace) const;
    Parse* takeParse(std::u16string_view nameSpace) const;

    std::mutex mutex_;
    gc::Vector<OwnedParse> parses_;
    Parse* latest_ = nullptr;
    int64_t open_ = 0;
};

/// Parses anew, without the mutex. What it adds is taken.
ReturnCode* CIMSelectExp::addParse(std::u16string_view nameSpace, Parse*& added) {
    if (!isKnownLanguage(viewOf(language.get()))) {
        return newReturnCodeFmt(CIM_ERR_QUERY_LANGUAGE_NOT_SUPPORTED, u"Query language '%s' is not supported",
                                language->buffer);
    }
    OwnedParse fresh(gc::make<Parse>(nameSpace));
    if (!fresh) return outOfMemory();
    CIM_TRY(fresh->query.parse(*text));

    const std::lock_guard lock(mutex_);
    added = parses_.emplace_back(std::move(fresh)).get();
    return success();
}

Parse* CIMSelectExp::findParse(std::u16string_view nameSpace) const {
    for (const auto& kept : parses_) {
        if (kept->query.nameSpace() == nameSpace) return kept.get();
    }
    return nullptr;
}

Parse* CIMSelectExp::takeParse(std::u16string_view nameSpace) const {
    for (const auto& kept : parses_) {
        if (kept->query.nameSpace() == nameSpace && !kept->taken.exchange(true)) return kept.get();
    }
    return nullptr;
}

ReturnCode* CIMSelectExp::parse(std::u16string_view nameSpace) {
    std::unique_lock lock(mutex_);
    Parse* found = findParse(nameSpace);
    if (!found) {
        lock.unlock();
        CIM_TRY(addParse(nameSpace, found));
        found->giveBack();
        lock.lock();
    }
    latest_ = found;
    ++open_;
    ++openParses;
    return success();
}

ReturnCode* CIMSelectExp::evaluate(const CIMInstance& instance, bool& matches) {
    std::u16string_view nameSpace = viewOf(getInstanceNameSpace(&instance));
    std::unique_lock lock(mutex_);
    if (!latest_) return failure(CIM_ERR_FAILED, u"The query has not been parsed");
    // The latest parse may be that of another thread, for another namespace.
    if (!findParse(nameSpace)) nameSpace = latest_->query.nameSpace();
    Parse* taken = takeParse(nameSpace);
    lock.unlock();

    if (!taken) CIM_TRY(addParse(nameSpace, taken));
    const ScopeGuard giveBack([&] { taken->giveBack(); });
    return taken->query.evaluate(instance, matches);
}

void CIMSelectExp::close() {
    const std::lock_guard lock(mutex_);
    if (open_ == 0) return;
    --open_;
    --openParses;
}

CIMList* CIMSelectExp::fromPaths() {
    const std::lock_guard lock(mutex_);
    return latest_ ? latest_->query.fromPaths() : nullptr;
}

CIMList* CIMSelectExp::selectedNames() {
    const std::lock_guard lock(mutex_);
    return latest_ ? latest_->query.selectedNames() : nullptr;
}

// ---- Exports

ReturnCode* OZMQSVCInitializeQueryService(KelvorHandle* handle) {
    if (!handle) return failure(CIM_ERR_INVALID_PARAMETER, u"The query service needs the operations table");
    Schema::connect(handle);
    return success();
}

int OZMQSVCDeinitializeQueryService(int) {
    Schema::connect(nullptr);
    return openParses == 0;
}

CIMSelectExp* newCIMSelectExp(const CIMString* language, const CIMString* query, uint32_t) {
    OwnedString languageCopy(newString(viewOf(language)));
    OwnedString queryCopy(newString(viewOf(query)));
    if (!languageCopy || !queryCopy) return nullptr;
    return gc::make<CIMSelectExp>(std::move(languageCopy), std::move(queryCopy));
}

ReturnCode* copyCIMSelectExp(const CIMSelectExp* expression, CIMSelectExp** copy) {
    return withExpression(expression, [&] {
        CIMSelectExp* made =
            newCIMSelectExp(expression->language.get(), expression->text.get(), kDefaultSelectExpOptions);
        if (!made) return outOfMemory();
        *copy = made;
        return success();
    });
}

void freeCIMSelectExp(CIMSelectExp* expression) {
    ozmThreadAttach();
    gc::destroy(expression);
}

int isValidCIMSelectExp(const CIMSelectExp* expression) {
    return expression != nullptr;
}

CIMString* getQueryString(const CIMSelectExp* expression) {
    return expression ? expression->text.get() : nullptr;
}

CIMString* getQueryLang(const CIMSelectExp* expression) {
    return expression ? expression->language.get() : nullptr;
}

ReturnCode* parseCIMSelectExp(CIMSelectExp* expression, const CIMString* nameSpace) {
    return withExpression(expression, [&] { return expression->parse(viewOf(nameSpace)); });
}

ReturnCode* closeCIMSelectExp(CIMSelectExp* expression) {
    return withExpression(expression, [&] {
        expression->close();
        return success();
    });
}

CIMList* getAffectedClassList(CIMSelectExp* expression) {
    return expression ? expression->fromPaths() : nullptr;
}

CIMList* getSelectedPropertyList(CIMSelectExp* expression) {
    return expression ? expression->selectedNames() : nullptr;
}

ReturnCode* evaluateCIMSelectExp(CIMSelectExp* expression, const CIMInstance* instance, int* matches) {
    return withExpression(expression, [&] {
        if (!instance) return failure(CIM_ERR_INVALID_PARAMETER, u"No instance to evaluate");
        bool matched = false;
        CIM_TRY(expression->evaluate(*instance, matched));
        *matches = matched;
        return success();
    });
}
