#pragma once
#include "TRecordView.h"
#include <QObject>
#include <memory>

class QAction;
class QMenu;
class TDataSource;
class TFindDialog;
class TTable;
class TTessera;

// Sorting, filtering and finding the grid's records, all done by the database (see
// TTable::SetView and TTable::Find), so that they cost the same on a million rows:
//   Data, Sort Ascending (F6) and Sort Descending (Ctrl+F6) by the current column; with
//   Shift held (Shift+F6, Ctrl+Shift+F6, or Shift on the menu item) the column is added as
//   the next sort key. Unsort (Ctrl+F7). Filter... (Ctrl+Shift+L) and Remove Filter
//   (Ctrl+Shift+R).
//   Edit, Find... (Ctrl+F), Find Next (F3), Find Previous (Shift+F3).
// The commands apply to a table or view; a query sorts and filters in its own text. A
// failure shows in the error box and leaves the table as it was.
class TDataCommands : public QObject {
  Q_OBJECT
public:
  TDataCommands(TTessera& grid, TDataSource& source, QMenu& editMenu, QMenu& dataMenu);
  ~TDataCommands() override;
  TDataCommands(const TDataCommands&) = delete;
  TDataCommands& operator=(const TDataCommands&) = delete;

  // Enables each command by the dataset (the data source's notices call it).
  void UpdateActions();
  // Sorts by the current column, as the menu commands do; `add` keeps the keys there are.
  void Sort(bool descending, bool add);
  void SetFilter(const std::vector<TFilterCondition>& filter);
  // Moves to the next record that holds the text; says so when none does.
  void Find(const TFindRequest& request);

signals:
  // What the window's status line says of the records shown: that a filter is on and how
  // many records pass, empty when there is no filter.
  void StatusChanged(const QString& status);

private:
  class TLink;
  TTable* OpenTable() const;
  void ApplyView(const TRecordView& view);
  void CountFiltered();

  TTessera& m_grid;
  std::unique_ptr<TLink> m_link;
  TFindDialog* m_findDialog = nullptr;
  TFindRequest m_lastFind;
  QAction* m_sortAscending;
  QAction* m_sortDescending;
  QAction* m_unsort;
  QAction* m_filter;
  QAction* m_removeFilter;
  QAction* m_find;
  QAction* m_findNext;
  QAction* m_findPrevious;
};
