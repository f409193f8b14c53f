// The demo tables written to the test server and to a SQLite file from the one
// description, then read back through the data layer: the same fields, kinds and
// values either way.
#include "PgAliasFile.h"
#include "PgTestServer.h"
#include "TDemoDatabase.h"
#include "TDemoPostgres.h"
#include "TField.h"
#include "TFieldTypes.h"
#include "TTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::PgAliasFile;
using testsupport::PgScratchSchema;
using testsupport::PgTestServer;

// Taking the base class gives both writers the same calls in the same order. The 300 rows here
// must match the count expected for "big" below.
void WriteDemo(TDemoWriter& writer) {
  writer.WriteCountries();
  writer.WriteOrders();
  writer.WriteBig(300, true);
  writer.Finish();
}

TEST(DemoPostgres, EveryDemoTableReadsAsFromTheSqliteFile) {
  // This has to precede the scratch schema, whose constructor already connects to the server.
  TESSERA_REQUIRE_PG_SERVER();
  const PgTestServer& server = PgTestServer::Get();
  PgScratchSchema schema;
  // Both the writer and the alias find the tables (and the domains) in the scratch
  // schema only.
  const QString searchPath = QStringLiteral("-csearch_path=%1").arg(schema.Name());
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("demo.db"));
  {
    TDemoDatabase sqlite(file);
    WriteDemo(sqlite);
    // The setting is appended to a connection string that already carries the password. For a
    // schema t_12_0 it ends in options=-csearch_path=t_12_0, which has no spaces and so needs no
    // quotes.
    TDemoPostgres postgres(QString::fromStdString(server.ConnInfo()) +
                           QStringLiteral(" options=%1").arg(searchPath));
    WriteDemo(postgres);
  }
  // The writer used a connection string; only the tables below need the alias, so it must live
  // until they are done.
  PgAliasFile aliases(QStringLiteral("PGDEMO"), true, schema.Name());

  // The row counts are lower bounds; that both sides have equally many rows is checked separately.
  const struct {
    const char* table;
    int rows;
  } cases[] = {{"countries", 35}, {"orders", 200}, {"big", 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    TTable fromFile, fromServer;
    fromFile.SetDatabaseName(file);
    fromServer.SetDatabaseName(QStringLiteral("PGDEMO"));
    for (TTable* t : {&fromFile, &fromServer}) {
      t->SetTableName(QString::fromLatin1(c.table));
      ASSERT_NO_THROW(t->Open());
    }
    // This stops the test on a mismatch, because the loops below index both field lists with the
    // same i.
    ASSERT_EQ(fromServer.FieldCount(), fromFile.FieldCount());
    for (int i = 0; i < fromFile.FieldCount(); ++i) {
      const TField& a = *fromFile.Fields()[i];
      const TField& b = *fromServer.Fields()[i];
      EXPECT_EQ(b.FieldName(), a.FieldName());
      EXPECT_EQ(TFieldTypes::Name(b.DataType()), TFieldTypes::Name(a.DataType()))
          << a.FieldName().toStdString();
      EXPECT_EQ(b.Size(), a.Size()) << a.FieldName().toStdString();
    }
    int rows = 0;
    fromFile.First();
    fromServer.First();
    // The walk ends as soon as either side does. With 300 rows against 299 it stops after 299, and
    // the check after the loop fails because one table is not at its end.
    for (; !fromFile.Eof() && !fromServer.Eof(); fromFile.Next(), fromServer.Next(), ++rows) {
      for (int i = 0; i < fromFile.FieldCount(); ++i) {
        const TField& a = *fromFile.Fields()[i];
        const TField& b = *fromServer.Fields()[i];
        const std::string where =
            a.FieldName().toStdString() + " of row " + std::to_string(rows + 1);
        EXPECT_EQ(b.IsNull(), a.IsNull()) << where;
        EXPECT_EQ(b.AsString(), a.AsString()) << where;
        // Pictures and memos are also compared byte by byte, since equal text need not mean equal
        // bytes.
        if (a.DataType() == ftGraphic || a.DataType() == ftMemo)
          EXPECT_TRUE(b.AsBytes() == a.AsBytes()) << where;
      }
    }
    EXPECT_TRUE(fromFile.Eof() && fromServer.Eof()) << "row counts differ after " << rows;
    EXPECT_GE(rows, c.rows);
  }
}

TEST(DemoPostgres, ARefusedConnectionRaisesTheServersMessage) {
  TESSERA_REQUIRE_PG_SERVER();
  const PgTestServer& server = PgTestServer::Get();
  try {
    // ConnInfo(false) leaves out the real password, so the wrong one is the only one in the
    // string. The constructor itself has to throw, or FAIL is reached.
    TDemoPostgres postgres(QString::fromStdString(server.ConnInfo(false)) +
                           QStringLiteral(" password=wrong"));
    FAIL() << "connected with a wrong password";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("password authentication failed"), std::string::npos)
        << e.what();
  }
}

}  // namespace
