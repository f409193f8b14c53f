/*
 * Holds the window's operations that can grow the ring or place a record.
 */
#include "TRecordWindow.h"

#include <algorithm>

void TRecordWindow::Reserve(std::size_t count) {
  if (count <= m_slots.size()) return;
  std::vector<TRecord> grown(std::max<std::size_t>(count, 2 * m_slots.size()));
  // The unused slots come along too: their buffers are still worth reusing.
  for (std::size_t i = 0; i < m_slots.size(); ++i) grown[i] = std::move(m_slots[Slot(i)]);
  m_slots = std::move(grown);
  // The records were moved in window order, so front() is now in slot 0.
  m_head = 0;
}

void TRecordWindow::push_back(TRecord record) {
  Spare() = std::move(record);
  Append();
}

void TRecordWindow::push_front(TRecord record) {
  Reserve(m_size + 1);
  // Steps back one slot, wrapping: from 0 in a ring of 8 to slot 7.
  m_head = m_head == 0 ? m_slots.size() - 1 : m_head - 1;
  ++m_size;
  front() = std::move(record);
}

void TRecordWindow::insert(std::size_t index, TRecord record) {
  push_back(std::move(record));
  // Swaps the new last record down to its index, keeping the others' order.
  for (std::size_t i = m_size - 1; i > index; --i) std::swap((*this)[i], (*this)[i - 1]);
}
