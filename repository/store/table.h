// A table of the database with the type of its rows. Every change goes into the journal.
#pragma once

#include <vector>

#include "ozmlib/enumerator.h"
#include "store/journal.h"
#include "store/long_fields.h"
#include "store/memo.h"

namespace kelvor::repo {

/// For a step after which it makes no difference whether there was anything to act on.
constexpr OZMERROR ignoringNotFound(OZMERROR code) {
    return code == OZMERROR_NOT_FOUND ? OZMERROR_SUCCESS : code;
}

/// For an insertion where what is there already may stay.
constexpr OZMERROR ignoringDuplicate(OZMERROR code) {
    return code == OZMERROR_ALREADY_EXISTS ? OZMERROR_SUCCESS : code;
}

/// Creating, opening and closing, which need not know the rows.
class AnyTable {
public:
    AnyTable(const OZMDBTableInfo& info, const OZMDBTableCallbacks& callbacks)
        : info_(info), callbacks_(callbacks) {}

    /// Does nothing when the table exists.
    OZMERROR create(OZMDBHandle* database) const;
    OZMERROR open(OZMDBHandle* database);
    void close() { table_.reset(); }

    const OZMDBTableInfo& info() const { return info_; }

protected:
    OZMDBTable* table() const { return table_.get(); }

private:
    OZMDBTableInfo info_;
    OZMDBTableCallbacks callbacks_;
    db::OwnedTable table_;
};

/// Whether a row of a table that describes classes does so. Elements hold instances too.
template <typename Row>
constexpr bool describesClasses(const Row&) {
    return true;
}
constexpr bool describesClasses(const OZMREPELEMENT& element) {
    return element.type != OZMREPElementType::Instance &&
           element.type != OZMREPElementType::ExternalReference;
}

/// A key is a row with the fields of the key set. While a visitor runs, the table cannot be changed.
/// The shared memo of a table that describes classes forgets all at every change of such a row.
template <typename Row, int (*compareKeys)(const Row&, const Row&)>
class Table : public AnyTable {
public:
    using Compare = decltype(compareKeys);

    Table(Journal& journal, std::u16string_view name, uint32_t fieldCount, uint32_t flags = 0,
          SharedMemo* classes = nullptr)
        : AnyTable(describe(name, fieldCount, flags),
                   {.compare = untyped<compareKeys>, .trigger = longFieldsTrigger<Row>}),
          journal_(journal),
          classes_(classes) {}

    // ---- Reading

    /// The row must have no heap data yet; the caller then owns what it has.
    OZMERROR find(const Row& key, Row& row) const {
        return ozmdbTableQueryPK(table(), &key, &row, sizeof(Row));
    }
    OZMERROR find(const OZMDBID& id, Row& row) const {
        return ozmdbTableQueryID(table(), &id, &row, sizeof(Row));
    }

    /// OZMERROR_NOT_FOUND when no row matches.
    template <Compare partialKey>
    OZMERROR select(const Row& key, OZMENUMERATOR** rows, bool readOnly = true) const {
        return ozmdbTableQueryPartialPK(table(), readOnly, &key, untyped<partialKey>, rows);
    }

    /// Calls visit(const Row&), which answers a code, for each matching row. None is a success too.
    template <Compare partialKey, typename Visit>
    OZMERROR forEach(const Row& key, Visit&& visit) const {
        OwnedEnumerator rows;
        const OZMERROR selected = select<partialKey>(key, out(rows));
        if (selected != OZMERROR_SUCCESS) return ignoringNotFound(selected);
        return forEachItem<Held<Row>>(rows.get(), visit);
    }

    /// Like forEach for the whole table, but fast: visit gets the rows without their long values.
    template <typename Visit>
    OZMERROR scan(Visit visit) const {
        const auto call = [](void* visitor, const void* row) {
            return guarded([&] { return (*static_cast<Visit*>(visitor))(*static_cast<const Row*>(row)); });
        };
        return ignoringNotFound(ozmdbTableEnumWithCallback(table(), &visit, call));
    }

    // ---- Changing. The database gets a copy of the row, the image, in which the trigger puts the place
    // of a long value's blocks for its address. The journal keeps images, which own no memory.

    OZMERROR insert(const Row& row, OZMDBID* id = nullptr) {
        OZM_TRY(journal_.admit());
        changing(row);
        Row image = row;
        OZM_TRY(ozmdbTableInsertRecord(table(), &image, sizeof(Row), id));
        journal_.record([this, image]() mutable {
            OZM_TRY(ozmdbTableDeleteRecord(table(), &image, sizeof(Row), nullptr));
            freeBlocksOf(image);
            return OZMERROR_SUCCESS;
        });
        return OZMERROR_SUCCESS;
    }

    /// Puts a new row in the place of one that was read and has the same key.
    OZMERROR replace(const Row& stored, const Row& row) {
        OZM_TRY(journal_.admit());
        changing(stored);
        Row image = row;
        OZM_TRY(ozmdbTableUpdateRecord(table(), &image));
        journal_.record(
            [this, image, old = stored]() mutable {
                OZM_TRY(ozmdbTableUpdateRecord(table(), &old));
                freeBlocksOf(image);
                return OZMERROR_SUCCESS;
            },
            [old = stored]() mutable { freeBlocksOf(old); });
        return OZMERROR_SUCCESS;
    }

    /// Of a table without identifiers. The blocks of long values stay in the file.
    template <Compare partialKey = compareKeys>
    OZMERROR removeAll(const Row& key) {
        OZM_TRY(journal_.admit());
        changing(key);
        std::vector<Row> images;
        OZM_TRY(forEach<partialKey>(key, [&](const Row& row) {
            images.push_back(row);
            return OZMERROR_SUCCESS;
        }));
        for (Row& image : images) {
            OZM_TRY(ozmdbTableDeleteRecord(table(), &image, sizeof(Row), nullptr));
            journal_.record([this, image]() mutable {
                return ozmdbTableInsertRecord(table(), &image, sizeof(Row), nullptr);
            });
        }
        return OZMERROR_SUCCESS;
    }

    /// There is no way back, as an identifier is never given again: make this the last step.
    OZMERROR remove(const OZMDBID& id) {
        OZM_TRY(journal_.admit());
        if (classes_) classes_->forget();  // Of any type: the row is not read.
        journal_.recordIrreversible();     // Even a failure can leave the record deleted.
        return ozmdbTableDeleteRecordByID(table(), &id);
    }

private:
    /// Before the change, which may fail halfway.
    void changing(const Row& row) {
        if (classes_ && describesClasses(row)) classes_->forget();
    }

    template <Compare compare>
    static int untyped(const void* key, const void* row) {
        return compare(*static_cast<const Row*>(key), *static_cast<const Row*>(row));
    }

    static OZMDBTableInfo describe(std::u16string_view name, uint32_t fieldCount, uint32_t flags) {
        OZMDBTableInfo info{.recordSize = sizeof(Row), .flags = flags, .fieldCount = fieldCount};
        name.copy(info.name, std::size(info.name) - 1);
        return info;
    }

    Journal& journal_;
    SharedMemo* classes_;
};

}  // namespace kelvor::repo
