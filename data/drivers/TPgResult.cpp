/*
 * Builds the parallel arrays that libpq's parameterised calls read, one entry in each per
 * parameter in the order added, and frees results through PQclear.
 */
#include "TPgResult.h"

#include <QLocale>
#include <libpq-fe.h>

void TPgResultDeleter::operator()(PGresult* result) const { PQclear(result); }

void TPgParams::Add(const TFieldValue& value) {
  switch (value.kind) {
    case TFieldValue::Null:
      m_storage.emplace_back();
      m_null.push_back(true);
      m_lengths.push_back(0);
      m_formats.push_back(0);
      return;
    case TFieldValue::Integer: return AddText(QByteArray::number(value.integer));
    case TFieldValue::Float:
      // The shortest text that reads back as the same double.
      return AddText(QByteArray::number(value.real, 'g', QLocale::FloatingPointShortest));
    case TFieldValue::Text: return AddText(value.bytes);
    case TFieldValue::Blob:
      m_storage.push_back(value.bytes);
      m_null.push_back(false);
      // Format 1 is binary: libpq takes this length, so zero bytes inside a blob survive; for text
      // it ignores the length and stops at the terminator.
      m_lengths.push_back(static_cast<int>(value.bytes.size()));
      m_formats.push_back(1);
      return;
  }
}

void TPgParams::AddText(QByteArray text) {
  // The size is read before the move below empties text.
  m_lengths.push_back(static_cast<int>(text.size()));
  m_storage.push_back(std::move(text));
  m_null.push_back(false);
  m_formats.push_back(0);
}

// The pointers are rebuilt at each call, so call it after the last Add; null, "" and "7" give
// nullptr, "" and "7", keeping SQL NULL apart from empty text.
const char* const* TPgParams::Values() const {
  m_values.resize(m_storage.size());
  for (size_t i = 0; i < m_storage.size(); ++i)
    m_values[i] = m_null[i] ? nullptr : m_storage[i].constData();
  return m_values.data();
}
