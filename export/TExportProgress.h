#pragma once
#include <QString>

class TRowSource;

// What watches one export run: told where the document goes before the first record
// and of every data row written after it. A watcher stops the run by raising from
// either call (EExportStopped says why); the run then ends through the same clean-up
// as on any error, and the document at the path stays as it was before the run.
class TExportProgress {
public:
  virtual ~TExportProgress() = default;
  // The document is created at `path` and the reading of `rows` is about to start. A
  // watcher that wants a total asks rows.RecordCount(), which may count the relation.
  virtual void Started(const QString& path, const TRowSource& rows) = 0;
  // `written` data rows are in the document now (counted from 1). Called once per row,
  // so a watcher keeps its own work here down to a comparison or two.
  virtual void Advanced(long long written) = 0;
  // Something the user should know of the document, told after Started: a column left
  // out by the width rule.
  virtual void Warned(const QString& warning) = 0;
};
