#pragma once
// A grid on a small SQLite table with a text, a picture and a memo column, shown
// offscreen with a pinned palette so that pixels can be compared exactly.
#include "TColor.h"
#include "TDataSource.h"
#include "TDemoBitmap.h"
#include "TField.h"
#include "TTable.h"
#include "tessera.h"

#include "QStringPrinting.h"
#include "SqliteScript.h"
#include "TestApplication.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace display {

// One QApplication for the whole test program, never destroyed.
inline QApplication& App() { return testsupport::TestApp(); }

// The system colours the display code uses, each distinct from the others and from
// the grid lines (black, silver, grey).
inline const QRgb kWindow = qRgb(250, 250, 210);       // clWindow: light frame edge
inline const QRgb kBtnShadow = qRgb(90, 60, 30);       // clBtnShadow: dark frame edge
inline const QRgb kBtnFace = qRgb(200, 210, 220);      // clBtnFace: the grid's colour
inline const QRgb kHighlight = qRgb(20, 40, 160);      // clHighlight
inline const QRgb kHighlightText = qRgb(255, 255, 0);  // clHighlightText
inline const QRgb kText = qRgb(0, 0, 0);               // clWindowText

// Pins the application palette for the fixture's lifetime.
class PinnedPalette {
public:
  PinnedPalette() : m_saved(QApplication::palette()) {
    QPalette p = m_saved;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
      p.setColor(g, QPalette::Base, kWindow);
      p.setColor(g, QPalette::Dark, kBtnShadow);
      p.setColor(g, QPalette::Button, kBtnFace);
      p.setColor(g, QPalette::Highlight, kHighlight);
      p.setColor(g, QPalette::HighlightedText, kHighlightText);
      p.setColor(g, QPalette::Text, kText);
    }
    QApplication::setPalette(p);
  }
  ~PinnedPalette() { QApplication::setPalette(m_saved); }

private:
  QPalette m_saved;
};

// A 24-bit BMP of one colour, optionally behind the 8-byte graphic header.
inline QByteArray SolidBmp(int width, int height, QRgb colour, bool graphicHeader = false) {
  TDemoBitmap bitmap(width, height);
  bitmap.FillRect(0, 0, width, height, colour & 0xFFFFFFu);
  return graphicHeader ? bitmap.BmpWithGraphicHeader() : bitmap.Bmp();
}

// The table "things" (id, name, pic GRAPHIC, notes MEMO) in a temporary file.
class ThingsDb {
public:
  explicit ThingsDb(int rows = 5) {
    EXPECT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("things.db"));
    std::string sql =
        "CREATE TABLE things (id INTEGER, name VARCHAR(20), pic GRAPHIC, notes MEMO);";
    for (int i = 1; i <= rows; ++i)
      sql += "INSERT INTO things (id, name) VALUES (" + std::to_string(i) + ", 'n" +
             std::to_string(i) + "');";
    Exec(sql);
  }
  const QString& Path() const { return m_path; }

  void Exec(const std::string& sql) const { testsupport::RunSqlite(m_path, sql); }
  // Binds bytes (as a blob) or text into one row's column.
  void Set(const char* column, int id, const QByteArray& bytes, bool asText = false) const {
    testsupport::RunSqliteWithValue(
        m_path, std::string("UPDATE things SET ") + column + "=?1 WHERE id=?2", bytes, id, asText);
  }
  void SetMemo(int id, const QString& text) const { Set("notes", id, text.toUtf8(), true); }

private:
  QTemporaryDir m_dir;
  QString m_path;
};

// Counts the grid's paints and window re-creations.
class ProbeTessera : public TTessera {
public:
  int paints = 0;
  int recreations = 0;
  void RecreateWnd() override {
    ++recreations;
    TTessera::RecreateWnd();
  }
  using TTessera::LayoutChanged;
  using TTessera::Loaded;

protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    TTessera::paintEvent(event);
  }
};

// A grid on ThingsDb, offscreen, without border or scroll bars in the way.
struct GridFixture {
  QApplication& app = App();
  PinnedPalette palette;
  ThingsDb db;
  TTable table;
  TDataSource source{&table};
  ProbeTessera grid;

  explicit GridFixture(int rows = 5, int width = 900, int height = 200) : db(rows) {
    table.SetDatabaseName(db.Path());
    table.SetTableName(QStringLiteral("things"));
    grid.SetBorderStyle(bsNone);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.resize(width, height);
    grid.show();
    grid.SetDataSource(&source);
  }
  void Open() {
    table.Open();
    QApplication::processEvents();
  }
  // Column widths fixed, so cell rectangles do not follow the font's metrics.
  void Widths(int width) {
    for (int i = 0; i < grid.Columns().Count(); ++i) grid.Columns().Items(i)->SetWidth(width);
  }
  // The raw column showing the field.
  int ColOf(const char* field) {
    for (int i = 0; i < grid.Columns().Count(); ++i)
      if (grid.Columns().Items(i)->FieldName() == QLatin1String(field))
        return i + grid.IndicatorOffset();
    ADD_FAILURE() << "no column " << field;
    return -1;
  }
  // Paints until no paint event is pending.
  void Settle() { QApplication::processEvents(); }
};

// Pixels in rect (Right/Bottom outside) equal to rgb.
inline int Count(const QImage& image, const TRect& r, QRgb rgb) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) ++n;
  return n;
}
// Pixels in rect that differ from rgb.
inline int CountOther(const QImage& image, const TRect& r, QRgb rgb) {
  return r.Width() * r.Height() - Count(image, r, rgb);
}
// The bounding box of the pixels equal to rgb inside rect; empty when none.
inline TRect Box(const QImage& image, const TRect& r, QRgb rgb) {
  TRect box(r.Right, r.Bottom, r.Left, r.Top);
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box.IsEmpty() ? TRect() : box;
}

}  // namespace display
