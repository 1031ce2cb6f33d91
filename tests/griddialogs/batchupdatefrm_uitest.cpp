// The batch update as the grids run it: the fields offered, OK refused until a field is chosen,
// every chosen record written and handed to the batch procedure, the others left alone.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "dialogtest.h"
#include "ui/grids/batchupdatefrm.h"
#include "ui/grids/griddialogs.h"

namespace {

// Four records C1 to C4 are priced 1 to 4. Code is read-only, Total is calculated and the Unit
// column is hidden, so only Name and Price can be offered.
class BatchUpdateFrmTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    ds.AddField(TFieldType::String, "Code", QStringLiteral("货号"))->SetReadOnly(true);
    ds.AddField(TFieldType::WideString, "Name", QStringLiteral("品名"));
    ds.AddField(TFieldType::Float, "Price", QStringLiteral("单价"));
    ds.AddField(TFieldType::WideString, "Unit", QStringLiteral("单位"));
    ds.AddField(TFieldType::Float, "Total", QStringLiteral("合计"), true, -1, TFieldKind::Calculated);
    ds.CreateDataSet();
    for (int i = 1; i <= 4; ++i) {
      ds.Append();
      ds.FieldByName("Code")->SetValue(QStringLiteral("C%1").arg(i));
      ds.FieldByName("Name")->SetValue(QStringLiteral("品%1").arg(i));
      ds.FieldByName("Price")->SetValue(i);
      ds.Post();
    }
    // There is one grid column per field, in field order, with its display label as caption. Every
    // column is visible except Unit.
    for (int i = 0; i < ds.FieldCount(); ++i) {
      TGridColumn c;
      c.FieldName = ds.Fields(i)->FieldName();
      c.FieldIndex = i;
      c.Caption = ds.Fields(i)->DisplayLabel();
      c.Visible = c.FieldName != QLatin1String("Unit");
      columns << c;
    }
    ds.First();
  }
  // Returns the display text of Price (field index 2) for each record in order.
  QStringList prices() const {
    QStringList out;
    for (int r = 0; r < ds.RecordCount(); ++r) out << ds.DisplayTextAt(r, 2);
    return out;
  }

  TDataSet ds;
  GridColumns columns;
  QStringList saved;
  // `save` records the Code of each record handed to it, so `saved` shows both which records were
  // written and in what order.
  std::function<void()> save = [this] { saved << ds.FieldByName("Code")->AsString(); };
};

TEST_F(BatchUpdateFrmTest, ChosenFieldIsWrittenIntoEveryChosenRecord) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    auto* frm = static_cast<TBatchUpdateFrm*>(dlg);
    EXPECT_EQ(dlg->objectName(), QStringLiteral("BatchUpdateFrm"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("修改"));
    // visible columns whose field can be changed: not the read-only code, the calculated total
    // or the hidden unit
    EXPECT_EQ(frm->Items(), (QStringList{"品名", "单价"}));
    EXPECT_EQ(frm->ItemIndex(), -1);
    EXPECT_TRUE(frm->Value().isEmpty());
    child<QLineEdit>(dlg, "Edit1")->setText(QStringLiteral("9.5"));
    child<QPushButton>(dlg, "OkBtn1")->click();
    // OK with no field chosen sets no result, so the dialog stays Rejected, and no message is
    // shown.
    EXPECT_EQ(dlg->result(), QDialog::Rejected);  // no field chosen: stays open, no message
    EXPECT_TRUE(prompter.shown.isEmpty());
    // Index 1 in the list is 单价.
    child<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(1);
    shot(dlg, QStringLiteral("batchupdatefrm"));
    child<QPushButton>(dlg, "OkBtn1")->click();
    return dlg->result();
  });
  ds.SetRecNo(2);
  // The bookmarks are record 4, then record 1. `saved` shows they are processed in the given
  // order. Records 2 and 3 keep their prices.
  RunBatchUpdate(&ds, columns, {ds.BookmarkAt(3), ds.BookmarkAt(0)}, save, true);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(saved, (QStringList{"C4", "C1"}));
  EXPECT_EQ(prices(), (QStringList{"9.5", "2", "3", "9.5"}));
  EXPECT_EQ(ds.RecNo(), 2);  // first grid kind: back where it was
}

TEST_F(BatchUpdateFrmTest, CancelChangesNothingAndABadValueStopsWithAnError) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    // The first dialog chooses a field but is cancelled, so nothing is written.
    static_cast<TBatchUpdateFrm*>(dlg)->SetItemIndex(1);
    child<QPushButton>(dlg, "CancelBtn1")->click();
    return dlg->result();
  });
  script.Then([&](QDialog* dlg) {
    auto* frm = static_cast<TBatchUpdateFrm*>(dlg);
    frm->SetItemIndex(1);
    // "abc" is put into the Float field Price. The run must throw EError before any record is
    // saved.
    frm->SetValue(QStringLiteral("abc"));
    child<QPushButton>(dlg, "OkBtn1")->click();
    return dlg->result();
  });
  RunBatchUpdate(&ds, columns, {ds.BookmarkAt(0)}, save, false);
  EXPECT_THROW(RunBatchUpdate(&ds, columns, {ds.BookmarkAt(1), ds.BookmarkAt(0)}, save, false), EError);
  EXPECT_TRUE(saved.isEmpty());
  EXPECT_EQ(prices(), (QStringList{"1", "2", "3", "4"}));
  // After the failed write the dataset is back in Browse state, so no edit is left open.
  EXPECT_EQ(ds.State(), TDataSetState::Browse);
}

}  // namespace
