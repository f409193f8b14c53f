/*
 * Lets the user compose a SQL text with its parameters and hands both to a runner callback,
 * keeping the window open when that fails. Text reaches the editor by typing, from the
 * recent-queries box or by insertion from the name tree, whose column entries are read from the
 * database only when a table is chosen or expanded. Run collects the editor's text and the
 * parameter rows and calls the runner; success records the text and closes the window, while an
 * exception's message goes to ShowError, which also searches it for a text position or a parameter
 * name to lead the user to. The controls must exist before the lists are filled, because filling
 * them can itself report an error.
 */
#include "TQueryWindow.h"

#include "ModalBox.h"
#include "TField.h"
#include "TRecentList.h"
#include "TSession.h"
#include "TTable.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// Where a table's entry keeps whether its columns were read.
constexpr int kColumnsReadRole = Qt::UserRole;
// Where a recent query's entry keeps the whole text (the entry shows it on one line).
constexpr int kTextRole = Qt::UserRole;

// A parameter's name as the data layer takes it: without the mark that introduces it in
// the text, which the user may type or leave out.
QString BareParameterName(const QString& typed) {
  // Blanks go first so that the mark is found at the front: " :id " gives "id". One mark at most
  // is removed, and a mark on its own gives an empty name, which Params() skips.
  QString name = typed.trimmed();
  if (!name.isEmpty() && QStringLiteral(":@$?").contains(name.front())) name.remove(0, 1);
  return name;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // Return belongs to the editor (a new line) and to the parameter cells: no button
  // answers it.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TQueryWindow::TQueryWindow(const QString& database, TRecentList& recent, TRunner runner,
                           QWidget* parent)
    : QDialog(parent), m_database(database), m_recent(recent), m_runner(std::move(runner)) {
  setObjectName(QStringLiteral("QueryWindow"));
  setWindowTitle(QStringLiteral("Open Query"));
  setModal(true);
  PrepareModalBox(*this);
  // Has to precede the calls below: they use the control pointers set here, and ListTables may
  // need the error label.
  BuildControls();
  FillRecent();
  ListTables();
  resize(640, 460);
  m_editor->setFocus();
}

// The controls are deleted through Qt's parent-child ownership, so there is nothing to release by
// hand.
TQueryWindow::~TQueryWindow() = default;

void TQueryWindow::BuildControls() {
  m_recentBox = new QComboBox(this);
  m_recentBox->setObjectName(QStringLiteral("RecentQueries"));
  m_recentBox->setPlaceholderText(QStringLiteral("Recent queries"));
  m_recentBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_recentBox->setMinimumContentsLength(40);
  // activated is emitted for a choice by the user, not for setCurrentIndex, so FillRecent can
  // clear the selection without overwriting the editor.
  connect(m_recentBox, &QComboBox::activated, this,
          [this](int index) { SetText(m_recentBox->itemData(index, kTextRole).toString()); });

  m_names = new QTreeWidget(this);
  m_names->setObjectName(QStringLiteral("Names"));
  m_names->setHeaderLabel(QStringLiteral("Tables and columns"));
  connect(m_names, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { ListColumns(item); });
  // Making a table current reads its columns and then opens it, in that order so the children are
  // there to show. Expanding may call ListColumns again through itemExpanded; the mark on the
  // entry makes that second call return at once. The item is null when nothing is current any
  // more.
  connect(m_names, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item && !item->parent()) {
      ListColumns(item);
      item->setExpanded(true);
    }
  });
  connect(m_names, &QTreeWidget::itemDoubleClicked, this, [this] { InsertName(); });
  m_insert = MakeButton(this, "InsertButton", QStringLiteral("&Insert"));
  connect(m_insert, &QPushButton::clicked, this, &TQueryWindow::InsertName);

  m_editor = new QPlainTextEdit(this);
  m_editor->setObjectName(QStringLiteral("Editor"));
  m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on to the next control instead of typing a tab character, so the keyboard can leave
  // the editor.
  m_editor->setTabChangesFocus(true);

  m_params = new QTableWidget(0, 2, this);
  m_params->setObjectName(QStringLiteral("Params"));
  m_params->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Value")});
  m_params->horizontalHeader()->setStretchLastSection(true);
  m_params->verticalHeader()->hide();
  m_addParam = MakeButton(this, "AddParamButton", QStringLiteral("&Add Parameter"));
  // AddParamRow appends, so the last row is the new one, and its name cell is opened for typing.
  connect(m_addParam, &QPushButton::clicked, this, [this] {
    AddParamRow(QString());
    m_params->editItem(m_params->item(m_params->rowCount() - 1, 0));
  });
  m_removeParam = MakeButton(this, "RemoveParamButton", QStringLiteral("Re&move Parameter"));
  connect(m_removeParam, &QPushButton::clicked, this, [this] {
    // The current row is -1 while no cell is current.
    if (m_params->currentRow() >= 0) m_params->removeRow(m_params->currentRow());
  });

  m_error = new QLabel(this);
  m_error->setObjectName(QStringLiteral("Error"));
  m_error->setTextFormat(Qt::PlainText);  // a message quotes SQL, never markup
  m_error->setWordWrap(true);
  m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPalette palette = m_error->palette();
  palette.setColor(QPalette::WindowText, Qt::darkRed);
  m_error->setPalette(palette);
  m_error->hide();

  m_run = MakeButton(this, "RunButton", QStringLiteral("&Run"));
  m_run->setToolTip(QStringLiteral("Run the query into the grid (Ctrl+Enter)"));
  connect(m_run, &QPushButton::clicked, this, &TQueryWindow::Run);
  m_close = MakeButton(this, "CloseButton", QStringLiteral("Close"));
  connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
  // Enter beside Return: the keypad's key is the same command.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    // These shortcuts call Run directly, not through the button, so they work while the button is
    // disabled; Run therefore tests for a blank text itself.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
    connect(shortcut, &QShortcut::activated, this, &TQueryWindow::Run);
  }
  auto enableRun = [this] { m_run->setEnabled(!m_editor->toPlainText().trimmed().isEmpty()); };
  connect(m_editor, &QPlainTextEdit::textChanged, this, enableRun);
  // The empty editor has not emitted textChanged yet, so the button's first state is set by hand.
  enableRun();

  auto* namesPane = new QWidget(this);
  auto* namesLayout = new QVBoxLayout(namesPane);
  namesLayout->setContentsMargins(0, 0, 0, 0);
  // Adding a control to a pane's layout makes the pane its parent in place of the window.
  namesLayout->addWidget(m_names);
  namesLayout->addWidget(m_insert);

  auto* paramPane = new QWidget(this);
  auto* paramLayout = new QHBoxLayout(paramPane);
  paramLayout->setContentsMargins(0, 0, 0, 0);
  paramLayout->addWidget(m_params, 1);
  // Created without a parent: addLayout below hands it to the pane's layout, and its buttons
  // become the pane's children then.
  auto* paramButtons = new QVBoxLayout;
  paramButtons->addWidget(m_addParam);
  paramButtons->addWidget(m_removeParam);
  paramButtons->addStretch(1);
  paramLayout->addLayout(paramButtons);

  auto* textSplit = new QSplitter(Qt::Vertical, this);
  textSplit->addWidget(m_editor);
  textSplit->addWidget(paramPane);
  textSplit->setStretchFactor(0, 3);
  textSplit->setStretchFactor(1, 1);

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(namesPane);
  split->addWidget(textSplit);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 3);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_run);
  buttons->addWidget(m_close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_recentBox);
  // The splitter takes all spare height, so the error label gets its room from it when shown.
  layout->addWidget(split, 1);
  layout->addWidget(m_error);
  layout->addLayout(buttons);
}

void TQueryWindow::ListTables() {
  QStringList tables;
  try {
    tables = TSession::Instance().TableNames(m_database, QStringLiteral("*.*"), true, true);
  } catch (const std::exception& error) {
    ShowError(QString::fromUtf8(error.what()));
    return;
  }
  for (const QString& table : tables) {
    auto* item = new QTreeWidgetItem(m_names, {table});
    // Shows the expand arrow although the entry has no children yet; without it the user could not
    // open the entry to have its columns read.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
}

void TQueryWindow::ListColumns(QTreeWidgetItem* table) {
  // Column entries have a parent and are ignored, as are tables already marked as read.
  if (!table || table->parent() || table->data(0, kColumnsReadRole).toBool()) return;
  // Marked before the read, so a table that fails to open reports its error once and is not tried
  // again each time it is expanded.
  table->setData(0, kColumnsReadRole, true);
  // The columns are those the grid would show: the table opened as the grid opens it.
  TTable reader;
  try {
    reader.SetDatabaseName(m_database);
    reader.SetTableName(table->text(0));
    reader.Open();
  } catch (const std::exception& error) {
    ShowError(QString::fromUtf8(error.what()));
    return;
  }
  for (const auto& field : reader.Fields()) new QTreeWidgetItem(table, {field->FieldName()});
  // With the columns known, the arrow stays only if there are some.
  table->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TQueryWindow::FillRecent() {
  m_recentBox->clear();
  for (const QString& text : m_recent.Items()) {
    // The label folds line breaks and runs of blanks into single spaces, so "select *\n  from t"
    // shows as "select * from t". The second argument is stored under Qt::UserRole, the role
    // kTextRole names, and keeps the text unchanged.
    m_recentBox->addItem(text.simplified(), text);
    m_recentBox->setItemData(m_recentBox->count() - 1, text, Qt::ToolTipRole);
  }
  // Adding to an empty box makes its first entry current; -1 undoes that, so the placeholder text
  // shows.
  m_recentBox->setCurrentIndex(-1);
  m_recentBox->setEnabled(m_recentBox->count() > 0);
}

QString TQueryWindow::Text() const { return m_editor->toPlainText(); }

void TQueryWindow::SetText(const QString& text) {
  // Replaces the whole text, drops the undo history and leaves the cursor at the start, hence the
  // move to the end.
  m_editor->setPlainText(text);
  m_editor->moveCursor(QTextCursor::End);
}

// Pairs come out in row order, and repeated names are all kept. A row whose name is empty once its
// mark is removed is skipped; a row without a value item yields an empty value.
TQueryParams TQueryWindow::Params() const {
  TQueryParams params;
  for (int row = 0; row < m_params->rowCount(); ++row) {
    const QTableWidgetItem* name = m_params->item(row, 0);
    const QTableWidgetItem* value = m_params->item(row, 1);
    const QString bare = name ? BareParameterName(name->text()) : QString();
    if (bare.isEmpty()) continue;
    params.emplace_back(bare, value ? value->text() : QString());
  }
  return params;
}

QString TQueryWindow::QuotedName(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
  QStringList parts = name.split(QLatin1Char('.'));
  // Works part by part: public.Order Items becomes public."Order Items", and one capital letter is
  // enough to need quotes. A quote inside a part is doubled, so a"b becomes "a""b". Every dot
  // separates parts, and an empty part becomes "".
  for (QString& part : parts) {
    if (plain.match(part).hasMatch()) continue;
    part = QLatin1Char('"') + part.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
  }
  return parts.join(QLatin1Char('.'));
}

void TQueryWindow::InsertName() {
  const QTreeWidgetItem* item = m_names->currentItem();
  if (!item) return;
  // textCursor() returns a copy, but inserting through it changes the document itself and replaces
  // any selected text.
  m_editor->textCursor().insertText(QuotedName(item->text(0)));
  m_editor->setFocus();
}

void TQueryWindow::Run() {
  const QString sql = Text();
  if (sql.trimmed().isEmpty()) return;
  // A value still being typed in its cell counts, as it would once the cell was left.
  if (QWidget* cellEditor = m_params->indexWidget(m_params->currentIndex()))
    emit m_params->itemDelegate()->commitData(cellEditor);
  try {
    // The text goes out untrimmed, so a character position in an error message still counts from
    // the editor's first character.
    m_runner(sql, Params());
  } catch (const std::exception& error) {
    ShowError(QString::fromUtf8(error.what()));
    return;
  }
  // Reached only when the runner returned normally, so failed queries are not recorded.
  m_recent.Add(sql.trimmed());
  accept();
}

void TQueryWindow::ShowError(const QString& message) {
  m_error->setText(message);
  m_error->show();
  static const QRegularExpression place(QStringLiteral("\\(at character (\\d+)\\)"));
  if (const QRegularExpressionMatch at = place.match(message); at.hasMatch()) {
    QTextCursor cursor = m_editor->textCursor();
    const int last = static_cast<int>(m_editor->toPlainText().size());
    // The message counts from 1 and the cursor from 0, so "(at character 15)" gives position 14.
    // Clamping keeps the cursor inside the text when the number is 0 or beyond the end.
    cursor.setPosition(std::clamp(at.captured(1).toInt() - 1, 0, last));
    m_editor->setTextCursor(cursor);
    m_editor->setFocus();
  }
  static const QRegularExpression unset(QStringLiteral("^Query parameter '(.+)' has no value"));
  if (const QRegularExpressionMatch missing = unset.match(message); missing.hasMatch()) {
    // A message starting "Query parameter ':id' has no value" adds a row named id and makes its
    // value cell current, ready for typing.
    AddParamRow(BareParameterName(missing.captured(1)));
    m_params->setCurrentCell(m_params->rowCount() - 1, 1);
    m_params->setFocus();
  }
}

// Appends at the end, which callers rely on when they address the last row. Both cells get an
// item, owned by the table, so item() is not null for them.
void TQueryWindow::AddParamRow(const QString& name) {
  const int row = m_params->rowCount();
  m_params->insertRow(row);
  m_params->setItem(row, 0, new QTableWidgetItem(name));
  m_params->setItem(row, 1, new QTableWidgetItem(QString()));
}
