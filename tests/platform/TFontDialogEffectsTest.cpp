// The font dialog's effects section: the colour list added to Qt's own dialog beside its
// underline and strike-out boxes, answered by a "user" from the event loop.
#include "TFontDialog.h"
#include "AnswerNextDialog.h"
#include "TestApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Looks the list up by the object name TFontDialog publishes for it. The result is null when the
// dialog has no such child, so the tests assert on it before use.
QComboBox* ColorCombo(QFontDialog& dialog) {
  return dialog.findChild<QComboBox*>(QLatin1String(TFontDialog::kColorComboName));
}

// The check box of the effects section whose caption (accelerator mark removed) is `caption`.
QCheckBox* EffectBox(QFontDialog& dialog, const QString& caption) {
  // A caption such as "&Underline" matches "Underline", as the mark is removed from a copy of the
  // text. The names passed in are English, so a dialog with translated captions would give null.
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
    if (box->text().remove(QLatin1Char('&')).compare(caption, Qt::CaseInsensitive) == 0) return box;
  return nullptr;
}

// Face and height are the same for every test and only the colour varies, so a test can tell a
// colour change from damage to the rest of the font. No style is set, and the tests of the effect
// boxes count on that.
TFont LoadedFont(TColor color) {
  TFont font;
  font.SetName(QStringLiteral("MS Sans Serif"));
  font.SetHeight(-11);
  font.SetColor(color);
  return font;
}

// The application object is created once for the suite, before the first fixture is constructed.
// That order matters because m_owner is a QWidget member, and Qt can't create a widget without a
// QApplication.
class FontDialogEffectsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { testsupport::TestApp(); }
  QWidget m_owner;
};

TEST_F(FontDialogEffectsTest, ListsTheSixteenFixedColoursBesideUnderlineAndStrikeOut) {
  TFontDialog dialog(&m_owner);
  dialog.SetFont(LoadedFont(clNavy));
  QStringList captions;
  QList<uint> values;
  bool besideEffects = false;
  bool nativeOff = false;
  // The answer has to be arranged before Execute, which doesn't return until the dialog is closed.
  // The callback fills the locals captured by reference, and the checks after Execute read them.
  testsupport::AnswerNextDialog<QFontDialog>([&](QFontDialog& d) {
    // A native dialog has no Qt child widgets, so there would be nothing to add the colour list to
    // or to search here.
    nativeOff = d.testOption(QFontDialog::DontUseNativeDialog);
    QComboBox* combo = ColorCombo(d);
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < combo->count(); ++i) {
      captions << combo->itemText(i);
      values << combo->itemData(i).toUInt();
      EXPECT_FALSE(combo->itemIcon(i).isNull()) << "swatch of " << i;
    }
    QCheckBox* underline = EffectBox(d, QStringLiteral("Underline"));
    QCheckBox* strikeOut = EffectBox(d, QStringLiteral("Strikeout"));
    ASSERT_NE(underline, nullptr);
    ASSERT_NE(strikeOut, nullptr);
    // The cast gives null if the box's parent isn't a group box, and besideEffects then stays
    // false.
    auto* group = qobject_cast<QGroupBox*>(underline->parentWidget());
    besideEffects = group && group->isAncestorOf(combo) && group->isAncestorOf(strikeOut);
    d.reject();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(nativeOff);
  EXPECT_TRUE(besideEffects) << "the colour sits in the effects section";
  // The order counts as well as the content. Navy, the loaded colour, is one of the sixteen and
  // must not appear a second time.
  const QStringList expectedCaptions = {
      QStringLiteral("Black"), QStringLiteral("Maroon"),  QStringLiteral("Green"),
      QStringLiteral("Olive"), QStringLiteral("Navy"),    QStringLiteral("Purple"),
      QStringLiteral("Teal"),  QStringLiteral("Gray"),    QStringLiteral("Silver"),
      QStringLiteral("Red"),   QStringLiteral("Lime"),    QStringLiteral("Yellow"),
      QStringLiteral("Blue"),  QStringLiteral("Fuchsia"), QStringLiteral("Aqua"),
      QStringLiteral("White")};
  const QList<uint> expectedValues = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                      clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                      clBlue,  clFuchsia, clAqua,   clWhite};
  EXPECT_EQ(captions, expectedCaptions) << "a fixed loaded colour adds no entry";
  EXPECT_EQ(values, expectedValues);
}

TEST_F(FontDialogEffectsTest, ConfirmedDialogGivesTheSelectedColour) {
  struct Case {
    TColor loaded;
    QString pick;
    TColor expected;
  };
  // The first and last rows load a colour outside the sixteen, so the pick has to move away from
  // the extra entry; the other two move between fixed entries.
  const Case cases[] = {
      {clWindowText, QStringLiteral("Red"), clRed},
      {clMaroon, QStringLiteral("White"), clWhite},
      {clWhite, QStringLiteral("Black"), clBlack},
      {TColor(0x00123456), QStringLiteral("Teal"), clTeal},
  };
  for (const Case& c : cases) {
    TFontDialog dialog(&m_owner);
    dialog.SetFont(LoadedFont(c.loaded));
    testsupport::AnswerNextDialog<QFontDialog>([&](QFontDialog& d) {
      QComboBox* combo = ColorCombo(d);
      ASSERT_NE(combo, nullptr);
      const int index = combo->findText(c.pick);
      // findText gives -1 for a missing caption, and setting that index would clear the selection
      // instead of picking a colour.
      ASSERT_GE(index, 0) << c.pick.toStdString();
      combo->setCurrentIndex(index);
      d.accept();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font().Color(), c.expected) << c.pick.toStdString();
    // Only the colour was picked, so face and height must come through Qt's dialog unchanged.
    EXPECT_EQ(dialog.Font().Name(), QStringLiteral("MS Sans Serif")) << "the face stayed";
    EXPECT_EQ(dialog.Font().Height(), -11);
  }
}

TEST_F(FontDialogEffectsTest, CancelledDialogKeepsTheLoadedColourAndStyles) {
  TFontDialog dialog(&m_owner);
  dialog.SetFont(LoadedFont(clPurple));
  testsupport::AnswerNextDialog<QFontDialog>([](QFontDialog& d) {
    QComboBox* combo = ColorCombo(d);
    ASSERT_NE(combo, nullptr);
    // Both the colour and a style are changed before the rejection, so the checks below show that
    // neither is written to the font on cancel.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Lime")));
    QCheckBox* underline = EffectBox(d, QStringLiteral("Underline"));
    ASSERT_NE(underline, nullptr);
    underline->setChecked(true);
    d.reject();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Font().Color(), clPurple);
  EXPECT_EQ(dialog.Font().Style(), TFontStyles());
}

// A loaded colour outside the fixed sixteen is listed (named after its identifier, else
// its value), starts selected, and survives a confirm without change.
TEST_F(FontDialogEffectsTest, LoadedColourOutsideTheListIsShownSelectedAndKept) {
  struct Case {
    TColor loaded;
    QString caption;
  };
  // A named colour is listed without its "cl" prefix, and one without a name as a dollar sign and
  // eight hex digits.
  const Case cases[] = {
      {clWindowText, QStringLiteral("WindowText")},
      {clBtnFace, QStringLiteral("BtnFace")},
      {TColor(0x00123456), QStringLiteral("$00123456")},
  };
  for (const Case& c : cases) {
    TFontDialog dialog(&m_owner);
    dialog.SetFont(LoadedFont(c.loaded));
    int count = 0;
    QString shown;
    uint shownValue = 0;
    bool swatch = false;
    testsupport::AnswerNextDialog<QFontDialog>([&](QFontDialog& d) {
      QComboBox* combo = ColorCombo(d);
      ASSERT_NE(combo, nullptr);
      count = combo->count();
      shown = combo->currentText();
      shownValue = combo->currentData().toUInt();
      swatch = !combo->itemIcon(combo->currentIndex()).isNull();
      d.accept();
    });
    ASSERT_TRUE(dialog.Execute());
    // The sixteen fixed colours plus the loaded one.
    EXPECT_EQ(count, 17) << c.caption.toStdString();
    EXPECT_EQ(shown, c.caption);
    EXPECT_EQ(shownValue, c.loaded);
    EXPECT_TRUE(swatch);
    // The system colours must come back as the same identifiers' values, not as the RGB they stand
    // for at the moment, or the font would stop following the palette.
    EXPECT_EQ(dialog.Font().Color(), c.loaded) << c.caption.toStdString();
  }
}

TEST_F(FontDialogEffectsTest, UnderlineAndStrikeOutBoxesSetTheStyles) {
  struct Case {
    bool underline;
    bool strikeOut;
    TFontStyles expected;
  };
  const Case cases[] = {
      {true, false, TFontStyles(fsUnderline)},
      {false, true, TFontStyles(fsStrikeOut)},
      {true, true, fsUnderline | fsStrikeOut},
  };
  for (const Case& c : cases) {
    TFontDialog dialog(&m_owner);
    dialog.SetFont(LoadedFont(clBlack));
    testsupport::AnswerNextDialog<QFontDialog>([&](QFontDialog& d) {
      QCheckBox* underline = EffectBox(d, QStringLiteral("Underline"));
      QCheckBox* strikeOut = EffectBox(d, QStringLiteral("Strikeout"));
      ASSERT_NE(underline, nullptr);
      ASSERT_NE(strikeOut, nullptr);
      // The loaded font has no styles, so both boxes start clear. One click sets a box and a
      // second clears it again, which makes the result depend on the final state and not on a
      // click having happened.
      underline->click();
      if (!c.underline) underline->click();
      strikeOut->click();
      if (!c.strikeOut) strikeOut->click();
      d.accept();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font().Style(), c.expected) << int(c.expected);
    EXPECT_EQ(dialog.Font().Color(), clBlack);
  }
}

// The hook replaces the modal loop unchanged: it sets the colour itself, and a hook that
// declines undoes its change.
TEST_F(FontDialogEffectsTest, AHookReplacesTheModalLoopAndADeclineUndoesItsChange) {
  TFontDialog dialog(&m_owner);
  dialog.SetFont(LoadedFont(clNavy));
  // No answer is arranged for a dialog here: the hook runs in its place, and its return value
  // becomes the result of Execute.
  dialog.SetExecuteHook([](TFontDialog& d) {
    d.Font().SetColor(clRed);
    return true;
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Font().Color(), clRed);
  dialog.SetExecuteHook([](TFontDialog& d) {
    d.Font().SetColor(clLime);
    return false;
  });
  EXPECT_FALSE(dialog.Execute());
  // The declined call goes back to the font as it was when that call began, so the red confirmed
  // before it stays, not the navy loaded at first.
  EXPECT_EQ(dialog.Font().Color(), clRed);
}

}  // namespace
