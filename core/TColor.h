#pragma once
#include <QString>
#include <QtGlobal>
#include <span>

// A colour as the settings and the export know it: a 32-bit value. With the highest
// bit set the low byte is the index of a system colour, resolved each time it is used
// (through the application palette where there is one: QtConversions.h); otherwise red
// is bits 0-7, green bits 8-15 and blue bits 16-23 (0x00BBGGRR).
using TColor = quint32;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clMaroon = 0x00000080;
constexpr TColor clGreen = 0x00008000;
constexpr TColor clOlive = 0x00008080;
constexpr TColor clNavy = 0x00800000;
constexpr TColor clPurple = 0x00800080;
constexpr TColor clTeal = 0x00808000;
constexpr TColor clGray = 0x00808080;
constexpr TColor clSilver = 0x00C0C0C0;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clLime = 0x0000FF00;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clFuchsia = 0x00FF00FF;
constexpr TColor clAqua = 0x00FFFF00;
constexpr TColor clWhite = 0x00FFFFFF;

constexpr TColor kSystemColorFlag = 0x80000000;
constexpr TColor clScrollBar = 0x80000000;
constexpr TColor clBackground = 0x80000001;
constexpr TColor clActiveCaption = 0x80000002;
constexpr TColor clInactiveCaption = 0x80000003;
constexpr TColor clMenu = 0x80000004;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowFrame = 0x80000006;
constexpr TColor clMenuText = 0x80000007;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clCaptionText = 0x80000009;
constexpr TColor clActiveBorder = 0x8000000A;
constexpr TColor clInactiveBorder = 0x8000000B;
constexpr TColor clAppWorkSpace = 0x8000000C;
constexpr TColor clHighlight = 0x8000000D;
constexpr TColor clHighlightText = 0x8000000E;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clGrayText = 0x80000011;
constexpr TColor clBtnText = 0x80000012;
constexpr TColor clInactiveCaptionText = 0x80000013;
constexpr TColor clBtnHighlight = 0x80000014;
constexpr TColor cl3DDkShadow = 0x80000015;
constexpr TColor cl3DLight = 0x80000016;
constexpr TColor clInfoText = 0x80000017;
constexpr TColor clInfoBk = 0x80000018;
constexpr TColor clNone = 0x1FFFFFFF;

struct TColorIdent {
  const char* Name;
  TColor Value;
};

// The 42 colour identifiers in their fixed order: the 16 fixed colours, clScrollBar,
// the 24 further system colours, clNone.
std::span<const TColorIdent> ColorIdents();

// Name of the first identifier whose value equals `color` exactly; false (ident left
// untouched) when none does.
bool ColorToIdent(TColor color, QString& ident);
// Value of the identifier named `ident`, compared by the typed-name rule (SameText);
// false (color left untouched) when none is named so.
bool IdentToColor(const QString& ident, TColor& color);

inline constexpr bool IsSystemColor(TColor color) { return (color & kSystemColorFlag) != 0; }

// The colour of a value written 0xRRGGBB (as colours are written, and as Qt's QRgb holds
// them under its alpha byte, which is dropped).
inline constexpr TColor RGBToColor(quint32 rgb) {
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The colour as 0x00BBGGRR, system colours by the classic desktop scheme: what they are
// where no application palette answers (an export that shows nothing); others keep their
// low 24 bits.
TColor ClassicColorToRGB(TColor color);
// A way of resolving colours to 0x00BBGGRR: ClassicColorToRGB, or the application
// palette's ColorToRGB.
using TColorToRGB = TColor (*)(TColor);
