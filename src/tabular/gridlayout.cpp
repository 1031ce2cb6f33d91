#include "tabular/gridlayout.h"

#include <QStringList>
#include <algorithm>

namespace {

// The name of a name=value line: the text before the first '='; a line without '=' has none.
QString lineName(const QString& line) {
  const int eq = line.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : line.left(eq);
}

QString lineValue(const QString& line) {
  const int eq = line.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : line.mid(eq + 1);
}

// Lines as a string list sees them: CR, LF and CR LF all end a line; a final line end does not
// start another line.
QStringList splitLines(const QString& text) {
  QStringList lines;
  QString current;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines << current;
      current.clear();
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
    } else {
      current += c;
    }
  }
  if (!current.isEmpty()) lines << current;
  return lines;
}

int indexOfName(const QStringList& lines, const QString& name) {
  for (int i = 0; i < lines.size(); ++i)
    if (lineName(lines.at(i)).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

struct StopLayout {};  // a line that cannot be applied ends the application

// Visibility first, then the width: a value without a width has already shown its column when
// the width fails, as the stored layouts of the old program expect.
void applyValue(TGridColumn& column, const QString& value) {
  column.Visible = value.contains(QLatin1String("True"));
  QString width = value;
  width.remove(QLatin1String("True"), Qt::CaseInsensitive);
  width.remove(QLatin1String("False"), Qt::CaseInsensitive);
  bool ok = false;
  const int w = width.trimmed().toInt(&ok, 10);
  if (!ok) throw StopLayout();
  column.Width = std::max(w, 0);
}

}  // namespace

QString LayoutText(const GridColumns& columns) {
  QStringList names, values;
  for (const TGridColumn& c : columns) {
    const QString value = (c.Visible ? QStringLiteral("True") : QStringLiteral("False")) + QString::number(c.Width);
    int found = -1;
    for (int i = 0; i < names.size() && found < 0; ++i)
      if (names.at(i).compare(c.FieldName, Qt::CaseInsensitive) == 0) found = i;
    if (found >= 0) {
      values[found] = value;
    } else {
      names << c.FieldName;
      values << value;
    }
  }
  QString text;
  for (int i = 0; i < names.size(); ++i) text += names.at(i) + QLatin1Char('=') + values.at(i) + QStringLiteral("\r\n");
  return text;
}

void ApplyLayoutText(GridColumns& columns, const QString& text) {
  if (text.isEmpty()) return;
  const QStringList lines = splitLines(text);
  try {
    for (TGridColumn& column : columns) {
      const int line = indexOfName(lines, column.FieldName);
      if (line >= 0) applyValue(column, lineValue(lines.at(line)));
    }
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
      const QString name = lineName(lines.at(i));
      int from = -1;
      for (int c = 0; c < columns.size() && from < 0; ++c)
        if (columns.at(c).FieldName == name) from = c;
      if (from < 0) continue;
      if (i >= columns.size()) throw StopLayout();  // no such position
      columns.move(from, i);
    }
  } catch (const StopLayout&) {
  }
}
