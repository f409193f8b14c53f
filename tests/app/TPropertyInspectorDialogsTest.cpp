// The colour and font dialogs the inspector opens: the real modal dialogs answered by a
// "user" from the event loop, and the test hook that replaces the modal loop.
#include "TColorDialog.h"
#include "QtConversions.h"
#include "TFontDialog.h"

#include "AppTestFixture.h"
#include "AnswerNextDialog.h"
#include "TestApplication.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using testsupport::AnswerNextDialog;

namespace {

// Drives the colour and font dialogs from the outside: a value is loaded, an answer is queued,
// Execute runs, and the result is read back from the same object. The answer has to be queued
// before Execute, because Execute does not return until the dialog is closed. Confirming must hand
// over the picked value, cancelling must leave the loaded one. The last test swaps the modal loop
// for a hook and expects the same rule to hold.
QApplication& App() { return testsupport::TestApp(); }

class DialogTest : public ::testing::Test {
protected:
  // The fixture holds a QWidget as a member, and a QWidget needs a QApplication. This runs before
  // the first fixture object is built, so the application exists in time.
  static void SetUpTestSuite() { App(); }
  QWidget m_owner;
};

TEST_F(DialogTest, ColourDialogStartsFromTheLoadedColourAndReturnsTheConfirmedOne) {
  TColorDialog dialog(&m_owner);
  dialog.SetColor(clNavy);
  QColor shown;
  AnswerNextDialog<QColorDialog>([&](QColorDialog& d) {
    shown = d.currentColor();
    EXPECT_FALSE(d.testOption(QColorDialog::ShowAlphaChannel));
    d.setCurrentColor(QColor(0x12, 0x34, 0x56));
    d.accept();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(shown, QColor(0, 0, 0x80));
  // Red 0x12 ends up in the lowest byte and blue 0x56 in the third, so the digits read in reverse
  // of the QColor arguments.
  EXPECT_EQ(dialog.Color(), TColor(0x00563412));  // 0x00BBGGRR
}

// Red is picked before the dialog is rejected, so a pick that leaked through a cancel would show
// up in the last comparison.
TEST_F(DialogTest, CancelledColourDialogKeepsTheLoadedColour) {
  TColorDialog dialog(&m_owner);
  dialog.SetColor(clBtnFace);
  AnswerNextDialog<QColorDialog>([](QColorDialog& d) {
    d.setCurrentColor(Qt::red);
    d.reject();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Color(), clBtnFace);
}

TEST_F(DialogTest, FontDialogKeepsTheStoredNameWhenTheFaceStays) {
  TFontDialog dialog(&m_owner);
  TFont font;
  font.SetName(QStringLiteral("MS Sans Serif"));
  font.SetHeight(-11);
  font.SetColor(clMaroon);
  dialog.SetFont(font);
  AnswerNextDialog<QFontDialog>([](QFontDialog& d) {
    // The user picks the face's bold, non-slanted style and 12 points.
    QFont chosen = d.currentFont();
    // Style names differ from face to face, so the bold upright one is looked up by its properties
    // instead of by a fixed text. With several matches the last one listed is used.
    for (const QString& style : QFontDatabase::styles(chosen.family()))
      if (QFontDatabase::bold(chosen.family(), style) &&
          !QFontDatabase::italic(chosen.family(), style))
        chosen.setStyleName(style);
    chosen.setPointSize(12);
    d.setCurrentFont(chosen);
    d.accept();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Font().Name(), QStringLiteral("MS Sans Serif"));
  EXPECT_TRUE(dialog.Font().Style().testFlag(fsBold));
  EXPECT_EQ(dialog.Font().Color(), clMaroon)
      << "the loaded colour stays selected when the user picks none";
  // 12 * 96 / 72 = 16 pixels; the minus sign marks a character height, as in the loaded -11.
  EXPECT_EQ(dialog.Font().Height(), -16) << "12 points at 96 dpi";
}

// A round trip through the dialog must lose nothing. Each style gets a fresh dialog, so no state
// carries over from the style before.
TEST_F(DialogTest, FontDialogConfirmedUnchangedGivesBackTheLoadedFont) {
  const TFontStyles styles[] = {TFontStyles(), TFontStyles(fsUnderline), TFontStyles(fsBold),
                                TFontStyles(fsItalic), fsBold | fsItalic | fsStrikeOut};
  for (const TFontStyles style : styles) {
    TFontDialog dialog(&m_owner);
    TFont font;
    font.SetName(QStringLiteral("MS Sans Serif"));
    font.SetHeight(-11);
    font.SetStyle(style);
    dialog.SetFont(font);
    QFont shown;
    AnswerNextDialog<QFontDialog>([&](QFontDialog& d) {
      shown = d.currentFont();
      d.accept();
    });
    ASSERT_TRUE(dialog.Execute());
    // 11 * 72 / 96 = 8.25, shown as 8. Converting 8 points back gives 10.67, which rounds to the
    // 11 checked below.
    EXPECT_EQ(shown.pointSize(), 8) << "height -11 is 8 points";
    EXPECT_EQ(dialog.Font().Name(), font.Name());
    EXPECT_EQ(dialog.Font().Height(), font.Height());
    EXPECT_EQ(dialog.Font().Style(), font.Style()) << "style " << int(style);
    EXPECT_EQ(dialog.Font().Color(), font.Color());
  }
}

// The default font's face lists a condensed style of the same weight and slant beside its
// regular one (DejaVu Sans: "Book" and "Condensed"): the dialog preselects the regular one.
TEST_F(DialogTest, FontDialogPreselectsTheNormalWidthStyle) {
  TFont font;  // "MS Sans Serif" -11, drawn by the system's sans-serif face
  const QString face = QFontInfo(ToQFont(font)).family();
  const QStringList styles = QFontDatabase::styles(face);
  const bool hasCondensed = std::any_of(styles.begin(), styles.end(), [&](const QString& s) {
    return s.contains(QLatin1String("Condensed")) &&
           QFontDatabase::weight(face, s) == QFont::Normal &&
           !QFontDatabase::font(face, s, 10).italic();
  });
  if (!hasCondensed) GTEST_SKIP() << face.toStdString() << " has no condensed regular style";
  for (const TFontStyles style : {TFontStyles(), TFontStyles(fsBold), TFontStyles(fsItalic)}) {
    TFontDialog dialog(&m_owner);
    font.SetStyle(style);
    dialog.SetFont(font);
    QString shown;
    AnswerNextDialog<QFontDialog>([&](QFontDialog& d) {
      shown = d.currentFont().styleName();
      d.reject();
    });
    // The answer is a reject, so the result is of no interest here; the test looks at the style
    // that was selected when the dialog opened.
    dialog.Execute();
    EXPECT_FALSE(shown.contains(QLatin1String("Condensed"))) << shown.toStdString();
    // An empty style name would also pass the check above, so it is ruled out separately.
    EXPECT_FALSE(shown.isEmpty());
  }
}

TEST_F(DialogTest, CancelledFontDialogKeepsTheLoadedFont) {
  TFontDialog dialog(&m_owner);
  TFont font;
  font.SetHeight(-13);
  font.SetStyle(fsItalic);
  dialog.SetFont(font);
  AnswerNextDialog<QFontDialog>([](QFontDialog& d) {
    QFont chosen = d.currentFont();
    // The pick differs from the loaded italic font, so equality after the cancel shows that the
    // pick was dropped.
    chosen.setBold(true);
    d.setCurrentFont(chosen);
    d.reject();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(dialog.Font() == font);
}

TEST_F(DialogTest, HooksAnswerWithoutAModalLoopAndACancelUndoesTheirChanges) {
  TColorDialog colour;
  colour.SetColor(clTeal);
  TColor seen = 0;
  colour.SetExecuteHook([&](TColorDialog& d) {
    seen = d.Color();
    d.SetColor(clLime);
    return false;
  });
  EXPECT_FALSE(colour.Execute());
  EXPECT_EQ(seen, clTeal);
  EXPECT_EQ(colour.Color(), clTeal);
  // Replaces the first hook. The hook's return value stands for the user's answer: false brought
  // clTeal back, true lets clLime stay.
  colour.SetExecuteHook([](TColorDialog& d) {
    d.SetColor(clLime);
    return true;
  });
  EXPECT_TRUE(colour.Execute());
  EXPECT_EQ(colour.Color(), clLime);

  TFontDialog fontDialog;
  TFont loaded;
  loaded.SetName(QStringLiteral("Courier New"));
  fontDialog.SetFont(loaded);
  fontDialog.SetExecuteHook([](TFontDialog& d) {
    // This changes the dialog's own font in place, without a call to SetFont, and a cancel must
    // undo that too.
    d.Font().SetName(QStringLiteral("Serif"));
    return false;
  });
  EXPECT_FALSE(fontDialog.Execute());
  EXPECT_EQ(fontDialog.Font().Name(), QStringLiteral("Courier New"));
}

}  // namespace
