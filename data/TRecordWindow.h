#pragma once
#include "TFieldValue.h"
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

// The dataset's window of record buffers: a sequence of records open at both ends,
// kept in a ring of slots. Slots outside the sequence keep their records' buffers, so a
// record read into one of them (Spare) reuses what an earlier record allocated, and a
// forward walk over a full window turns the ring by one slot per record without moving
// a record (Rotate). Indexing costs an addition and a comparison: fields read every
// value of every record through it.
class TRecordWindow {
public:
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }

  TRecord& operator[](std::size_t index) { return m_slots[Slot(index)]; }
  const TRecord& operator[](std::size_t index) const { return m_slots[Slot(index)]; }
  TRecord& at(std::size_t index) {
    if (index >= m_size) throw std::out_of_range("TRecordWindow::at");
    return (*this)[index];
  }
  TRecord& front() { return (*this)[0]; }
  const TRecord& front() const { return (*this)[0]; }
  TRecord& back() { return (*this)[m_size - 1]; }
  const TRecord& back() const { return (*this)[m_size - 1]; }

  void push_back(TRecord record);
  void push_front(TRecord record);
  void pop_back() { --m_size; }
  void pop_front() {
    m_head = Slot(1);
    --m_size;
  }
  // Puts `record` at `index` (0..size), the records from there on one place later.
  void insert(std::size_t index, TRecord record);
  void clear() {
    m_head = 0;
    m_size = 0;
  }

  // The slot just after back(), holding some earlier record's buffers: read the next
  // record into it, then Append it to the window or Rotate it in. A reference to it
  // lives until the next change of the window.
  TRecord& Spare() {
    if (m_size == m_slots.size()) Reserve(m_size + 1);
    return (*this)[m_size];
  }
  void Append() { ++m_size; }
  // The spare becomes back(), and front() leaves the window (whose size stays).
  void Rotate() { m_head = Slot(1); }

private:
  std::size_t Slot(std::size_t index) const {
    const std::size_t slot = m_head + index;
    return slot < m_slots.size() ? slot : slot - m_slots.size();
  }
  void Reserve(std::size_t count);  // at least `count` slots, the order kept

  std::vector<TRecord> m_slots;
  std::size_t m_head = 0;  // slot of front()
  std::size_t m_size = 0;
};
