// Layout texts on the column list: reading them from the columns and applying them.
#include <gtest/gtest.h>

#include "tabular/gridlayout.h"

namespace {

// Builds four columns whose captions equal their field names, with widths 80, 120, 64 and 80, all
// visible or all hidden as requested.
GridColumns fourColumns(bool visible) {
  GridColumns columns;
  const QList<QPair<QString, int>> spec = {{"ProductCode", 80}, {"ProductName", 120}, {"Qty", 64}, {"Price", 80}};
  for (const auto& [name, width] : spec) {
    TGridColumn c;
    c.FieldName = name;
    c.Caption = name;
    c.Width = width;
    c.Visible = visible;
    columns << c;
  }
  return columns;
}

struct ApplyCase {
  const char* what;
  bool startVisible;
  const char* text;
  const char* expected;  // the layout text afterwards
};

class ApplyLayoutTest : public ::testing::TestWithParam<ApplyCase> {};

// The result is read back through LayoutText, so one string checks the column order, visibility
// and width together, in the form Name=True|False followed by the width and CRLF.
TEST_P(ApplyLayoutTest, Applies) {
  const ApplyCase& c = GetParam();
  GridColumns columns = fourColumns(c.startVisible);
  ApplyLayoutText(columns, QString::fromUtf8(c.text));
  EXPECT_EQ(LayoutText(columns).toStdString(), std::string(c.expected)) << c.what;
}

// Test names are built from the index because gtest only accepts letters, digits and underscores
// in them, and the case descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyLayoutTest,
    ::testing::Values(
        ApplyCase{"empty text keeps the built columns", true, "",
                  "ProductCode=True80\r\nProductName=True120\r\nQty=True64\r\nPrice=True80\r\n"},
        ApplyCase{"a full layout sets every column and the line order", false,
                  "Qty=False30\r\nProductName=True100\r\nProductCode=True90\r\nPrice=True70\r\n",
                  "Qty=False30\r\nProductName=True100\r\nProductCode=True90\r\nPrice=True70\r\n"},
        ApplyCase{"unknown names are skipped but keep their line's position", true, "Gone=True50\r\nQty=False33\r\n",
                  "ProductCode=True80\r\nQty=False33\r\nProductName=True120\r\nPrice=True80\r\n"},
        ApplyCase{"True without a width shows that column and stops the rest", false,
                  "ProductName=True100\r\nProductCode=True\r\nQty=True20\r\n",
                  "ProductCode=True80\r\nProductName=False120\r\nQty=False64\r\nPrice=False80\r\n"},
        ApplyCase{"a width that is no number stops before any move", true, "Price=True70\r\nQty=FalseABC\r\n",
                  "ProductCode=True80\r\nProductName=True120\r\nQty=False64\r\nPrice=True80\r\n"},
        ApplyCase{"a partial layout moves its columns to their line positions", true, "Price=True80\r\n",
                  "Price=True80\r\nProductCode=True80\r\nProductName=True120\r\nQty=True64\r\n"},
        ApplyCase{"names match ignoring case for values, exactly for moves", true, "Price=True1\r\nqty=False20\r\n",
                  "Price=True1\r\nProductCode=True80\r\nProductName=True120\r\nQty=False20\r\n"},
        ApplyCase{"a name given twice: the first line's value, the moves of both lines", true,
                  "Qty=True10\r\nPrice=True5\r\nQty=False20\r\n",
                  "Qty=True10\r\nProductCode=True80\r\nPrice=True5\r\nProductName=True120\r\n"},
        ApplyCase{"visibility needs True in exact case; both words go in any case", true,
                  "ProductCode=true50\r\nProductName=FALSE60\r\n",
                  "ProductCode=False50\r\nProductName=False60\r\nQty=True64\r\nPrice=True80\r\n"},
        ApplyCase{"a line position beyond the columns ends the moves", true,
                  "A=True1\r\nB=True1\r\nC=True1\r\nProductName=True9\r\nQty=True7\r\n",
                  "ProductCode=True80\r\nProductName=True9\r\nQty=True7\r\nPrice=True80\r\n"},
        ApplyCase{"lines may end with LF or CR alone", true, "Price=False2\nQty=False1\r",
                  "Price=False2\r\nProductCode=True80\r\nQty=False1\r\nProductName=True120\r\n"}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return "Case" + std::to_string(info.index); });

// LayoutText writes one line per column in list order, including hidden columns with their width,
// and an empty column list gives an empty string.
TEST(LayoutText, OneLinePerColumnAndOneLinePerName) {
  GridColumns columns = fourColumns(true);
  columns[3].Visible = false;
  columns[3].Width = 64;
  EXPECT_EQ(LayoutText(columns), QStringLiteral("ProductCode=True80\r\nProductName=True120\r\nQty=True64\r\nPrice=False64\r\n"));
  // A field shown twice keeps one line, at its first place, with the later column's value.
  TGridColumn again = columns[0];
  // The lowercase name matches ProductCode ignoring case, so the two columns merge into one line.
  // That line keeps the first column's place and spelling but takes this column's False and 5.
  again.FieldName = QStringLiteral("productcode");
  again.Visible = false;
  again.Width = 5;
  columns << again;
  EXPECT_EQ(LayoutText(columns), QStringLiteral("ProductCode=False5\r\nProductName=True120\r\nQty=True64\r\nPrice=False64\r\n"));
  EXPECT_EQ(LayoutText({}), QString());
}

// After the move the order is Price, ProductCode, ProductName, Qty, so ProductCode is hidden and
// ProductName gets width 33. The fresh columns start hidden, so every True must come from the
// text.
TEST(LayoutText, RoundTripThroughFreshColumns) {
  GridColumns changed = fourColumns(true);
  changed.move(3, 0);
  changed[1].Visible = false;
  changed[2].Width = 33;
  const QString text = LayoutText(changed);
  GridColumns fresh = fourColumns(false);
  ApplyLayoutText(fresh, text);
  EXPECT_EQ(LayoutText(fresh), text);
}

}  // namespace
