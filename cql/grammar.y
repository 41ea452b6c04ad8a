// The grammar of a CQL SELECT statement. A rule without an action is recognised and dropped, but the
// names in it are still entered as symbols and checked.

%define api.prefix {ozmcql}
%define api.pure full
%param {kelvor::cql::Lexer& lexer}
%parse-param {kelvor::cql::Builder& build}

// A string before a point is read as a namespace, not as a literal with a member.
%expect 1

%code requires {
#include "builder.h"

namespace kelvor::cql {
class Lexer;
}
}

%code {
#include "lexer.h"
#include "ozmlib/text.h"

using namespace kelvor::cql;

// A grown stack is collected when an action throws. All that it points to is held by the statement.
#define YYMALLOC(size) kelvor::gc::allocate(size, kelvor::gc::Kind::PointerFree)
#define YYFREE kelvor::gc::release

static int ozmcqllex(OZMCQLSTYPE* value, Lexer& lexer) {
    return lexer.next(*value);
}

static void ozmcqlerror(Lexer&, Builder&, const char* message) {
    reportParseError(kelvor::widen(message).c_str());
}
}

%union {
    OZMVARIANT number;
    const char16_t* text;
    kelvor::cql::ClassPath path;
    kelvor::cql::Node* node;
    kelvor::cql::Operator op;
    bool all;
}

%token TOK_UINTEGER 258  TOK_SINTEGER 259  TOK_DOUBLE 260  TOK_STRING 261  TOK_TRUE 262  TOK_FALSE 263
%token TOK_NULL 264  TOK_SCOPE 265 "::"  TOK_RANGE 266 ".."  TOK_CONCAT 267 "||"  TOK_POUND 268 "#"
%token TOK_STAR 269 "*"  TOK_OPENPAREN 270 "("  TOK_CLOSEPAREN 271 ")"  TOK_OPENBRACE 272 "["
%token TOK_CLOSEBRACE 273 "]"  TOK_COMMA 274 ","  TOK_DOT 275 "."  TOK_SELF 276  TOK_PLUS 277 "+"
%token TOK_MINUS 278 "-"  TOK_FSLASH 279 "/"  TOK_NULLOP 280  TOK_PARSEERROR 281  TOK_NOT 282  TOK_OR 283
%token TOK_AND 284  TOK_IS 285  TOK_ISA 286  TOK_EQ 287 "="  TOK_NE 288 "<>"  TOK_LT 289 "<"
%token TOK_LE 290 "<="  TOK_GT 291 ">"  TOK_GE 292 ">="  TOK_IDENTIFIER 293  TOK_SELECT 294  TOK_WHERE 295
%token TOK_FROM 296  TOK_ANY 297  TOK_AS 298  TOK_ASC 299  TOK_CLASSQUALIFIER 300  TOK_DESC 301
%token TOK_DISTINCT 302  TOK_EVERY 303  TOK_FIRST 304  TOK_IN 305  TOK_LIKE 306  TOK_ORDERBY 307
%token TOK_PROPERTYQUALIFIER 308  TOK_SATISFIES 309  TOK_BOOLEAN_TYPE 310  TOK_STRING_TYPE 311
%token TOK_CHAR16_TYPE 312  TOK_UINT8_TYPE 313  TOK_SINT8_TYPE 314  TOK_UINT16_TYPE 315  TOK_SINT16_TYPE 316
%token TOK_UINT32_TYPE 317  TOK_SINT32_TYPE 318  TOK_UINT64_TYPE 319  TOK_SINT64_TYPE 320
%token TOK_DATETIME_TYPE 321  TOK_REAL32_TYPE 322  TOK_REAL64_TYPE 323  TOK_COUNT 324  TOK_MIN 325
%token TOK_MAX 326  TOK_SUM 327  TOK_MEAN 328  TOK_MEDIAN 329  TOK_DATETIMETOMICROSECOND 330
%token TOK_STRINGTOUINT 331  TOK_STRINGTOSINT 332  TOK_STRINGTOREAL 333  TOK_STRINGTONUMERIC 334
%token TOK_UPPERCASE 335  TOK_NUMERICTOSTRING 336  TOK_REFERENCETOSTRING 337  TOK_CLASSNAME 338
%token TOK_NAMESPACENAME 339  TOK_NAMESPACETYPE 340  TOK_HOSTPORT 341  TOK_MODELPATH 342  TOK_CLASSPATH 343
%token TOK_OBJECTPATH 344  TOK_INSTANCETOREFERENCE 345  TOK_CURRENTDATETIME 346
%token TOK_MICROSECONDTOTIMESTAMP 347  TOK_MICROSECONDTOINTERVAL 348  TOK_UNEXPECTED_CHAR 349

%type <number> TOK_UINTEGER TOK_SINTEGER TOK_DOUBLE
%type <text> TOK_STRING TOK_IDENTIFIER propertyAlias propertyName classAlias className
%type <path> classPath propertyScope
%type <node> selectStatement whereClause searchCondition expr exprTerm exprFactor comp compArithIs arrayComp
%type <node> arithOrValueSymbol valueSymbol arith term factor concat chain literal
%type <op> compOP
%type <all> arrayIndexList

%%

// ---- Clauses

start
    : selectStatement                                   { build.ozmcqlParseStart($1); }

selectStatement
    : selectClause fromClause whereClause orderByClause { $$ = $3; }

selectClause
    : TOK_SELECT firstPhrase selectList                 { build.endSelectList(); }
    | TOK_SELECT firstPhrase TOK_DISTINCT selectList    { build.endSelectList(); }

// The lexer makes every integer a TOK_SINTEGER, so FIRST is always refused.
firstPhrase
    : %empty                                            { build.beginSelectList(); }
    | TOK_FIRST TOK_UINTEGER                            { build.beginSelectList(); }

selectList
    : selectedEntry
    | selectedEntry "," selectList

selectedEntry
    : expr                                              { build.endSelectedEntry(nullptr); }
    | expr TOK_AS propertyAlias                         { build.endSelectedEntry($3); }
    | starExpr                                          { build.endSelectedEntry(nullptr); }

starExpr
    : %empty
    | "*"                                               { build.selectStar(nullptr); }
    | chain "." "*"                                     { build.selectStar($1); }

fromClause
    : TOK_FROM fromCriteria

fromCriteria
    : fromSpecifier
    | fromSpecifier "," fromCriteria

fromSpecifier
    : classPath                                         { build.fromClass($1, nullptr); }
    | classPath classAlias                              { build.fromClass($1, $2); }
    | classPath TOK_AS classAlias                       { build.fromClass($1, $3); }
    | "(" subquery ")" classAlias

subquery
    : selectStatement

whereClause
    : %empty                                            { $$ = nullptr; }
    | TOK_WHERE searchCondition                         { $$ = $2; }

searchCondition
    : expr

orderByClause
    : %empty
    | TOK_ORDERBY sortSpecList

sortSpecList
    : sortSpec
    | sortSpec "," sortSpecList

sortSpec
    : expr TOK_ASC
    | expr TOK_DESC

// ---- Conditions

expr
    : exprTerm
    | expr TOK_OR exprTerm                  { $$ = build.binary(Kind::Logic, $1, Operator::Or, $3); }

exprTerm
    : exprFactor
    | exprTerm TOK_AND exprFactor           { $$ = build.binary(Kind::Logic, $1, Operator::And, $3); }

exprFactor
    : comp
    | TOK_NOT comp                          { $$ = build.unary(Kind::Not, $2); }

// One token of look-ahead cannot tell a bare chain from the start of an arithmetic, so the builder does.
comp
    : arith
    | compArithIs
    | arith compOP arith                    { $$ = build.comparison($1, $2, $3); }
    | arith compOP valueSymbol              { $$ = build.comparisonWithValueSymbol($1); }
    | valueSymbol compOP arith              { $$ = build.comparisonWithValueSymbol($3); }
    | arith TOK_ISA TOK_IDENTIFIER          { $$ = build.isA($1, $3); }
    | arrayComp

compArithIs
    : arith TOK_IS TOK_NULL                 { $$ = build.unary(Kind::IsNull, $1); }
    | arith TOK_IS TOK_NOT TOK_NULL         { $$ = build.unary(Kind::Not, build.unary(Kind::IsNull, $1)); }

arrayComp
    : TOK_ANY arith compOP arithOrValueSymbol   { $$ = build.quantified(Kind::Any, $2, $3, $4); }
    | TOK_EVERY arith compOP arithOrValueSymbol { $$ = build.quantified(Kind::Every, $2, $3, $4); }
    | arith compOP TOK_ANY arith                { $$ = build.quantified(Kind::Any, $4, mirrored($2), $1); }
    | arith compOP TOK_EVERY arith              { $$ = build.quantified(Kind::Every, $4, mirrored($2), $1); }
    | valueSymbol compOP TOK_ANY arith          { $$ = build.quantified(Kind::Any, $4, mirrored($2), $1); }
    | valueSymbol compOP TOK_EVERY arith        { $$ = build.quantified(Kind::Every, $4, mirrored($2), $1); }

compOP
    : "="                                   { $$ = Operator::Equal; }
    | "<>"                                  { $$ = Operator::NotEqual; }
    | "<"                                   { $$ = Operator::Less; }
    | "<="                                  { $$ = Operator::LessOrEqual; }
    | ">"                                   { $$ = Operator::Greater; }
    | ">="                                  { $$ = Operator::GreaterOrEqual; }

// ---- Values

arithOrValueSymbol
    : arith
    | valueSymbol

valueSymbol
    : "#" TOK_STRING                        { $$ = build.valueSymbol(); }

arith
    : term
    | arith "+" term                        { $$ = build.binary(Kind::Arithmetic, $1, Operator::Add, $3); }
    | arith "-" term                        { $$ = build.binary(Kind::Arithmetic, $1, Operator::Subtract, $3); }

term
    : factor
    | term "*" factor                       { $$ = build.binary(Kind::Arithmetic, $1, Operator::Multiply, $3); }
    | term "/" factor                       { $$ = build.binary(Kind::Arithmetic, $1, Operator::Divide, $3); }

factor
    : concat
    | "+" concat                            { $$ = build.unary(Kind::Plus, $2); }
    | "-" concat                            { $$ = build.unary(Kind::Minus, $2); }

concat
    : chain
    | concat "||" chain                     { $$ = build.concatenation(); }

chain
    : literal
    | "(" expr ")"                                      { $$ = build.unary(Kind::Group, $2); }
    | TOK_IDENTIFIER                                    { $$ = build.property({}, $1); }
    | propertyScope propertyName                        { $$ = build.property($1, $2); }
    | chain "." propertyName                            { $$ = build.member($1, {}, $3); }
    | chain "." propertyScope propertyName              { $$ = build.member($1, $3, $4); }
    | chain "[" arrayIndexList "]"                      { $$ = build.indexed($1, $3); }
    | function "(" argList ")"                          { $$ = build.constant({}); }
    | chain TOK_CLASSQUALIFIER TOK_IDENTIFIER           { $$ = build.unsupported(); }
    | propertyName TOK_PROPERTYQUALIFIER TOK_IDENTIFIER { $$ = build.unsupported(); }
    | TOK_IDENTIFIER "#" literal                        { $$ = build.unsupported(); }
    | chain "." propertyName TOK_PROPERTYQUALIFIER TOK_IDENTIFIER
                                                        { $$ = build.unsupported($1, {}, $3); }
    | chain "." propertyScope propertyName TOK_PROPERTYQUALIFIER TOK_IDENTIFIER
                                                        { $$ = build.unsupported($1, $3, $4); }
    | chain "." propertyName "#" TOK_STRING             { $$ = build.unsupported($1, {}, $3); }
    | chain "." propertyScope propertyName "#" TOK_STRING
                                                        { $$ = build.unsupported($1, $3, $4); }

literal
    : TOK_STRING                            { $$ = build.string($1); }
    | TOK_UINTEGER                          { $$ = build.constant($1); }
    | TOK_SINTEGER                          { $$ = build.constant($1); }
    | TOK_DOUBLE                            { $$ = build.constant($1); }
    | TOK_TRUE                              { $$ = build.constant(booleanVariant(true)); }
    | TOK_FALSE                             { $$ = build.constant(booleanVariant(false)); }

arrayIndexList
    : arrayIndex                            { $$ = false; }
    | arrayIndex "," arrayIndexList         { $$ = false; }
    | "*"                                   { $$ = true; }

arrayIndex
    : expr
    | expr ".."
    | expr ".." expr
    | ".." expr

argList
    : %empty
    | arguments
    | TOK_DISTINCT arguments

arguments
    : expr
    | expr "," arguments

// None is computed: a call has the empty value.
function
    : TOK_COUNT | TOK_MIN | TOK_MAX | TOK_MEAN | TOK_MEDIAN
    | TOK_DATETIMETOMICROSECOND | TOK_STRINGTOUINT | TOK_STRINGTOSINT | TOK_STRINGTOREAL
    | TOK_STRINGTONUMERIC | TOK_UPPERCASE | TOK_NUMERICTOSTRING | TOK_REFERENCETOSTRING
    | TOK_CLASSNAME | TOK_NAMESPACENAME | TOK_NAMESPACETYPE | TOK_HOSTPORT | TOK_MODELPATH
    | TOK_CLASSPATH | TOK_OBJECTPATH | TOK_INSTANCETOREFERENCE | TOK_CURRENTDATETIME
    | TOK_MICROSECONDTOTIMESTAMP | TOK_MICROSECONDTOINTERVAL

// ---- Names

classPath
    : className                             { $$ = {nullptr, $1}; }
    | TOK_STRING "." className              { $$ = {$1, $3}; }

propertyScope : classPath "::"
className     : TOK_IDENTIFIER
classAlias    : TOK_IDENTIFIER
propertyName  : TOK_IDENTIFIER
propertyAlias : TOK_IDENTIFIER
