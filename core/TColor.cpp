#include "TColor.h"

#include "SameText.h"

#include <array>

namespace {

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

// The classic desktop scheme, by system colour index (0x00RRGGBB as written): what a
// system colour is where no palette answers for it.
constexpr std::array<quint32, 31> kClassicSystemColors{{
    0xC8C8C8,  // 0 clScrollBar
    0x008080,  // 1 clBackground
    0x000080,  // 2 clActiveCaption
    0x808080,  // 3 clInactiveCaption
    0xC0C0C0,  // 4 clMenu
    0xFFFFFF,  // 5 clWindow
    0x000000,  // 6 clWindowFrame
    0x000000,  // 7 clMenuText
    0x000000,  // 8 clWindowText
    0xFFFFFF,  // 9 clCaptionText
    0xC0C0C0,  // 10 clActiveBorder
    0xC0C0C0,  // 11 clInactiveBorder
    0x808080,  // 12 clAppWorkSpace
    0x000080,  // 13 clHighlight
    0xFFFFFF,  // 14 clHighlightText
    0xC0C0C0,  // 15 clBtnFace
    0x808080,  // 16 clBtnShadow
    0x808080,  // 17 clGrayText
    0x000000,  // 18 clBtnText
    0xC0C0C0,  // 19 clInactiveCaptionText
    0xFFFFFF,  // 20 clBtnHighlight
    0x000000,  // 21 cl3DDkShadow
    0xDFDFDF,  // 22 cl3DLight
    0x000000,  // 23 clInfoText
    0xFFFFE1,  // 24 clInfoBk
    0xC0C0C0,  // 25 (unused index)
    0x0000FF,  // 26 hot-tracked item
    0x1084D0,  // 27 active caption gradient
    0xB5B5B5,  // 28 inactive caption gradient
    0x000080,  // 29 menu highlight
    0xC0C0C0,  // 30 menu bar
}};

}  // namespace

std::span<const TColorIdent> ColorIdents() { return kIdents; }

bool ColorToIdent(TColor color, QString& ident) {
  for (const TColorIdent& entry : kIdents) {
    if (entry.Value == color) {
      ident = QString::fromLatin1(entry.Name);
      return true;
    }
  }
  return false;
}

bool IdentToColor(const QString& ident, TColor& color) {
  for (const TColorIdent& entry : kIdents) {
    if (SameText(ident, QLatin1String(entry.Name))) {
      color = entry.Value;
      return true;
    }
  }
  return false;
}

TColor ClassicColorToRGB(TColor color) {
  if (!IsSystemColor(color)) return color & 0x00FFFFFF;
  const quint32 index = color & 0xFF;
  if (index >= kClassicSystemColors.size()) return clBlack;
  return RGBToColor(kClassicSystemColors[index]);
}
