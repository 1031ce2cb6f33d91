// Entry boxes bound to a field of a working copy: they show the current record, follow moves,
// resets and changes, and write what is typed back into the record.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "ui/base/command.h"
#include "ui/base/qxcombobox.h"
#include "testsupport/scriptedprompter.h"
#include "ui/base/qxedit.h"
#include "uitestkeys.h"

namespace {

using uitest::focus;
using uitest::type;

class QxBindingTest : public ::testing::Test {
protected:
  void SetUp() override {
    id = ds.AddField(TFieldType::Integer, "Id");
    name = ds.AddField(TFieldType::WideString, "Name", "品名", true, 20);
    price = ds.AddField(TFieldType::Float, "Price", "单价");
    bizDate = ds.AddField(TFieldType::DateTime, "BizDate");
    ds.CreateDataSet();
    add(1, "螺钉", 1.5, QDate(2005, 2, 21));
    add(2, "垫圈", QVariant(), QVariant());
    ds.First();

    auto* layout = new QVBoxLayout(&window);
    edt = new TqxEdit(&window);
    other = new TqxEdit(&window);
    layout->addWidget(edt);
    layout->addWidget(other);
    uitest::showActive(&window);
    previousHandler = SetErrorHandler([this](const QString&, const QString& m) { errors << m; });
  }
  void TearDown() override { SetErrorHandler(previousHandler); }

  void add(int idValue, const char* nameValue, const QVariant& priceValue, const QVariant& dateValue) {
    ds.Append();
    id->SetValue(idValue);
    name->SetValue(QString::fromUtf8(nameValue));
    price->SetValue(priceValue);
    bizDate->SetValue(dateValue);
    ds.Post();
  }
  // What the user does: into the box, everything selected, new text typed.
  void retype(QWidget* box, const QString& text) {
    focus(box);
    if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
    if (auto* c = qobject_cast<QComboBox*>(box)) c->lineEdit()->selectAll();
    type(text);
  }

  TDataSet ds;
  TField *id, *name, *price, *bizDate;
  QWidget window;
  TqxEdit* edt;
  TqxEdit* other;
  QStringList errors;  // what reached the defect report
  ScriptedPrompter prompter;
  ErrorHandler previousHandler;
};

TEST_F(QxBindingTest, ShowsTheCurrentRecord) {
  edt->setDataField(&ds, QStringLiteral("price"));  // names ignore case
  EXPECT_EQ(edt->Field(), price);
  EXPECT_EQ(edt->text(), QStringLiteral("1.5"));
  ds.Next();
  EXPECT_EQ(edt->text(), QString());  // null
  ds.First();
  EXPECT_EQ(edt->text(), QStringLiteral("1.5"));
  other->setDataField(&ds, QStringLiteral("BizDate"));
  EXPECT_EQ(other->text(), QStringLiteral("2005-02-21"));
  // A change made by the program shows at once.
  ds.Edit();
  price->SetValue(9.25);
  EXPECT_EQ(edt->text(), QStringLiteral("9.25"));
  ds.Cancel();
  EXPECT_EQ(edt->text(), QStringLiteral("1.5"));
  ds.Close();
  EXPECT_EQ(edt->text(), QString());
}

TEST_F(QxBindingTest, TypingEditsTheRecordAndPostStoresIt) {
  edt->setEditType(TqxEdit::etNumber);
  edt->setDataField(&ds, QStringLiteral("Price"));
  retype(edt, QStringLiteral("3.50"));
  EXPECT_EQ(ds.State(), TDataSetState::Edit);
  EXPECT_EQ(price->AsFloat(), 1.5);  // still typing
  ds.Post();
  EXPECT_EQ(ds.State(), TDataSetState::Browse);
  EXPECT_EQ(price->AsFloat(), 3.5);
  EXPECT_EQ(edt->text(), QStringLiteral("3.5"));  // as stored
}

TEST_F(QxBindingTest, LeavingTheBoxWritesTheText) {
  edt->setDataField(&ds, QStringLiteral("Name"));
  retype(edt, QStringLiteral("Bolt"));
  focus(other);
  EXPECT_EQ(name->AsString(), QStringLiteral("Bolt"));
  EXPECT_EQ(ds.State(), TDataSetState::Edit);  // the window decides when to post
  // Emptying the box empties the field.
  retype(edt, QStringLiteral("x"));
  edt->clear();
  focus(other);
  EXPECT_TRUE(name->IsNull());
  EXPECT_TRUE(errors.isEmpty());
}

// Moving to another record stores what is still being typed (the dataset asks its controls
// before it moves), and the box then shows the new record.
TEST_F(QxBindingTest, MovingOnStoresThePendingText) {
  edt->setDataField(&ds, QStringLiteral("Name"));
  retype(edt, QStringLiteral("Nut"));
  ds.Next();
  EXPECT_EQ(edt->text(), QStringLiteral("垫圈"));
  ds.First();
  EXPECT_EQ(name->AsString(), QStringLiteral("Nut"));
}

TEST_F(QxBindingTest, CancelShowsTheStoredValueAgain) {
  edt->setDataField(&ds, QStringLiteral("Name"));
  retype(edt, QStringLiteral("Nut"));
  ds.Cancel();
  EXPECT_EQ(edt->text(), QStringLiteral("螺钉"));
  ds.Edit();
  ds.Post();
  EXPECT_EQ(name->AsString(), QStringLiteral("螺钉"));
}

// Text that does not fit the field must not be dropped silently: Post (and FlushEdits) raise,
// the record stays in edit mode and the box keeps the text; leaving the box tells the user, as
// a mistake to correct (the information box, naming the field by its caption), not as a fault.
TEST_F(QxBindingTest, TextThatDoesNotConvertStopsPost) {
  edt->setDataField(&ds, QStringLiteral("Price"));
  retype(edt, QStringLiteral("abc"));
  focus(other);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_EQ(prompter.shown.first().icon, Prompter::Icon::Information);
  EXPECT_EQ(prompter.LastText(), QStringLiteral("单价: 'abc' 不是有效的数值."));
  EXPECT_THROW(ds.Post(), EError);
  EXPECT_EQ(ds.State(), TDataSetState::Edit);
  EXPECT_EQ(edt->text(), QStringLiteral("abc"));
  EXPECT_EQ(price->AsFloat(), 1.5);
  retype(edt, QStringLiteral("2"));
  ds.Post();
  EXPECT_EQ(price->AsFloat(), 2.0);
}

// Where the record cannot be edited the keys have no effect.
TEST_F(QxBindingTest, NothingToEditRefusesTyping) {
  edt->setDataField(&ds, QStringLiteral("Name"));
  name->SetReadOnly(true);
  retype(edt, QStringLiteral("x"));
  EXPECT_EQ(edt->text(), QStringLiteral("螺钉"));
  EXPECT_EQ(ds.State(), TDataSetState::Browse);
  ds.Close();
  retype(edt, QStringLiteral("x"));
  EXPECT_EQ(edt->text(), QString());
}

TEST_F(QxBindingTest, UnbindingAndADestroyedDataSet) {
  edt->setDataField(&ds, QStringLiteral("Name"));
  edt->setDataField(nullptr, QString());
  EXPECT_EQ(edt->Field(), nullptr);
  ds.Next();
  EXPECT_EQ(edt->text(), QStringLiteral("螺钉"));  // no longer follows

  auto temp = std::make_unique<TDataSet>();
  temp->AddField(TFieldType::WideString, "Unit");
  temp->CreateDataSet();
  temp->Append();
  other->setDataField(temp.get(), QStringLiteral("Unit"));
  temp.reset();
  EXPECT_EQ(other->DataSet(), nullptr);
  retype(other, QStringLiteral("kg"));
  focus(edt);
  EXPECT_EQ(other->text(), QStringLiteral("kg"));
}

TEST_F(QxBindingTest, ComboBoxChoosesAndTypes) {
  auto* cbo = new TqxComboBox(&window);
  window.layout()->addWidget(cbo);
  cbo->addItems({QStringLiteral("个"), QStringLiteral("箱")});
  cbo->setDataField(&ds, QStringLiteral("Name"));
  EXPECT_EQ(cbo->currentText(), QStringLiteral("螺钉"));
  cbo->setCurrentIndex(1);
  emit cbo->activated(1);  // as a choice from the list
  EXPECT_EQ(name->AsString(), QStringLiteral("箱"));
  retype(cbo, QStringLiteral("kg"));
  focus(edt);
  EXPECT_EQ(name->AsString(), QStringLiteral("kg"));
  ds.Post();
  ds.Next();
  EXPECT_EQ(cbo->currentText(), QStringLiteral("垫圈"));
  EXPECT_EQ(cbo->count(), 2);
}

}  // namespace
