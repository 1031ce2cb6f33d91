// The filter dialog driven as a user does: value controls and operators per field kind, building
// conditions, brackets and relations, removing, OK applying the filter (or refusing a text the
// dataset cannot read, keeping the old filter), and the locate mode's searches.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "data/workcopy/dataset.h"
#include "dialogtest.h"
#include "ui/grids/filterfrm.h"
#include "ui/grids/griddialogs.h"

namespace {

//  ProductCode  ProductName  Qty  Made        Done   Notes    Unit (lookup)
//  AB1          X            5    2005-03-01  true   O'Brien  个
//  CAB          Y            12   2005-03-02  false  (null)   箱
//  ZZ           X            7    (null)      false  a        个
class FilterFrmTest : public DialogTest {
protected:
  // The units table is built and filled first, so the Unit lookup on the products has its rows by
  // the time the products are appended.
  void SetUp() override {
    DialogTest::SetUp();
    units.AddField(TFieldType::Integer, "Id");
    units.AddField(TFieldType::WideString, "Name");
    units.CreateDataSet();
    // Ids 1 and 2 match the UnitId values that add() writes, so AB1 and ZZ show 个 and CAB shows 箱.
    for (const auto& [id, name] : {std::pair{1, "个"}, std::pair{2, "箱"}}) {
      units.Append();
      units.FieldByName("Id")->SetValue(id);
      units.FieldByName("Name")->SetValue(QString::fromUtf8(name));
      units.Post();
    }
    // The combo lists fields by these display labels, which is why the helpers pick fields by
    // label; all nine fields, Pic and UnitId included, make up the combo's count of 9.
    ds.AddField(TFieldType::String, "ProductCode", QStringLiteral("货号"));
    ds.AddField(TFieldType::WideString, "ProductName", QStringLiteral("品名"));
    ds.AddField(TFieldType::Integer, "Qty", QStringLiteral("数量"));
    ds.AddField(TFieldType::DateTime, "Made", QStringLiteral("日期"));
    ds.AddField(TFieldType::Boolean, "Done", QStringLiteral("完成"));
    ds.AddField(TFieldType::Memo, "Notes", QStringLiteral("备注"));
    ds.AddField(TFieldType::Blob, "Pic", QStringLiteral("图片"));
    ds.AddField(TFieldType::Integer, "UnitId", QStringLiteral("单位号"));
    // Unit is never set in add(): it shows units' Name for the units row whose Id equals this
    // record's UnitId.
    ds.AddField(TFieldType::WideString, "Unit", QStringLiteral("单位"), true, -1, TFieldKind::Lookup)
        ->SetLookup(&units, QStringLiteral("UnitId"), QStringLiteral("Id"), QStringLiteral("Name"));
    ds.CreateDataSet();
    add("AB1", "X", 5, QDate(2005, 3, 1), true, QStringLiteral("O'Brien"), 1);
    add("CAB", "Y", 12, QDate(2005, 3, 2), false, QVariant(), 2);
    // ZZ gets an invalid QDate, so add() leaves its Made null.
    add("ZZ", "X", 7, QDate(), false, QStringLiteral("a"), 1);
    // Every test starts with the first record, AB1, current.
    ds.First();
  }
  // Made is written only for a valid date, so it stays null otherwise. Notes comes as a QVariant,
  // so an empty QVariant writes null (CAB).
  void add(const char* code, const char* name, int qty, QDate made, bool done, const QVariant& notes, int unit) {
    ds.Append();
    ds.FieldByName("ProductCode")->SetValue(QString::fromUtf8(code));
    ds.FieldByName("ProductName")->SetValue(QString::fromUtf8(name));
    ds.FieldByName("Qty")->SetValue(qty);
    if (made.isValid()) ds.FieldByName("Made")->SetValue(made.startOfDay());
    ds.FieldByName("Done")->SetValue(done);
    ds.FieldByName("Notes")->SetValue(notes);
    ds.FieldByName("UnitId")->SetValue(unit);
    ds.Post();
  }
  // Reads column 0, ProductCode, of each record the dataset now exposes, in its order, so after a
  // filter it lists only the codes kept.
  QStringList codes() const {
    QStringList out;
    for (int r = 0; r < ds.RecordCount(); ++r) out << ds.DisplayTextAt(r, 0);
    return out;
  }

  // Picking the combo index is what makes the dialog swap its value control and operator list. A
  // missing label stops only this helper through ASSERT_GE, so the caller carries on with the
  // field it had.
  static void chooseField(QDialog* dlg, const char* label) {
    auto* fields = child<QComboBox>(dlg, "FldComboBox");
    const int i = fields->findText(QString::fromUtf8(label));
    ASSERT_GE(i, 0) << label;
    fields->setCurrentIndex(i);
  }
  static QStringList operators(QDialog* dlg) {
    QStringList out;
    auto* ops = child<QComboBox>(dlg, "oprtComboBox");
    for (int i = 0; i < ops->count(); ++i) out << ops->itemText(i);
    return out;
  }
  // Operators are matched by their exact caption text.
  static void chooseOperator(QDialog* dlg, const char* caption) {
    auto* ops = child<QComboBox>(dlg, "oprtComboBox");
    const int i = ops->findText(QString::fromUtf8(caption));
    ASSERT_GE(i, 0) << caption;
    ops->setCurrentIndex(i);
  }
  // Field, operator, a typed value, "生成".
  static void addCondition(QDialog* dlg, const char* label, const char* oper, const QString& value) {
    chooseField(dlg, label);
    chooseOperator(dlg, oper);
    // Only ValEdit1 is filled, so this helper suits the fields whose value control is the line
    // edit: code, name and quantity.
    child<QLineEdit>(dlg, "ValEdit1")->setText(value);
    child<QPushButton>(dlg, "Button1")->click();
  }
  // Gives the list's readable captions, not the filter text that GetFilterStr builds.
  static QStringList listed(QDialog* dlg) {
    QStringList out;
    auto* list = child<QListWidget>(dlg, "ListBox1");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // The row is made current and itemClicked is emitted as a mouse click would, so the dialog loads
  // that condition into Panel1 and the radio groups.
  static void clickCondition(QDialog* dlg, int row) {
    auto* list = child<QListWidget>(dlg, "ListBox1");
    list->setCurrentRow(row);
    emit list->itemClicked(list->item(row));
  }
  static void click(QDialog* dlg, const char* name) { child<QAbstractButton>(dlg, name)->click(); }
  // Exactly one direct child of ValGroupBox is taken as the value control. None (the Blob field)
  // or several give nullptr.
  static QWidget* valueControl(QDialog* dlg) {
    const QList<QWidget*> controls =
        child<QWidget>(dlg, "ValGroupBox")->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return controls.size() == 1 ? controls.first() : nullptr;
  }
  // result() is read right after the click: Accepted when the filter was taken, Rejected when the
  // dialog refused the text and stayed open.
  static int pressOk(QDialog* dlg) {
    click(dlg, "fOkBtn");
    return dlg->result();
  }

  TDataSet units;
  TDataSet ds;
};

// One modal run goes through every field kind. Returning Rejected makes RunFilterDialog give false
// and leaves the filter alone.
TEST_F(FilterFrmTest, ValueControlAndOperatorsFollowTheFieldKind) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), QStringLiteral("FilterFrm"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("过滤/筛选"));
    EXPECT_FALSE(child<QWidget>(dlg, "FindRow")->isVisibleTo(dlg));
    EXPECT_EQ(child<QComboBox>(dlg, "FldComboBox")->count(), 9);  // every field, in field order
    struct Case {
      const char* label;
      const char* control;
      int operators;
    };
    // Text-like fields (String, WideString, Memo, lookup) offer 12 operators, the number and date
    // fields 6, the boolean 2.
    const Case cases[] = {
        {"货号", "ValEdit1", 12}, {"品名", "ValEdit1", 12},      {"数量", "ValEdit1", 6},
        {"日期", "ValDate1", 6},  {"完成", "ValRadioGroup1", 2}, {"备注", "ValMemo1", 12},
        {"单位", "ValComboBox1", 12},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      chooseField(dlg, c.label);
      QWidget* control = valueControl(dlg);
      if (!control) {
        ADD_FAILURE() << "no value control";
        continue;
      }
      EXPECT_EQ(control->objectName(), QLatin1String(c.control));
      EXPECT_EQ(operators(dlg).size(), c.operators);
      EXPECT_EQ(child<QComboBox>(dlg, "oprtComboBox")->currentIndex(), 0);
    }
    // The loop ends on Unit, so this is the last of the 12 text operators.
    EXPECT_EQ(operators(dlg).last(), QStringLiteral("不以...结尾"));
    auto* units = child<QComboBox>(dlg, "ValComboBox1");
    // The lookup combo is filled from the units rows in Id order, so index 1 is 箱.
    EXPECT_EQ(units->count(), 2);
    EXPECT_EQ(units->itemText(1), QStringLiteral("箱"));
    chooseField(dlg, "完成");
    const QList<QRadioButton*> radios = valueControl(dlg)->findChildren<QRadioButton*>();
    EXPECT_EQ(radios.size(), 2);
    EXPECT_EQ(radios.value(0)->text(), QStringLiteral("False"));  // the false text first
    EXPECT_EQ(dlg->findChild<QDateEdit*>(QStringLiteral("ValDate1")), nullptr);  // the old control is gone
    chooseField(dlg, "图片");  // nothing to give: no control, the operators stay
    EXPECT_EQ(valueControl(dlg), nullptr);
    EXPECT_EQ(operators(dlg).size(), 2);
    // With no value control, 生成 adds nothing.
    child<QPushButton>(dlg, "Button1")->click();
    EXPECT_TRUE(listed(dlg).isEmpty());
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(RunFilterDialog(&ds));
}

// Conditions are added with no relation. A relation or bracket radio then edits only the condition
// selected in the list.
TEST_F(FilterFrmTest, BracketedOrAndConditionIsAppliedOnOk) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    auto* frm = static_cast<TFilterFrm*>(dlg);
    addCondition(dlg, "货号", "包含", QStringLiteral("AB"));
    addCondition(dlg, "品名", "等于", QStringLiteral("X"));
    chooseField(dlg, "日期");
    chooseOperator(dlg, "大于");
    child<QDateEdit>(dlg, "ValDate1")->setDate(QDate(2005, 3, 1));
    click(dlg, "Button1");
    // Adding leaves no row selected, which is why rbOr below changes nothing.
    EXPECT_EQ(child<QListWidget>(dlg, "ListBox1")->currentRow(), -1);

    click(dlg, "rbOr");  // no condition selected: nothing happens
    // With no relation, each condition is joined on with a leading space, the first one included.
    EXPECT_EQ(frm->GetFilterStr(), QStringLiteral(" ProductCode like '%AB%' ProductName = 'X' Made > '2005-03-01'"));

    clickCondition(dlg, 0);
    EXPECT_EQ(child<QLabel>(dlg, "Panel1")->text(), QStringLiteral("ProductCode like '%AB%'"));
    // On row 0, bracket open and then Or turn "ProductCode like '%AB%'" into "(ProductCode like
    // '%AB%' or"; close bracket and And on row 1 finish the group.
    click(dlg, "rbBracketOpen");
    click(dlg, "rbOr");
    EXPECT_EQ(child<QListWidget>(dlg, "ListBox1")->currentRow(), 0);  // kept selected
    EXPECT_EQ(child<QLabel>(dlg, "Panel1")->text(), QStringLiteral("(ProductCode like '%AB%' or"));
    clickCondition(dlg, 1);
    click(dlg, "rbBracketClose");
    click(dlg, "rbAnd");
    // The date value keeps its own quotes inside the list's quotes.
    EXPECT_EQ(listed(dlg), (QStringList{"(货号包含\"AB\" 或者", "品名等于\"X\") 并且", "日期大于\"'2005-03-01'\""}));
    EXPECT_EQ(frm->GetFilterStr(),
              QStringLiteral(" (ProductCode like '%AB%' or ProductName = 'X') and Made > '2005-03-01'"));
    clickCondition(dlg, 0);
    EXPECT_TRUE(child<QRadioButton>(dlg, "rbBracketOpen")->isChecked());  // the groups show the condition
    EXPECT_TRUE(child<QRadioButton>(dlg, "rbOr")->isChecked());
    shot(dlg, QStringLiteral("filterfrm"));
    return pressOk(dlg);
  });
  EXPECT_TRUE(RunFilterDialog(&ds));
  EXPECT_TRUE(ds.Filtered());
  EXPECT_EQ(ds.Filter(), QStringLiteral(" (ProductCode like '%AB%' or ProductName = 'X') and Made > '2005-03-01'"));
  // Trace: AB1 fits the bracket, but its Made 2005-03-01 is not greater than 2005-03-01. ZZ has no
  // date. CAB's code contains AB and its date is 03-02, so only CAB is kept.
  EXPECT_EQ(codes(), QStringList{"CAB"});
}

// Each case opens the dialog anew. Its one condition replaces the filter, so the cases do not pile
// up.
TEST_F(FilterFrmTest, QuotesBooleansMemosAndLookupsCanBeSearched) {
  struct Case {
    const char* label;
    std::function<void(QDialog*)> give;
    const char* filter;
    QStringList codes;
  };
  // The quote in O'B is doubled in the text. Equality finds nothing, since O'Brien is not O'B,
  // while the starts-with case below keeps AB1.
  const Case cases[] = {
      {"备注", [](QDialog* d) { child<QPlainTextEdit>(d, "ValMemo1")->setPlainText(QStringLiteral("O'B")); },
       " Notes = 'O''B'", {}},
      {"备注", [](QDialog* d) {
         chooseOperator(d, "以...开头");
         child<QPlainTextEdit>(d, "ValMemo1")->setPlainText(QStringLiteral("O'B"));
       },
       " Notes like 'O''B%'", {"AB1"}},
      {"完成", [](QDialog* d) { valueControl(d)->findChildren<QRadioButton*>().value(1)->click(); }, " Done = 1",
       {"AB1"}},
      {"单位", [](QDialog* d) { child<QComboBox>(d, "ValComboBox1")->setCurrentIndex(1); }, " Unit = '箱'", {"CAB"}},
      {"数量", [](QDialog* d) { child<QLineEdit>(d, "ValEdit1")->setText(QStringLiteral("7")); }, " Qty = 7", {"ZZ"}},
  };
  // Radio index 1 is True, since False comes first, so Done = 1 keeps AB1. Combo index 1 is 箱,
  // kept only by CAB. The number goes in unquoted: Qty = 7 keeps ZZ.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    ModalScript script;
    script.Then([&](QDialog* dlg) {
      chooseField(dlg, c.label);
      c.give(dlg);
      click(dlg, "Button1");
      EXPECT_EQ(static_cast<TFilterFrm*>(dlg)->GetFilterStr(), QString::fromUtf8(c.filter));
      return pressOk(dlg);
    });
    EXPECT_TRUE(RunFilterDialog(&ds));
    EXPECT_EQ(codes(), c.codes);
  }
}

TEST_F(FilterFrmTest, ATextTheDataSetCannotReadIsReportedAndTheOldFilterStays) {
  // A filter already applied: the refused text must leave it as it is.
  ds.SetFilter(QStringLiteral("Qty > 5"));
  ds.SetFiltered(true);
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    addCondition(dlg, "货号", "包含", QStringLiteral("AB"));
    addCondition(dlg, "品名", "等于", QStringLiteral("X"));  // no relation between them
    // The two conditions have no relation between them, so the dataset cannot read the text. The
    // dialog reports it through the prompter and stays open, which makes the result Rejected.
    EXPECT_EQ(pressOk(dlg), QDialog::Rejected);
    EXPECT_TRUE(prompter.LastText().startsWith(QStringLiteral("过滤条件错误")));
    EXPECT_EQ(ds.Filter(), QStringLiteral("Qty > 5"));
    EXPECT_EQ(listed(dlg).size(), 2);  // the conditions are still there to put right

    clickCondition(dlg, 1);
    // Removing the selected condition moves the selection to row 0 and empties Panel1.
    click(dlg, "Button2");  // 清除
    EXPECT_EQ(listed(dlg), QStringList{"货号包含\"AB\""});
    EXPECT_EQ(child<QListWidget>(dlg, "ListBox1")->currentRow(), 0);
    EXPECT_TRUE(child<QLabel>(dlg, "Panel1")->text().isEmpty());
    return pressOk(dlg);
  });
  EXPECT_TRUE(RunFilterDialog(&ds));
  // Contains AB replaces Qty > 5. AB1, which has Qty 5 and was hidden before, is back with CAB.
  EXPECT_EQ(codes(), (QStringList{"AB1", "CAB"}));

  ModalScript cancel;
  cancel.Then([&](QDialog* dlg) {
    // A new dialog does not read its conditions back from the dataset's filter.
    EXPECT_TRUE(listed(dlg).isEmpty());  // a new dialog starts empty
    addCondition(dlg, "货号", "等于", QStringLiteral("ZZ"));
    click(dlg, "fCancelBtn");
    return dlg->result();
  });
  EXPECT_FALSE(RunFilterDialog(&ds));
  // Cancel leaves the filter written by the first run.
  EXPECT_EQ(ds.Filter(), QStringLiteral(" ProductCode like '%AB%'"));
}

TEST_F(FilterFrmTest, LocateModeFindsRecordsInEachDirection) {
  // The form is made directly instead of modally. QPointer lets the end of the test see it delete
  // itself.
  QPointer<TFilterFrm> frm = new TFilterFrm;
  // The true argument gives locate mode: title 定位, kept on top, no OK button, the find row shown.
  frm->InitFrm(&ds, true);
  EXPECT_EQ(frm->windowTitle(), QStringLiteral("定位"));
  EXPECT_TRUE(frm->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(child<QWidget>(frm, "fOkBtn")->isVisibleTo(frm));
  EXPECT_TRUE(child<QWidget>(frm, "FindRow")->isVisibleTo(frm));
  auto* next = child<QPushButton>(frm, "FindNextBtn");
  // Find-next is off until a search has found a record.
  EXPECT_FALSE(next->isEnabled());

  addCondition(frm, "货号", "等于", QStringLiteral("nothing"));
  click(frm, "BeginFindBtn");
  // A search with no match shows the message and keeps FindNextBtn off. It also leaves the dataset
  // unfiltered.
  EXPECT_EQ(prompter.shown.last().text, QStringLiteral("\r\n没有找到相匹配的记录.     "));
  EXPECT_FALSE(next->isEnabled());
  EXPECT_FALSE(ds.Filtered());

  // The failed condition is removed first, so the search text is only ProductName = 'X'.
  clickCondition(frm, 0);
  click(frm, "Button2");
  addCondition(frm, "品名", "等于", QStringLiteral("X"));  // AB1 and ZZ
  // The search starts from the top: with CAB, record 2, current, it lands on AB1, record 1.
  ds.SetRecNo(2);
  click(frm, "BeginFindBtn");
  EXPECT_TRUE(next->isEnabled());
  EXPECT_EQ(ds.RecNo(), 1);
  // The search text is stored as the dataset's filter but not switched on, so all 3 records stay
  // visible.
  EXPECT_EQ(ds.Filter(), QStringLiteral(" ProductName = 'X'"));
  EXPECT_FALSE(ds.Filtered());
  EXPECT_EQ(ds.RecordCount(), 3);

  struct Step {
    const char* direction;
    int recNo;  // 0: not found
  };
  // Trace over the matches 1 and 3: forward from 1 gives 3, forward again finds nothing, backward
  // gives 1, last gives 3, first gives 1.
  const Step steps[] = {{"rbForward", 3}, {"rbForward", 0}, {"rbBackward", 1}, {"rbLast", 3}, {"rbFirst", 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.direction);
    click(frm, s.direction);
    EXPECT_TRUE(next->isEnabled());  // choosing a direction enables the search again
    const int before = int(prompter.shown.size());
    next->click();
    if (s.recNo) {
      EXPECT_EQ(ds.RecNo(), s.recNo);
      EXPECT_EQ(prompter.shown.size(), before);
    } else {
      EXPECT_EQ(prompter.shown.last().text, QStringLiteral("\r\n没有找到相匹配的下一条记录.    "));
      EXPECT_FALSE(next->isEnabled());
      // A failed search leaves the current record where it was and turns find-next off until a
      // direction is chosen again.
      EXPECT_EQ(ds.RecNo(), 3);
    }
  }
  frm->show();
  click(frm, "Button5");
  // Deletion comes as a posted DeferredDelete event. It is run here so the QPointer can be
  // checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frm.isNull());  // it frees itself when closed
}

}  // namespace
