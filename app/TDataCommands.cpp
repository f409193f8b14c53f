/*
 * Turns the menu commands into changes of the open table's TRecordView, which holds the sort keys
 * and the filter. Sort, Unsort and SetFilter start from the current view, keep the part they do
 * not change, and pass the result to ApplyView, which sets it and refreshes the actions and the
 * filter count. Find asks the table directly and remembers its request for Find Next and Find
 * Previous. A data link keeps the enabled states in step with the dataset.
 */
#include "TDataCommands.h"

#include "MenuCommand.h"
#include "TApplication.h"
#include "TDataLink.h"
#include "TField.h"
#include "TFilterDialog.h"
#include "TFindDialog.h"
#include "TTable.h"
#include "tessera.h"

#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

class TDataCommands::TLink : public TDataLink {
public:
  explicit TLink(TDataCommands& commands) : m_commands(commands) {}

protected:
  void ActiveChanged() override {
    m_commands.UpdateActions();
    m_commands.CountFiltered();
  }
  // The filter count is not renewed here, since it may read every row.
  void DataSetChanged() override { m_commands.UpdateActions(); }

private:
  TDataCommands& m_commands;
};

TDataCommands::TDataCommands(TTessera& grid, TDataSource& source, QMenu& editMenu, QMenu& dataMenu)
    : m_grid(grid), m_link(std::make_unique<TLink>(*this)) {
  m_sortAscending =
      AddMenuCommand(dataMenu, "SortAscending1", "Sort &Ascending",
                     {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)});
  m_sortDescending = AddMenuCommand(
      dataMenu, "SortDescending1", "Sort &Descending",
      {QKeySequence(Qt::CTRL | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6)});
  m_unsort = AddMenuCommand(dataMenu, "Unsort1", "&Unsort", {QKeySequence(Qt::CTRL | Qt::Key_F7)});
  dataMenu.addSeparator();
  m_filter = AddMenuCommand(dataMenu, "Filter1", "&Filter\u2026",
                            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)});
  m_removeFilter = AddMenuCommand(dataMenu, "RemoveFilter1", "&Remove Filter",
                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)});
  editMenu.addSeparator();
  m_find = AddMenuCommand(editMenu, "Find1", "&Find\u2026", {QKeySequence(Qt::CTRL | Qt::Key_F)});
  m_findNext = AddMenuCommand(editMenu, "FindNext1", "Find Ne&xt", {QKeySequence(Qt::Key_F3)});
  m_findPrevious = AddMenuCommand(editMenu, "FindPrevious1", "Find Pre&vious",
                                  {QKeySequence(Qt::SHIFT | Qt::Key_F3)});

  // Shift held when the command comes, from the keyboard or the menu, adds a sort key.
  auto adding = [] { return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); };
  connect(m_sortAscending, &QAction::triggered, this, [this, adding] { Sort(false, adding()); });
  connect(m_sortDescending, &QAction::triggered, this, [this, adding] { Sort(true, adding()); });
  connect(m_unsort, &QAction::triggered, this, [this] {
    // The empty first member drops all sort keys; the filter is carried over, because SetView
    // takes the whole view.
    if (TTable* table = OpenTable()) ApplyView({{}, table->View().filter});
  });
  connect(m_filter, &QAction::triggered, this, [this] {
    TTable* table = OpenTable();
    if (!table) return;
    const TField* current = m_grid.SelectedField();
    TFilterDialog dialog(&m_grid, *table, table->View().filter,
                         current ? current->FieldName() : QString());
    if (dialog.exec() == QDialog::Accepted) SetFilter(dialog.Filter());
  });
  connect(m_removeFilter, &QAction::triggered, this, [this] { SetFilter({}); });
  connect(m_find, &QAction::triggered, this, [this] {
    // The dialog is made on first use and then kept as a child of the grid. Its callbacks hold
    // `this`, so they must not run after these commands are gone. The second one reads the current
    // column when it is called, not when the dialog is made.
    if (!m_findDialog) {
      m_findDialog = new TFindDialog(
          &m_grid, [this](const TFindRequest& request) { Find(request); },
          [this] {
            const TField* field = m_grid.SelectedField();
            return field ? field->FieldName() : QString();
          });
    }
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
  });
  connect(m_findNext, &QAction::triggered, this, [this] {
    // The copy keeps the rest of the last request and sets only the direction, so F3 and Shift+F3
    // can alternate on the same text.
    TFindRequest request = m_lastFind;
    request.backwards = false;
    Find(request);
  });
  connect(m_findPrevious, &QAction::triggered, this, [this] {
    TFindRequest request = m_lastFind;
    request.backwards = true;
    Find(request);
  });
  // The link is connected after the actions exist, because its notices run UpdateActions, which
  // dereferences all of them.
  m_link->SetDataSource(&source);
  UpdateActions();
}

// Defined here, where TLink is complete, as the unique_ptr to it needs for deletion.
TDataCommands::~TDataCommands() = default;

// The gate for the commands: null when there is no dataset, when it is not a TTable, when it is
// closed, or when it carries SQL text of its own. Callers look the table up each time instead of
// keeping the pointer.
TTable* TDataCommands::OpenTable() const {
  auto* table = dynamic_cast<TTable*>(m_link->DataSet());
  return table && table->Active() && table->SQL().isEmpty() ? table : nullptr;
}

void TDataCommands::UpdateActions() {
  const TTable* table = OpenTable();
  const bool sorted = table && !table->View().sort.empty();
  const bool filtered = table && !table->View().filter.empty();
  for (QAction* action : {m_sortAscending, m_sortDescending, m_filter})
    action->setEnabled(table != nullptr);
  m_unsort->setEnabled(sorted);
  m_removeFilter->setEnabled(filtered);
  m_find->setEnabled(table != nullptr);
  m_findNext->setEnabled(table && !m_lastFind.text.isEmpty());
  m_findPrevious->setEnabled(table && !m_lastFind.text.isEmpty());
}

// Guard catches a failure of SetView. The two calls after it run in either case and read the view
// back from the table, so the menu and the status line follow what the table holds, not what was
// asked for.
void TDataCommands::ApplyView(const TRecordView& view) {
  TTable* table = OpenTable();
  if (!table) return;
  TApplication::Guard([&] { table->SetView(view); });
  UpdateActions();
  CountFiltered();
}

// With the keys NAME and AREA both ascending, a descending sort on NAME with `add` gives NAME
// descending, then AREA ascending. Without `add` the list is emptied first, so the column is not
// found and becomes the only key.
void TDataCommands::Sort(bool descending, bool add) {
  TTable* table = OpenTable();
  const TField* field = m_grid.SelectedField();
  if (!table || !field) return;
  TRecordView view = table->View();
  if (!add) view.sort.clear();
  // A column already a key changes its direction where it stands.
  auto known = std::find_if(view.sort.begin(), view.sort.end(), [&](const TSortKey& key) {
    return key.field.compare(field->FieldName(), Qt::CaseInsensitive) == 0;
  });
  if (known != view.sort.end()) known->descending = descending;
  else view.sort.push_back({field->FieldName(), descending});
  ApplyView(view);
}

void TDataCommands::SetFilter(const std::vector<TFilterCondition>& filter) {
  TTable* table = OpenTable();
  if (!table) return;
  ApplyView({table->View().sort, filter});
}

void TDataCommands::Find(const TFindRequest& request) {
  TTable* table = OpenTable();
  if (!table || request.text.isEmpty()) return;
  // Stored before the search, so that Find Next and Find Previous are enabled and can repeat the
  // text even when this search fails or finds nothing.
  m_lastFind = request;
  UpdateActions();
  bool found = true;
  // A failed search returns here, so the user does not also get the message that no record
  // matches.
  if (!TApplication::Guard([&] { found = table->Find(request); })) return;
  // The box opens over the find dialog while that is visible, otherwise over the grid. Both texts
  // go into one arg() call, so a "%1" typed as search text is shown as it is.
  if (!found)
    QMessageBox::information(
        m_findDialog && m_findDialog->isVisible() ? static_cast<QWidget*>(m_findDialog)
                                                  : static_cast<QWidget*>(&m_grid),
        TApplication::Title(),
        QStringLiteral("No record %1 this one holds \u201c%2\u201d")
            .arg(request.backwards ? QStringLiteral("before") : QStringLiteral("after"),
                 request.text));
}

// Without a filter the empty status clears the line. With one, a provisional text goes out at once
// and the number follows from the event loop.
void TDataCommands::CountFiltered() {
  TTable* table = OpenTable();
  if (!table || table->View().filter.empty()) {
    emit StatusChanged(QString());
    return;
  }
  emit StatusChanged(QStringLiteral("Filter on: counting the records that pass\u2026"));
  // Counted once the grid has painted its first rows: a count may read every row.
  QTimer::singleShot(0, this, [this] {
    // The table is looked up again because it may have been closed, or its filter removed, before
    // the timer fired. With `this` as its context, the timer drops the call once the commands are
    // destroyed.
    TTable* shown = OpenTable();
    if (!shown || shown->View().filter.empty()) return;
    int count = 0;
    if (!TApplication::Guard([&] { count = shown->RecordCount(); })) return;
    emit StatusChanged(QStringLiteral("Filter on: %1 %2 pass")
                           .arg(QLocale().toString(count),
                                count == 1 ? QStringLiteral("record") : QStringLiteral("records")));
  });
}
