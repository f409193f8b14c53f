#include "TFontDialog.h"
#include "QtConversions.h"

#include "ModalBox.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// The face's own name for a weight and slant ("Book", "Bold Oblique", ...). The dialog
// picks its style entry by name, and the generic names Qt makes up ("Normal", "Italic")
// match no entry of many faces, so it would fall on an arbitrary style.
// Of two styles equally close in weight the one of the face's normal width wins: a face
// may list "Condensed" beside "Book" with the same weight and slant.
QString StyleNameFor(const QString& face, bool bold, bool italic) {
  static const QRegularExpression kWidthWord(
      QStringLiteral("condensed|narrow|compressed|expanded|extended|wide"),
      QRegularExpression::CaseInsensitiveOption);
  QString best;
  int bestDistance = 0;
  bool bestIsWidth = false;
  const int wanted = bold ? QFont::Bold : QFont::Normal;
  for (const QString& style : QFontDatabase::styles(face)) {
    // QFontDatabase::italic() says no for oblique styles; the font made from the style
    // knows its slant.
    if (QFontDatabase::font(face, style, 10).italic() != italic) continue;
    const int distance = std::abs(QFontDatabase::weight(face, style) - wanted);
    const bool isWidth = kWidthWord.match(style).hasMatch();
    if (best.isEmpty() || distance < bestDistance ||
        (distance == bestDistance && bestIsWidth && !isWidth)) {
      best = style;
      bestDistance = distance;
      bestIsWidth = isWidth;
    }
  }
  return best;
}

// The list's text for a colour: the identifier without its "cl" prefix ("Maroon",
// "WindowText"), or the $00BBGGRR value of a colour no identifier names.
QString ColorCaption(TColor color) {
  QString ident;
  if (ColorToIdent(color, ident))
    return ident.startsWith(QLatin1String("cl")) ? ident.mid(2) : ident;
  return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

QIcon Swatch(TColor color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.setBrush(ToQColor(color));
  painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  return QIcon(pixmap);
}

// The dialog's effects section is the group box that holds its check boxes (underline,
// strike-out); QFontDialog gives it no object name to look it up by.
QGroupBox* EffectsGroup(QFontDialog& dialog) {
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
    if (!group->findChildren<QCheckBox*>().isEmpty() && group->layout()) return group;
  return nullptr;
}

// The sample line shows the text in the chosen colour, as the face and size already are.
void ShowSampleColor(QFontDialog& dialog, QGroupBox* effects, const QColor& color) {
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
    if (group == effects) continue;
    for (QLineEdit* sample : group->findChildren<QLineEdit*>()) {
      QPalette palette = sample->palette();
      palette.setColor(QPalette::Text, color);
      sample->setPalette(palette);
    }
  }
}

}  // namespace

QComboBox* TFontDialog::AddColorChoice(QFontDialog& dialog, TColor loaded) {
  auto* combo = new QComboBox(&dialog);
  combo->setObjectName(QLatin1String(kColorComboName));
  // The fixed colours lead the identifier table (clBlack .. clWhite).
  for (const TColorIdent& ident : ColorIdents().first(16))
    combo->addItem(Swatch(ident.Value), ColorCaption(ident.Value),
                   QVariant::fromValue<uint>(ident.Value));
  int selected = combo->findData(QVariant::fromValue<uint>(loaded));
  if (selected < 0) {
    combo->addItem(Swatch(loaded), ColorCaption(loaded), QVariant::fromValue<uint>(loaded));
    selected = combo->count() - 1;
  }
  combo->setCurrentIndex(selected);

  auto* label = new QLabel(QStringLiteral("&Color:"), &dialog);
  label->setBuddy(combo);
  QGroupBox* effects = EffectsGroup(dialog);
  if (effects) {
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(combo, 1);
    if (auto* box = qobject_cast<QBoxLayout*>(effects->layout())) box->addLayout(row);
    else {
      label->setParent(effects);
      combo->setParent(effects);
      effects->layout()->addWidget(label);
      effects->layout()->addWidget(combo);
      delete row;
    }
  } else if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    // No effects section found (another Qt layout): the colour gets its own row.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1, 1, std::max(1, grid->columnCount() - 1));
  } else if (dialog.layout()) {
    dialog.layout()->addWidget(label);
    dialog.layout()->addWidget(combo);
  }
  auto showSample = [&dialog, effects, combo] {
    ShowSampleColor(dialog, effects, ToQColor(combo->currentData().toUInt()));
  };
  QObject::connect(combo, &QComboBox::currentIndexChanged, &dialog, showSample);
  showSample();
  return combo;
}

TFontDialog::TFontDialog(QObject* owner) : QObject(owner) {}

bool TFontDialog::Execute() {
  const TFont loaded = m_font;
  if (m_executeHook) {
    const bool confirmed = m_executeHook(*this);
    if (!confirmed) m_font.Assign(loaded);  // a cancelled dialog never changes the font
    return confirmed;
  }
  // The dialog lists real faces and sizes in points: hand it the face that actually draws
  // the stored name (a generic "Sans Serif" would match no entry) at the stored point size,
  // so that confirming without a change gives back the loaded font.
  const QString face = QFontInfo(ToQFont(m_font)).family();
  QFont initial(face);
  initial.setPointSize(std::max(1, std::abs(m_font.Size())));
  const bool bold = m_font.Style().testFlag(fsBold);
  const bool italic = m_font.Style().testFlag(fsItalic);
  initial.setBold(bold);
  initial.setItalic(italic);
  initial.setStyleName(StyleNameFor(face, bold, italic));
  initial.setUnderline(m_font.Style().testFlag(fsUnderline));
  initial.setStrikeOut(m_font.Style().testFlag(fsStrikeOut));
  QFontDialog dialog(initial, qobject_cast<QWidget*>(parent()));
  // The desktop's native chooser has no colour; Qt's own dialog gets one added.
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  const QComboBox* color = AddColorChoice(dialog, m_font.Color());
  PrepareModalBox(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  TFont result = m_font;
  AssignQFont(result, chosen);
  result.SetColor(color->currentData().toUInt());
  // Keep the stored name unless the user really picked another face.
  if (chosen.family().compare(face, Qt::CaseInsensitive) == 0) result.SetName(loaded.Name());
  m_font.Assign(result);
  return true;
}
