/*
 * Turns a question into start IDs, walks the rows that lead away from each, and appends the
 * answers of the rows that pass the filters. refsDoQuery finds the namespace and runs one
 * OZMREPREFSENUM, whose run() resolves the filter classes, then the starts, and hands each row to
 * follow(). A rejection travels as OZMERROR_NOT_FOUND: ignoringNotFound drops it for one row, and
 * refsDoQuery turns one that ends the whole search into success. Another error stops the search,
 * and found may then already hold some answers.
 */
#include "associations/search.h"

#include <unordered_set>

#include "associations/references.h"
#include "instances/identity.h"
#include "ozmrepository/conversions.h"
#include "store/directory.h"

namespace kelvor::repo {
namespace {

using Row = OZMREPREFERENCEROW;

// A role as the caller gave it, narrowed once because it is compared with the narrow text of each
// row. Without a role, every row passes and its text is not read.
class RoleFilter {
public:
    explicit RoleFilter(const char16_t* role) {
        if (role) role_ = narrow(role);
    }

    /// OZMERROR_NOT_FOUND rejects.
    OZMERROR check(const OZMDBVarString& stored) const {
        if (!role_) return OZMERROR_SUCCESS;
        std::string_view role;
        OZM_TRY(getText(stored, role));
        return equalsIgnoringCase(role, *role_) ? OZMERROR_SUCCESS : OZMERROR_NOT_FOUND;
    }

private:
    std::optional<std::string> role_;
};

/// One search. Throughout, OZMERROR_NOT_FOUND means that a row, or the whole question, yields nothing.
class OZMREPREFSENUM {
public:
    OZMREPREFSENUM(OZMREPHANDLE* handle, const Question& question, IDs& found)
        : handle_(handle),
          question_(question),
          role_(question.role),
          resultRole_(question.resultRole),
          found_(found) {}

    OZMERROR run(const OZMDBID& namespaceID) {
        // The filter classes come before the starts, so a filter that names an unknown class ends
        // the search before any row is read.
        OZM_TRY(findFilterClass(namespaceID, question_.assocClass, assocClass_));
        OZM_TRY(findFilterClass(namespaceID, question_.resultClass, resultClass_));
        IDs starts;
        OZM_TRY(question_.level == Level::Class ? findClassAndAncestors(starts)
                                                : refsReferenceIDFromCIMObjectPath(starts));
        for (const OZMDBID& start : starts) {
            OZM_TRY(ozmrepintQueryRefsByReference(
                handle_, start, [&](const Row& row) { return ignoringNotFound(follow(row)); }));
        }
        return OZMERROR_SUCCESS;
    }

private:
    OZMERROR findFilterClass(const OZMDBID& namespaceID, const char16_t* name,
                             const KnownClass*& known) const {
        // Leaves known null, which follow() and isResult() take as no filter.
        if (!name) return OZMERROR_SUCCESS;
        OZMDBID id{};
        OZM_TRY(ozmrepintGetClassID(handle_, namespaceID, name, id));
        return knownClass(handle_, id, known);
    }

    OZMERROR findClassAndAncestors(IDs& starts) const {
        if (getObjectPathType(question_.object) != CIMPathType::Class) return OZMERROR_NOT_FOUND;
        OZMDBID id{};
        const KnownClass* known = nullptr;
        OZM_TRY(classIDFromCIMObjectPath(handle_, nullptr, question_.object, &id));
        OZM_TRY(knownClass(handle_, id, known));
        // The lineage begins with the class itself, so its own rows are read before those of its
        // ancestors.
        starts = known->lineage;
        return OZMERROR_SUCCESS;
    }

    /// Associations that were stored before the instance know it as an external reference.
    OZMERROR refsReferenceIDFromCIMObjectPath(IDs& starts) const {
        Identity identity;
        if (instanceHashFromCIMObjectPath(question_.object, identity) != OZMERROR_SUCCESS)
            return OZMERROR_NOT_FOUND;
        OZMDBID classID{};
        OZM_TRY(classIDFromCIMObjectPath(handle_, nullptr, question_.object, &classID));
        for (const ElementType type : {ElementType::Instance, ElementType::ExternalReference}) {
            OZMDBID id{};
            const OZMERROR found = findByIdentity(handle_, type, classID, identity, id);
            OZM_TRY(ignoringNotFound(found));
            // Both may be found, and then the rows of both are followed. If neither is, starts
            // stays empty and the search succeeds without answers.
            if (found == OZMERROR_SUCCESS) starts.push_back(id);
        }
        return OZMERROR_SUCCESS;
    }

    /// Also tells whether the element, and its class, still exist.
    OZMERROR classOf(const OZMDBID& id, const KnownClass*& known) const {
        OZMDBID classID = id;
        if (question_.level == Level::Instance) OZM_TRY(classOfInstance(handle_, id, classID));
        return knownClass(handle_, classID, known);
    }

    bool isResult(const KnownClass& farEnd) const {
        if (!resultClass_) return true;
        // A far end declared as a base class may turn out to be of the result class, so
        // association classes get the wider test. The other questions need a far end that is the
        // result class or derives from it.
        return question_.wanted == Wanted::AssociationClasses
                   ? ozmrepintGetRelation(farEnd, *resultClass_)
                   : ozmrepintIsClassA(farEnd, resultClass_->lineage.front());
    }

    OZMERROR follow(const Row& row) {
        // The roles are in the row itself, so they are tested before the class lookups.
        OZM_TRY(role_.check(row.refRole.string));
        OZM_TRY(resultRole_.check(row.associatorRole.string));

        const KnownClass* association = nullptr;
        OZM_TRY(classOf(row.associationID, association));
        if (assocClass_ && !ozmrepintIsClassA(*association, assocClass_->lineage.front()))
            return OZMERROR_NOT_FOUND;
        const KnownClass* farEnd = nullptr;
        OZM_TRY(classOf(row.associatorID, farEnd));
        if (!isResult(*farEnd)) return OZMERROR_NOT_FOUND;

        const OZMDBID& answer =
            question_.wanted == Wanted::Associators ? row.associatorID : row.associationID;
        // Comes last, so that a rejected row does not use up its answer. If an association's row
        // to B fails resultRole and its row to C passes, the association must still be new when
        // the second row arrives.
        if (answersOnce() && !delivered_.insert(numberOf(answer)).second) return OZMERROR_NOT_FOUND;
        found_.push_back(answer);
        return OZMERROR_SUCCESS;
    }

    /// Each association comes once, and so does each class at the far end of a class's associations,
    /// where it is first met. One set keeps that linear.
    bool answersOnce() const {
        return question_.wanted == Wanted::References ||
               (question_.wanted == Wanted::Associators && question_.level == Level::Class);
    }

    OZMREPHANDLE* handle_;
    const Question& question_;
    RoleFilter role_;
    RoleFilter resultRole_;
    const KnownClass* assocClass_ = nullptr;
    const KnownClass* resultClass_ = nullptr;
    // Shared by all starts, so what a class's own rows gave is not given again for an ancestor.
    std::unordered_set<uint64_t> delivered_;
    IDs& found_;
};

}  // namespace

Status refsDoQuery(OZMREPHANDLE* handle, const Question& question, IDs& found) {
    OZMDBID namespaceID{};
    if (findNamespace(handle, question.object, namespaceID) != CIM_ERR_SUCCESS)
        return CIM_ERR_INVALID_NAMESPACE;
    return statusOf(OZMREPREFSENUM(handle, question, found).run(namespaceID), CIM_ERR_SUCCESS);
}

}  // namespace kelvor::repo
