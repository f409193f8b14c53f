/*
 * Finds a database by name and connects to it, reading the alias file afresh on every lookup.
 * Connect passes the name through Resolve, which tries the aliases, then the built-in demo, then
 * an existing file, and hands the resulting parameters to the driver layer with a login prompt
 * that remembers answers. TableNames opens a connection of its own this way and filters the names
 * with MatchesPattern. The session keeps remembered logins between calls, but no connection.
 */
#include "TSession.h"

#include "EDatabaseError.h"
#include "ShippedFiles.h"
#include "TIniText.h"
#include "drivers/TDriverConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

namespace {

struct AliasSection {
  QString name;
  QMap<QString, QString> settings;
};

// Whether a section gives a password: its own key, or inside a connection string or URI.
bool GivesPassword(const AliasSection& section) {
  // ReadAliasFile lowers the setting names, so this finds the key however the file spells it;
  // "conninfo" below relies on the same.
  if (section.settings.contains(QStringLiteral("password"))) return true;
  // The first branch finds a password key at the start or after a space, "?" or "&"; the second
  // finds a user:password pair between "://" and "@".
  static const QRegularExpression inConnInfo(
      QStringLiteral(R"((^|\s|[?&])password\s*=|://[^/@]*:[^/@]*@)"),
      QRegularExpression::CaseInsensitiveOption);
  return inConnInfo.match(section.settings.value(QStringLiteral("conninfo"))).hasMatch();
}

// An alias file that gives a password and that users other than its owner may read is
// not used, as libpq does not use such a password file.
void RefuseExposedPasswords(const QString& fileName, const std::vector<AliasSection>& sections) {
  const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther;
  if (!(QFileInfo(fileName).permissions() & others)) return;
  // One password in any section refuses the whole file, even when the alias asked for has none.
  if (std::any_of(sections.begin(), sections.end(), GivesPassword))
    throw EDatabaseError(
        QStringLiteral("Alias file '%1' holds a password and can be read by other users; make it "
                       "readable by its owner alone (chmod 600 '%1')")
            .arg(fileName));
}

// The alias file is small and hand-written: read as written, commas, quotes and slashes
// in values kept (QSettings would turn commas into lists).
std::vector<AliasSection> ReadAliasFile(const QString& fileName) {
  std::vector<AliasSection> sections;
  // Only a regular file: opening a FIFO would wait for a writer for ever.
  if (!QFileInfo(fileName).isFile()) return sections;
  QFile file(fileName);
  // A file that is absent or cannot be opened counts as one without aliases, so the demo and plain
  // file names still work.
  if (!file.open(QIODevice::ReadOnly)) return sections;
  for (const TIniText::TSection& section : TIniText::Parse(file.readAll()).sections) {
    if (section.name.isEmpty()) continue;  // lines before the first alias name none
    AliasSection alias{section.name, {}};
    for (const TIniText::TEntry& entry : section.entries)
      alias.settings.insert(entry.name.toLower(), entry.value);
    sections.push_back(std::move(alias));
  }
  return sections;
}

const QString kDemo = QStringLiteral("DEMO");
const QString kDemoFile = QStringLiteral("demo.db");

// Names equal but for case fall back to an exact comparison, so the order does not depend on the
// input order.
bool LessIgnoringCase(const QString& a, const QString& b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

}  // namespace

TSession::TSession(QString demoDirectory) : m_demoDirectory(std::move(demoDirectory)) {}

TSession& TSession::Instance() {
  static TSession session;
  return session;
}

QString TSession::AliasFileName() const {
  const QString fromEnvironment = qEnvironmentVariable("TESSERA_ALIASES");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return ConfigFolder() + QStringLiteral("/aliases.ini");
}

QString TSession::ConfigFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/tessera");
}

QString TSession::DemoDirectory() const {
  if (!m_demoDirectory.isEmpty()) return m_demoDirectory;
  // applicationDirPath needs an application object; without one the current directory serves.
  if (QCoreApplication::instance())
    return ShippedFiles::Directory(QCoreApplication::applicationDirPath(), kDemoFile);
  return QDir::currentPath();
}

QStringList TSession::DatabaseNames() const {
  QStringList names{kDemo};
  for (const auto& section : ReadAliasFile(AliasFileName())) {
    // The list starts with the demo, so an alias called "demo" adds no second entry, and of names
    // differing only in case the first spelling stays.
    const bool known = std::any_of(names.begin(), names.end(), [&](const QString& n) {
      return n.compare(section.name, Qt::CaseInsensitive) == 0;
    });
    if (!known && !section.name.isEmpty()) names << section.name;
  }
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  return names;
}

std::unique_ptr<TDriverConnection> TSession::Connect(const QString& databaseName) const {
  const TDatabaseParams params = Resolve(databaseName);
  // Stays empty when the session has no login prompt, which tells the driver layer that nobody can
  // be asked.
  TLoginPrompt prompt;
  bool asked = false;
  if (m_loginPrompt)
    prompt = [this, &asked, name = params.name](TLoginRequest& request) {
      asked = true;
      // The key is the resolved name, not the typed one, so "Sales" and "SALES" share one login
      // when they mean the same alias.
      const auto known = m_logins.constFind(name);
      if (known != m_logins.cend()) {
        request.userName = known->first;
        request.password = known->second;
        return true;
      }
      if (!m_loginPrompt(request)) return false;
      // Stored before the server has accepted it; the catch below takes it out again if the
      // connection fails.
      m_logins.insert(name, {request.userName, request.password});
      return true;
    };
  try {
    return TDriverConnection::Connect(params, prompt, m_serverWait);
  } catch (...) {
    // Without this a mistyped password would be given again on every later attempt and the user
    // never asked. A failure before the login was needed leaves a remembered one in place.
    if (asked) m_logins.remove(params.name);
    throw;
  }
}

TDatabaseParams TSession::Resolve(const QString& databaseName) const {
  const QString fileName = AliasFileName();
  const std::vector<AliasSection> sections = ReadAliasFile(fileName);
  // Aliases come first, so one named DEMO replaces the built-in demo, and one named like a file
  // hides that file.
  for (const auto& section : sections) {
    if (section.name.compare(databaseName, Qt::CaseInsensitive) != 0) continue;
    // Checked only once an alias matches: an exposed alias file does not stop the demo or a plain
    // file from opening.
    RefuseExposedPasswords(fileName, sections);
    TDatabaseParams params;
    params.name = section.name;
    params.settings = section.settings;
    params.driver = section.settings.value(QStringLiteral("driver")).trimmed().toLower();
    if (params.driver.isEmpty())
      throw EDatabaseError(
          QStringLiteral("Alias '%1' in '%2' names no driver").arg(section.name, fileName));
    if (params.driver == QLatin1String("sqlite")) {
      const QString path = section.settings.value(QStringLiteral("path"));
      if (path.isEmpty())
        throw EDatabaseError(
            QStringLiteral("Alias '%1' in '%2' names no path").arg(section.name, fileName));
      // A relative path counts from the alias file's folder, not the current directory; an
      // absolute one is kept.
      params.path = QFileInfo(QFileInfo(fileName).absoluteDir(), path).absoluteFilePath();
    }
    return params;
  }
  if (databaseName.compare(kDemo, Qt::CaseInsensitive) == 0) {
    TDatabaseParams params;
    params.name = kDemo;
    params.driver = QStringLiteral("sqlite");
    params.path = QDir(DemoDirectory()).filePath(kDemoFile);
    return params;
  }
  // The file must already exist, so a misspelt name reaches the error below.
  if (!databaseName.isEmpty() && QFileInfo(databaseName).isFile()) {
    TDatabaseParams params;
    params.name = databaseName;
    params.driver = QStringLiteral("sqlite");
    params.path = databaseName;
    return params;
  }
  throw EDatabaseError(
      QStringLiteral("Database '%1' is not an alias and not a database file").arg(databaseName));
}

QStringList TSession::TableNames(const QString& databaseName, const QString& pattern,
                                 bool /*extensions: SQLite tables have none*/,
                                 bool systemTables) const {
  const auto connection = Connect(databaseName);
  QStringList names;
  for (const QString& name : connection->TableNames(systemTables))
    if (MatchesPattern(name, pattern)) names << name;
  return names;
}

namespace {

bool Wildcard(QStringView name, QStringView pattern) {
  // Classic backtracking over the last "*": linear for the patterns people type.
  qsizetype n = 0, p = 0, starP = -1, starN = 0;
  while (n < name.size()) {
    // A "*" in the pattern is excluded here so that a name containing a literal "*" cannot use it
    // up as an ordinary character.
    if (p < pattern.size() && pattern[p] != u'*' &&
        (pattern[p] == u'?' ||
         pattern.mid(p, 1).compare(name.mid(n, 1), Qt::CaseInsensitive) == 0)) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP >= 0) {
      // Mismatch: the last "*" takes one more character and matching resumes behind it. For "abcb"
      // against "a*b", the "*" first takes nothing, then "b", then "bc", and the final "b"
      // matches.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // Only trailing stars may be left over: "orders?" does not match "orders".
  return p == pattern.size();
}

}  // namespace

bool TSession::MatchesPattern(const QString& name, const QString& pattern) {
  // The empty pattern needs this case, since Wildcard would match it only with an empty name.
  if (pattern.isEmpty() || pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
    return true;
  // The whole pattern is tried first, so a name that does contain a dot, such as "a.b", matches
  // "a.*" as written.
  if (Wildcard(name, pattern)) return true;
  // Table names carry no extension here, so "orders.*" still means the table orders.
  if (pattern.endsWith(QLatin1String(".*")))
    return Wildcard(name, QStringView(pattern).left(pattern.size() - 2));
  return false;
}
