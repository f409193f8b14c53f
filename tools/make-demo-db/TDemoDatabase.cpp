#include "TDemoDatabase.h"

#include "TDemoBitmap.h"
#include "TDemoCountries.h"
#include "TDemoFlag.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <array>
#include <cstdio>
#include <sqlite3.h>

// A prepared statement bound by position and run once per row.
class TDemoDatabase::Statement {
public:
  Statement(TDemoDatabase& db, const char* sql) : m_db(db) {
    if (sqlite3_prepare_v2(db.m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
      db.Fail(QStringLiteral("preparing \"%1\"").arg(QString::fromUtf8(sql)));
  }
  ~Statement() { sqlite3_finalize(m_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Null() { sqlite3_bind_null(m_stmt, ++m_index); return *this; }
  Statement& Int(qint64 v) { sqlite3_bind_int64(m_stmt, ++m_index, v); return *this; }
  Statement& Real(double v) { sqlite3_bind_double(m_stmt, ++m_index, v); return *this; }
  Statement& Text(const QByteArray& v) {
    sqlite3_bind_text(m_stmt, ++m_index, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Text(const char* v) { return Text(QByteArray(v)); }
  Statement& Text(const QString& v) { return Text(v.toUtf8()); }
  Statement& Blob(const QByteArray& v) {
    sqlite3_bind_blob(m_stmt, ++m_index, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  void Run() {
    if (sqlite3_step(m_stmt) != SQLITE_DONE) m_db.Fail(QStringLiteral("writing a row"));
    sqlite3_reset(m_stmt);
    m_index = 0;
  }

private:
  TDemoDatabase& m_db;
  sqlite3_stmt* m_stmt = nullptr;
  int m_index = 0;
};

namespace {

// The demo's own pseudo-random sequence (a 64-bit linear congruential generator), so
// that the content is the same on every machine and every run.
class Sequence {
public:
  explicit Sequence(quint64 seed) : m_state(seed) {}
  int Below(int n) {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return int((m_state >> 33) % quint64(n));
  }

private:
  quint64 m_state;
};

QByteArray IsoDate(const QDate& date) { return date.toString(Qt::ISODate).toUtf8(); }

// "YYYY-MM-DD HH:MM:SS" for a day and a second of that day, without the cost of
// QDateTime's formatting (the large table writes millions).
QByteArray IsoDateTime(qint64 julianDay, int second) {
  int y, m, d;
  QDate::fromJulianDay(julianDay).getDate(&y, &m, &d);
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d,
                              second / 3600, second / 60 % 60, second % 60);
  return QByteArray(text, n);
}

QString Grouped(qint64 n) {
  QString digits = QString::number(n), out;
  for (int i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += u',';
    out += digits[i];
  }
  return out;
}

QString CountryMemo(const TDemoCountry& c) {
  QString memo = QStringLiteral("%1 lies in %2, and its capital is %3. It covers %4 square "
                                "kilometres and is home to about %5 people. ")
                     .arg(QString::fromUtf8(c.name), QString::fromUtf8(c.continent),
                          QString::fromUtf8(c.capital), Grouped(qint64(c.area)),
                          Grouped(c.population));
  memo += c.landlocked ? QStringLiteral("It has no coast: every border is on land. ")
                       : QStringLiteral("It reaches the sea. ");
  memo += QStringLiteral("The date kept with it, %1, is the day we count its independence "
                         "or founding from.")
              .arg(QString::fromUtf8(c.founded));
  return memo;
}

}  // namespace

TDemoDatabase::TDemoDatabase(const QString& fileName)
    : m_fileName(fileName), m_partName(fileName + QStringLiteral(".part")) {
  QFile::remove(m_partName);
  if (sqlite3_open_v2(m_partName.toUtf8().constData(), &m_db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    Fail(QStringLiteral("creating the file"));
  // The file is private until Finish moves it into place: no journal is needed.
  Exec("PRAGMA journal_mode = OFF");
  Exec("PRAGMA synchronous = OFF");
  Exec("BEGIN");
}

TDemoDatabase::~TDemoDatabase() {
  sqlite3_close(m_db);
  if (!m_finished) QFile::remove(m_partName);
}

void TDemoDatabase::Fail(const QString& what) const {
  const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
  throw std::runtime_error(
      QStringLiteral("%1: %2: %3").arg(m_fileName, what, reason).toStdString());
}

void TDemoDatabase::Exec(const char* sql) {
  if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    Fail(QStringLiteral("running \"%1\"").arg(QString::fromUtf8(sql)));
}

void TDemoDatabase::Finish() {
  Exec("COMMIT");
  if (sqlite3_close(m_db) != SQLITE_OK) Fail(QStringLiteral("closing the file"));
  m_db = nullptr;
  // rename(2) replaces the old file in one step.
  if (std::rename(QFile::encodeName(m_partName).constData(), QFile::encodeName(m_fileName).constData()) != 0)
    throw std::runtime_error(
        QStringLiteral("%1: cannot move the finished file into place").arg(m_fileName).toStdString());
  m_finished = true;
}

void TDemoDatabase::WriteCountries() {
  Exec("CREATE TABLE countries ("
       "id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(24) NOT NULL, "
       "capital VARCHAR(24), continent VARCHAR(16), area FLOAT, population INTEGER, "
       "founded DATE, landlocked BOOLEAN, gdp_per_head MONEY, flag GRAPHIC, notes MEMO)");
  Statement insert(*this,
                   "INSERT INTO countries (name, capital, continent, area, population, founded, "
                   "landlocked, gdp_per_head, flag, notes) VALUES (?,?,?,?,?,?,?,?,?,?)");
  for (const TDemoCountry& c : DemoCountries()) {
    insert.Text(c.name).Text(c.capital).Text(c.continent).Real(c.area).Int(c.population)
        .Text(c.founded).Int(c.landlocked ? 1 : 0).Real(c.gdpPerHead)
        .Blob(TDemoFlag::Draw(c.flag).Bmp()).Text(CountryMemo(c));
    insert.Run();
  }
}

void TDemoDatabase::WriteOrders() {
  Exec("CREATE TABLE orders ("
       "order_no INTEGER PRIMARY KEY, customer VARCHAR(30) NOT NULL, items SMALLINT, "
       "weight FLOAT, unit_price MONEY, discount NUMERIC(5,2), total MONEY, order_date DATE, "
       "ship_time TIME, entered DATETIME, paid BOOLEAN)");
  static const char* const customers[] = {
      "Amber Lantern Books",  "Blue Heron Outfitters", "Copperfield Tiles",
      "Driftwood Bakery",     "Elm Street Pharmacy",   "Foxglove Gardens",
      "Granite Peak Sports",  "Harbour Light Cafe",    "Indigo Print Works",
      "Juniper Toys",         "Kestrel Cycles",        "Lighthouse Instruments",
  };
  Statement insert(*this,
                   "INSERT INTO orders VALUES (?,?,?,?,?,?,?,?,?,?,?)");
  Sequence random(20240611);
  const qint64 firstDay = QDate(2023, 1, 2).toJulianDay();
  qint64 orderNo = 1001;
  for (const char* customer : customers) {
    const int count = 18 + random.Below(16);
    qint64 day = firstDay + random.Below(20);
    for (int i = 0; i < count; ++i, ++orderNo) {
      day += 1 + random.Below(25);
      const int items = 1 + random.Below(40);
      const double weight = (50 + random.Below(9950)) / 100.0;
      const double unitPrice = (99 + random.Below(19900)) / 100.0;
      const double discount = random.Below(4) == 0 ? (random.Below(3) + 1) * 5.0 : 0.0;
      const double total = qRound64(items * unitPrice * (100 - discount)) / 100.0;
      const int shipSecond = 8 * 3600 + random.Below(10 * 3600);
      const int enteredSecond = 7 * 3600 + random.Below(12 * 3600);
      insert.Int(orderNo).Text(customer).Int(items).Real(weight).Real(unitPrice).Real(discount)
          .Real(total).Text(IsoDate(QDate::fromJulianDay(day)))
          .Text(IsoDateTime(day, shipSecond).mid(11))
          .Text(IsoDateTime(day - random.Below(3), enteredSecond))
          .Int(random.Below(5) != 0 ? 1 : 0);
      insert.Run();
    }
  }
}

void TDemoDatabase::WriteAllTypes() {
  // Column order follows the field types' order, the AUTOINCREMENT key standing
  // first as every key does.
  Exec("CREATE TABLE alltypes ("
       "id INTEGER PRIMARY KEY AUTOINCREMENT, f_unknown JSON, f_string VARCHAR(20), "
       "f_smallint SMALLINT, f_integer INTEGER, f_word WORD, f_boolean BOOLEAN, "
       "f_float FLOAT, f_currency MONEY, f_bcd NUMERIC(12,2), f_date DATE, f_time TIME, "
       "f_datetime DATETIME, f_bytes BYTES(8), f_varbytes VARBYTES(16), f_blob BLOB, "
       "f_memo MEMO, f_graphic GRAPHIC, f_fmtmemo FMTMEMO, f_paradoxole OLE, "
       "f_dbaseole DBASEOLE, f_typedbinary TYPEDBINARY)");
  Statement insert(*this,
                   "INSERT INTO alltypes (f_unknown, f_string, f_smallint, f_integer, f_word, "
                   "f_boolean, f_float, f_currency, f_bcd, f_date, f_time, f_datetime, "
                   "f_bytes, f_varbytes, f_blob, f_memo, f_graphic, f_fmtmemo, f_paradoxole, "
                   "f_dbaseole, f_typedbinary) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  const QByteArray ole = QByteArray::fromHex("D0CF11E0A1B11AE1");  // a compound file's signature
  const QByteArray picture = TDemoFlag::Draw("N:BWR", 32, 24).Bmp();
  const QByteArray headed = TDemoFlag::Draw("D:GY", 32, 24).BmpWithGraphicHeader();

  // Everyday values of every kind; the picture without the graphic header.
  insert.Text("{\"size\": 3}").Text("Plain text").Int(-1234).Int(1234567).Int(65535).Int(1)
      .Real(3.14159265358979).Real(1234.5).Real(99999.99).Text("2024-02-29").Text("13:45:30")
      .Text("2024-02-29 13:45:30").Blob(QByteArray::fromHex("0001020304050607"))
      .Blob(QByteArray::fromHex("CAFE")).Blob(QByteArray("raw \x01\x02 bytes", 13))
      .Text("A memo of two lines.\nThe second line.").Blob(picture)
      .Text("{\\rtf1 formatted memo}").Blob(ole).Blob(ole).Blob(QByteArray::fromHex("01020304"));
  insert.Run();
  // Nothing but the key: every other column null.
  for (int i = 0; i < 21; ++i) insert.Null();
  insert.Run();
  // Edges: zero, negatives, the epoch day and the day before it, empty text; the
  // picture behind the 8-byte graphic header.
  insert.Text("").Text("").Int(-32768).Int(-9007199254740993LL).Int(0).Int(0).Real(-0.000001)
      .Real(-1234.56).Real(0).Text("1899-12-30").Text("00:00:00").Text("1899-12-29 06:00:00")
      .Blob(QByteArray()).Blob(QByteArray()).Blob(QByteArray()).Text("").Blob(headed)
      .Text("").Blob(QByteArray()).Blob(QByteArray()).Blob(QByteArray());
  insert.Run();
  // Stored values that do not fit their kind, as a careless program might leave them.
  insert.Int(42).Int(17).Text("many").Real(2.75).Text("abc").Text("maybe").Text("about 3")
      .Text("n/a").Text("12.50").Text("someday").Int(0).Real(45000.5).Text("not bytes")
      .Int(7).Text("text in a blob").Blob(QByteArray("\xff\xfe", 2)).Text("BM is not enough")
      .Int(5).Text("ole").Text("dbase").Real(1.5);
  insert.Run();
  // Large and unusual: letters beyond ASCII, the largest values.
  insert.Text("[1, 2, 3]").Text("Zürich – Ålesund €").Int(32767).Int(9223372036854775807LL)
      .Int(0).Text("F").Real(1.5e300).Real(922337203685477.58).Real(0.01)
      .Text("9999-12-31").Text("23:59:59.999").Text("2000-01-01T00:00:00")
      .Blob(QByteArray(8, '\xff')).Blob(QByteArray(16, '\0')).Blob(QByteArray(1024, 'x'))
      .Text(QStringLiteral("Ünïcödé memo ✓")).Blob(headed).Text("")
      .Blob(ole).Blob(ole).Blob(QByteArray(1, '\0'));
  insert.Run();
}

void TDemoDatabase::WriteBig(qint64 rows, bool pictures) {
  Exec(pictures ? "CREATE TABLE big (id INTEGER PRIMARY KEY, amount FLOAT, price MONEY, "
                  "name VARCHAR(30), stamp DATETIME, flag BOOLEAN, picture GRAPHIC)"
                : "CREATE TABLE big (id INTEGER PRIMARY KEY, amount FLOAT, price MONEY, "
                  "name VARCHAR(30), stamp DATETIME, flag BOOLEAN)");
  Statement insert(*this, pictures ? "INSERT INTO big VALUES (?,?,?,?,?,?,?)"
                                   : "INSERT INTO big VALUES (?,?,?,?,?,?)");
  // Eight pictures in turn: enough to tell rows apart without drawing millions.
  std::array<QByteArray, 8> pictureBytes;
  if (pictures) {
    static const char* const codes[] = {"H:RWB", "V:GWR", "N:BY", "C:RW",
                                        "S:BW",  "D:GY",  "T:KWR", "H:OWG"};
    for (int i = 0; i < 8; ++i) pictureBytes[i] = TDemoFlag::Draw(codes[i], 64, 64).Bmp();
  }
  const qint64 lastDay = QDate(2024, 6, 30).toJulianDay();
  for (qint64 i = 1; i <= rows; ++i) {
    const qint64 second = i * 37;
    insert.Int(i).Real(i * 1.25).Real((i % 10000) / 100.0)
        .Text(QByteArray("Name ") + QByteArray::number(i))
        .Text(IsoDateTime(lastDay - second / 86400, int(86399 - second % 86400)))
        .Int(i % 2);
    if (pictures) insert.Blob(pictureBytes[i % 8]);
    insert.Run();
  }
}
