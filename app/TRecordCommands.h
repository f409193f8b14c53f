#pragma once
#include <QObject>
#include <memory>

class QAction;
class QMenu;
class TDataSet;
class TDataSource;
class TTessera;

// The commands on the grid's current record: Record, Save (Ctrl+S), Cancel Changes
// (Escape), Refresh (F5), Insert (Insert), Delete (Ctrl+Delete, after the grid's
// question) and Go to Record (Ctrl+G, by its number), and Edit, Set to Null. Each works as the
// grid's own key does (its failures in the error box) and is enabled only while it can apply to
// what the data source shows: an open dataset for Refresh, a record being changed for Save and
// Cancel Changes, a dataset that can be changed for Insert, Delete (which also needs a record) and
// Set to Null. Escape, Insert and Ctrl+Delete act only while the focus is in the grid (the boxes
// and the inspector keep those keys); Ctrl+S and F5 act anywhere in the window.
class TRecordCommands : public QObject {
  Q_OBJECT
public:
  // Fills the two menus; the grid shows `source`, which outlives this object.
  TRecordCommands(TTessera& grid, TDataSource& source, QMenu& editMenu, QMenu& recordMenu);
  ~TRecordCommands() override;
  TRecordCommands(const TRecordCommands&) = delete;
  TRecordCommands& operator=(const TRecordCommands&) = delete;

  QAction* Save() const { return m_save; }
  QAction* CancelChanges() const { return m_cancel; }
  QAction* Refresh() const { return m_refresh; }
  QAction* Insert() const { return m_insert; }
  QAction* Delete() const { return m_delete; }
  QAction* SetToNull() const { return m_setNull; }
  QAction* GoToRecord() const { return m_goTo; }

  // Enables each command by the dataset's state (the data source's notices call it).
  void UpdateActions();

private:
  class TLink;
  TDataSet* OpenDataSet() const;

  TTessera& m_grid;
  std::unique_ptr<TLink> m_link;
  QAction* m_save;
  QAction* m_cancel;
  QAction* m_refresh;
  QAction* m_insert;
  QAction* m_delete;
  QAction* m_setNull;
  QAction* m_goTo;
};
