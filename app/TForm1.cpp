#include "TForm1.h"
#include "QtConversions.h"
#include "CentreOnScreen.h"
#include "PendingResize.h"
#include "ModalBox.h"

#include "Exception.h"
#include "ShippedFiles.h"
#include "TAlignLayout.h"
#include "TApplication.h"
#include "TColorDialog.h"
#include "TCustomPanel.h"
#include "TDataSource.h"
#include "TDialogKeys.h"
#include "EExportStopped.h"
#include "TExportNotice.h"
#include "TExportProgressDialog.h"
#include "TFlatSpdBtn.h"
#include "TFontDialog.h"
#include "TPropertyInspector.h"
#include "TSettingsFile.h"
#include "TQueryWindow.h"
#include "TRecentList.h"
#include "MenuCommand.h"
#include "TDataCommands.h"
#include "TRecordCommands.h"
#include "TSession.h"
#include "TStringGrid.h"
#include "TTable.h"
#include "TTipsForm.h"
#include "Tcolprops.h"
#include "TesseraVersion.h"
#include "tessera.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

constexpr int kPanel1Width = 190;
constexpr int kCollapsedWidth = 1;
// The window's outer size, set at creation.
constexpr int kWidth = 600;
constexpr int kHeight = 420;
// Where a Database box entry for a file keeps the file's path.
constexpr int kFileRole = Qt::UserRole;

// Every control of the window draws in "MS Sans Serif" -11 unless its own
// font is set; the name is kept, the system's sans-serif face draws it.
TFont WindowFont() { return TFont(); }

TFont BoldFont(TColor color) {
  TFont font;
  font.SetColor(color);
  font.SetStyle(fsBold);
  return font;
}

TCustomPanel* MakePanel(QWidget* parent, const char* name, TAlign align, int extent) {
  auto* panel = new TCustomPanel(parent);
  panel->SetName(QString::fromLatin1(name));
  panel->SetCaption(QString());
  panel->SetBevelOuter(bvNone);
  if (align == alLeft || align == alRight) panel->resize(extent, panel->height());
  else if (align == alTop || align == alBottom) panel->resize(panel->width(), extent);
  panel->SetAlign(align);
  return panel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(ToQFont(WindowFont()));
  label->adjustSize();  // a classic label sizes itself to its caption
  label->move(left, top);
  return label;
}

// An editable drop-down list that keeps its entries sorted. Typed text is never added
// to the list and is not completed from it: the box's text is exactly what was typed.
QComboBox* MakeCombo(QWidget* parent, const char* name, int left, int top) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  combo->setFont(ToQFont(WindowFont()));
  combo->setGeometry(left, top, 95, 21);
  return combo;
}

const QString kWindowTitle = QStringLiteral("Tessera v1.0 Demo");

// The one local file that a drag carries, or empty: folders, several files, other data and
// a source that does not let go of a copy are refused.
QString DraggedFile(const QDropEvent& event) {
  const QMimeData* data = event.mimeData();
  if (!data || !data->hasUrls() || !(event.possibleActions() & Qt::CopyAction)) return QString();
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return QString();
  const QString path = urls.front().toLocalFile();
  return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace

QString TForm1::InitialHTMLFileName() { return QDir::tempPath() + QStringLiteral("/HTM1.htm"); }

QString TForm1::HelpFileFor(const QString& exeName) {
  const QString help = QStringLiteral("tessera-help.html");
  return ShippedFiles::Directory(TTipsForm::DirectoryOf(exeName), help) + help;
}

QString TForm1::AboutText() {
  return QStringLiteral(
      "Tessera Data Aware Component Demo\r\n"
      "For C++ and Qt programmers who show database tables in grids\r\n" TESSERA_DEVELOPERS
      ", " TESSERA_CONTACT_ADDRESS
      "\r\n"
      "Version " TESSERA_VERSION " May 1999");
}

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), m_Table1(std::make_unique<TTable>()),
      m_DataSource1(std::make_unique<TDataSource>()),
      m_recent(std::make_unique<TRecentList>(TRecentList::Databases())),
      m_recentQueries(std::make_unique<TRecentList>(TRecentList::Queries())) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kWindowTitle);
  m_font.SetColor(clWindowText);
  setFont(ToQFont(m_font));
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, ToQColor(clWindowText));
  setPalette(palette);
  resize(530, 343);  // the design size; FormCreate sets the real one

  m_client = new QWidget(this);
  m_client->setObjectName(QStringLiteral("Form1Client"));
  setCentralWidget(m_client);
  setAcceptDrops(true);

  m_DataSource1->SetDataSet(m_Table1.get());
  m_Color1 = new TColorDialog(this);
  m_Color1->setObjectName(QStringLiteral("Color1"));
  m_Font1 = new TFontDialog(this);
  m_Font1->setObjectName(QStringLiteral("Font1"));
  m_Font1->Font().SetColor(clWindowText);

  BuildPanels(m_client);
  BuildDatabaseBoxes();
  BuildGrid(m_client);
  BuildInspector();
  BuildMenu();
  ConnectHandlers();
  SetTabOrder();

  // Typed characters that no control takes reach the flat buttons as accelerators.
  TDialogKeys::Install(this);

  TApplication::Guard([this] { FormCreate(); });
}

TForm1::~TForm1() {
  // The grid's data link, the record commands and the inspector refer to the table, its
  // source and the widgets: take them down in that order before the members go.
  m_recordCommands.reset();
  m_inspector.reset();
  delete m_client;
  m_client = nullptr;
  m_DataSource1.reset();
  m_Table1.reset();
}

void TForm1::BuildPanels(QWidget* client) {
  m_Panel1 = MakePanel(client, "Panel1", alLeft, kPanel1Width);
  m_Panel1->SetBorderStyle(bsSingle);

  m_Panel2 = MakePanel(m_Panel1, "Panel2", alTop, 70);

  m_Panel5 = MakePanel(m_Panel2, "Panel5", alTop, 20);
  m_Panel5->SetCaption(QStringLiteral("  Tessera Properties"));
  m_Panel5->SetAlignment(taLeftJustify);
  m_Panel5->SetFont(BoldFont(clBlack));

  m_FlatSpdBtn1 = new TFlatSpdBtn(m_Panel5);
  m_FlatSpdBtn1->SetName(QStringLiteral("FlatSpdBtn1"));
  m_FlatSpdBtn1->resize(22, 20);
  m_FlatSpdBtn1->SetAlign(alRight);
  m_FlatSpdBtn1->SetCaption(QStringLiteral("X"));
  m_FlatSpdBtn1->SetFont(BoldFont(clBlack));
  m_FlatSpdBtn1->SetBorderWidth(1);
  m_FlatSpdBtn1->SetHoverUnderline(true);

  // Panel4 is aligned before Panel3 so that the bottom pass has placed it when Panel3
  // takes the client space that remains.
  m_Panel4 = MakePanel(m_Panel1, "Panel4", alBottom, 33);
  m_FlatSpdBtn2 = new TFlatSpdBtn(m_Panel4);
  m_FlatSpdBtn2->SetName(QStringLiteral("FlatSpdBtn2"));
  m_FlatSpdBtn2->setGeometry(41, 6, 105, 25);
  m_FlatSpdBtn2->SetCaption(QStringLiteral("GenerateHTML"));
  m_FlatSpdBtn2->SetFont(BoldFont(clRed));
  m_FlatSpdBtn2->SetBorderWidth(1);
  m_FlatSpdBtn2->SetHoverUnderline(true);

  m_Panel3 = MakePanel(m_Panel1, "Panel3", alClient, 0);
  m_Panel3->SetBorderStyle(bsSingle);
  m_Panel3->SetCtl3D(true);
}

void TForm1::BuildDatabaseBoxes() {
  m_Label1 = MakeLabel(m_Panel2, "Label1", QStringLiteral("Database"), 14, 29);
  m_Label2 = MakeLabel(m_Panel2, "Label2", QStringLiteral("Table"), 14, 46);
  m_dbcombo = MakeCombo(m_Panel2, "dbcombo", 83, 22);
  m_Tablecombo = MakeCombo(m_Panel2, "Tablecombo", 83, 46);
}

void TForm1::BuildInspector() {
  m_sg1 = new TStringGrid(m_Panel3);
  m_sg1->setObjectName(QStringLiteral("sg1"));
  ConfigureInspectorGrid(*m_sg1);
  TAlignLayout::SetAlign(m_sg1, alClient);

  m_bitbtn = new TFlatSpdBtn(m_Panel3);
  m_bitbtn->SetName(QStringLiteral("bitbtn"));
  ConfigureValueButton(*m_bitbtn);
  m_ellipbtn = new TFlatSpdBtn(m_Panel3);
  m_ellipbtn->SetName(QStringLiteral("ellipbtn"));
  ConfigureValueButton(*m_ellipbtn);

  m_inspector = std::make_unique<TPropertyInspector>(*m_sg1, *m_bitbtn, *m_ellipbtn, *m_Tessera1,
                                                     *m_Color1, *m_Font1);
}

void TForm1::BuildGrid(QWidget* client) {
  m_Tessera1 = new TTessera(client);
  m_Tessera1->setObjectName(QStringLiteral("Tessera1"));
  TAlignLayout::SetAlign(m_Tessera1, alClient);
  m_Tessera1->SetColor(clBtnFace);
  m_Tessera1->SetDataSource(m_DataSource1.get());
  m_Tessera1->SetColumnDialogFactory(Tcolprops::Factory());
  m_Tessera1->SetCellstyle(csNone);
  m_Tessera1->SetDefaultRowHeight(17);
  m_Tessera1->SetHTMLFileName(InitialHTMLFileName());
  m_Tessera1->SetHTMLCellSpacing(0);
  m_Tessera1->SetHTMLCellPadding(0);
  m_Tessera1->SetHTMLBorder(1);
  m_Tessera1->SetHTMLTableWidth(100);
  m_Tessera1->SetHTMLRelativeWidth(false);
  m_Tessera1->SetHTMLBreakAction(baNone);
  TFont titleFont;
  titleFont.SetColor(clWindowText);
  m_Tessera1->TitleFont().Assign(titleFont);
}

void TForm1::BuildMenu() {
  m_MainMenu1 = menuBar();
  m_MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  m_File1 = m_MainMenu1->addMenu(QStringLiteral("&File"));
  m_File1->setObjectName(QStringLiteral("File1"));
  m_OpenDatabaseFile1 = AddMenuCommand(*m_File1, "OpenDatabaseFile1", "&Open Database File…");
  m_OpenDatabaseFile1->setShortcut(QKeySequence::Open);
  m_OpenQuery1 = AddMenuCommand(*m_File1, "OpenQuery1", "Open &Query…");
  m_OpenQuery1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  m_Recent1 = m_File1->addMenu(QStringLiteral("&Recent"));
  m_Recent1->setObjectName(QStringLiteral("Recent1"));
  // A fixed set of items, filled in place: an item must not be deleted while it runs the
  // handler that changes the list.
  for (int i = 0; i < TRecentList::kDatabaseCapacity; ++i) {
    QAction* item = m_Recent1->addAction(QString());
    item->setObjectName(QStringLiteral("RecentItem%1").arg(i + 1));
    m_recentItems.push_back(item);
  }
  FillRecentMenu();
  m_LoadSettings1 = AddMenuCommand(*m_File1, "LoadSettings1", "&Load Settings…");
  m_SaveSettings1 = AddMenuCommand(*m_File1, "SaveSettings1", "Save &Settings…");
  m_File1->addSeparator();
  m_Exit1 = AddMenuCommand(*m_File1, "Exit1", "&Exit");
  m_GenerateHTML1 = AddMenuCommand(*m_File1, "GenerateHTML1", "&Generate HTML");
  m_Edit1 = m_MainMenu1->addMenu(QStringLiteral("&Edit"));
  m_Edit1->setObjectName(QStringLiteral("Edit1"));
  m_Record1 = m_MainMenu1->addMenu(QStringLiteral("&Record"));
  m_Record1->setObjectName(QStringLiteral("Record1"));
  m_recordCommands =
      std::make_unique<TRecordCommands>(*m_Tessera1, *m_DataSource1, *m_Edit1, *m_Record1);
  m_Data1 = m_MainMenu1->addMenu(QStringLiteral("&Data"));
  m_Data1->setObjectName(QStringLiteral("Data1"));
  m_dataCommands = std::make_unique<TDataCommands>(*m_Tessera1, *m_DataSource1, *m_Edit1, *m_Data1);
  // The title says when a filter is on and how many records pass.
  connect(m_dataCommands.get(), &TDataCommands::StatusChanged, this, [this](const QString& status) {
    setWindowTitle(status.isEmpty() ? kWindowTitle
                                    : QStringLiteral("%1 \u2014 %2").arg(kWindowTitle, status));
  });
  m_Settings1 = m_MainMenu1->addMenu(QStringLiteral("&Settings"));
  m_Settings1->setObjectName(QStringLiteral("Settings1"));
  m_Properties1 = AddMenuCommand(*m_Settings1, "Properties1", "&Properties");
  m_Help1 = m_MainMenu1->addMenu(QStringLiteral("&Help"));
  m_Help1->setObjectName(QStringLiteral("Help1"));
  m_About1 = AddMenuCommand(*m_Help1, "About1", "&About");
  m_Help2 = AddMenuCommand(*m_Help1, "Help2", "&Help");
  m_Tip1 = AddMenuCommand(*m_Help1, "Tip1", "&Tip");
}

void TForm1::ConnectHandlers() {
  // Only the user's choices start the change handling: activated, Enter and leaving a box
  // are never raised when the program sets a box's list, index or text.
  auto guarded = [this](void (TForm1::*handler)(QObject*), QObject* sender) {
    return [this, handler, sender] {
      TApplication::Guard([this, handler, sender] { (this->*handler)(sender); });
    };
  };
  connect(m_dbcombo, &QComboBox::activated, this, guarded(&TForm1::dbcomboChange, m_dbcombo));
  connect(m_Tablecombo, &QComboBox::activated, this,
          guarded(&TForm1::TablecomboChange, m_Tablecombo));
  for (QComboBox* combo : {m_dbcombo, m_Tablecombo}) {
    connect(combo->lineEdit(), &QLineEdit::returnPressed, this,
            [this, combo] { TApplication::Guard([this, combo] { ComboCommit(combo); }); });
    combo->installEventFilter(this);
  }

  m_FlatSpdBtn1->OnClick = [this](QObject* sender) {
    TApplication::Guard([this, sender] { FlatSpdBtn1Click(sender); });
  };
  m_FlatSpdBtn2->OnClick = [this](QObject* sender) {
    TApplication::Guard([this, sender] { FlatSpdBtn2Click(sender); });
  };

  connect(m_Exit1, &QAction::triggered, this, guarded(&TForm1::Exit1Click, m_Exit1));
  connect(m_GenerateHTML1, &QAction::triggered, this,
          guarded(&TForm1::FlatSpdBtn2Click, m_GenerateHTML1));
  connect(m_Properties1, &QAction::triggered, this,
          guarded(&TForm1::Properties1Click, m_Properties1));
  connect(m_About1, &QAction::triggered, this, guarded(&TForm1::About1Click, m_About1));
  connect(m_Help2, &QAction::triggered, this, guarded(&TForm1::Help2Click, m_Help2));
  connect(m_Tip1, &QAction::triggered, this, guarded(&TForm1::Tip1Click, m_Tip1));
  connect(m_OpenDatabaseFile1, &QAction::triggered, this,
          guarded(&TForm1::OpenDatabaseFile1Click, m_OpenDatabaseFile1));
  connect(m_OpenQuery1, &QAction::triggered, this, guarded(&TForm1::OpenQuery1Click, m_OpenQuery1));
  for (QAction* item : m_recentItems)
    connect(item, &QAction::triggered, this, guarded(&TForm1::RecentItemClick, item));
  connect(m_LoadSettings1, &QAction::triggered, this,
          guarded(&TForm1::LoadSettings1Click, m_LoadSettings1));
  connect(m_SaveSettings1, &QAction::triggered, this,
          guarded(&TForm1::SaveSettings1Click, m_SaveSettings1));

  // A file's entry shows its name; the box's tool tip gives the whole path.
  auto showFile = [this] { m_dbcombo->setToolTip(FileOfBox()); };
  connect(m_dbcombo, &QComboBox::currentIndexChanged, this, showFile);
  connect(m_dbcombo, &QComboBox::editTextChanged, this, showFile);
}

void TForm1::FillList(QComboBox* combo, const std::function<QStringList()>& names) {
  // The list is emptied before the names are asked for, so a failure leaves it empty;
  // the box's text is the user's and stays (a Qt combo box would clear or replace it).
  const QString text = combo->currentText();
  combo->clear();
  combo->setEditText(text);
  QStringList items = names();
  items.sort(Qt::CaseInsensitive);
  combo->addItems(items);
  combo->setCurrentIndex(-1);
  combo->setEditText(text);
  FitList(combo);
}

void TForm1::FitList(QComboBox* combo) {
  // The drop-down list is as wide as its longest name, so no name is cut short, but never
  // wider than the screen; the box itself keeps its stored width.
  QAbstractItemView* list = combo->view();
  int wanted = list->sizeHintForColumn(0) + 2 * list->frameWidth();
  if (list->verticalScrollBar()) wanted += list->verticalScrollBar()->sizeHint().width();
  if (const QScreen* screen = combo->screen())
    wanted = std::min(wanted, screen->availableGeometry().width());
  list->setMinimumWidth(std::max(wanted, combo->width()));
}

void TForm1::SizeWindow() {
  // A hidden Qt widget gets its resize event only when it is shown; the classic window
  // has its size, and every control its own, as soon as its native window exists, and
  // runs its first resize handling then, before the inspector's set-up. Lay the window
  // out now and hand every control its pending resize, parents before children (each
  // parent's resize lays its children out), as showing the window would.
  if (QLayout* layout = this->layout()) layout->activate();
  DeliverPendingResize(*this);
  for (QWidget* control : findChildren<QWidget*>()) DeliverPendingResize(*control);
  m_laidOutSize = size();
  FormResize();
}

void TForm1::FormCreate() {
  resize(kWidth, kHeight);  // the outer size while no frame is known

  TApplication::SetHelpFile(HelpFileFor(TApplication::ExeName()));

  SizeWindow();
  FillList(m_dbcombo, [] { return TSession::Instance().DatabaseNames(); });

  if (!m_Table1->DatabaseName().isEmpty()) {
    const QString database = m_Table1->DatabaseName();
    FillList(m_Tablecombo, [&database] {
      return TSession::Instance().TableNames(database, QStringLiteral("*.*"), true, false);
    });
  }

  try {
    m_Table1->Open();
  } catch (...) {
    // A stored table that cannot be opened, for whatever reason, is forgotten silently: the user
    // chooses one.
    m_Table1->SetDatabaseName(QString());
    m_Table1->SetTableName(QString());
  }

  m_dbcombo->setCurrentIndex(m_dbcombo->findText(m_Table1->DatabaseName(), Qt::MatchFixedString));
  m_Tablecombo->setCurrentIndex(
      m_Tablecombo->findText(m_Table1->TableName(), Qt::MatchFixedString));
  m_shownDatabaseIndex = m_dbcombo->currentIndex();
  m_shownDatabaseText = m_dbcombo->currentText();
  m_shownTableText = m_Tablecombo->currentText();

  m_inspector->Setup();
}

void TForm1::FormShow() { ShowTips(); }

void TForm1::FormResize() {
  // A Qt scroll area shows or hides its scroll bars from a queued call after its range
  // changed; the classic grid has done so before the window's resize handling runs, and
  // the layout pass must see the inspector's final client width.
  QCoreApplication::sendPostedEvents(m_sg1, QEvent::MetaCall);
  m_inspector->LayoutInspector();
}

void TForm1::FormActivate() {}

bool TForm1::SettlePendingEdit() {
  const TDataSetState state = m_Table1->State();
  if (state != dsEdit && state != dsInsert) return true;
  QMessageBox box(QMessageBox::Question, TApplication::Title(),
                  QStringLiteral("Save changes to this record?"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setDefaultButton(QMessageBox::Save);
  PrepareModalBox(box);
  switch (box.exec()) {
    case QMessageBox::Save: try { m_Table1->Post();
      } catch (const std::exception& e) {
        TApplication::ShowException(e);
        return false;
      }
      return true;
    case QMessageBox::Discard: m_Table1->Cancel(); return true;
    default: return false;
  }
}

void TForm1::RestoreBoxes() {
  m_dbcombo->setCurrentIndex(m_shownDatabaseIndex);
  m_dbcombo->setEditText(m_shownDatabaseText);
  m_Tablecombo->setCurrentIndex(m_Tablecombo->findText(m_shownTableText, Qt::MatchExactly));
  m_Tablecombo->setEditText(m_shownTableText);
}

void TForm1::ComboCommit(QComboBox* combo) {
  if (combo == m_dbcombo && combo->currentText() != m_shownDatabaseText) dbcomboChange(combo);
  else if (combo == m_Tablecombo && combo->currentText() != m_shownTableText)
    TablecomboChange(combo);
}

void TForm1::DropFailedDatabase() {
  const int index = m_dbcombo->currentIndex();
  if (!FileOfBox().isEmpty() && index != m_shownDatabaseIndex) {
    m_dbcombo->removeItem(index);
    if (m_shownDatabaseIndex > index) --m_shownDatabaseIndex;
  }
  RestoreBoxes();
}

void TForm1::dbcomboChange(QObject*) {
  if (!SettlePendingEdit()) {
    RestoreBoxes();
    return;
  }
  const QString database = DatabaseOfBox();
  QStringList tables;
  try {
    tables = TSession::Instance().TableNames(database, QStringLiteral("*.*"), true, false);
  } catch (...) {
    DropFailedDatabase();
    throw;
  }
  FillList(m_Tablecombo, [&tables] { return tables; });
  m_Table1->Close();
  m_Table1->SetDatabaseName(database);
  m_Table1->SetTableName(QString());
  m_Table1->SetSQL(QString());
  m_Table1->SetParams({});
  m_Tablecombo->setCurrentIndex(-1);
  m_Tablecombo->setEditText(QString());
  m_shownDatabaseIndex = m_dbcombo->currentIndex();
  m_shownDatabaseText = m_dbcombo->currentText();
  m_shownTableText.clear();
}

void TForm1::TablecomboChange(QObject*) {
  if (!SettlePendingEdit()) {
    RestoreBoxes();
    return;
  }
  m_shownTableText = m_Tablecombo->currentText();
  m_Table1->Close();
  m_Table1->SetDatabaseName(DatabaseOfBox());
  m_Table1->SetTableName(m_Tablecombo->currentText());
  m_Table1->SetSQL(QString());
  m_Table1->SetParams({});
  m_Table1->Open();
}

void TForm1::OpenQuery1Click(QObject*) {
  TQueryWindow window(
      DatabaseOfBox(), *m_recentQueries,
      [this](const QString& sql, const TQueryParams& params) { OpenQuery(sql, params); }, this);
  window.SetText(m_Table1->SQL());
  window.exec();
}

void TForm1::OpenQuery(const QString& sql, const TQueryParams& params) {
  if (!SettlePendingEdit()) return;
  const QString database = m_Table1->DatabaseName();
  const QString table = m_Table1->TableName();
  const QString previousSql = m_Table1->SQL();
  const TQueryParams previousParams = m_Table1->Params();
  const bool wasOpen = m_Table1->Active();
  m_Table1->Close();
  try {
    m_Table1->SetDatabaseName(DatabaseOfBox());
    m_Table1->SetTableName(QString());
    m_Table1->SetSQL(sql);
    m_Table1->SetParams(params);
    m_Table1->Open();
  } catch (...) {
    m_Table1->SetDatabaseName(database);
    m_Table1->SetTableName(table);
    m_Table1->SetSQL(previousSql);
    m_Table1->SetParams(previousParams);
    // What opened a moment ago normally opens again; when it does not, the grid stays
    // empty and the query's error, the one the user asked about, is the one reported.
    if (wasOpen) {
      try {
        m_Table1->Open();
      } catch (...) {
      }
    }
    throw;
  }
  QString firstLine;
  for (const QString& line : sql.split(QLatin1Char('\n')))
    if (!(firstLine = line.trimmed()).isEmpty()) break;
  m_Tablecombo->setCurrentIndex(-1);
  m_Tablecombo->setEditText(firstLine);
  m_shownTableText = firstLine;
}

void TForm1::FlatSpdBtn1Click(QObject*) {
  // The keyboard's place goes with the panel's controls to the grid, not into a panel
  // one pixel wide.
  if (m_Panel1->isAncestorOf(focusWidget())) m_Tessera1->setFocus(Qt::OtherFocusReason);
  m_Panel1->resize(kCollapsedWidth, m_Panel1->height());
}

void TForm1::FlatSpdBtn2Click(QObject*) {
  if (!SettlePendingEdit()) return;
  TExportProgressDialog progress(this, m_Tessera1);
  try {
    if (!m_Tessera1->GenerateHTML(&progress)) return;
  } catch (const EExportStopped& stopped) {
    // The user asked for the stop: told what became of the document, not warned of a fault.
    TApplication::ShowMessage(TApplication::ErrorText(stopped.Message()));
    return;
  }
  // One notice at a time: the latest export's.
  delete m_exportNotice;
  m_exportNotice =
      new TExportNotice(this, progress.Path(), progress.Written(), progress.Warnings());
  m_exportNotice->setAttribute(Qt::WA_DeleteOnClose);
  m_exportNotice->show();
}

void TForm1::Properties1Click(QObject*) { m_Panel1->resize(kPanel1Width, m_Panel1->height()); }

void TForm1::Exit1Click(QObject*) { close(); }

void TForm1::Help2Click(QObject*) {
  // The jump names no file and no topic; the help window does nothing with it.
  if (TApplication::HelpContents())
    TApplication::HelpCommand(HELP_COMMAND, QStringLiteral("JumpID(\"\",\"\")"));
}

void TForm1::Tip1Click(QObject*) { ShowTips(); }

void TForm1::About1Click(QObject*) { TApplication::ShowMessage(AboutText()); }

namespace {

// The settings file the user names in the file dialog; empty when cancelled.
QString AskSettingsFile(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setNameFilters(
      {QStringLiteral("Settings files (*.ini)"), QStringLiteral("All files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("ini"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void TForm1::LoadSettings1Click(QObject*) {
  const QString path =
      AskSettingsFile(this, QStringLiteral("Load Settings"), QFileDialog::AcceptOpen);
  if (path.isEmpty()) return;
  const std::vector<TSettingsFile::TEntry> entries = TSettingsFile::Read(path);
  // The columns first: they raise, before anything changed, for a field not shown.
  TSettingsFile::ApplyToColumns(entries, m_Tessera1->Columns());
  m_Tessera1->ChangeLook([&](TGridLook& look) { TSettingsFile::ApplyToLook(entries, look); });
  for (int row = 0; row < TPropertyInspector::kRowCount; ++row) m_inspector->ShowPropertyValue(row);
}

void TForm1::SaveSettings1Click(QObject*) {
  const QString path =
      AskSettingsFile(this, QStringLiteral("Save Settings"), QFileDialog::AcceptSave);
  if (path.isEmpty()) return;
  std::vector<TSettingsFile::TEntry> entries = TSettingsFile::OfLook(m_Tessera1->Look());
  const std::vector<TSettingsFile::TEntry> columns =
      TSettingsFile::OfColumns(m_Tessera1->Columns());
  entries.insert(entries.end(), columns.begin(), columns.end());
  TSettingsFile::Write(path, entries);
}

void TForm1::OpenDatabaseFile1Click(QObject*) {
  // The folder of the file opened last, else Qt's choice (the working folder).
  const QString folder =
      m_recent->Items().isEmpty() ? QString() : QFileInfo(m_recent->Items().front()).path();
  QFileDialog dialog(this, QStringLiteral("Open Database File"), folder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("SQLite databases (*.db *.sqlite *.sqlite3 *.db3)"),
                         QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  OpenDatabaseFile(dialog.selectedFiles().constFirst());
}

void TForm1::RecentItemClick(QObject* Sender) {
  const auto* item = qobject_cast<QAction*>(Sender);
  if (!item) return;
  const QString file = item->data().toString();
  if (!QFileInfo(file).isFile()) {
    m_recent->Remove(file);
    FillRecentMenu();
    throw Exception(
        QStringLiteral("Database file '%1' no longer exists; it was taken off the recent list")
            .arg(file));
  }
  OpenDatabaseFile(file);
}

void TForm1::OpenDatabaseFile(const QString& path) {
  if (!SettlePendingEdit()) return;
  const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  m_dbcombo->setCurrentIndex(FileEntry(file));
  dbcomboChange(m_dbcombo);
  m_recent->Add(file);
  FillRecentMenu();
}

void TForm1::OpenGiven(const QString& database, const QString& table) {
  if (!TApplication::Guard([this, &database] { ChooseDatabase(database); })) return;
  if (table.isEmpty()) return;
  TApplication::Guard([this, &table] {
    // A listed table is chosen by its entry; another name is typed, for the data layer to
    // refuse.
    const int index = m_Tablecombo->findText(table, Qt::MatchFixedString);
    m_Tablecombo->setCurrentIndex(index);
    if (index < 0) m_Tablecombo->setEditText(table);
    TablecomboChange(m_Tablecombo);
  });
}

void TForm1::ChooseDatabase(const QString& database) {
  for (int i = 0; i < m_dbcombo->count(); ++i) {
    if (m_dbcombo->itemData(i, kFileRole).isValid()) continue;
    if (m_dbcombo->itemText(i).compare(database, Qt::CaseInsensitive) == 0) {
      m_dbcombo->setCurrentIndex(i);
      dbcomboChange(m_dbcombo);
      return;
    }
  }
  if (QFileInfo(database).isFile()) {
    OpenDatabaseFile(database);
    return;
  }
  m_dbcombo->setCurrentIndex(-1);
  m_dbcombo->setEditText(database);
  dbcomboChange(m_dbcombo);
}

int TForm1::FileEntry(const QString& path) {
  // The same file reached by another path (a link, a folder link) is the same entry.
  const QString canonical = QFileInfo(path).canonicalFilePath();
  for (int i = 0; i < m_dbcombo->count(); ++i) {
    const QString entry = m_dbcombo->itemData(i, kFileRole).toString();
    if (entry.isEmpty()) continue;
    if (entry == path ||
        (!canonical.isEmpty() && QFileInfo(entry).canonicalFilePath() == canonical))
      return i;
  }
  const QString name = QFileInfo(path).fileName();
  int at = 0;
  while (at < m_dbcombo->count() && m_dbcombo->itemText(at).compare(name, Qt::CaseInsensitive) <= 0)
    ++at;
  m_dbcombo->insertItem(at, name, path);
  m_dbcombo->setItemData(at, path, Qt::ToolTipRole);
  FitList(m_dbcombo);
  return at;
}

QString TForm1::FileOfBox() const {
  const int index = m_dbcombo->currentIndex();
  if (index < 0 || m_dbcombo->itemText(index) != m_dbcombo->currentText()) return QString();
  return m_dbcombo->itemData(index, kFileRole).toString();
}

QString TForm1::DatabaseOfBox() const {
  const QString file = FileOfBox();
  return file.isEmpty() ? m_dbcombo->currentText() : file;
}

void TForm1::SetTabOrder() {
  for (TFlatSpdBtn* button : {m_bitbtn, m_ellipbtn, m_FlatSpdBtn2, m_FlatSpdBtn1})
    button->SetTabStop(true);
  QWidget* const order[] = {m_dbcombo, m_Tablecombo, m_Tessera1,    m_sg1,
                            m_bitbtn,  m_ellipbtn,   m_FlatSpdBtn2, m_FlatSpdBtn1};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    QWidget::setTabOrder(order[i], order[i + 1]);
}

void TForm1::FillRecentMenu() {
  const QStringList& files = m_recent->Items();
  for (int i = 0; i < static_cast<int>(m_recentItems.size()); ++i) {
    QAction* item = m_recentItems[i];
    const bool used = i < files.size();
    item->setVisible(used);
    item->setData(used ? files[i] : QString());
    // An ampersand in a path is a letter of it, not a mnemonic.
    QString path = used ? files[i] : QString();
    item->setText(used ? QStringLiteral("&%1 %2").arg(i + 1).arg(
                             path.replace(QLatin1Char('&'), QStringLiteral("&&")))
                       : QString());
  }
  m_Recent1->setEnabled(!files.isEmpty());
}

void TForm1::ShowTips() {
  if (!m_tipsForm) return;
  // Shown and brought to the front, not made active: the window manager activates a window
  // it maps as it sees fit, and asking as well makes it pass the activation back and forth
  // (tips, main window, tips), which would count as the user coming back to the tip.
  m_tipsForm->show();
  m_tipsForm->raise();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!SettlePendingEdit()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  if (event->isAccepted()) emit Closed();
}

void TForm1::showEvent(QShowEvent* event) {
  if (!m_centred && !event->spontaneous()) {
    m_centred = true;
    CentreOnScreen(*this);
    if (QWindow* window = windowHandle()) window->installEventFilter(this);
  }
  FitToFrame();
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) TApplication::Guard([this] { FormShow(); });
}

void TForm1::FitToFrame() {
  QWindow* window = windowHandle();
  if (m_frameFitted || !m_centred || !window) return;
  const QMargins margins = window->frameMargins();
  if (margins.isNull()) return;
  // Framed at last: the client area gives up what the frame takes, and the window is
  // centred again by its real outer size.
  m_frameFitted = true;
  window->removeEventFilter(this);
  // Still the creation's sizing, not the user's: a value button the set-up placed stays.
  const bool buttonShown = m_bitbtn->isVisible() || m_ellipbtn->isVisible();
  QRect outer(0, 0, kWidth, kHeight);
  if (const QScreen* screen = this->screen()) outer.moveCenter(screen->geometry().center());
  setGeometry(outer.marginsRemoved(margins));
  if (buttonShown) m_inspector->sg1Click(m_sg1);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Leaving a box commits its text; its own drop-down list, another window or the menu
  // taking the focus for a while does not.
  if ((watched == m_dbcombo || watched == m_Tablecombo) && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::MenuBarFocusReason) {
      // The member, not a cast of `watched`: a box being destroyed is no combo box any more.
      QComboBox* combo = watched == m_dbcombo ? m_dbcombo : m_Tablecombo;
      // After the focus has moved: a question or an error box must not open inside it.
      QTimer::singleShot(
          0, this, [this, combo] { TApplication::Guard([this, combo] { ComboCommit(combo); }); });
    }
  }
  // A window manager frames the window before it maps it, so the frame is known by the
  // first exposure; a window placed where it asked to be gets no move to say so.
  if (watched == windowHandle() && event->type() == QEvent::Expose) FitToFrame();
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  FitToFrame();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FitToFrame();
  // The deferred resize event of a window that was sized before it was shown repeats a
  // size FormResize has already handled: the size did not change.
  if (event->size() == m_laidOutSize) return;
  m_laidOutSize = event->size();
  TApplication::Guard([this] { FormResize(); });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (DraggedFile(*event).isEmpty()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString file = DraggedFile(*event);
  if (file.isEmpty()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // Opened once the drop is over: an error box inside it would keep the program the file
  // came from waiting for the drop's answer.
  QTimer::singleShot(
      0, this, [this, file] { TApplication::Guard([this, &file] { OpenDatabaseFile(file); }); });
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    TApplication::Guard([this] { FormActivate(); });
}
