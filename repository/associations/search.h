// The search of the References table that answers every question about associations.
#pragma once

#include "entry.h"

namespace kelvor::repo {

enum class Level { Class, Instance };

enum class Wanted {
    Associators,        ///< The far end of every row; of a class, each class once.
    References,         ///< Each association once.
    AssociationClasses  ///< The association of every row whose far end could be of the result class.
};

/// A NULL filter admits everything.
struct Question {
    Level level;
    Wanted wanted;
    const CIMObjectPath* object;
    const char16_t* assocClass;
    const char16_t* resultClass;
    const char16_t* role;
    const char16_t* resultRole;
};

/// The IDs of the answers: those of the object first, then for a class those of each ancestor. There are
/// none when the object or a filter's class does not exist.
Status refsDoQuery(OZMREPHANDLE* handle, const Question& question, IDs& found);

}  // namespace kelvor::repo
