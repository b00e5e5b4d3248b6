// Whole translations through the statement parser: construct stack, if/else, statements, literals.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace pp::test {
namespace {

// An if takes the labels L and L+1.
using Case = TranslationCase;

// Five words and pluses, 55 codes: after "x = " they fill the statement line to column 65.
const std::string FIVE_WORDS = "a123456789+a123456789+a123456789+a123456789+a123456789+";
const std::string FIVE_WORDS_UP = "A123456789+A123456789+A123456789+A123456789+A123456789+";

const Case CASES[] = {
    // ---- whole constructs ----
    {"WhileWithOneStatementBody", "while (i > 0) i = i - 1\n",
     lines({
         "23000 IF(.NOT.(I .GT. 0))GOTO 23001",
         "      I = I - 1",
         "      GOTO 23000",
         "23001 CONTINUE",
     }),
     0},
    {"IfInsideWhileBlockClosesAtTheBrace",
     "while (i > 0) {\n"
     "  if (a) b = 1\n"
     "  i = i - 1\n"
     "}\n",
     lines({
         "23000 IF(.NOT.(I .GT. 0))GOTO 23001",
         "      IF(.NOT.(A))GOTO 23002",
         "      B = 1",
         "23002 CONTINUE",
         "      I = I - 1",
         "      GOTO 23000",
         "23001 CONTINUE",
     }),
     0},
    {"ElseIfChainUnwindsInnermostFirst",
     "if (k == 1) a = 1\n"
     "else if (k == 2) a = 2\n"
     "else a = 3\n",
     lines({
         "      IF(.NOT.(K .EQ. 1))GOTO 23000",
         "      A = 1",
         "      GOTO 23001",
         "23000 CONTINUE",
         "      IF(.NOT.(K .EQ. 2))GOTO 23002",
         "      A = 2",
         "      GOTO 23003",
         "23002 CONTINUE",
         "      A = 3",
         "23003 CONTINUE",
         "23001 CONTINUE",
     }),
     0},
    {"ElseIfChainWithoutFinalElse",
     "if (a) x\n"
     "else if (b) y\n",
     lines({
         "      IF(.NOT.(A))GOTO 23000",
         "      X",
         "      GOTO 23001",
         "23000 CONTINUE",
         "      IF(.NOT.(B))GOTO 23002",
         "      Y",
         "23002 CONTINUE",
         "23001 CONTINUE",
     }),
     0},
    {"DanglingElseBindsToInnerIf",
     "if (a) if (b) x = 1\n"
     "else y = 2\n",
     lines({
         "      IF(.NOT.(A))GOTO 23000",
         "      IF(.NOT.(B))GOTO 23002",
         "      X = 1",
         "      GOTO 23003",
         "23002 CONTINUE",
         "      Y = 2",
         "23003 CONTINUE",
         "23000 CONTINUE",
     }),
     0},
    {"SemicolonIsAnEmptyBranch", "if (x) ;\n",
     lines({
         "      IF(.NOT.(X))GOTO 23000",
         "23000 CONTINUE",
     }),
     0},
    {"EmptyConditionCopiedUnchanged", "if () x\n",
     lines({
         "      IF(.NOT.())GOTO 23000",
         "      X",
         "23000 CONTINUE",
     }),
     0},
    // The record of the last line has no line feed; the branch is still closed at the end.
    {"BranchEndingTheInputIsClosed", "if (a) x = 1",
     lines({
         "      IF(.NOT.(A))GOTO 23000",
         "      X = 1",
         "23000 CONTINUE",
     }),
     0},
    {"LabelledIfKeepsLabelOnItsTest", "10 if (a) x = 1\n",
     lines({
         "10    IF(.NOT.(A))GOTO 23000",
         "      X = 1",
         "23000 CONTINUE",
     }),
     0},
    {"ConditionContinuedAfterAnd",
     "if (a &\n"
     "    b) x = 1\n",
     lines({
         "      IF(.NOT.(A .AND. B))GOTO 23000",
         "      X = 1",
         "23000 CONTINUE",
     }),
     0},
    // The blank before the brace is part of the statement, so the line ends in a blank.
    {"BraceOnTheLineOfAStatement", "if (a) { x = 1 }\n",
     lines({
         "      IF(.NOT.(A))GOTO 23000",
         "      X = 1 ",
         "23000 CONTINUE",
     }),
     0},
    {"TwoStatementsOnOneLine", "x = 1; y = 2\n",
     lines({
         "      X = 1",
         "      Y = 2",
     }),
     0},
    {"OnlyBlankLinesAndComments",
     "\n"
     "      \n"
     "# a comment\n"
     "   # another one\n",
     "", 0},
    {"KeywordInAnyCaseButNotAsPartOfAWord",
     "IF (a) x = 1\n"
     "If (b) y = 2\n"
     "if (c) z = 3\n"
     "iffy = 4\n",
     lines({
         "      IF(.NOT.(A))GOTO 23000",
         "      X = 1",
         "23000 CONTINUE",
         "      IF(.NOT.(B))GOTO 23002",
         "      Y = 2",
         "23002 CONTINUE",
         "      IF(.NOT.(C))GOTO 23004",
         "      Z = 3",
         "23004 CONTINUE",
         "      IFFY = 4",
     }),
     0},
    // A statement's first word is a keyword only when it is one whole: words with a keyword's
    // first letter and length (or the first letter and length of function or include, which
    // the token source acts on), and words that begin with a keyword or one of those, are
    // ordinary statements.
    {"WordsLikeKeywordsAreStatements",
     "retire = 1\n"
     "swatch = 2\n"
     "defeats = 3\n"
     "funkyfun = 4\n"
     "incline = 5\n"
     "cast = 6\n"
     "el.e = 7\n"
     "d0 = 8\n"
     "i_ = 9\n"
     "whilE1 = 10\n"
     "functions = 11\n"
     "ffunction = 12\n"
     "includes = 13\n"
     "repeatedly = 14\n"
     "Defaulted = 15\n",
     lines({
         "      RETIRE = 1",
         "      SWATCH = 2",
         "      DEFEATS = 3",
         "      FUNKYFUN = 4",
         "      INCLINE = 5",
         "      CAST = 6",
         "      EL.E = 7",
         "      D0 = 8",
         "      I_ = 9",
         "      WHILE1 = 10",
         "      FUNCTIONS = 11",
         "      FFUNCTION = 12",
         "      INCLUDES = 13",
         "      REPEATEDLY = 14",
         "      DEFAULTED = 15",
     }),
     0},
    // repeat and return, string and switch share first letter and length.
    {"KeywordsOfOneFirstLetterAndLength",
     "repeat\n"
     "x = 1\n"
     "RETURN\n",
     lines({
         "23000 CONTINUE",
         "      X = 1",
         "23001 GOTO 23000",
         "23002 CONTINUE",
         "      RETURN",
     }),
     0},
    // Capitalised, the words the token source acts on are acted on at a statement's start.
    {"CapitalisedIncludeStartsAStatement", "INCLUDE nofile\nx = 1\n",
     lines({"error at line 1: CAN'T OPEN INCLUDE.", "      X = 1"}), 1},
    // The "(" of a condition is found after blanks or tabs, or none, or in a macro's result.
    {"ConditionParenthesisAfterBlanksTabsOrADefinedWord",
     "define(cond,(a > b))\n"
     "if cond x = 1\n"
     "while\t(c) y = 2\n"
     "if(d) z = 3\n",
     lines({
         "      IF(.NOT.(A .GT. B))GOTO 23000",
         "      X = 1",
         "23000 CONTINUE",
         "23002 IF(.NOT.(C))GOTO 23003",
         "      Y = 2",
         "      GOTO 23002",
         "23003 CONTINUE",
         "      IF(.NOT.(D))GOTO 23004",
         "      Z = 3",
         "23004 CONTINUE",
     }),
     0},
    // A statement may begin with a code of its own, after blanks or none.
    {"StatementsBeginningWithACodeOfItsOwn",
     "%      literal line kept as it stands\n"
     "  % indented literal\n"
     "x = 1;; y = 2\n"
     "[z = 3]\n"
     "  {w = 4}\n"
     "*x = 5\n"
     "  ; v = 6\n",
     lines({
         "      literal line kept as it stands",
         " indented literal",
         "      X = 1",
         "      Y = 2",
         "      Z = 3",
         "      W = 4",
         "      *X = 5",
         "      V = 6",
     }),
     0},
    // The first letter of a statement is told from the codes next to the letters ("@", "[",
    // "{", and "^" beside "_"), after blanks, a tab or none.
    {"StatementsBeginningNextToTheLetters",
     "Az = 1\n"
     "  zA = 2\n"
     "\t@b = 3\n"
     "[c = 4]\n"
     "{Zd = 5}\n"
     "^e = 6\n",
     lines({
         "      AZ = 1",
         "      ZA = 2",
         "      @B = 3",
         "      C = 4",
         "      ZD = 5",
         "      .NOT.E = 6",
     }),
     0},
    // A byte outside the character table ends the first word: bytes 1 and 2 are codes of their
    // own, not letters or digits, and the keyword before them stands (the if takes labels 23000
    // and 23001).
    {"FirstWordEndsAtAByteOutsideTheTable",
     "if\x01 x = 1\n"
     "while\x02 y = 2\n",
     lines({
         "error at line 1: MISSING LEFT PAREN.",
         "      IF(.NOT.)GOTO 23000",
         "      X = 1",
         "23000 CONTINUE",
         "error at line 2: MISSING LEFT PAREN.",
         "23002 IF(.NOT.)GOTO 23003",
         "      Y = 2",
         "      GOTO 23002",
         "23003 CONTINUE",
     }),
     1},
    // Where the fast path of a statement or condition stops, the next code is read by itself:
    // a code of its own straight from the line, a bracket as a brace, "_" continuing the
    // statement.
    {"CodesReadWhereTheFastPathStops",
     "x = 1; y = 2[z = 3]\n"
     "if (a)[w = 4]\n"
     "v = a _\n"
     "+ b;u = (c))\n",
     lines({
         "      X = 1",
         "      Y = 2",
         "      Z = 3",
         "      IF(.NOT.(A))GOTO 23000",
         "      W = 4",
         "23000 CONTINUE",
         "      V = A + B",
         "error at line 4: UNBALANCED PARENTHESES.",
         "      U = (C))",
     }),
     1},

    // ---- ordinary statements ----
    // A first word fits columns 7 to 72 with 66 codes, after a label too; a longer one goes on
    // on a continuation line.
    {"FirstWordsAtTheEndOfTheLine",
     std::string(66, 'b') + " = 1\n" + std::string(67, 'c') + " = 2\n10 " + std::string(66, 'd') +
         " = 3\n",
     lines({
         "      " + std::string(66, 'B'),
         "     * = 1",
         "      " + std::string(66, 'C'),
         "     *C = 2",
         "10    " + std::string(66, 'D'),
         "     * = 3",
     }),
     0},
    {"StatementCommentAndIndentDropped", "      x = a+b  # sum\n", lines({"      X = A+B"}), 0},
    {"QuotedTextBecomesHollerith", "call show('Total', n)\n",
     lines({"      CALL SHOW(5HTotal, N)"}), 0},
    {"SingleWordStatement", "end\n", lines({"      END"}), 0},
    {"UserLabelBeforeStatement", "10 x = 1\n", lines({"10    X = 1"}), 0},
    // 66 characters fit in columns 7-72; the rest goes on a line with "*" in column 6.
    {"LongStatementContinuedWithStar",
     "x = alpha*beta + gamma*delta + epsilon*zeta + eta*theta + iota*kappa + mu\n",
     lines({
         "      X = ALPHA*BETA + GAMMA*DELTA + EPSILON*ZETA + ETA*THETA + IOTA*KAP",
         "     *PA + MU",
     }),
     0},
    {"ContinuedAfterAnd",
     "l = a &\n"
     "    b\n",
     lines({"      L = A .AND. B"}), 0},
    {"ContinuedAfterComma",
     "call f(a,\n"
     "       b)\n",
     lines({"      CALL F(A, B)"}), 0},
    // The underscore and the line end vanish.
    {"ContinuedAfterUnderscore",
     "x = 1_\n"
     "2\n",
     lines({"      X = 12"}), 0},
    // Every operator, "(" and "=" at a line end continue the statement as well.
    {"ContinuedAfterOr", "l = a |\n    b\n", lines({"      L = A .OR. B"}), 0},
    {"ContinuedAfterExclamationNot", "l = !\n    b\n", lines({"      L = .NOT. B"}), 0},
    {"ContinuedAfterTildeNot", "l = ~\n    b\n", lines({"      L = .NOT. B"}), 0},
    {"ContinuedAfterCaretNot", "l = ^\n    b\n", lines({"      L = .NOT. B"}), 0},
    {"ContinuedAfterTimes", "x = a *\n    b\n", lines({"      X = A * B"}), 0},
    {"ContinuedAfterMinus", "x = a -\n    b\n", lines({"      X = A - B"}), 0},
    {"ContinuedAfterOpeningParenthesis", "call f(\n       a)\n", lines({"      CALL F( A)"}), 0},
    {"ContinuedAfterEquals", "x =\n    1\n", lines({"      X = 1"}), 0},
    {"NotContinuedAfterClosingParenthesis",
     "x = f(a)\n"
     "+ b\n",
     lines({
         "      X = F(A)",
         "      + B",
     }),
     0},
    {"NotContinuedAfterGreaterThan",
     "l = a >\n"
     "b\n",
     lines({
         "      L = A .GT.",
         "      B",
     }),
     0},

    // ---- literal lines ----
    {"LiteralLineKeptVerbatim",
     "%      FORMAT(1X, 'x')\n"
     "   %c lower case, # & < stay\n",
     lines({
         "      FORMAT(1X, 'x')",
         "c lower case, # & < stay",
     }),
     0},
    // 75 characters, written as one line without a continuation.
    {"LiteralLinePastColumn72",
     "%      write(6, 100) total, count, average, minimum, maximum, spread # a&b<c\n",
     lines({"      write(6, 100) total, count, average, minimum, maximum, spread # a&b<c"}), 0},
    {"LonePercentWritesNothing",
     "%\n"
     "x = 1\n",
     lines({"      X = 1"}), 0},
    // The waiting label is written on a line of its own first (its field padded to column 6).
    {"LiteralAfterLabel",
     "10 %  text\n"
     "x = 1\n",
     lines({
         "10    ",
         "  text",
         "      X = 1",
     }),
     0},

    // ---- errors ----
    // A line ends at a carriage return and line feed pair, or at either alone: a report names
    // the line counted so.
    {"ReportLineAfterCarriageReturnLineFeeds", "x = 1\r\n}\r\ny = 2\r\n}\r\n",
     lines({"      X = 1", "error at line 2: ILLEGAL RIGHT BRACE.", "      Y = 2",
            "error at line 4: ILLEGAL RIGHT BRACE."}),
     1},
    {"ReportLineAfterMixedLineEnds", "x = 1\r}\ny = 2\r\n\r}\r",
     lines({"      X = 1", "error at line 2: ILLEGAL RIGHT BRACE.", "      Y = 2",
            "error at line 5: ILLEGAL RIGHT BRACE."}),
     1},
    {"IfAsLastStatementIsUnexpectedEof", "if (a)\n",
     lines({
         "      IF(.NOT.(A))GOTO 23000",
         "error at line 1: UNEXPECTED EOF.",
     }),
     1},
    {"UnclosedBraceIsUnexpectedEof",
     "{\n"
     "x = 1\n",
     lines({
         "      X = 1",
         "error at line 2: UNEXPECTED EOF.",
     }),
     1},
    {"EndOfInputInsideContinuedStatement", "x = a +\n",
     lines({
         "error at line 1: UNEXPECTED EOF.",
         "      X = A +",
     }),
     1},
    // The word after if is dropped; the test is written without a condition.
    {"MissingLeftParen", "if a x = 1\n",
     lines({
         "error at line 1: MISSING LEFT PAREN.",
         "      IF(.NOT.)GOTO 23000",
         "      X = 1",
         "23000 CONTINUE",
     }),
     1},
    // The semicolon is read again as the (empty) branch of the if.
    {"SemicolonRightAfterOpeningParenthesis", "if (; x = 1\n",
     lines({
         "error at line 1: MISSING PARENTHESIS IN CONDITION.",
         "      IF(.NOT.()GOTO 23000",
         "23000 CONTINUE",
         "      X = 1",
     }),
     1},
    // Found when the line end is read, which belongs to the statement's line.
    {"UnbalancedParenthesesAtLineEnd",
     "x = f(a\n"
     "y = 1\n",
     lines({
         "error at line 1: UNBALANCED PARENTHESES.",
         "      X = F(A",
         "      Y = 1",
     }),
     1},
    // A statement ended by a semicolon, a brace or the end of input with a parenthesis open.
    {"UnbalancedParenthesesAtSemicolon", "x = f(a; y = 1\n",
     lines({
         "error at line 1: UNBALANCED PARENTHESES.",
         "      X = F(A",
         "      Y = 1",
     }),
     1},
    {"UnbalancedParenthesesAtBrace", "{\nx = f(a}\n",
     lines({
         "error at line 2: UNBALANCED PARENTHESES.",
         "      X = F(A",
     }),
     1},
    {"UnbalancedParenthesesAtEndOfInput", "x = f(a,\n",
     lines({
         "error at line 1: UNEXPECTED EOF.",
         "error at line 1: UNBALANCED PARENTHESES.",
         "      X = F(A,",
     }),
     1},
    // The rest of the line is a statement of its own.
    {"UnmatchedClosingParenthesisEndsStatementAtOnce", "x = a) + b\n",
     lines({
         "error at line 1: UNBALANCED PARENTHESES.",
         "      X = A)",
         "      + B",
     }),
     1},
    // A stray else is reported and dropped: its statement is an ordinary one, and nothing is
    // opened that a later statement or brace would close.
    {"StrayElseAtStartOpensNothing", "else x = 1\n",
     lines({
         "error at line 1: ILLEGAL ELSE.",
         "      X = 1",
     }),
     1},
    // A second else after a complete if/else: no label of the if is written twice.
    {"SecondElseWritesNoLabelAgain",
     "if (a) x = 1\n"
     "else y = 2\n"
     "else z = 3\n",
     lines({
         "      IF(.NOT.(A))GOTO 23000",
         "      X = 1",
         "      GOTO 23001",
         "23000 CONTINUE",
         "      Y = 2",
         "23001 CONTINUE",
         "error at line 3: ILLEGAL ELSE.",
         "      Z = 3",
     }),
     1},
    // A stray else inside braces leaves the brace open for its own closing brace.
    {"StrayElseInsideBracesLeavesTheBraceOpen",
     "{\n"
     "if (b) x = 1\n"
     "else y = 2\n"
     "else z = 3\n"
     "}\n",
     lines({
         "      IF(.NOT.(B))GOTO 23000",
         "      X = 1",
         "      GOTO 23001",
         "23000 CONTINUE",
         "      Y = 2",
         "23001 CONTINUE",
         "error at line 4: ILLEGAL ELSE.",
         "      Z = 3",
     }),
     1},
    {"RightBraceWithNothingOpen",
     "x = 1 }\n"
     "y = 2\n",
     lines({
         "      X = 1 ",
         "error at line 1: ILLEGAL RIGHT BRACE.",
         "      Y = 2",
     }),
     1},
    // The stack is unchanged and the closing step runs: the brace serves as the if's branch.
    {"RightBraceAsIfBranch",
     "if (a) }\n"
     "x = 1\n",
     lines({
         "      IF(.NOT.(A))GOTO 23000",
         "error at line 1: ILLEGAL RIGHT BRACE.",
         "23000 CONTINUE",
         "      X = 1",
     }),
     1},
    {"DefaultOutsideSwitch",
     "default\n"
     "x = 1\n",
     lines({
         "error at line 1: ILLEGAL CASE OR DEFAULT.",
         "      X = 1",
     }),
     1},
    // Nothing after the keyword is consumed: 1 is read as a label, ":" starts a statement.
    {"CaseOutsideSwitchLeavesTheRestAsStatements", "case 1: x = 2\n",
     lines({
         "error at line 1: ILLEGAL CASE OR DEFAULT.",
         "1     : X = 2",
     }),
     1},
    // The token after a continuation token is read ahead, lowered, and put back: read again in
    // lower case it is a defined name. Elsewhere an undefined capitalised word only changes case.
    {"WordReadAheadIsExpandedInLowerCase", "define(lim,9)\nx = (LIM)\ny = z LIM\n",
     lines({"      X = (9)", "      Y = Z LIM"}), 0},
    // The "<" that ends a macro's result takes the "=" that follows the call in the line.
    {"OperatorEndsInTheLineAfterAMacroResult", "define(lt,$1<)\nx = lt(a)=b\n",
     lines({"      X = A.LE.B"}), 0},
    // The first word of the next statement is read ahead lowered and put back: read again, a
    // capitalised word whose lower case is defined expands (here into a label).
    {"NextStatementWordIsReadAgainLowered", "define(lim,9)\nx = 1\nLIM = 3\n",
     lines({"      X = 1", "9     = 3"}), 0},
    // A "(" that begins the continuation line is counted once.
    {"ParenthesisAfterColumn72", "x = (" + std::string(61, 'a') + "(b))\n",
     lines({"      X = (" + std::string(61, 'A'), "     *(B))"}), 0},
    // Defined words inside statements and conditions: expanded where they stand, their results
    // read on with the rest of the line, as every token is.
    {"ResultsAreReadOnWhereTheWordStood",
     "define(lim,9)\ndefine(inner,7)\ndefine(outer,inner + inner)\n"
     "if (lim > n) x = outer * lim\n",
     lines({"      IF(.NOT.(9 .GT. N))GOTO 23000", "      X = 7 + 7 * 9", "23000 CONTINUE"}), 0},
    {"ArgumentsWithDefinedWordsAndDefineInAStatement",
     "define(n,3)\ndefine(twice,($1*2))\nx = twice(n) + twice(twice(1))\ny = 1 define(k,2) + k\n",
     lines({"      X = (3*2) + ((1*2)*2)", "      Y = 1  + 2"}), 0},
    // After a continuation token the word is read ahead, past the line end: expanded all the
    // same.
    {"DefinedWordRightAfterAnOperator", "define(lim,9)\nx = a +lim\ny = a +\nlim\n",
     lines({"      X = A +9", "      Y = A +9"}), 0},
    // An operator that ends what a word's result left to read: the statement goes on past the
    // line end only when the line ends there.
    {"OperatorAfterAResult", "define(lim,9)\nx = lim + y\nz = lim +\n  w\n",
     lines({"      X = 9 + Y", "      Z = 9 + W"}), 0},
    // Continuation tokens that come after column 72 begin the continuation line, as any token
    // does; a capital after one is read ahead as it is; the depth of "(" is counted once.
    {"ContinuationTokensAfterColumn72",
     "x = " + FIVE_WORDS + "b123456+c\ny = " + FIVE_WORDS + "b123456(c)\nz = " + FIVE_WORDS +
         "b123456=C\nw = " + FIVE_WORDS + "b1234==c\nif (" + FIVE_WORDS + "b1+c) v = 1\n",
     lines({"      X = " + FIVE_WORDS_UP + "B123456", "     *+C",
            "      Y = " + FIVE_WORDS_UP + "B123456", "     *(C)",
            "      Z = " + FIVE_WORDS_UP + "B123456", "     *=C",
            "      W = " + FIVE_WORDS_UP + "B1234.E", "     *Q.C",
            "      IF(.NOT.(" + FIVE_WORDS_UP + "B1", "     *+C))GOTO 23000", "      V = 1",
            "23000 CONTINUE"}),
     0},
    // A run of blanks and tabs between tokens is one blank; blanks before a comment or the line
    // end are none.
    {"BlanksBetweenTokens", "x = y # note\nz =\ty\t# t\nw  =  (a) \nv = u\t\n",
     lines({"      X = Y", "      Z = Y", "      W = (A)", "      V = U"}), 0},
    // A call still collecting when the input ends is dropped; the statement misses its end,
    // reported after the line end that the call took.
    {"CallLeftOpenInAStatement", "define(f,[$1])\nx = a + f(b\n",
     lines({"error at line 2: UNEXPECTED EOF.", "      X = A + "}), 1},
    // A capitalised FUNCTION in the middle of a line still names the function that return
    // assigns to.
    {"CapitalisedFunctionWordNamesTheFunction", "integer FUNCTION fn(a)\nreturn(a)\n",
     lines({"      INTEGER FUNCTION FN(A)", "      FN=(A)", "      RETURN"}), 0},
};

class WholeTranslation : public TranslationTest {};

TEST_P(WholeTranslation, OutputMatchesHandWrittenLines) {
    check();
}

INSTANTIATE_TEST_SUITE_P(Parser, WholeTranslation, ::testing::ValuesIn(CASES), case_name);

// n left or right braces, eleven to a line (input lines hold 80 columns).
std::string braces(int n, char brace) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        s += brace;
        if (i % 11 == 0 || i == n) s += '\n';
    }
    return s;
}

// The stack holds its bottom marker and CONSTRUCT_STACK_CAPACITY - 1 open constructs.
TEST(ParserStack, AsManyNestedBracesAsTheStackHoldsAreAccepted) {
    const int open = CONSTRUCT_STACK_CAPACITY - 1;
    Translation r = translate(braces(open, '{') + "x = 1\n" + braces(open, '}'));
    EXPECT_EQ(r.output, lines({"      X = 1"}));
    EXPECT_EQ(r.status, 0);
}

// Lines 2 to 411 hold ten braces each, so brace 4096 is on line 411.
TEST(ParserStack, OneBraceMoreStopsTheRunKeepingEarlierOutput) {
    static_assert(CONSTRUCT_STACK_CAPACITY == 4096, "the line below is worked out for 4096");
    std::string source = "x = 1\n";
    for (int i = 0; i < 410; ++i) source += "{{{{{{{{{{\n";
    source += "y = 2\n";
    Translation r = translate(source);
    EXPECT_EQ(r.output, lines({
                            "      X = 1",
                            "error at line 411: STACK OVERFLOW IN PARSER.",
                        }));
    EXPECT_EQ(r.status, 2);
}

// The definitions file is a run of its own: its if sets the label value, but the input's run
// starts again from 0, so its stray else closes with CONTINUE 1.
// Each kind of token that the statement fast path writes, ending in column 72 and in column 73:
// it stands whole on the line when it fits, else up to column 72 with the rest on a continuation
// line, as emit_text writes it.
TEST(ParserColumns, EveryKindOfTokenAtColumn72) {
    struct Row {
        const char* source;
        std::string written;
    };
    const Row rows[] = {
        {"abc", "ABC"},   {"123", "123"}, {"16%ff", "255"}, {"<=", ".LE."}, {"?", "?"},
        {"'ab'", "2Hab"}, {"+z", "+Z"},   {" q", " Q"},     {"(a)", "(A)"},
    };
    for (const Row& row : rows) {
        const int length = static_cast<int>(row.written.size());
        for (int past = 0; past <= 1; ++past) {
            // "      X/", n codes of filler and "/" take columns 1 to 9 + n; the token follows.
            const int n = 63 - length + past;
            const std::string line = "      X/" + std::string(n, 'W') + "/" + row.written;
            const std::string expected =
                past == 0 ? lines({line}) : lines({line.substr(0, 72), "     *" + line.substr(72)});
            const std::string source = "x/" + std::string(n, 'w') + "/" + row.source + "\n";
            EXPECT_EQ(translate(source).output, expected) << source;
        }
    }
}

TEST(ParserRun, LabelValueStartsAtZeroInEachRun) {
    MemoryFileSlots files;
    files.files["defs"] = "if (a) x = 1\n";
    Translation r = translate("else y = 1\n", files, "defs");
    EXPECT_EQ(r.output, lines({
                            "      IF(.NOT.(A))GOTO 23000",
                            "      X = 1",
                            "23000 CONTINUE",
                            "error at line 1: ILLEGAL ELSE.",
                            "      Y = 1",
                        }));
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace pp::test
