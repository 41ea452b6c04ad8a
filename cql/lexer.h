// Cuts a query into the tokens of grammar.y. The longest match wins, and a number wins over a word of
// the same length. So a sign belongs to its number ("a -1" is no subtraction), a lone "b" is the
// binary number 0, and "007" and "5E3" are identifiers.
#pragma once

#include <string_view>

#include "grammar.tab.h"
#include "ozmlib/collector.h"

namespace kelvor::cql {

class Lexer {
public:
    /// The texts of strings and identifiers are added to texts.
    Lexer(std::u16string_view query, gc::Deque<gc::WideString>& texts) : rest_(query), texts_(texts) {}

    /// The next token: OZMCQLEOF at the end, OZMCQLerror for a fault that has been reported.
    int next(OZMCQLSTYPE& value);

private:
    std::u16string_view take(size_t length);
    int nextOperator();
    int nextString(OZMCQLSTYPE& value);
    int keep(std::u16string_view text, int token, const char16_t* complaint, OZMCQLSTYPE& value);

    std::u16string_view rest_;
    gc::Deque<gc::WideString>& texts_;
};

}  // namespace kelvor::cql
