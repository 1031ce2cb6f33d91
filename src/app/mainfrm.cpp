/*
 * Builds and runs the main window. A static table of menu entries drives the menu bar, the
 * toolbar's business buttons and, through captions, the desktop view. FormCreate builds the menu,
 * toolbar, desktop view, popup menu and status bar in that order, because each later step looks up
 * what an earlier one made. Login refreshes the operator labels and reloads the desktop layout.
 * Closing runs FormClose once, which saves and disconnects.
 */
#include "app/mainfrm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

#include "admin/captions.h"
#include "admin/forms/companyinfofrm.h"
#include "admin/forms/loginfrm.h"
#include "admin/forms/operatorsfrm.h"
#include "admin/forms/passwordchangerfrm.h"
#include "admin/operator.h"
#include "app/deskview.h"
#include "data/sql/database.h"
#include "data/prompter.h"
#include "documents/forms/materialsinbillfrm.h"
#include "documents/forms/materialsoutbillfrm.h"
#include "documents/forms/productsinbillfrm.h"
#include "maintenance/forms/cleardatafrm.h"
#include "maintenance/forms/frmbackup.h"
#include "masterdata/forms/itemsinfofrm.h"
#include "production/forms/mrlreportfrm.h"
#include "production/forms/touchansinfofrm.h"
#include "production/forms/toureportfrm.h"
#include "support/forms/aboutfrm.h"
#include "support/forms/helpactions.h"
#include "support/forms/tipsfrm.h"
#include "support/lunar.h"
#include "support/productinfo.h"
#include "ui/base/command.h"
#include "ui/base/uiresources.h"
#include "ui/base/windowplacement.h"
#include "ui_mainfrm.h"

// When set, FormClose calls it after the desktop is saved and before the database is disconnected;
// when empty, that step does nothing.
std::function<void()> AutoBackupHook;

namespace {

const char* const kFile = "文件(&F)";
const char* const kData = "资料(&O)";
const char* const kBusiness = "业务(&B)";
const char* const kView = "视图(&V)";
const char* const kTools = "工具(&T)";
const char* const kHelp = "帮助(&H)";

// The status bar's panels 1 to 3 keep these widths; panel 0 takes the rest.
constexpr int kPanelWidths[] = {0, 100, 50, 200};

// nullptr gives an empty icon; a name such as "help" gives the resource ":/images/menu_help.png".
QIcon picture(const char* name) {
  return name ? QIcon(QStringLiteral(":/images/menu_%1.png").arg(QLatin1String(name))) : QIcon();
}

// Starts the first of the desktop's programs found; the platform has no one fixed editor or
// calculator, so the usual ones are tried in turn.
void startDesktopProgram(const QStringList& candidates, const QString& what) {
  // Candidates are tried in list order. A program that is found but fails to start falls through
  // to the next one, and the message appears only when none started.
  for (const QString& program : candidates) {
    const QString path = QStandardPaths::findExecutable(program);
    if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
  }
  ShowInfo(QStringLiteral("没有找到%1程序.").arg(what));
}

// Takes the window only to fit the table's work signature; the window is not used.
void startNotepad(TmainFrm&) {
  startDesktopProgram({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kwrite"),
                       QStringLiteral("kate"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
                       QStringLiteral("xed"), QStringLiteral("leafpad"), QStringLiteral("featherpad")},
                      QStringLiteral("记事本"));
}

void startCalculator(TmainFrm&) {
  startDesktopProgram({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                       QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")},
                      QStringLiteral("计算器"));
}

}  // namespace

// Each row holds the menu caption, the item caption ("-" for a separator), the right (0: none),
// the work and the picture name. A null work makes a disabled item. The table is built once, on
// first use, and keeps its order.
const QList<TMainMenuEntry>& MainMenuEntries() {
  static const QList<TMainMenuEntry> entries = {
      {kFile, "公司信息", Right::CompanyProfile, [](TmainFrm&) { EditCompany(false); }, "company"},
      {kFile, "-", 0, nullptr, nullptr},
      {kFile, "操作员及权限", Right::Operators, [](TmainFrm&) { ShowOperators(); }, "operators"},
      {kFile, "-", 0, nullptr, nullptr},
      {kFile, "初始化数据...", Right::ClearData, [](TmainFrm&) { ShowClearData(); }, nullptr},
      {kFile, "备份设置与恢复", Right::Backup, [](TmainFrm&) { ShowBackupDialog(); }, "backup"},
      {kFile, "-", 0, nullptr, nullptr},
      {kFile, "重新登陆", 0, [](TmainFrm& f) { f.Login(); }, "login"},
      {kFile, "更改我的登陆密码", 0, [](TmainFrm&) { ChangeMyPassword(); }, "password"},
      {kFile, "设置我的个人桌面", 0, [](TmainFrm& f) { f.DeskView()->SetUp(); }, "desktop"},
      {kFile, "-", 0, nullptr, nullptr},
      {kFile, "退出系统", 0, [](TmainFrm& f) { f.close(); }, "exit"},
      {kData, "原材料", 0, [](TmainFrm&) { ShowMaterials(); }, "materials"},
      {kData, "产品资料(BOM)", 0, [](TmainFrm&) { ShowProducts(); }, "products"},
      {kBusiness, "投产", 0, [](TmainFrm&) { ShowTouchans(); }, "touchan"},
      {kBusiness, "物料需求清单", 0, [](TmainFrm&) { ShowMRLReport(); }, "mrl"},
      {kBusiness, "生产进度查询", 0, [](TmainFrm&) { ShowTouReport(); }, "progress"},
      {kBusiness, "-", 0, nullptr, nullptr},
      {kBusiness, "原料入库", 0, [](TmainFrm&) { ShowMaterialsinBill(); }, "receipt"},
      {kBusiness, "-", 0, nullptr, nullptr},
      {kBusiness, "领料出库", 0, [](TmainFrm&) { ShowMaterialsoutBill(); }, "issue"},
      {kBusiness, "-", 0, nullptr, nullptr},
      {kBusiness, "成品入库", 0, [](TmainFrm&) { ShowProductsinBill(); }, "finished"},
      {kView, "状态栏", 0, [](TmainFrm& f) { f.ToggleStatusBar(); }, nullptr},
      {kTools, "记事本", 0, startNotepad, "notepad"},
      {kTools, "计算器", 0, startCalculator, "calculator"},
      {kHelp, "帮助文件", 0, [](TmainFrm&) { ShowInfo(QStringLiteral("暂无帮助文件")); }, "help"},
      {kHelp, "每日一贴", 0, [](TmainFrm&) { ShowTips(false); }, "tips"},
      {kHelp, "常见问题", 0, [](TmainFrm&) { ShowInfo(QStringLiteral("暂无常见问题")); }, nullptr},
      {kHelp, "-", 0, nullptr, nullptr},
      {kHelp, "自述文件", 0, [](TmainFrm&) { OpenReadme(); }, nullptr},
      {kHelp, "最新功能", 0, [](TmainFrm&) { OpenWhatsNew(); }, nullptr},
      {kHelp, "-", 0, nullptr, nullptr},
      {kHelp, "浏览官方网站", 0, [](TmainFrm&) { BrowseMakerWebSite(); }, nullptr},
      {kHelp, "发送电子邮件给作者", 0, [](TmainFrm&) { MailToMaker(); }, nullptr},
      {kHelp, "-", 0, nullptr, nullptr},
      {kHelp, "关于...", 0, [](TmainFrm&) { ShowAbout(); }, "about"},
  };
  return entries;
}

// SetMainWindow registers this window before FormCreate builds it; FormClose clears that
// registration.
TmainFrm::TmainFrm(QWidget* parent) : TaFrm(parent), ui(std::make_unique<Ui::TmainFrm>()) {
  InitUiResources();
  setObjectName(QStringLiteral("mainFrm"));
  auto* client = new QWidget(this);
  ui->setupUi(client);
  setCentralWidget(client);
  SetMainWindow(this);
  FormCreate();
}

TmainFrm::~TmainFrm() = default;

void TmainFrm::FormCreate() {
  // showEvent sets the same title again when the window is shown.
  setWindowTitle(QStringLiteral("%1 - %2").arg(ProductInfo().Name, ProductInfo().Edition));
  // The whole screen also where no window manager maximises (a bare X server, a kiosk).
  if (QScreen* s = screen()) setGeometry(s->availableGeometry());
  ShowDate(QDate::currentDate());
  // The splash picture is scaled, keeping its proportions, to 16 pixels less than the panel's
  // minimum width.
  ui->Image1->setPixmap(QPixmap(QStringLiteral(":/images/splash.png"))
                            .scaledToWidth(ui->Panel1->minimumWidth() - 16, Qt::SmoothTransformation));
  buildMenu();
  buildToolBar();
  // Created after buildMenu, because the view is given the menu bar and finds its commands there
  // by caption.
  deskView_ = new TDeskView(menuBar(), this);
  ui->ClientLayout->addWidget(deskView_, 1);
  buildPopupMenu();
  buildStatusBar();
  // Needs buildStatusBar first, since panels_ is empty until then.
  panels_[0]->setText(Database->DataSource());
}

void TmainFrm::buildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* current = nullptr;
  for (const TMainMenuEntry& entry : MainMenuEntries()) {
    const QString menuCaption = QString::fromUtf8(entry.Menu);
    // A new menu starts whenever the caption differs from the previous row's, so one menu's rows
    // must stay together in the table; a repeated caption after another menu would add a second
    // menu of that name.
    if (!current || current->title() != menuCaption) current = bar->addMenu(menuCaption);
    if (QLatin1String(entry.Caption) == QLatin1String("-")) {
      current->addSeparator();
      continue;
    }
    // The row is captured by value. The wrapper calls CheckRight before Work whenever the row has
    // a right.
    const TMainMenuEntry row = entry;
    auto* action = new TMenuAction(
        QString::fromUtf8(entry.Caption),
        [this, row] {
          if (row.Right) CheckRight(row.Right, true);
          row.Work(*this);
        },
        current, entry.Right);
    action->setIcon(picture(entry.Picture));
    // Separators were skipped above, so only rows without work end up disabled.
    action->setEnabled(entry.Work != nullptr);
    current->addAction(action);
  }
  // FindMenuCommand gives nullptr for an unknown caption, and these lookups are dereferenced, so
  // the table must keep "状态栏" and "帮助文件".
  QAction* statusBarTick = FindMenuCommand(bar, QStringLiteral("状态栏"));
  statusBarTick->setCheckable(true);
  statusBarTick->setChecked(true);
  // Ctrl+F1 opens the help file entry.
  FindMenuCommand(bar, QStringLiteral("帮助文件"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
}

void TmainFrm::buildToolBar() {
  toolBar1_ = addToolBar(QStringLiteral("ToolBar1"));
  toolBar1_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar1_->setMovable(false);
  toolBar1_->setIconSize(QSize(32, 32));
  toolBar1_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Together with the NoContextMenu policy, this leaves the operator no way to hide the toolbar.
  toolBar1_->toggleViewAction()->setEnabled(false);
  setContextMenuPolicy(Qt::NoContextMenu);  // no toolbar on/off menu over the bars
  QAction* help = toolBar1_->addAction(picture("help"), QStringLiteral("  帮助  "));
  connect(help, &QAction::triggered, this, Cmd([this] { ShowHelp(QStringLiteral("Main")); }));
  toolBar1_->addSeparator();
  // The three business buttons run their menu entries, and are available exactly when those are.
  const struct {
    const char* caption;
    const char* command;
    const char* picture;
  } shortcuts[] = {{"投产", "投产", "touchan"}, {"需求", "物料需求清单", "mrl"}, {"进度", "生产进度查询", "progress"}};
  for (const auto& s : shortcuts) {
    QAction* command = FindMenuCommand(menuBar(), QString::fromUtf8(s.command));
    QAction* button = toolBar1_->addAction(picture(s.picture), QString::fromUtf8(s.caption));
    // Copies the command's enabled state now; the changed connection then keeps the button in step
    // with it.
    button->setEnabled(command->isEnabled());
    connect(command, &QAction::changed, button, [button, command] { button->setEnabled(command->isEnabled()); });
    // Triggering the button triggers the menu action, so the same right check and work run as from
    // the menu.
    connect(button, &QAction::triggered, command, &QAction::trigger);
  }
  toolBar1_->addSeparator();
  QAction* quit = toolBar1_->addAction(picture("exit"), QStringLiteral("退出"));
  // Closing goes through closeEvent and so through FormClose.
  connect(quit, &QAction::triggered, this, &QWidget::close);
}

void TmainFrm::buildPopupMenu() {
  popupMenu1_ = new QMenu(this);
  popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
  TDeskView* desk = deskView_;
  // These actions get right 0, so they run without their own right check.
  auto add = [this](const char* caption, std::function<void()> work) {
    popupMenu1_->addAction(new TMenuAction(QString::fromUtf8(caption), std::move(work), popupMenu1_));
  };
  add("打开", [desk] { desk->OpenSelected(); });
  popupMenu1_->addSeparator();
  add("设置我的桌面", [desk] { desk->SetUp(); });
  add("从我的桌面中删除", [desk] { desk->RemoveSelected(); });
  popupMenu1_->addSeparator();
  add("顶对齐", [desk] { desk->AlignTops(); });
  add("左对齐", [desk] { desk->AlignLefts(); });
  popupMenu1_->addSeparator();
  add("重新排列我的桌面", [desk] { desk->Rearrange(); });
  desk->setContextMenuPolicy(Qt::CustomContextMenu);
  // The request gives a position in viewport coordinates, which is mapped to the screen for the
  // popup.
  connect(desk, &QWidget::customContextMenuRequested, this,
          [this, desk](const QPoint& at) { popupMenu1_->popup(desk->viewport()->mapToGlobal(at)); });
}

void TmainFrm::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(false);
  // The index i matches the position in panels_. Panel 0 stretches with factor 1 and minimum width
  // 1, while panels 1 to 3 sit at the right with fixed widths.
  for (int i = 0; i < 4; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setContentsMargins(4, 0, 4, 0);
    if (i == 0) {
      panel->setMinimumWidth(1);
      bar->addWidget(panel, 1);  // the rest of the bar
    } else {
      panel->setFixedWidth(kPanelWidths[i]);
      bar->addPermanentWidget(panel);
    }
    panels_ << panel;
  }
}

// When ExecuteLogin fails, this returns false and leaves the labels and desktop unchanged. On
// success it reloads the desktop with saved positions.
bool TmainFrm::Login() {
  if (!ExecuteLogin()) return false;
  const QString loginId = CurrentOperator->LoginId();
  ui->lblLoginId1->setText(loginId);
  panels_[1]->setText(loginId);
  deskView_->LoadDesktop(true);
  return true;
}

// Returns false for an unknown caption or a disabled command; otherwise the action runs its
// wrapped work.
bool TmainFrm::RunMenuCommand(const QString& caption) {
  QAction* command = FindMenuCommand(menuBar(), caption);
  if (!command || !command->isEnabled()) return false;
  command->trigger();
  return true;
}

void TmainFrm::ToggleStatusBar() {
  QStatusBar* bar = statusBar();
  // isVisibleTo(this) is used rather than isVisible so the toggle follows the bar's own state even
  // while the window is hidden. The tick is then set from the result.
  bar->setVisible(!bar->isVisibleTo(this));
  FindMenuCommand(menuBar(), QStringLiteral("状态栏"))->setChecked(bar->isVisibleTo(this));
}

// QList::value gives nullptr for an index out of range, so a bad panel number yields an empty
// string.
QString TmainFrm::StatusText(int panel) const { return panels_.value(panel) ? panels_[panel]->text() : QString(); }
QString TmainFrm::OperatorText() const { return ui->lblLoginId1->text(); }
QString TmainFrm::DateText() const { return ui->Label2->text(); }
QString TmainFrm::LunarText() const { return ui->Label3->text(); }

void TmainFrm::ShowDate(const QDate& day) {
  ui->Label2->setText(DateLabelText(day));
  ui->Label3->setText(::LunarLabelText(day));
}

// Year is padded to four digits, month and day to two, so March gives "03". dayOfWeek runs 1
// (Monday) to 7 (Sunday), and 7 % 7 = 0 picks "星期日", the first array entry.
QString TmainFrm::DateLabelText(const QDate& day) {
  static const char* const weekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  return QStringLiteral("%1年%2月%3日 %4")
      .arg(day.year(), 4, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.day(), 2, 10, QLatin1Char('0'))
      .arg(QString::fromUtf8(weekdays[day.dayOfWeek() % 7]));
}

void TmainFrm::showEvent(QShowEvent* event) {
  // Forces the maximized state on every show, whatever state the window was in before.
  if (!(windowState() & Qt::WindowMaximized)) setWindowState(windowState() | Qt::WindowMaximized);
  QCoreApplication::setApplicationName(ProductInfo().Name);
  setWindowTitle(QStringLiteral("%1 - %2").arg(ProductInfo().Name, ProductInfo().Edition));
  TaFrm::showEvent(event);
}

void TmainFrm::closeEvent(QCloseEvent* event) {
  // The event is always accepted. The closed_ flag makes FormClose and Closed happen only once,
  // even if close is called again.
  event->accept();
  if (closed_) return;
  closed_ = true;
  FormClose();
  emit Closed();
}

// Each step runs on its own: a failing one is reported and the rest still run, so the program
// always ends with the connection closed instead of leaving an invisible window behind.
void TmainFrm::FormClose() {
  // Hidden first so the window disappears while the slower steps run. The desktop layout and
  // backup run before disconnecting, because the layout is stored in the operator's row.
  hide();
  RunCommand([] { SaveSearchIndexes(); });
  RunCommand([this] { deskView_->SaveDesktop(); });
  RunCommand([] {
    if (AutoBackupHook) AutoBackupHook();
  });
  RunCommand([] { Database->SetConnected(false); });
  // Clears the registration only if no other window has taken the main-window role.
  if (MainWindow() == this) SetMainWindow(nullptr);
}
