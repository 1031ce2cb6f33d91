// Feeds arbitrary bytes (read as UTF-8) to the dataset filter and sort texts and to Locate on a
// small fixed dataset that has every field type, a calculated and a lookup field. Texts that do
// not parse must raise EError; nothing may crash, hang or recurse without bound.
#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "data/workcopy/filterparser.h"

namespace {

// `classes` is the source of the lookup field. Its three rows have Id 1 to 3 and the names "分类1"
// to "分类3".
struct Fixture {
  TDataSet classes;
  TDataSet ds;

  Fixture() {
    classes.AddField(TFieldType::Integer, "Id");
    classes.AddField(TFieldType::WideString, "Name");
    classes.CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
      classes.Append();
      classes.Fields(0)->SetValue(i);
      classes.Fields(1)->SetValue(QString("分类%1").arg(i));
      classes.Post();
    }

    TField* id = ds.AddField(TFieldType::Integer, "Id");
    TField* code = ds.AddField(TFieldType::String, "Code");
    TField* name = ds.AddField(TFieldType::WideString, "Name");
    TField* price = ds.AddField(TFieldType::Float, "Price");
    TField* qty = ds.AddField(TFieldType::Integer, "Qty");
    TField* date = ds.AddField(TFieldType::DateTime, "BizDate");
    TField* flag = ds.AddField(TFieldType::Boolean, "Flag");
    TField* notes = ds.AddField(TFieldType::Memo, "Notes");
    TField* data = ds.AddField(TFieldType::Blob, "Data");
    TField* total = ds.AddField(TFieldType::Float, "Total", QString(), true, -1, TFieldKind::Calculated);
    TField* className = ds.AddField(TFieldType::WideString, "ClassName", QString(), true, 20, TFieldKind::Lookup);
    // Qty takes the values -2, -1, 0, 1, 3, 4, 5 and one null across the eight rows, so only some
    // rows find an Id between 1 and 3. The others show an empty lookup value.
    className->SetLookup(&classes, "Qty", "Id", "Name");
    // Total is set only when both Price and Qty are present; otherwise it stays null.
    ds.OnCalcFields = [price, qty, total](TDataSet&) {
      if (!price->IsNull() && !qty->IsNull()) total->SetValue(price->AsFloat() * qty->AsFloat());
    };
    ds.CreateDataSet();
    // The names cover Chinese text, a null, a surrogate pair, an empty string (distinct from the
    // null), an apostrophe and '%'. Quoting, LIKE wildcards and character handling are all
    // reached.
    const QString names[] = {"钢管", "Steel Bar", QString(), "steel_pipe", "a\U0001F600b", "", "O'Brien", "50%"};
    for (int i = 0; i < 8; ++i) {
      ds.Append();
      id->SetValue(i + 1);
      // Row 2 has no code. The others are zero-padded to "M000" … "M007".
      if (i != 2) code->SetValue(QString("M%1").arg(i, 3, 10, QChar('0')));
      if (!names[i].isNull()) name->SetValue(names[i]);
      if (i % 3) price->SetValue(i * 12.5 - 20);
      if (i != 4) qty->SetValue(i - 2);
      if (i % 2) date->SetValue(QDateTime(QDate(2007, 11, 10 + i), QTime(i, 30)));
      if (i != 5) flag->SetValue(i % 2 == 0);
      // Notes takes the names in reverse order. Rows 0 and 4 (i % 4 == 0) are left null.
      if (i % 4) notes->SetValue(names[7 - i]);
      if (i == 1) data->SetValue(QByteArray("\x00\x01\xff", 3));
      ds.Post();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // The fixture is built once and kept for every input. The filter, sort and filtered flag are
  // therefore reset at the end, so one input does not affect the next.
  static Fixture* fixture = new Fixture();
  TDataSet& ds = fixture->ds;
  // Invalid UTF-8 turns into replacement characters, so the parsers always see a well-formed
  // QString.
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes), qsizetype(size));

  try {
    ds.SetFilter(text);
    ds.SetFiltered(true);
    // A field is read on every visible record, so the filter is evaluated against each of them.
    for (ds.First(); !ds.Eof(); ds.Next()) ds.Fields(0)->AsInteger();
  } catch (const EError&) {
  }
  try {
    ds.SetSort(text);
    // Index 2 is Name. Reading it for every record walks the whole sorted order.
    for (int r = 0; r < ds.RecordCount(); ++r) ds.DisplayTextAt(r, 2);
  } catch (const EError&) {
  }
  try {
    ds.Locate("Name", text, TLocateOptions{true, true});
    // Both key values are the raw text, so the text must be converted to a date and to an integer.
    ds.Locate("BizDate;Qty", QVariantList{text, text});
  } catch (const EError&) {
  }
  // The LIKE pattern is also built on its own and matched against fixed subjects. These include an
  // empty string, a surrogate pair and wildcard characters.
  const TLikePattern pattern(text);
  for (const char* subject : {"", "钢管", "Steel Bar", "a\xF0\x9F\x98\x80" "b", "%_%"})
    pattern.Matches(QString::fromUtf8(subject));

  ds.SetFiltered(false);
  ds.SetFilter(QString());
  ds.SetSort(QString());
  return 0;
}
