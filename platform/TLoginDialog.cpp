/*
 * Builds the login form and runs it modally. Ask is the whole sequence: it creates the dialog on
 * the stack, runs it, and copies both fields out before the destructor empties the password field.
 */
#include "TLoginDialog.h"

#include "ModalBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLoginDialog::TLoginDialog(const QString& databaseName, const QString& userName, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Database Login"));
  setModal(true);
  PrepareModalBox(*this);

  m_databaseName = new QLabel(databaseName, this);
  m_databaseName->setObjectName(QLatin1String(kDatabaseNameLabel));
  // A database name is shown as it is, never read as markup.
  m_databaseName->setTextFormat(Qt::PlainText);
  m_userName = new QLineEdit(userName, this);
  m_userName->setObjectName(QLatin1String(kUserNameEdit));
  m_password = new QLineEdit(this);
  m_password->setObjectName(QLatin1String(kPasswordEdit));
  m_password->setEchoMode(QLineEdit::Password);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Database:"), m_databaseName);
  // The form layout makes each text label the buddy of its field, so the & shortcut moves the
  // focus into that field.
  form->addRow(QStringLiteral("&User name:"), m_userName);
  form->addRow(QStringLiteral("&Password:"), m_password);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  // Enter pressed in either field triggers OK.
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // The user name is usually right already: the cursor waits where typing is needed.
  (userName.isEmpty() ? m_userName : m_password)->setFocus();
}

// The child widgets are deleted later, by the QWidget base destructor, so m_password is still
// valid here.
TLoginDialog::~TLoginDialog() { m_password->clear(); }

QString TLoginDialog::UserName() const { return m_userName->text(); }

QString TLoginDialog::Password() const { return m_password->text(); }

// Cancel, Escape and closing the window all end exec() with Rejected, hence false.
bool TLoginDialog::Execute() { return exec() == QDialog::Accepted; }

bool TLoginDialog::Ask(const QString& databaseName, QString& userName, QString& password,
                       QWidget* parent) {
  TLoginDialog dialog(databaseName, userName, parent);
  if (!dialog.Execute()) return false;
  // Written only after OK, so a cancelled dialog leaves the caller's strings unchanged.
  userName = dialog.UserName();
  password = dialog.Password();
  return true;
}
