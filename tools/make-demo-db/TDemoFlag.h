#pragma once
#include "TDemoBitmap.h"

// The demo's flag pictures: simple designs of stripes, crosses and discs of our own,
// written as a short code so that a table of countries can name its flag in a few
// characters.
//
// A code is a pattern letter, a colon and colour letters:
//   H  horizontal stripes, one per colour, top to bottom
//   V  vertical stripes, one per colour, hoist to fly
//   N  a cross set toward the hoist: ground, cross[, narrow inner cross]
//   C  a centred cross: ground, cross
//   S  a diagonal cross: ground, cross
//   D  a disc in the middle: ground, disc
//   T  horizontal stripes with a triangle at the hoist: stripes..., triangle
// Colours: R red, W white, B blue, L light blue, G green, Y yellow, K black,
// O orange, M maroon. An unreadable code draws a grey picture.
class TDemoFlag {
public:
  static TDemoBitmap Draw(const char* code, int width = 48, int height = 32);
  static quint32 Colour(char letter);
};
