#pragma once
#include "TColor.h"

#include <QFlags>
#include <QString>
#include <functional>

enum TFontStyle : unsigned { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// A font by name, size, colour and styles. Sizes are at 96 pixels per inch: Height is
// the negative character height in pixels, Size the points, Height = -round(Size*96/72)
// (-11 is 8 points). A positive Height (a cell height) is drawn as that many pixels.
// Name is kept exactly as set, even when the system draws another face for it:
// "MS Sans Serif" is drawn with the system's sans-serif face, "MS Serif" with its serif.
//
// Copying copies the attributes, never the OnChange handler: a copy is a free-standing
// font (the column properties dialog's working copies). Assign copies the attributes into
// this font and notifies once.
class TFont {
public:
  static constexpr int kPixelsPerInch = 96;

  TFont() = default;
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);       // same as Assign
  bool operator==(const TFont& other) const;  // attributes only

  void Assign(const TFont& other);

  const QString& Name() const { return m_name; }
  void SetName(const QString& name);
  int Height() const { return m_height; }
  void SetHeight(int height);
  int Size() const;  // points, rounded; negative for a positive Height
  void SetSize(int points);
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  TFontStyles Style() const { return m_style; }
  void SetStyle(TFontStyles style);

  // Called after every change of an attribute (once per Assign); may be empty.
  std::function<void()> OnChange;

private:
  void Changed();

  QString m_name = QStringLiteral("MS Sans Serif");
  int m_height = -11;
  TColor m_color = clWindowText;
  TFontStyles m_style;
};
