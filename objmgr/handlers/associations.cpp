// The four association requests. About a class the repository answers. About an instance it only names
// the association classes that could refer to it, and the provider of each of those answers.

#include "handlers/operations_table.h"
#include "handlers/providers.h"
#include "handlers/request.h"

namespace kelvor::objmgr {
namespace {

// The name of an operation also labels the forwarding of its calls to the repository or a
// provider.
constexpr Operation kAssociators = {u"Associators", Counter::Associators};
constexpr Operation kAssociatorNames = {u"AssociatorNames", Counter::AssociatorNames};
constexpr Operation kReferences = {u"References", Counter::References};
constexpr Operation kReferenceNames = {u"ReferenceNames", Counter::ReferenceNames};

/// What a request asks about. The reference requests have no assocClass and no resultRole, and their
/// resultClass filters the association.
struct Question {
    CIMObjectPath* path;
    // Selects association classes in the repository; providers are not given it.
    CIMString* assocClass;
    CIMString* resultClass;
    // Filters in both places: the repository uses it to choose association classes, and the
    // provider receives it again.
    CIMString* role;
    // For an instance this goes to the provider alone, as the search for association classes does
    // not take it.
    CIMString* resultRole;
    // Decides between paths and whole objects, and so the type of the result list as well as the
    // entry or provider method that is called.
    bool namesOnly;
    // Has an effect only for a question about a class, since providers are passed 0.
    int includeQualifiers;
    // Reaches the repository, and the references method of a provider, but not its associators
    // method.
    int includeClassOrigin;
    CIMList* propertyNames;
};

/// A path that holds a list of keys names instances, even when the list is empty: a client may ask
/// after what the instances of a class are associated with by a name without keys. Without a list it
/// names the class.
CIMPathType kindOf(const CIMObjectPath* path) {
    const CIMPathType type = getObjectPathType(path);
    // An Invalid path stays Invalid even if it has keys, so that the callers can still refuse it.
    return type == CIMPathType::Class && path->keys ? CIMPathType::Instance : type;
}

/// For the repository, to which "" would be a filter that nothing passes.
const char16_t* textOf(const CIMString* filter) {
    return viewOf(filter).empty() ? nullptr : filter->buffer;
}

/// Calls an entry of the repository that answers an enumerator, and appends its paths or classes.
template <typename Entry, typename... Arguments>
ReturnCode* gather(const char16_t* label, CIMList* list, Entry OZMREPFT::*entry, Arguments... arguments) {
    OwnedEnumerator found;
    const uint32_t status = askRepository(entry, arguments..., out(found));
    if (status != CIM_ERR_SUCCESS) return newReturnCodeFmt(status, u"%s Call Failed to repository", label);
    // The type of the caller's list picks the conversion: a class list is filled with classes, any
    // other with paths. The list must therefore match what the entry enumerates.
    const auto toList = getListType(list) == kListClass ? enumeratorToClassList : enumeratorToObjectPathList;
    const OZMERROR error = toList(found.get(), &list);
    if (error == OZMERROR_SUCCESS) return success();
    return newReturnCodeFmt(CIM_ERR_FAILED, u"%s, Failed to Enumerator List: Returned %d", label, error);
}

/// Of class paths that lie in one namespace, keeps the first of each name.
void removeDuplicates(CIMList* classPaths) {
    // The views point into the names of the paths themselves. They stay valid because a view is
    // stored only for a path that is kept; a removed path had an equal name in the set already.
    gc::HashSet<std::u16string_view, CaseBlindHash, CaseBlindEqual> seen;
    // insert reports false for a name seen before, in whatever case: Link, LINK and Part leave
    // Link and Part.
    removeIf<CIMObjectPath>(classPaths,
                            [&](const CIMObjectPath* path) { return !seen.insert(nameOf(path)).second; });
}

/// Asks the provider of each association class that the entry, given the instance's class and the
/// filters, names.
template <typename Entry, typename... Filters>
ReturnCode* askAssociationProviders(const CIMObjectPath* instancePath, const char16_t* whenHalted,
                                    const AskProvider& ask, CIMList* results, Entry OZMREPFT::*entry,
                                    Filters... filters) {
    // The repository is asked about the class of the instance, so this path takes over the class
    // name and namespace but not the keys.
    const OwnedPath classPath(newClassObjectPathFromWide(
        formatStringParam(instancePath->className), formatStringParam(instancePath->nameSpace), nullptr));
    const OwnedList<CIMObjectPath> associations(newCIMObjectPathList());
    if (!classPath || !associations) return outOfMemory();
    // The filters are passed on in the order given, so each caller must list them as its entry
    // expects them.
    CIM_TRY(gather(u"Reference Instance Collection", associations.get(), entry, classPath.get(),
                   textOf(filters)...));
    // A class left in twice would have its provider asked twice, and the same associations would
    // be reported again.
    removeDuplicates(associations.get());

    // A provider that does not serve associations is not called; the refusal stands as the answer
    // for that one association class, and askProviders receives it like any other answer.
    const auto askIfItServes = [&](const Provider& provider, CIMObjectPath* association, CIMList** found) {
        if (provider.servesAssociations()) return ask(provider, association, found);
        return newReturnCodeFmt(CIM_ERR_NOT_SUPPORTED, u"Unable to get Association provider for class '%ls'",
                                formatStringParam(association->className));
    };
    return askProviders(associations.get(), whenHalted, askIfItServes, results);
}

// ---- References and ReferenceNames

ReturnCode* referencesOfClass(const Question& q, CIMList* results) {
    // Names are asked for without the qualifier, class origin and property arguments, which shape
    // only whole classes.
    if (q.namesOnly) {
        return forwardTo(kRepository, kReferenceNames.name, [&] {
            return gather(u"ReferencesNames", results, &OZMREPFT::ozmrepGetReferenceClassNames, q.path,
                          textOf(q.resultClass), textOf(q.role));
        });
    }
    return gather(u"References", results, &OZMREPFT::ozmrepGetReferenceClasses, q.path, textOf(q.resultClass),
                  textOf(q.role), q.includeQualifiers, q.includeClassOrigin, q.propertyNames);
}

// With the question bound in front, the remaining three parameters are those that
// askAssociationProviders passes to its callback. The provider gets the instance path of the
// client together with the association class to search.
ReturnCode* askForReferences(const Question& q, const Provider& provider, CIMObjectPath* association,
                             CIMList** found) {
    if (q.namesOnly) {
        ReturnCode* answer = forwardTo(kProvider, kReferenceNames.name, [&] {
            return provider.call(&CMPIProviderIF::referenceNames, q.path, association, q.role, found);
        });
        // The paths are checked against the association class before they count as an answer. This
        // has to follow the call, which fills found.
        return checkNames(association, answer, *found);
    }
    // Whole instances are returned as the provider's answer stands, without the check that names
    // go through.
    return forwardTo(kProvider, kReferences.name, [&] {
        return provider.call(&CMPIProviderIF::references, q.path, association, q.role,
                             /*includeQualifiers=*/0, q.includeClassOrigin, q.propertyNames, found);
    });
}

ReturnCode* findReferences(const Question& q, CIMList* results) {
    const CIMPathType type = kindOf(q.path);
    // Only ReferenceNames can get here with such a path, because its Traversal has no
    // whenInvalidPath. For References, traverse has refused it already.
    if (type == CIMPathType::Invalid) return failure(CIM_ERR_FAILED, u"Invalid Classpath");
    if (type == CIMPathType::Class) return referencesOfClass(q, results);
    // std::cref binds the question by reference, where bind_front would otherwise copy it. The
    // class filter here is resultClass, because for references the association itself is the
    // result.
    return askAssociationProviders(q.path, u"Halting references enumeration: KELVOR shutting down",
                                   std::bind_front(askForReferences, std::cref(q)), results,
                                   &OZMREPFT::ozmrepGetReferenceClassNames, q.resultClass, q.role);
}

// ---- Associators and AssociatorNames

ReturnCode* associatorsOfClass(const Question& q, CIMList* results) {
    // All four filters go to the repository at once, as no provider takes part in a question about
    // a class.
    if (q.namesOnly) {
        return forwardTo(kRepository, kAssociatorNames.name, [&] {
            return gather(u"Associator Class Names", results, &OZMREPFT::ozmrepGetAssociatorClassNames,
                          q.path, textOf(q.assocClass), textOf(q.resultClass), textOf(q.role),
                          textOf(q.resultRole));
        });
    }
    return forwardTo(kRepository, kAssociators.name, [&] {
        return gather(u"Associator Classes", results, &OZMREPFT::ozmrepGetAssociatorClasses, q.path,
                      textOf(q.assocClass), textOf(q.resultClass), textOf(q.role), textOf(q.resultRole),
                      q.includeQualifiers, q.includeClassOrigin, q.propertyNames);
    });
}

// assocClass is not passed on, as it has already decided which association classes reach this
// function. The result class and both roles are left for the provider to apply to the instances.
ReturnCode* result_role_associators(const Question& q, const Provider& provider, CIMObjectPath* association,
                                    CIMList** found) {
    if (q.namesOnly) {
        ReturnCode* answer = forwardTo(kProvider, kAssociatorNames.name, [&] {
            return provider.call(&CMPIProviderIF::associatorNames, q.path, association, q.resultClass, q.role,
                                 q.resultRole, found);
        });
        return checkNames(association, answer, *found);
    }
    // Unlike the references call, this one withholds the class origin flag too, so both flags of
    // the client matter only when it asks about a class.
    return forwardTo(kProvider, kAssociators.name, [&] {
        return provider.call(&CMPIProviderIF::associators, q.path, association, q.resultClass, q.role,
                             q.resultRole,
                             /*includeQualifiers=*/0, /*includeClassOrigin=*/0, q.propertyNames, found);
    });
}

ReturnCode* findAssociators(const Question& q, CIMList* results) {
    // No test for an invalid path is needed here: both Associators requests set whenInvalidPath,
    // so traverse has refused it by now.
    if (kindOf(q.path) == CIMPathType::Class) return associatorsOfClass(q, results);
    // The order is that of this entry: association class, role, then result class. It differs from
    // the order in the class entries above, where the result class comes before the role.
    return askAssociationProviders(q.path, u"Halting associators enumeration - KELVOR shutting down",
                                   std::bind_front(result_role_associators, std::cref(q)), results,
                                   &OZMREPFT::ozmrepGetAssociationClassNames, q.assocClass, q.role,
                                   q.resultClass);
}

// ---- What the handlers share

/// How one of the four requests is answered, and its words.
struct Traversal {
    // A reference, so it must name an object that outlives the Traversal, as the constants at the
    // top do.
    const Operation& operation;
    // Fills a list that already exists and whose type traverse has chosen.
    ReturnCode* (*find)(const Question& question, CIMList* results);
    const char16_t* whenInvalidPath;  ///< NULL leaves the refusal to find.
    // Also the message for a path that is neither a class nor an instance when whole objects are
    // asked for.
    const char16_t* whenNoList;
    /// In the log; NULL for a filter that the request does not have.
    const char16_t* assocClassLabel;
    // Logged without a test for NULL, so each Traversal has to set it.
    const char16_t* resultClassLabel;
    const char16_t* resultRoleLabel;
};

void logQuestion(const Traversal& traversal, const Question& q) {
    logPath(u"Objectpath:", q.path);
    if (traversal.assocClassLabel) logFilter(traversal.assocClassLabel, q.assocClass);
    logFilter(traversal.resultClassLabel, q.resultClass);
    logFilter(u"Role", q.role);
    if (traversal.resultRoleLabel) logFilter(traversal.resultRoleLabel, q.resultRole);
    // The requests for names have no flags or property list, so there is nothing more to log.
    if (q.namesOnly) return;
    logFlag(u"Include qualifiers", q.includeQualifiers);
    logFlag(u"Include class origin", q.includeClassOrigin);
    logPropertyNames(q.propertyNames);
}

ReturnCode* traverse(const Traversal& traversal, const Question& q, CIMList** results) {
    return serveLogged(traversal.operation, q.path, [&] {
        // A failure here ends the request before the question is logged and before find runs.
        CIM_TRY(ensureHost(q.path));
        logQuestion(traversal, q);
        // For Associators, a path with an empty key list becomes an Instance here, gets a list of
        // instances and is answered by providers. The same path with NULL keys gets a list of
        // classes from the repository.
        const CIMPathType type = kindOf(q.path);
        if (type == CIMPathType::Invalid && traversal.whenInvalidPath)
            return failure(CIM_ERR_INVALID_PARAMETER, traversal.whenInvalidPath);

        const auto fill = [&](CIMList* list) { return traversal.find(q, list); };
        // This test comes before those of the kind, because names are paths whether they name
        // classes or instances. An invalid path of ReferenceNames passes through here too, and
        // find refuses it.
        if (q.namesOnly) return collect<CIMObjectPath>(results, traversal.whenNoList, fill);
        // The list type must agree with the branch that find takes. Both rely on kindOf for the
        // same path; with a list of another type, gather would convert the classes as paths.
        if (type == CIMPathType::Class) return collect<CIMClass>(results, traversal.whenNoList, fill);
        if (type == CIMPathType::Instance) return collect<CIMInstance>(results, traversal.whenNoList, fill);
        return failure(CIM_ERR_FAILED, traversal.whenNoList);
    });
}

}  // namespace

ReturnCode* ozm_Associators(CIMObjectPath* path, CIMString* assocClass, CIMString* resultClass,
                            CIMString* role, CIMString* resultRole, int includeQualifiers,
                            int includeClassOrigin, CIMList* propertyNames, CIMList** objects) {
    static constexpr Traversal kTraversal = {
        .operation = kAssociators,
        .find = findAssociators,
        .whenInvalidPath = u"Invalid Object Path parameter 1",
        .whenNoList = u"Could not allocate result list",
        .assocClassLabel = u"Assoc Class",
        .resultClassLabel = u"Result Class",
        .resultRoleLabel = u"ResultRole",
    };
    // namesOnly is left out and is therefore false, which selects whole objects.
    const Question question = {.path = path,
                               .assocClass = assocClass,
                               .resultClass = resultClass,
                               .role = role,
                               .resultRole = resultRole,
                               .includeQualifiers = includeQualifiers,
                               .includeClassOrigin = includeClassOrigin,
                               .propertyNames = propertyNames};
    return traverse(kTraversal, question, objects);
}

ReturnCode* ozm_AssociatorNames(CIMObjectPath* path, CIMString* assocClass, CIMString* resultClass,
                                CIMString* role, CIMString* resultRole, CIMList** paths) {
    static constexpr Traversal kTraversal = {
        .operation = kAssociatorNames,
        .find = findAssociators,
        .whenInvalidPath = u"Invalid Object Path parameter 1",
        .whenNoList = u"Could not allocate result list",
        .assocClassLabel = u"Assoc Class",
        .resultClassLabel = u"Result Class",
        .resultRoleLabel = u"Result role",
    };
    // The flags and the property list stay zero and NULL; with namesOnly set, no branch passes
    // them on.
    const Question question = {.path = path,
                               .assocClass = assocClass,
                               .resultClass = resultClass,
                               .role = role,
                               .resultRole = resultRole,
                               .namesOnly = true};
    return traverse(kTraversal, question, paths);
}

ReturnCode* ozm_References(CIMObjectPath* path, CIMString* resultClass, CIMString* role,
                           int includeQualifiers, int includeClassOrigin, CIMList* propertyNames,
                           CIMList** objects) {
    // The labels left out are NULL, which keeps logQuestion from writing filters that this request
    // does not have.
    static constexpr Traversal kTraversal = {
        .operation = kReferences,
        .find = findReferences,
        .whenInvalidPath = u"Object Path is Invalid",
        .whenNoList = u"Insufficient Memory",
        .resultClassLabel = u"Assoc Classs",
    };
    // assocClass and resultRole stay NULL, and findReferences never reads them.
    const Question question = {.path = path,
                               .resultClass = resultClass,
                               .role = role,
                               .includeQualifiers = includeQualifiers,
                               .includeClassOrigin = includeClassOrigin,
                               .propertyNames = propertyNames};
    return traverse(kTraversal, question, objects);
}

ReturnCode* ozm_ReferenceNames(CIMObjectPath* path, CIMString* resultClass, CIMString* role,
                               CIMList** paths) {
    // Without whenInvalidPath, an invalid path is refused by findReferences with CIM_ERR_FAILED,
    // where the other three requests answer CIM_ERR_INVALID_PARAMETER.
    static constexpr Traversal kTraversal = {
        .operation = kReferenceNames,
        .find = findReferences,
        .whenNoList = u"Insufficient Memory: Could not create ObjectPath list",
        .resultClassLabel = u"Assoc Class",
    };
    const Question question = {.path = path, .resultClass = resultClass, .role = role, .namesOnly = true};
    return traverse(kTraversal, question, paths);
}

}  // namespace kelvor::objmgr
