#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

// A short text copied as one fixed-size block, padding and all: memcpy with a length
// known only at run time costs more than the few bytes such texts hold (a separator, a
// currency symbol, a month's name). The buffer written to needs Room() bytes free; a
// text longer than the block is copied as it is.
class PaddedText {
public:
  static constexpr std::size_t kPiece = 16;

  PaddedText() = default;
  explicit PaddedText(std::string text) : m_bytes(std::move(text)) {
    if (m_bytes.size() <= kPiece) std::memcpy(m_padded, m_bytes.data(), m_bytes.size());
  }

  const std::string& Bytes() const { return m_bytes; }
  std::size_t Size() const { return m_bytes.size(); }
  bool Empty() const { return m_bytes.empty(); }
  // What CopyTo may write.
  std::size_t Room() const { return std::max(m_bytes.size(), kPiece); }
  // Gives the end of the text, not of the block.
  char* CopyTo(char* p) const {
    if (m_bytes.size() <= kPiece) std::memcpy(p, m_padded, kPiece);
    else std::memcpy(p, m_bytes.data(), m_bytes.size());
    return p + m_bytes.size();
  }

private:
  std::string m_bytes;
  char m_padded[kPiece] = {};
};
