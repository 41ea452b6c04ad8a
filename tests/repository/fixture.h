/*
 * Lends tests a repository through TestRepository and prints its tables as one string, so that two
 * equal strings taken before and after a call show that it left no row behind or missing.
 */
#pragma once

#include <gmock/gmock.h>

#include "repository/test_repository.h"
#include "store/dumps.h"

namespace kelvor::test {

using testing::ElementsAre;
using testing::IsEmpty;

class RepositoryTest : public testing::Test, public TestRepository {
protected:
    /// Changes whenever a row is added to or removed from any table that classes and instances use.
    std::string snapshot() const {
        testing::internal::CaptureStdout();
        for (const auto dump : {repo::dumpElements, repo::dumpQualifiers, repo::dumpReferences}) {
            EXPECT_EQ(dump(handle), OZMERROR_SUCCESS);
        }
        std::string rows = testing::internal::GetCapturedStdout();
        // Adds one dot per row, so these five tables are compared by their row counts and not by
        // their content.
        const auto count = [&](const auto&) {
            rows += '.';
            return OZMERROR_SUCCESS;
        };
        const auto countAll = [&](const auto&... tables) { ((tables.scan(count), rows += '\n'), ...); };
        const repo::Store& store = *handle->store;
        countAll(store.hierarchy, store.properties, store.parameters, store.instanceProps, store.providers);
        return rows;
    }
};

}  // namespace kelvor::test
