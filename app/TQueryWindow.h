#pragma once
#include "TQueryParams.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TRecentList;

// The window of File, Open Query: a SQL editor in a monospaced font, the database's
// tables and views (a table's columns beneath it) to insert at the cursor, a table of
// parameters (NAME / VALUE rows, bound by name, never written into the text) and the
// queries run last.
//
// Run (the button, Ctrl+Enter) hands the text and the parameters to the runner. When the
// runner raises, the window stays open and shows the message; a message that names a
// place ("(at character N)", counted from 1) puts the editor's cursor there, and one
// that names a parameter without a value adds its row. When it succeeds, the text
// becomes the newest of the recent queries and the window closes (accepted). Close and
// Escape close it without running anything.
//
// The runner and the recent list are the caller's and must outlive the window.
class TQueryWindow : public QDialog {
  Q_OBJECT
public:
  // Opens the query in the program's grid; raises what the opening raises.
  using TRunner = std::function<void(const QString& sql, const TQueryParams& params)>;

  // `database` is the one the query runs on: its tables are listed (a failure to list
  // them is shown in the window, which still opens) and its columns read on demand.
  TQueryWindow(const QString& database, TRecentList& recent, TRunner runner,
               QWidget* parent = nullptr);
  ~TQueryWindow() override;
  TQueryWindow(const TQueryWindow&) = delete;
  TQueryWindow& operator=(const TQueryWindow&) = delete;

  // The text, and the parameters as run: names without their ':', '@', '$' or '?'.
  QString Text() const;
  void SetText(const QString& text);
  TQueryParams Params() const;

  // Runs the text as described above; a text of blanks only runs nothing.
  void Run();
  // Inserts the chosen name of the list at the editor's cursor, quoted where it must be.
  void InsertName();

  // Controls, by their object names.
  QPlainTextEdit* Editor() const { return m_editor; }
  QTreeWidget* Names() const { return m_names; }
  QTableWidget* ParamTable() const { return m_params; }
  QComboBox* RecentQueries() const { return m_recentBox; }
  QLabel* ErrorLabel() const { return m_error; }
  QPushButton* RunButton() const { return m_run; }
  QPushButton* InsertButton() const { return m_insert; }
  QPushButton* CloseButton() const { return m_close; }

  // How a table or column name goes into the text: as it is when it is made of lower-case
  // letters, digits and underscores (not starting with a digit), else in double quotes,
  // each part of a schema-qualified name on its own.
  static QString QuotedName(const QString& name);

private:
  void BuildControls();
  void ListTables();
  // Reads the columns of a table's entry once, as its children.
  void ListColumns(QTreeWidgetItem* table);
  void FillRecent();
  void ShowError(const QString& message);
  void AddParamRow(const QString& name);

  QString m_database;
  TRecentList& m_recent;
  TRunner m_runner;
  QComboBox* m_recentBox = nullptr;
  QTreeWidget* m_names = nullptr;
  QPushButton* m_insert = nullptr;
  QPlainTextEdit* m_editor = nullptr;
  QTableWidget* m_params = nullptr;
  QPushButton* m_addParam = nullptr;
  QPushButton* m_removeParam = nullptr;
  QLabel* m_error = nullptr;
  QPushButton* m_run = nullptr;
  QPushButton* m_close = nullptr;
};
