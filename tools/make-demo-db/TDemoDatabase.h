#pragma once
#include "TDemoWriter.h"

#include <QString>
#include <memory>
#include <stdexcept>

struct sqlite3;

// Writes the demo tables into a SQLite file: the same bytes every run. The file is
// built under a temporary name and moved into place by Finish, so an interrupted build
// never leaves a half-written demo.db. Every failure raises std::runtime_error naming
// the file and what SQLite said.
class TDemoDatabase : public TDemoWriter {
public:
  explicit TDemoDatabase(const QString& fileName);  // replaces an existing file
  ~TDemoDatabase() override;                        // without Finish: removes the partial file

  // Commits and moves the file to its name.
  void Finish() override;

protected:
  void BeginTable(const TDemoTable& table) override;
  void WriteRow(const std::vector<TDemoValue>& row) override;
  void EndTable() override;

private:
  class Statement;
  void Exec(const QByteArray& sql);
  [[noreturn]] void Fail(const QString& what) const;

  QString m_fileName;
  QString m_partName;
  sqlite3* m_db = nullptr;
  std::unique_ptr<Statement> m_insert;  // of the table being written
  bool m_finished = false;
};
