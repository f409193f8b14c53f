/*
 * Adds the record commands to the Edit and Record menus and keeps them enabled according to the
 * state of the dataset behind the grid. A private data link listens to the data source, and each
 * of its notifications makes UpdateActions work out all the enabled states afresh. Save, Refresh
 * and Go to Record act on the dataset directly, wrapped in TApplication::Guard, while the other
 * commands are passed to the grid. The actions must exist before the link is attached, since a
 * notification uses them.
 */
#include "TRecordCommands.h"

#include "MenuCommand.h"
#include "TApplication.h"
#include "TDataLink.h"
#include "TDataSet.h"
#include "tessera.h"

#include <QAction>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>

// Follows the data source, so the commands are enabled as the dataset changes.
class TRecordCommands::TLink : public TDataLink {
public:
  explicit TLink(TRecordCommands& commands) : m_commands(commands) {}

protected:
  void ActiveChanged() override { m_commands.UpdateActions(); }
  void DataSetChanged() override { m_commands.UpdateActions(); }
  void EditingChanged() override { m_commands.UpdateActions(); }

private:
  TRecordCommands& m_commands;
};

namespace {

// What Go to Record asks: a record number from 1 to `count`, starting at `current`;
// false when the user cancels.
bool AskRecordNumber(QWidget* parent, int current, int count, int& number) {
  // count must be at least 1, because std::clamp needs a lower bound no greater than the upper;
  // the caller leaves early on an empty dataset. A current of 0 starts the box at 1. number is to
  // be used only when the result is true.
  bool ok = false;
  number = QInputDialog::getInt(parent, QStringLiteral("Go to Record"),
                                QStringLiteral("Record number (1 to %1):").arg(count),
                                std::clamp(current, 1, count), 1, count, 1, &ok);
  return ok;
}

// A key the grid shares with the other controls works as this command only in the grid.
void GridOnly(QAction* action, TTessera& grid) {
  // With this context the key fires only while the grid or one of its children has the focus, and
  // that requires the action to be added to the grid as well as to the menu.
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  grid.addAction(action);
}

}  // namespace

TRecordCommands::TRecordCommands(TTessera& grid, TDataSource& source, QMenu& editMenu,
                                 QMenu& recordMenu)
    : m_grid(grid), m_link(std::make_unique<TLink>(*this)) {
  m_save = AddMenuCommand(recordMenu, "Save1", "&Save", {QKeySequence(Qt::CTRL | Qt::Key_S)});
  m_cancel = AddMenuCommand(recordMenu, "CancelChanges1", "&Cancel Changes",
                            {QKeySequence(Qt::Key_Escape)});
  m_refresh = AddMenuCommand(recordMenu, "Refresh1", "&Refresh", {QKeySequence(Qt::Key_F5)});
  recordMenu.addSeparator();
  m_insert = AddMenuCommand(recordMenu, "Insert1", "&Insert", {QKeySequence(Qt::Key_Insert)});
  m_delete =
      AddMenuCommand(recordMenu, "Delete1", "&Delete", {QKeySequence(Qt::CTRL | Qt::Key_Delete)});
  recordMenu.addSeparator();
  m_goTo = AddMenuCommand(recordMenu, "GoToRecord1", "&Go to Record\u2026",
                          {QKeySequence(Qt::CTRL | Qt::Key_G)});
  m_setNull = AddMenuCommand(editMenu, "SetToNull1", "Set to &Null");
  // Escape, Insert and Ctrl+Delete also have a meaning in text controls, so they are confined to
  // the grid.
  for (QAction* action : {m_cancel, m_insert, m_delete}) GridOnly(action, m_grid);

  // Wraps a command so that each trigger runs it through TApplication::Guard. The command is
  // captured by value, as the connection outlives this constructor.
  auto guarded = [](auto command) { return [command] { TApplication::Guard(command); }; };
  connect(m_save, &QAction::triggered, this, guarded([this] {
            // The dataset is looked up at each trigger, not kept, so a source that has since
            // closed or changed its dataset is handled.
            if (TDataSet* dataSet = OpenDataSet()) dataSet->Post();
          }));
  connect(m_cancel, &QAction::triggered, this, [this] { m_grid.CancelRecord(); });
  connect(m_refresh, &QAction::triggered, this, guarded([this] {
            if (TDataSet* dataSet = OpenDataSet()) dataSet->Refresh();
          }));
  connect(m_insert, &QAction::triggered, this, [this] { m_grid.InsertRecord(); });
  connect(m_delete, &QAction::triggered, this, [this] { m_grid.DeleteRecord(); });
  connect(m_setNull, &QAction::triggered, this, [this] { m_grid.SetCurrentFieldNull(); });
  connect(m_goTo, &QAction::triggered, this, guarded([this] {
            TDataSet* dataSet = OpenDataSet();
            if (!dataSet || dataSet->IsEmpty()) return;
            int number = 0;
            if (!AskRecordNumber(&m_grid, dataSet->RecNo(), dataSet->RecordCount(), number)) return;
            // Counted from the first record, so the move is the same wherever the grid is.
            dataSet->First();
            // Record 1 moves by 0 and record 5 by 4.
            dataSet->MoveBy(number - 1);
          }));

  // Attached last: a notification runs UpdateActions, which dereferences every action. The call
  // below sets the first states whether or not attaching sends one.
  m_link->SetDataSource(&source);
  UpdateActions();
}

// Defined here because destroying the unique_ptr needs the complete TLink, which the header does
// not have.
TRecordCommands::~TRecordCommands() = default;

// Gives null both for no dataset and for a closed one, so callers need a single test.
TDataSet* TRecordCommands::OpenDataSet() const {
  TDataSet* dataSet = m_link->DataSet();
  return dataSet && dataSet->Active() ? dataSet : nullptr;
}

void TRecordCommands::UpdateActions() {
  const TDataSet* dataSet = OpenDataSet();
  // Only a record being edited or inserted can be saved or cancelled.
  const bool editing = dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
  const bool modifiable = dataSet && dataSet->CanModify();
  m_save->setEnabled(editing);
  m_cancel->setEnabled(editing);
  m_refresh->setEnabled(dataSet != nullptr);
  m_insert->setEnabled(modifiable);
  // modifiable is true only with a dataset, so testing it first keeps the pointer from being used
  // when null.
  m_delete->setEnabled(modifiable && !dataSet->IsEmpty());
  m_setNull->setEnabled(modifiable);
  m_goTo->setEnabled(dataSet && !dataSet->IsEmpty());
}
