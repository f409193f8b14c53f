#pragma once
#include "TFont.h"
#include "TQueryParams.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QWidget;
class TColorDialog;
class TCustomPanel;
class TDataSource;
class TExportNotice;
class TFlatSpdBtn;
class TFontDialog;
class TPropertyInspector;
class TRecentList;
class TDataCommands;
class TRecordCommands;
class TStringGrid;
class TTable;
class TTessera;
class TTipsForm;

// The program's main window: a left panel (database and table boxes, the property
// inspector, the "GenerateHTML" button) beside the grid Tessera1, which shows Table1
// through DataSource1, and the main menu with the same commands.
//
// Construction builds every component with its stored settings and then runs
// FormCreate. A failure inside FormCreate, or inside any handler started by the user,
// ends that handling at the failing step and is shown in the application's error box;
// what the earlier steps changed stays changed.
//
// Database files: File, Open Database File (a file dialog), a file dropped on the window,
// the command line (OpenGiven) and File, Recent each make the file an entry of the
// Database box, shown by its file name with its path as the tool tip (one entry per
// file), choose it and run dbcomboChange on it, as the user's choice of an alias does;
// the table's database name is then the file's path. Each file so listed is remembered
// among the recent databases (TRecentList), kept between runs.
//
// Queries: File, Open Query runs a query into the grid (OpenQuery); the queries run are
// kept between runs as another recent list, offered in the query window.
//
// The Database and Table boxes run their change handling when the user commits a choice:
// picks an entry from the list (or steps to one with the arrow keys), presses Enter, or
// leaves the box (Tab, a click elsewhere) after changing its text; typing alone opens
// nothing. A database that cannot be listed does not stay in the box: the boxes go back to
// what the grid shows, and a file's entry leaves the list.
//
// Keyboard: Tab goes Database, Table, grid, inspector, its value button, GenerateHTML, X;
// inside the grid Tab moves between cells and Ctrl+Tab / Ctrl+Shift+Tab leave it.
// Record commands (the Record menu and Edit, Set to Null) are TRecordCommands'. After an
// export the program tells where it went (TExportNotice).
//
// Ownership: the window owns all of its components; the tips window passed to
// SetTipsForm is the caller's and must outlive the window's last show or Tip command.
class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  // Tessera1's HTMLFileName at start-up: "HTM1.htm" in the system's temporary directory
  // (QDir::tempPath(), so $TMPDIR moves it).
  static QString InitialHTMLFileName();
  // The help file: "tessera-help.html" in the executable's directory (one separator
  // between), or in the installed data folder when it lies there (ShippedFiles).
  static QString HelpFileFor(const QString& exeName);

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The window's stored font ("MS Sans Serif", height -11, clWindowText), which its
  // labels and boxes draw with; the name is kept, the system's sans-serif face draws it.
  const TFont& Font() const { return m_font; }

  // The window shown by FormShow and by Help, Tip; may be null (nothing is shown).
  void SetTipsForm(TTipsForm* tipsForm) { m_tipsForm = tipsForm; }

  // Components, by their object names.
  TCustomPanel* Panel1() const { return m_Panel1; }
  TCustomPanel* Panel2() const { return m_Panel2; }
  TCustomPanel* Panel3() const { return m_Panel3; }
  TCustomPanel* Panel4() const { return m_Panel4; }
  TCustomPanel* Panel5() const { return m_Panel5; }
  TFlatSpdBtn* FlatSpdBtn1() const { return m_FlatSpdBtn1; }
  TFlatSpdBtn* FlatSpdBtn2() const { return m_FlatSpdBtn2; }
  QLabel* Label1() const { return m_Label1; }
  QLabel* Label2() const { return m_Label2; }
  QComboBox* dbcombo() const { return m_dbcombo; }
  QComboBox* Tablecombo() const { return m_Tablecombo; }
  TStringGrid* sg1() const { return m_sg1; }
  TFlatSpdBtn* bitbtn() const { return m_bitbtn; }
  TFlatSpdBtn* ellipbtn() const { return m_ellipbtn; }
  TTessera* Tessera1() const { return m_Tessera1; }
  TTable* Table1() const { return m_Table1.get(); }
  TDataSource* DataSource1() const { return m_DataSource1.get(); }
  QMenuBar* MainMenu1() const { return m_MainMenu1; }
  QAction* OpenDatabaseFile1() const { return m_OpenDatabaseFile1; }
  QAction* OpenQuery1() const { return m_OpenQuery1; }
  QAction* LoadSettings1() const { return m_LoadSettings1; }
  QAction* SaveSettings1() const { return m_SaveSettings1; }
  QMenu* Recent1() const { return m_Recent1; }
  QAction* Exit1() const { return m_Exit1; }
  QAction* GenerateHTML1() const { return m_GenerateHTML1; }
  QAction* Properties1() const { return m_Properties1; }
  QAction* About1() const { return m_About1; }
  QAction* Help2() const { return m_Help2; }
  QAction* Tip1() const { return m_Tip1; }

  // Handlers, each named after the control and the event it handles. Each raises what fails; the
  // connections made by the window route every failure to the error box.
  void FormCreate();
  void FormShow();
  void FormResize();
  void FormActivate();
  void dbcomboChange(QObject* Sender);
  void TablecomboChange(QObject* Sender);
  void FlatSpdBtn1Click(QObject* Sender);
  void FlatSpdBtn2Click(QObject* Sender);
  void Properties1Click(QObject* Sender);
  void Exit1Click(QObject* Sender);
  void Help2Click(QObject* Sender);
  void Tip1Click(QObject* Sender);
  void About1Click(QObject* Sender);
  // Asks for a file in the file dialog (SQLite files, or all files) and opens it; a
  // cancelled dialog does nothing.
  void OpenDatabaseFile1Click(QObject* Sender);
  // Opens the query window (TQueryWindow) on the Database box's database, with the grid's
  // query in its editor when the grid shows one; the window runs its queries through
  // OpenQuery.
  void OpenQuery1Click(QObject* Sender);
  // Ask for a settings file (TSettingsFile, the same that tessera-export reads and
  // writes) in the file dialog. Load sets its grid settings on the grid and its column
  // properties on the columns of their fields, all or nothing: a file that cannot be
  // read, or that names a field the grid does not show, changes nothing and raises. Save
  // writes every grid setting and what the columns hold as their own. A cancelled dialog
  // does nothing.
  void LoadSettings1Click(QObject* Sender);
  void SaveSettings1Click(QObject* Sender);
  // Sender is an item of File, Recent: its file is opened, or, when it no longer exists,
  // taken off the list, which raises to say so.
  void RecentItemClick(QObject* Sender);

  // Makes `path` (resolved against the working folder) an entry of the Database box,
  // chooses it and runs dbcomboChange; once its tables are listed, it becomes the first
  // of the recent databases. Raises what dbcomboChange raises.
  void OpenDatabaseFile(const QString& path);
  // Puts the query's records into the grid: Table1 is opened on `sql` with `params` on
  // the Database box's database, read-only, and the Table box shows the query's first
  // line (not an entry of its list); choosing a table there goes back to tables. Raises
  // what the opening raises, and then Table1 is back on what it showed before.
  void OpenQuery(const QString& sql, const TQueryParams& params);
  // Opens what the command line names, after start-up: `database` is chosen as the user
  // would choose it (an alias's entry; else an existing file, as by OpenDatabaseFile;
  // else the name is typed into the box, for the data layer to refuse), then `table`
  // (when given) in the Table box. A failure is shown in the error box and ends the
  // opening there: a database that cannot be listed is not asked for a table.
  void OpenGiven(const QString& database, const QString& table);

  // The About box's text: four lines joined by CR LF.
  static QString AboutText();

signals:
  // The window was closed (File, Exit or the close box): the program ends.
  void Closed();

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  // One local file dragged over the window is taken (as a copy: the source keeps it);
  // anything else is refused.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // A record with a change not yet written is never dropped without a word: asks "Save
  // changes to this record?" (Save, Discard, Cancel) when Table1 is editing. Save posts
  // (a refused post is shown and counts as Cancel), Discard cancels the edit; returns
  // whether the caller may go on.
  bool SettlePendingEdit();
  // Puts the boxes back to what the grid shows, after the user cancelled a change.
  void RestoreBoxes();
  // The user committed the text of a box by Enter or by leaving it: its change handling
  // runs when the text is not what the grid shows.
  void ComboCommit(QComboBox* combo);
  // The Database box's choice could not be listed: a file's entry (not the one the grid
  // shows) leaves the list, and the boxes show what the grid shows.
  void DropFailedDatabase();
  // Tab's order through the window's controls, flat buttons included.
  void SetTabOrder();
  void BuildPanels(QWidget* client);
  void BuildDatabaseBoxes();
  void BuildInspector();
  void BuildGrid(QWidget* client);
  void BuildMenu();
  void ConnectHandlers();
  // The first sizing of the window: lays the components out and runs FormResize,
  // as the classic window does when its native window gets its first size.
  void SizeWindow();
  // Refills a box's list with `names()`, sorted without regard to case, leaving no entry
  // selected and the box's text as it was.
  void FillList(QComboBox* combo, const std::function<QStringList()>& names);
  // Makes the drop-down list wide enough for its longest entry.
  static void FitList(QComboBox* combo);
  // The Database box's entry for the file `path` (absolute), added in its sorted place
  // when the box has none.
  int FileEntry(const QString& path);
  // The file behind the Database box's text: the chosen entry's, while the text is that
  // entry's name; else empty.
  QString FileOfBox() const;
  // What the Database box names for the data layer: the file behind it, else its text.
  QString DatabaseOfBox() const;
  void ChooseDatabase(const QString& database);
  void FillRecentMenu();
  void ShowTips();

  QWidget* m_client = nullptr;
  TCustomPanel* m_Panel1 = nullptr;
  TCustomPanel* m_Panel2 = nullptr;
  TCustomPanel* m_Panel3 = nullptr;
  TCustomPanel* m_Panel4 = nullptr;
  TCustomPanel* m_Panel5 = nullptr;
  TFlatSpdBtn* m_FlatSpdBtn1 = nullptr;
  TFlatSpdBtn* m_FlatSpdBtn2 = nullptr;
  QLabel* m_Label1 = nullptr;
  QLabel* m_Label2 = nullptr;
  QComboBox* m_dbcombo = nullptr;
  QComboBox* m_Tablecombo = nullptr;
  TStringGrid* m_sg1 = nullptr;
  TFlatSpdBtn* m_bitbtn = nullptr;
  TFlatSpdBtn* m_ellipbtn = nullptr;
  TTessera* m_Tessera1 = nullptr;
  TColorDialog* m_Color1 = nullptr;
  TFontDialog* m_Font1 = nullptr;
  // The table outlives the grid's data link: the grid is a child widget destroyed in
  // ~QWidget, after these members would be; ~TForm1 therefore destroys the children
  // first (see TForm1.cpp).
  std::unique_ptr<TTable> m_Table1;
  std::unique_ptr<TDataSource> m_DataSource1;
  std::unique_ptr<TPropertyInspector> m_inspector;
  QMenuBar* m_MainMenu1 = nullptr;
  QMenu* m_File1 = nullptr;
  QMenu* m_Edit1 = nullptr;
  QMenu* m_Record1 = nullptr;
  std::unique_ptr<TRecordCommands> m_recordCommands;
  std::unique_ptr<TDataCommands> m_dataCommands;
  QMenu* m_Data1 = nullptr;
  QPointer<TExportNotice> m_exportNotice;
  QMenu* m_Settings1 = nullptr;
  QMenu* m_Help1 = nullptr;
  QAction* m_Exit1 = nullptr;
  QAction* m_GenerateHTML1 = nullptr;
  QAction* m_Properties1 = nullptr;
  QAction* m_About1 = nullptr;
  QAction* m_Help2 = nullptr;
  QAction* m_Tip1 = nullptr;
  QAction* m_OpenDatabaseFile1 = nullptr;
  QMenu* m_Recent1 = nullptr;
  std::vector<QAction*> m_recentItems;  // one per place of the list, hidden while unused
  std::unique_ptr<TRecentList> m_recent;
  QAction* m_OpenQuery1 = nullptr;
  QAction* m_LoadSettings1 = nullptr;
  QAction* m_SaveSettings1 = nullptr;
  std::unique_ptr<TRecentList> m_recentQueries;  // the query window's list

  TFont m_font;
  TTipsForm* m_tipsForm = nullptr;
  QSize m_laidOutSize;     // the size the last FormResize ran for
  bool m_centred = false;  // centred on the screen at the first showing
  // The outer size is the stored one, frame included; the frame is known only once the
  // window manager has framed the shown window (bare X never does: no frame).
  void FitToFrame();
  bool m_frameFitted = false;
  // What the boxes showed when the grid last changed to what it shows.
  int m_shownDatabaseIndex = -1;
  QString m_shownDatabaseText;
  QString m_shownTableText;
};
