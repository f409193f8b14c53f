/*
 * Converts between colour numbers, their identifier names, plain RGB values and Qt's QColor. One
 * table pairs names with values and is searched in both directions, while a second, indexed by the
 * low byte of a system colour, gives a palette role and a fallback RGB value. ColorToRGB is where
 * system colours become concrete, and ToQColor goes through it, so the answer follows the
 * application palette at the time of the call. FromQColor goes the other way and yields only an
 * RGB value, so a system colour does not survive a round trip. Nothing is cached and both tables
 * are constant.
 */
#include "TColor.h"

#include "SameText.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace {

// Both lookups scan from the top and stop at the first match, so order would matter if two entries
// shared a name or value. The array size must follow the list: too many entries fail to compile,
// while too few leave default entries at the end that the scans still visit.
constexpr std::array<TColorIdent, 42> kIdents{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clNone", clNone},
}};

struct SystemRole {
  // The group matters as well as the role: greyed text uses the Disabled variant of a role that
  // window text reads as Active.
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
  QRgb Classic;  // the classic desktop value, used when no GUI application exists
};

// System colour index -> palette role. Qt has no desktop, caption or border colours, so
// those borrow the nearest role in spirit (captions follow the selection colours, the
// desktop and work space the mid tones). Without a QGuiApplication (the headless export
// tool) the classic desktop scheme answers, so the result never depends on a display.
constexpr std::array<SystemRole, 31> kSystemRoles{{
    {QPalette::Active, QPalette::Button, 0xC8C8C8},           // 0 clScrollBar
    {QPalette::Active, QPalette::Dark, 0x008080},             // 1 clBackground
    {QPalette::Active, QPalette::Highlight, 0x000080},        // 2 clActiveCaption
    {QPalette::Active, QPalette::Mid, 0x808080},              // 3 clInactiveCaption
    {QPalette::Active, QPalette::Window, 0xC0C0C0},           // 4 clMenu
    {QPalette::Active, QPalette::Base, 0xFFFFFF},             // 5 clWindow
    {QPalette::Active, QPalette::Shadow, 0x000000},           // 6 clWindowFrame
    {QPalette::Active, QPalette::WindowText, 0x000000},       // 7 clMenuText
    {QPalette::Active, QPalette::Text, 0x000000},             // 8 clWindowText
    {QPalette::Active, QPalette::HighlightedText, 0xFFFFFF},  // 9 clCaptionText
    {QPalette::Active, QPalette::Window, 0xC0C0C0},           // 10 clActiveBorder
    {QPalette::Active, QPalette::Window, 0xC0C0C0},           // 11 clInactiveBorder
    {QPalette::Active, QPalette::Mid, 0x808080},              // 12 clAppWorkSpace
    {QPalette::Active, QPalette::Highlight, 0x000080},        // 13 clHighlight
    {QPalette::Active, QPalette::HighlightedText, 0xFFFFFF},  // 14 clHighlightText
    {QPalette::Active, QPalette::Button, 0xC0C0C0},           // 15 clBtnFace
    {QPalette::Active, QPalette::Dark, 0x808080},             // 16 clBtnShadow
    {QPalette::Disabled, QPalette::Text, 0x808080},           // 17 clGrayText
    {QPalette::Active, QPalette::ButtonText, 0x000000},       // 18 clBtnText
    {QPalette::Disabled, QPalette::WindowText, 0xC0C0C0},     // 19 clInactiveCaptionText
    {QPalette::Active, QPalette::Light, 0xFFFFFF},            // 20 clBtnHighlight
    {QPalette::Active, QPalette::Shadow, 0x000000},           // 21 cl3DDkShadow
    {QPalette::Active, QPalette::Midlight, 0xDFDFDF},         // 22 cl3DLight
    {QPalette::Active, QPalette::ToolTipText, 0x000000},      // 23 clInfoText
    {QPalette::Active, QPalette::ToolTipBase, 0xFFFFE1},      // 24 clInfoBk
    {QPalette::Active, QPalette::Window, 0xC0C0C0},           // 25 (unused index)
    {QPalette::Active, QPalette::Link, 0x0000FF},             // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight, 0x1084D0},        // 27 active caption gradient
    {QPalette::Active, QPalette::Mid, 0xB5B5B5},              // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight, 0x000080},        // 29 menu highlight
    {QPalette::Active, QPalette::Window, 0xC0C0C0},           // 30 menu bar
}};

// Swaps the byte order: QRgb holds red in the high colour byte, TColor holds it in the lowest. For
// example 0x1084D0 (red 0x10, green 0x84, blue 0xD0) becomes 0x00D08410. Any alpha in the input is
// dropped.
TColor FromRgb(QRgb rgb) {
  return static_cast<TColor>(qRed(rgb)) | (static_cast<TColor>(qGreen(rgb)) << 8) |
         (static_cast<TColor>(qBlue(rgb)) << 16);
}

}  // namespace

// The span views a table with static storage, so it stays valid for the whole run.
std::span<const TColorIdent> ColorIdents() { return kIdents; }

// Compares the exact number, so a system colour is not matched to a fixed colour that currently
// looks the same. Without a match it returns false and leaves ident untouched.
bool ColorToIdent(TColor color, QString& ident) {
  for (const TColorIdent& entry : kIdents) {
    if (entry.Value == color) {
      ident = QString::fromLatin1(entry.Name);
      return true;
    }
  }
  return false;
}

// On an unknown name color keeps its previous value, so a caller can preload a default.
bool IdentToColor(const QString& ident, TColor& color) {
  for (const TColorIdent& entry : kIdents) {
    if (SameText(ident, QLatin1String(entry.Name))) {
      color = entry.Value;
      return true;
    }
  }
  return false;
}

TColor ColorToRGB(TColor color) {
  // An ordinary colour keeps its three low bytes; the top byte is cleared.
  if (!IsSystemColor(color)) return color & 0x00FFFFFF;
  const quint32 index = color & 0xFF;
  // Valid indexes are 0 to 30; 31 and above give black instead of reading past the table.
  if (index >= kSystemRoles.size()) return clBlack;
  const SystemRole& role = kSystemRoles[index];
  // The cast yields null both when no application object exists and when it is a plain
  // QCoreApplication, so the palette is not consulted in either case.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
    return FromRgb(role.Classic);
  return FromRgb(QGuiApplication::palette().color(role.Group, role.Role).rgb());
}

// Red is taken from the lowest byte, so 0x00D08410 gives QColor(16, 132, 208), fully opaque.
QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color) { return FromRgb(color.rgb()); }
