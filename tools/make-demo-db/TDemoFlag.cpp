/*
 * Turns a short text code into a picture by painting layers in order, later ones over earlier
 * ones. Draw first translates the letters after the colon into colours, then lets the letter
 * before it choose the pattern. Positions are computed in integers from the picture's own size, so
 * the designs scale with it.
 */
#include "TDemoFlag.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

quint32 TDemoFlag::Colour(char letter) {
  switch (letter) {
    case 'R': return 0xC8102E;
    case 'W': return 0xFFFFFF;
    case 'B': return 0x0033A0;
    case 'L': return 0x6CACE4;
    case 'G': return 0x00843D;
    case 'Y': return 0xFFCD00;
    case 'K': return 0x000000;
    case 'O': return 0xFF8200;
    case 'M': return 0x862633;
    default: return 0x808080;
  }
}

TDemoBitmap TDemoFlag::Draw(const char* code, int width, int height) {
  TDemoBitmap flag(width, height);
  const int w = flag.Width(), h = flag.Height();
  std::vector<quint32> colours;
  const char* colon = code ? std::strchr(code, ':') : nullptr;
  if (colon)
    for (const char* p = colon + 1; *p; ++p) colours.push_back(Colour(*p));
  // The colon must be the second character and a colour must follow it: a null code, HR:W and H:
  // all end here.
  if (!colon || colon != code + 1 || colours.empty()) {
    flag.FillRect(0, 0, w, h, Colour('?'));
    return flag;
  }
  // An index past the end gives the last colour, so C:R draws a red cross on red instead of
  // reading outside the vector.
  auto colour = [&](size_t i) { return colours[std::min(i, colours.size() - 1)]; };
  const int n = static_cast<int>(colours.size());
  const int bar = std::max(2, h / 5);

  switch (code[0]) {
    case 'H':
      // Each stripe ends where the next begins, so rounding leaves no gap: three stripes in 32
      // rows start at 0, 10 and 21.
      for (int i = 0; i < n; ++i)
        flag.FillRect(0, h * i / n, w, h * (i + 1) / n - h * i / n, colours[i]);
      break;
    case 'V':
      for (int i = 0; i < n; ++i)
        flag.FillRect(w * i / n, 0, w * (i + 1) / n - w * i / n, h, colours[i]);
      break;
    case 'N': {
      flag.FillRect(0, 0, w, h, colour(0));
      const int x = w * 5 / 16;
      flag.FillRect(x, 0, bar, h, colour(1));
      flag.FillRect(0, (h - bar) / 2, w, bar, colour(1));
      if (n > 2) {
        flag.FillRect(x + bar / 4, 0, bar / 2, h, colour(2));
        flag.FillRect(0, (h - bar) / 2 + bar / 4, w, bar / 2, colour(2));
      }
      break;
    }
    case 'C':
      flag.FillRect(0, 0, w, h, colour(0));
      flag.FillRect((w - bar) / 2, 0, bar, h, colour(1));
      flag.FillRect(0, (h - bar) / 2, w, bar, colour(1));
      break;
    case 'S':
      flag.FillRect(0, 0, w, h, colour(0));
      for (int y = 0; y < h; ++y) {
        // Row 16 of 32 at width 48 gives column 24. Near the corners the strokes run over the
        // sides, where SetPixel drops the excess.
        const int x = y * w / h;
        for (int d = -bar / 2; d <= bar / 2; ++d) {
          flag.SetPixel(x + d, y, colour(1));
          flag.SetPixel(w - 1 - x + d, y, colour(1));
        }
      }
      break;
    case 'D': {
      flag.FillRect(0, 0, w, h, colour(0));
      const int r = h * 3 / 10, cx = w / 2, cy = h / 2;
      for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) flag.SetPixel(x, y, colour(1));
      break;
    }
    case 'T': {
      // The last colour is kept for the triangle. A lone colour still gives one stripe, which
      // avoids a division by zero below.
      const int stripes = std::max(1, n - 1);
      for (int i = 0; i < stripes; ++i)
        flag.FillRect(0, h * i / stripes, w, h * (i + 1) / stripes - h * i / stripes, colours[i]);
      for (int y = 0; y < h; ++y) {
        const int reach = (y < h / 2 ? y : h - 1 - y) * w / h;  // the triangle's edge
        flag.FillRect(0, y, reach + 1, 1, colour(n - 1));
      }
      break;
    }
    default: flag.FillRect(0, 0, w, h, Colour('?'));
  }
  return flag;
}
