/*
 * Builds a form with one line per dataset field, a test box beside a value box, and reads the
 * lines back as filter conditions. The constructor fills the lines from the given filter and keeps
 * their widgets in m_rows, which Filter() walks in field order. Both directions rest on a box's
 * index being the TFilterTest value plus one, with index 0 for no condition.
 */
#include "TFilterDialog.h"

#include "TDataSet.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

// In the order of TFilterTest, after "" for no condition.
const char* const TFilterDialog::kTests[] = {
    "",          "equals",       "contains", "begins with",
    "less than", "greater than", "is empty", "is not empty"};

TFilterDialog::TFilterDialog(QWidget* parent, const TDataSet& dataSet,
                             const std::vector<TFilterCondition>& filter, const QString& current)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FilterDialog"));
  setWindowTitle(QStringLiteral("Filter"));
  auto* fields = new QWidget;
  auto* form = new QFormLayout(fields);
  for (const auto& field : dataSet.Fields()) {
    Row row{field->FieldName(), new QComboBox, new QLineEdit};
    for (const char* test : kTests) row.test->addItem(QString::fromUtf8(test));
    row.test->setObjectName(QStringLiteral("Test_%1").arg(row.field));
    row.value->setObjectName(QStringLiteral("Value_%1").arg(row.field));
    // A row holds one condition: of two on the same field the later wins, and one on a field the
    // dataset lacks finds no row, so Filter() does not return it.
    for (const TFilterCondition& condition : filter)
      if (condition.field.compare(row.field, Qt::CaseInsensitive) == 0) {
        row.test->setCurrentIndex(static_cast<int>(condition.test) + 1);
        row.value->setText(condition.value);
      }
    // A test of emptiness takes no value.
    auto enable = [test = row.test, value = row.value] {
      // Indexes 1 to 5, "equals" to "greater than", enable the value box; 0, 6 and 7 disable it.
      const int index = test->currentIndex();
      value->setEnabled(index > 0 && index <= static_cast<int>(TFilterTest::GreaterThan) + 1);
    };
    connect(row.test, &QComboBox::currentIndexChanged, this, enable);
    // The index was set before the signal was connected, so the starting state needs this direct
    // call.
    enable();
    auto* line = new QHBoxLayout;
    line->addWidget(row.test);
    line->addWidget(row.value, 1);
    form->addRow(field->FieldName(), line);
    row.test->setAccessibleName(field->FieldName());
    m_rows.push_back(row);
  }
  auto* scroll = new QScrollArea;
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidget(fields);
  scroll->setWidgetResizable(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll);
  layout->addWidget(buttons);
  // Stays null for a dataset without fields, and then no focus is set.
  QComboBox* first = m_rows.empty() ? nullptr : m_rows.front().test;
  for (const Row& row : m_rows)
    if (row.field.compare(current, Qt::CaseInsensitive) == 0) first = row.test;
  if (first) first->setFocus();
}

std::vector<TFilterCondition> TFilterDialog::Filter() const {
  std::vector<TFilterCondition> filter;
  for (const Row& row : m_rows) {
    const int index = row.test->currentIndex();
    if (index <= 0) continue;
    const auto test = static_cast<TFilterTest>(index - 1);
    // Text left in a disabled value box is not passed on: "abc" typed under "equals" is dropped
    // once the test becomes "is empty".
    const bool valued = test != TFilterTest::IsEmpty && test != TFilterTest::IsNotEmpty;
    filter.push_back({row.field, test, valued ? row.value->text() : QString()});
  }
  return filter;
}
