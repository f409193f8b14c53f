#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

// The "Database Login" dialog a server connection asks for when the server wants a
// password that none of the usual sources supplied: it names the database, offers the
// user name (filled in by the caller, editable) and a password field that echoes
// nothing readable, with OK (the default button) and Cancel.
//
// It knows nothing of databases: the caller passes the names in and reads the typed
// values back. The password is kept only by the password field, and the field is
// cleared when the dialog is destroyed.
class TLoginDialog : public QDialog {
public:
  // Object names of the controls (tests and accessibility tools find them by these).
  static constexpr const char* kDatabaseNameLabel = "DatabaseName";
  static constexpr const char* kUserNameEdit = "UserName";
  static constexpr const char* kPasswordEdit = "Password";

  explicit TLoginDialog(const QString& databaseName, const QString& userName,
                        QWidget* parent = nullptr);
  ~TLoginDialog() override;

  QString UserName() const;
  QString Password() const;

  // Runs the dialog modally; true when the user chose OK, and UserName() and
  // Password() then hold what was typed.
  bool Execute();

  // The whole exchange in one call: shows the dialog for `databaseName` with
  // `userName` filled in; on OK writes what was typed into userName and password and
  // returns true; on Cancel leaves both as they were.
  static bool Ask(const QString& databaseName, QString& userName, QString& password,
                  QWidget* parent = nullptr);

private:
  QLabel* m_databaseName = nullptr;
  QLineEdit* m_userName = nullptr;
  QLineEdit* m_password = nullptr;
};
