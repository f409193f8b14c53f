/*
 * Collects a search text and two options and hands them as a TFindRequest to the function given at
 * construction. Each click on Find Next or Find Previous builds a fresh request through Request(),
 * so edits made between two clicks count. The search itself, and what to do with an empty text, is
 * left to that function.
 */
#include "TFindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget* parent, std::function<void(const TFindRequest&)> find,
                         std::function<QString()> column)
    : QDialog(parent), m_find(std::move(find)), m_column(std::move(column)), m_text(new QLineEdit),
      m_currentColumn(new QCheckBox(QStringLiteral("In the current &column only"))),
      m_matchCase(new QCheckBox(QStringLiteral("Match &case"))) {
  setObjectName(QStringLiteral("FindDialog"));
  setWindowTitle(QStringLiteral("Find"));
  m_text->setObjectName(QStringLiteral("FindText"));
  m_currentColumn->setObjectName(QStringLiteral("FindCurrentColumn"));
  m_matchCase->setObjectName(QStringLiteral("FindMatchCase"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Find &what:"), m_text);
  auto* buttons = new QDialogButtonBox;
  // Buttons with ActionRole neither accept nor reject the dialog, so a click on them leaves the
  // window open.
  QPushButton* next =
      buttons->addButton(QStringLiteral("Find &Next"), QDialogButtonBox::ActionRole);
  QPushButton* previous =
      buttons->addButton(QStringLiteral("Find &Previous"), QDialogButtonBox::ActionRole);
  buttons->addButton(QDialogButtonBox::Close);
  next->setObjectName(QStringLiteral("FindNextButton"));
  previous->setObjectName(QStringLiteral("FindPreviousButton"));
  next->setDefault(true);
  // The Close button has the reject role, so its click arrives here.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(next, &QPushButton::clicked, this, [this] { m_find(Request()); });
  connect(previous, &QPushButton::clicked, this, [this] {
    TFindRequest request = Request();
    // Request() describes a forward search; only this flag sets the two buttons apart.
    request.backwards = true;
    m_find(request);
  });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_currentColumn);
  layout->addWidget(m_matchCase);
  layout->addWidget(buttons);
}

TFindRequest TFindDialog::Request() const {
  TFindRequest request;
  request.text = m_text->text();
  // The column is asked for at each request, so it follows the grid while the window stays open;
  // unchecked, the field is empty.
  request.field = m_currentColumn->isChecked() ? m_column() : QString();
  request.matchCase = m_matchCase->isChecked();
  return request;
}
