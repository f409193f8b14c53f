#pragma once
// The throwaway PostgreSQL server of the test suite.
//
// CTest's fixture PgServer (tests/CMakeLists.txt) runs scripts/pg-test-cluster.sh,
// which starts a cluster on 127.0.0.1 at a free port and writes its details to the file
// <build>/pg-test-server.ini: key=value lines host, port, dbname, user and password (the
// one role of the cluster, which needs its scram-sha-256 password and owns dbname). A
// test executable declared with tessera_add_test(... PG_SERVER) requires the fixture
// and has that file's name compiled in (TESSERA_PG_TEST_SERVER_FILE);
// $TESSERA_PG_TEST_SERVER names another file instead (a server started by hand). The file holds
// only "absent=<reason>" when the server programs are not installed: then, and only then, the tests
// skip.
//
// Test SQL runs through libpq directly, so the code under test builds none of its own
// fixtures.
#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace testsupport {

class PgTestServer {
public:
  // The server described by $TESSERA_PG_TEST_SERVER, read once.
  static const PgTestServer& Get() {
    static const PgTestServer server;
    return server;
  }
  // Why the tests skip, or empty when the server runs.
  const QString& Absent() const { return m_absent; }
  // What went wrong reading the file (a failure, not a skip), or empty.
  const QString& Problem() const { return m_problem; }
  QString Value(const QString& key) const { return m_values.value(key); }
  QString Host() const { return Value(QStringLiteral("host")); }
  QString Port() const { return Value(QStringLiteral("port")); }
  QString DatabaseName() const { return Value(QStringLiteral("dbname")); }
  QString User() const { return Value(QStringLiteral("user")); }
  QString Password() const { return Value(QStringLiteral("password")); }
  // A libpq connection string for the role, with its password unless told otherwise.
  std::string ConnInfo(bool withPassword = true) const {
    QString s = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                    .arg(Host(), Port(), DatabaseName(), User());
    if (withPassword) s += QStringLiteral(" password=%1").arg(Password());
    return s.toStdString();
  }

private:
  PgTestServer() {
    QString fileName = qEnvironmentVariable("TESSERA_PG_TEST_SERVER");
#ifdef TESSERA_PG_TEST_SERVER_FILE
    if (fileName.isEmpty()) fileName = QStringLiteral(TESSERA_PG_TEST_SERVER_FILE);
#endif
    if (fileName.isEmpty()) {
      m_problem = QStringLiteral(
          "no server file: set TESSERA_PG_TEST_SERVER or run the test "
          "through ctest, whose PgServer fixture starts the server");
      return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
      m_problem = QStringLiteral(
                      "cannot read %1: run the test through ctest, whose PgServer "
                      "fixture starts the server")
                      .arg(fileName);
      return;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
      const int eq = line.indexOf('=');
      if (eq > 0)
        m_values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    m_absent = m_values.value(QStringLiteral("absent"));
    if (m_absent.isEmpty() && Port().isEmpty())
      m_problem = fileName + QStringLiteral(" names no port");
  }
  QMap<QString, QString> m_values;
  QString m_absent;
  QString m_problem;
};

// In a test body or SetUp: skips when the server programs are absent, fails when the
// server should be there and is not.
#define TESSERA_REQUIRE_PG_SERVER()                                                  \
  do {                                                                               \
    const auto& pgServer_ = ::testsupport::PgTestServer::Get();                      \
    if (!pgServer_.Absent().isEmpty())                                               \
      GTEST_SKIP() << "no PostgreSQL server: " << pgServer_.Absent().toStdString();  \
    ASSERT_TRUE(pgServer_.Problem().isEmpty()) << pgServer_.Problem().toStdString(); \
  } while (0)

// One libpq connection as the test role, closed with the object.
class PgTestConnection {
public:
  explicit PgTestConnection(const std::string& extra = std::string())
      // The server's notices (what a DROP ... CASCADE took with it) are only noise here.
      : m_conn(PQconnectdb(
            (PgTestServer::Get().ConnInfo() + " options='-c client_min_messages=warning' " + extra)
                .c_str())) {
    EXPECT_EQ(PQstatus(m_conn), CONNECTION_OK) << PQerrorMessage(m_conn);
  }
  ~PgTestConnection() { PQfinish(m_conn); }
  PgTestConnection(const PgTestConnection&) = delete;
  PgTestConnection& operator=(const PgTestConnection&) = delete;
  PGconn* Handle() const { return m_conn; }

  // Runs `sql` (any number of statements); a failure fails the test with the server's
  // message.
  void Exec(const std::string& sql) const {
    PGresult* r = PQexec(m_conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        << PQresultErrorMessage(r) << " in: " << sql;
    PQclear(r);
  }
  // The first column of the first row, as text ("NULL" for null, "<no row>").
  QString Scalar(const std::string& sql) const {
    PGresult* r = PQexec(m_conn, sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r) << " in: " << sql;
    QString result = QStringLiteral("<no row>");
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
      result =
          PQgetisnull(r, 0, 0) ? QStringLiteral("NULL") : QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
    return result;
  }
  // Runs one statement with `values` bound in order ($1, $2...): a null QVariant as
  // null, a QByteArray as bytes, a Boolean as true/false, anything else as its text.
  void ExecWithValues(const std::string& sql, const std::vector<QVariant>& values) const {
    std::vector<QByteArray> data(values.size());
    std::vector<const char*> pointers(values.size());
    std::vector<int> lengths(values.size()), formats(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      const QVariant& v = values[i];
      if (v.isNull()) continue;
      if (v.typeId() == QMetaType::QByteArray) {
        data[i] = v.toByteArray();
        formats[i] = 1;  // bytes as they are
      } else if (v.typeId() == QMetaType::Bool) {
        data[i] = v.toBool() ? "true" : "false";
      } else if (v.typeId() == QMetaType::Double) {
        data[i] = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
      } else {
        data[i] = v.toString().toUtf8();
      }
      pointers[i] = data[i].constData();
      lengths[i] = int(data[i].size());
    }
    PGresult* r = PQexecParams(m_conn, sql.c_str(), int(values.size()), nullptr, pointers.data(),
                               lengths.data(), formats.data(), 0);
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r) << " in: " << sql;
    PQclear(r);
  }
  // The server process of this connection (for pg_terminate_backend).
  int BackendPid() const { return PQbackendPID(m_conn); }

private:
  PGconn* m_conn;
};

// A schema of its own for one test, dropped with everything in it when the object
// goes; the name is unique across the test processes that run at once.
class PgScratchSchema {
public:
  PgScratchSchema() {
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("t_%1_%2").arg(getpid()).arg(counter++);
    m_connection.Exec("CREATE SCHEMA " + m_name.toStdString());
  }
  ~PgScratchSchema() { m_connection.Exec("DROP SCHEMA " + m_name.toStdString() + " CASCADE"); }
  const QString& Name() const { return m_name; }
  // Runs `sql` with the schema first on the search path.
  void Exec(const std::string& sql) const {
    m_connection.Exec("SET search_path = " + m_name.toStdString() + "; " + sql);
  }
  QString Scalar(const std::string& sql) const {
    m_connection.Exec("SET search_path = " + m_name.toStdString());
    return m_connection.Scalar(sql);
  }
  void ExecWithValues(const std::string& sql, const std::vector<QVariant>& values) const {
    m_connection.Exec("SET search_path = " + m_name.toStdString());
    m_connection.ExecWithValues(sql, values);
  }

private:
  PgTestConnection m_connection;
  QString m_name;
};

}  // namespace testsupport
