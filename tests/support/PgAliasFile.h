#pragma once
// An alias for the throwaway PostgreSQL server, in an alias file of its own that
// $TESSERA_ALIASES names for as long as the object lives (the variable is restored
// afterwards).
#include "EnvGuard.h"
#include "PgTestServer.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class PgAliasFile {
public:
  // The alias `name` reaches the test server as its role. `withPassword` puts the role's
  // password into the alias; `search_path` (when not empty) becomes the connection's
  // schema search path, so that a scratch schema's tables are found by their plain names.
  PgAliasFile(const QString& name, bool withPassword, const QString& searchPath = QString()) {
    QFile file(Path());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The owner's alone, as a file that holds a password must be to be read at all.
    EXPECT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    file.write(Section(name, withPassword, searchPath).toUtf8());
  }
  PgAliasFile(const PgAliasFile&) = delete;
  PgAliasFile& operator=(const PgAliasFile&) = delete;

  QString Path() const { return m_dir.filePath(QStringLiteral("aliases.ini")); }

  // The alias file's section for such an alias (for tests that write alias files of
  // their own).
  static QString Section(const QString& name, bool withPassword,
                         const QString& searchPath = QString()) {
    const PgTestServer& server = PgTestServer::Get();
    QString text =
        QStringLiteral("[%1]\ndriver=postgresql\nhost=%2\nport=%3\ndbname=%4\nuser=%5\n")
            .arg(name, server.Host(), server.Port(), server.DatabaseName(), server.User());
    if (withPassword) text += QStringLiteral("password=%1\n").arg(server.Password());
    if (!searchPath.isEmpty()) text += QStringLiteral("options=-csearch_path=%1\n").arg(searchPath);
    return text;
  }

private:
  QTemporaryDir m_dir;
  EnvGuard m_aliases{"TESSERA_ALIASES", QFile::encodeName(Path())};
};

}  // namespace testsupport
