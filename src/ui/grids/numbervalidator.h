#pragma once
// TNumberValidator: what the in-place editor of a number cell lets through. Like a number box:
// digits, one sign in front and, for decimals, one point; no letters, no blanks, no thousands
// separators. What it accepts the field converts; a lone sign or point is a start, kept while
// typing but never written into the record. An empty cell is accepted: it clears the value.
#include <QValidator>

class TNumberValidator : public QValidator {
  Q_OBJECT
public:
  enum Kind { Integer, Decimal };
  explicit TNumberValidator(Kind kind, QObject* parent = nullptr);

  Kind NumberKind() const { return kind_; }
  State validate(QString& input, int& pos) const override;

private:
  Kind kind_;
};
