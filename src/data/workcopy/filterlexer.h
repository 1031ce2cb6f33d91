#pragma once
// The words of the filter language: names, 'texts', numbers, operators, brackets and the
// keywords (AND OR NOT LIKE IS NULL TRUE FALSE, in any case).
#include <QString>
#include <vector>

namespace filterlexer {

enum class Tok {
  End, Ident, Text, Number, Eq, Ne, Lt, Gt, Le, Ge, LParen, RParen, Minus, Plus,
  And, Or, Not, Like, Is, Null, True, False
};

struct Token {
  Tok kind;
  int pos;       // 0-based index into the filter text
  QString text;  // field name, text value or the number as written
};

// The tokens of `text`, ended by one Tok::End; raises EError at the first character that begins
// no token.
std::vector<Token> tokenize(const QString& text);

// The filter's error messages, with the character position where one is known.
[[noreturn]] void failAt(int pos, const QString& what);
[[noreturn]] void fail(const QString& what);

}  // namespace filterlexer
