#pragma once
#include "../TFieldValue.h"
#include <QByteArray>
#include <memory>
#include <vector>

struct pg_result;
typedef struct pg_result PGresult;

// A libpq result, cleared with its owner.
struct TPgResultDeleter {
  void operator()(PGresult* result) const;
};
using TPgResult = std::unique_ptr<PGresult, TPgResultDeleter>;

// Parameters for a statement, in libpq's arrays. Numbers and text go as text, which
// the server reads as the type the statement gives the parameter; blobs go as raw
// bytes (bytea's binary form); null as null.
class TPgParams {
public:
  void Add(const TFieldValue& value);
  void AddText(QByteArray text);
  int Count() const { return static_cast<int>(m_storage.size()); }
  const char* const* Values() const;
  const int* Lengths() const { return m_lengths.data(); }
  const int* Formats() const { return m_formats.data(); }

private:
  std::vector<QByteArray> m_storage;
  std::vector<bool> m_null;
  mutable std::vector<const char*> m_values;
  std::vector<int> m_lengths;
  std::vector<int> m_formats;
};
