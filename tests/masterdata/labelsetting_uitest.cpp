// The caption dialogs: they show the captions in effect, OK stores the changeable rows (and
// says when the change shows), Cancel stores nothing, and right 13 guards all three.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>
#include <functional>

#include "admin/adminuifixture.h"
#include "admin/captions.h"
#include "admin/keyvalue.h"
#include "admin/operator.h"
#include "admin/rights.h"
#include "masterdata/forms/labelsettingfrm.h"
#include "ui/base/command.h"
#include "data/sql/datalayer.h"

namespace {

// The note shown after OK.
const QString kRestartNote = QStringLiteral("部份更改将在下次启动时生效.");

// "KeyId=Vstr" of every caption key stored, by key; a null text shows as "null".
QStringList storedCaptions() {
  // Returns the caption keys 1001 to 1033 in key order, each as "KeyId=Vstr".
  QStringList out;
  SharedRecordSet->Open(QStringLiteral("select KeyId,Vstr from keyvalue where KeyId>=1001 and KeyId<=1033 order by KeyId"));
  TDataSet* q = SharedRecordSet->DataSet();
  for (q->First(); !q->Eof(); q->Next())
    out << QStringLiteral("%1=%2").arg(q->Fields(0)->AsInteger()).arg(q->Fields(1)->IsNull() ? QStringLiteral("null")
                                                                                             : q->Fields(1)->AsString());
  // Closing the shared record set frees it for the next caller.
  q->Close();
  return out;
}

// Reads the text of column c in every row; each cell must hold an item.
QStringList column(QTableWidget* list, int c) {
  QStringList out;
  for (int r = 0; r < list->rowCount(); ++r) out << list->item(r, c)->text();
  return out;
}

struct DialogCase {
  const char* name;
  std::function<bool()> open;
  QStringList rowNames;
  // The keys are parallel to rowNames. The materials price row has key 0: it shows 不可更改 and is
  // never stored.
  QList<int> keys;  // by row; 0 for the row that cannot be changed
};

const QList<DialogCase>& dialogCases() {
  static const QList<DialogCase> cases = {
      {"products",
       [] { return EditProductCaptions(); },
       {"助查码", "字符型1", "字符型2", "字符型3", "字符型4", "字符型5", "字符型6", "字符型7", "数字型1", "数字型2",
        "数字型3", "数字型4", "数字型5", "备注型"},
       {1001, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015}},
      {"materials",
       [] { return EditMaterialCaptions(); },
       {"助查码", "字符型1", "字符型2", "字符型3", "字符型4", "字符型5", "字符型6", "字符型7", "价格", "数字型2",
        "数字型3", "数字型4", "数字型5"},
       {1016, 1018, 1019, 1020, 1021, 1022, 1023, 1024, 0, 1026, 1027, 1028, 1029}},
      {"bill of materials", [] { return EditBomCaptions(); }, {"字符型1", "字符型2", "字符型3"}, {1031, 1032, 1033}},
  };
  return cases;
}

class LabelSettingTest : public AdminUiTest {
protected:
  void SetUp() override {
    AdminUiTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The operator holds only right 13. Captions are loaded here, and the dialogs show what was
    // loaded.
    CurrentOperator->SetLoginId(QStringLiteral("主管"));
    CurrentOperator->SetRights(RightsText({13}));
    LoadCaptions();
  }
  static QTableWidget* list(QDialog* dlg) { return child<QTableWidget>(dlg, "ValueListEditor1"); }
};

// Every changeable row is stored with the value in the list; the fixed price row never is.
TEST_P(LabelSettingTest, OkStoresTheChangeableRows) {
  for (const DialogCase& c : dialogCases()) {
    SCOPED_TRACE(c.name);
    prompter.shown.clear();
    ModalScript script;
    script.Then([&](QDialog* dlg) {
      QTableWidget* values = list(dlg);
      shot(dlg, QStringLiteral("label_%1_opened").arg(QString::fromUtf8(c.name).replace(u' ', u'_')));
      EXPECT_EQ(dlg->windowTitle(), QStringLiteral("标签自定义"));
      EXPECT_EQ(values->horizontalHeaderItem(0)->text(), QStringLiteral("项目"));
      EXPECT_EQ(values->horizontalHeaderItem(1)->text(), QStringLiteral("名称"));
      EXPECT_EQ(column(values, 0), c.rowNames);
      for (int r = 0; r < values->rowCount(); ++r) {
        const bool editable = values->item(r, 1)->flags() & Qt::ItemIsEditable;
        // A row can be edited only if its key is non-zero.
        EXPECT_EQ(editable, c.keys.value(r) != 0) << r;
        // Each editable row gets 新 plus its key, so every stored value can be traced back to its
        // row.
        if (editable) values->item(r, 1)->setText(QStringLiteral("新%1").arg(c.keys.value(r)));
      }
      if (c.keys.contains(0)) {
        EXPECT_EQ(values->item(c.keys.indexOf(0), 1)->text(), QStringLiteral("不可更改"));
        shot(dlg, QStringLiteral("label_material"));
      }
      return pressOk(dlg);
    });
    const QStringList before = storedCaptions();
    EXPECT_TRUE(c.open());
    EXPECT_EQ(prompter.Texts(), QStringList{kRestartNote});
    // The expected rows start from those already stored, with each key of this dialog replaced;
    // for example 1020 becomes "1020=新1020". Any key stored that was not there before would make
    // the lists differ.
    QStringList expected = before;
    for (QString& row : expected) {
      const int key = row.section(QLatin1Char('='), 0, 0).toInt();
      if (c.keys.contains(key)) row = QStringLiteral("%1=新%1").arg(key);
    }
    EXPECT_EQ(storedCaptions(), expected);
    // The fixed row's text must never reach storage.
    EXPECT_FALSE(storedCaptions().join(QLatin1Char(',')).contains(QStringLiteral("不可更改")));
  }
}

// The list starts from the captions read at start, not from what was stored since.
TEST_P(LabelSettingTest, ShowsTheCaptionsInEffect) {
  // 1020 is stored after the captions were loaded. The dialog's row 3, which is key 1020, still
  // shows 规格, the caption in effect.
  Settings->SetStr(1020, QStringLiteral("颜色"));
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(list(dlg)->item(3, 1)->text(), QStringLiteral("规格"));
    // Rejecting the dialog makes EditMaterialCaptions return false.
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(EditMaterialCaptions());
}

TEST_P(LabelSettingTest, CancelStoresNothing) {
  const QStringList before = storedCaptions();
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    // A change is made and then Cancel is pressed; nothing may be stored and no note shown.
    list(dlg)->item(0, 1)->setText(QStringLiteral("改过"));
    button(dlg, "CancelBtn1")->click();
    return dlg->result();
  });
  EXPECT_FALSE(EditBomCaptions());
  EXPECT_EQ(storedCaptions(), before);
  EXPECT_TRUE(prompter.shown.isEmpty());
}

// Cleared in the cell editor, which is still open when OK is pressed.
TEST_P(LabelSettingTest, AnEmptyCaptionIsStoredAsEmptyText) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    QTableWidget* values = list(dlg);
    values->setCurrentCell(1, 1);
    // The cell editor is opened and cleared but not closed, so OK must take the text from the open
    // editor.
    values->editItem(values->item(1, 1));
    auto* editor = values->findChild<QLineEdit*>();
    EXPECT_NE(editor, nullptr);
    if (editor) editor->clear();
    return pressOk(dlg);
  });
  EXPECT_TRUE(EditBomCaptions());
  // "1032=" means an empty text; a NULL would show as "1032=null".
  EXPECT_TRUE(storedCaptions().contains(QStringLiteral("1032=")));
}

TEST_P(LabelSettingTest, EveryDialogNeedsRight13) {
  // These rights lack 13.
  CurrentOperator->SetRights(RightsText({1, 2, 3, 14}));
  ModalScript script;  // no dialog may open
  for (const DialogCase& c : dialogCases()) {
    SCOPED_TRACE(c.name);
    prompter.shown.clear();
    // The open call runs inside RunCommand, which returns false when the rights check stops it.
    EXPECT_FALSE(RunCommand([&] { c.open(); }));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(13).")});
  }
  // The script recorded no dialog, so the check comes before any dialog opens.
  EXPECT_TRUE(script.Shown.isEmpty());
}

INSTANTIATE_DB_TEST(LabelSettingTest);

}  // namespace
