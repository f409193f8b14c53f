#pragma once
#include "TDatabaseParams.h"
#include "TLoginPrompt.h"
#include "TServerWait.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

class TDriverConnection;

// The process's session: which databases exist and which tables they hold.
//
// Database names are aliases read from the alias file, an INI file with one section
// per alias:
//     [SALES]
//     driver=sqlite
//     path=/data/sales.db        (relative paths count from the alias file's folder)
// The file is $TESSERA_ALIASES when set, else aliases.ini in ConfigFolder(); a missing
// file means no aliases but DEMO. The alias DEMO always exists and names demo.db in
// the program's folder (or the installed data folder, see ShippedFiles) unless the file
// defines DEMO itself. Alias names are matched without regard to letter case. Where an
// alias is expected, the path of an existing file also works and is opened as a SQLite
// database.
//
// An alias with driver=postgresql names a PostgreSQL server: every other key of its
// section is a libpq connection keyword passed through as written (host, port, dbname,
// user, password, sslmode, service, ...), or conninfo= holds a whole libpq connection
// string or URI; a key libpq does not know is an error that names it. Without a
// password in the alias libpq's own sources apply (PGPASSWORD, ~/.pgpass, a service
// file); when the server still wants one, the login prompt is asked (see SetLoginPrompt).
// An alias file that gives a password (password=, or one inside conninfo=) and can be
// read by its group or by others is refused, as libpq refuses such a password file:
// none of its aliases resolves, and the message names the file.
class TSession {
public:
  // The program's session: DEMO where the program's shipped files lie.
  static TSession& Instance();
  // A session whose DEMO lies in `demoDirectory` (empty: see DemoDirectory).
  explicit TSession(QString demoDirectory = QString());

  // Alias names, sorted (letter case ignored), DEMO included.
  QStringList DatabaseNames() const;

  // Names of the tables and views of a database that match `pattern` ("*.*", "*" and ""
  // match all; otherwise "*" stands for any run of characters and "?" for one, letter
  // case ignored), sorted by name, letter case ignored; PostgreSQL's schema by schema,
  // those of the search path in its order first. `extensions` asks for file extensions
  // with the names: tables have none, so it changes nothing. System tables
  // (sqlite_schema, sqlite_sequence, sqlite_stat*; PostgreSQL's pg_catalog and
  // information_schema) are listed only when `systemTables` is true. Raises
  // EDatabaseError when the database cannot be opened.
  QStringList TableNames(const QString& databaseName, const QString& pattern, bool extensions,
                         bool systemTables) const;

  // What a database name stands for. Raises "Database 'X' is not an alias and not a
  // database file" for a name that is neither, and names the alias file and entry for
  // an alias without a usable driver or path.
  TDatabaseParams Resolve(const QString& databaseName) const;

  // Connects to the database a name stands for (see Resolve), with the login prompt and
  // the server wait. What the user typed at the prompt serves every later connection to
  // the same database for the rest of the run, so a server asks once; it is kept in this
  // process's memory only, and forgotten when a connection made with it fails.
  std::unique_ptr<TDriverConnection> Connect(const QString& databaseName) const;

  // The folder where DEMO's demo.db lies: the one given at construction, else the
  // program's (QCoreApplication::applicationDirPath()) or, when it is not there, the
  // installed data folder (ShippedFiles::Directory); the working folder without an
  // application object.
  QString DemoDirectory() const;
  // The alias file in use ($TESSERA_ALIASES, else ConfigFolder()/aliases.ini).
  QString AliasFileName() const;
  // The folder of the user's own Tessera files: "tessera" in the XDG configuration
  // folder ($XDG_CONFIG_HOME, ~/.config when unset), as QStandardPaths names it. Read
  // anew on every call, so the environment decides.
  static QString ConfigFolder();

  // What the data layer calls when a server asks for a password it was not given: once
  // per connection, with the database name and the alias's user; what the user typed is
  // tried once, and a cancel or a second refusal fails the open with the server's
  // message. None is set by default: then nobody is asked and the open fails at once.
  // What was typed at an earlier prompt is forgotten with it.
  void SetLoginPrompt(TLoginPrompt prompt) {
    m_loginPrompt = std::move(prompt);
    m_logins.clear();
  }
  const TLoginPrompt& LoginPrompt() const { return m_loginPrompt; }
  // What the data layer calls while a server keeps it waiting (see TServerWait): the
  // program offers a cancel, the command line listens for its signals. None by default.
  void SetServerWait(TServerWaitPtr wait) { m_serverWait = std::move(wait); }
  const TServerWaitPtr& ServerWait() const { return m_serverWait; }

  // True when `pattern` matches `name` by the rules of TableNames.
  static bool MatchesPattern(const QString& name, const QString& pattern);

private:
  QString m_demoDirectory;
  TLoginPrompt m_loginPrompt;
  TServerWaitPtr m_serverWait;
  // The user name and password typed for each database (by its alias's name).
  mutable QHash<QString, std::pair<QString, QString>> m_logins;
};
