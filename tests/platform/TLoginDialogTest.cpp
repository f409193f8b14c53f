// The login dialog driven as a user drives it: keys typed into its fields, its buttons
// clicked or answered from the keyboard, while it runs modally.
#include "TLoginDialog.h"

#include "AnswerNextDialog.h"
#include "TestApplication.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Finds a field by its object name, so the names the dialog exposes must match those set on its
// widgets. The result is null when nothing matches.
QLineEdit* Edit(QWidget& dialog, const char* name) {
  return dialog.findChild<QLineEdit*>(QLatin1String(name));
}

// Gives null both when the dialog has no button box and when the box lacks that button.
QPushButton* Button(QWidget& dialog, QDialogButtonBox::StandardButton which) {
  auto* box = dialog.findChild<QDialogButtonBox*>();
  return box ? box->button(which) : nullptr;
}

TEST(LoginDialog, ShowsTheDatabaseTheUserAndAHiddenPasswordWithOkAsDefault) {
  testsupport::TestApp();
  TLoginDialog dialog(QStringLiteral("WAREHOUSE <b>"), QStringLiteral("reporter"));
  EXPECT_EQ(dialog.windowTitle(), "Database Login");
  auto* database = dialog.findChild<QLabel*>(QLatin1String(TLoginDialog::kDatabaseNameLabel));
  ASSERT_NE(database, nullptr);
  EXPECT_EQ(database->text(), "WAREHOUSE <b>");
  // With automatic format detection a label could take the <b> in a database name for markup;
  // plain text shows it literally.
  EXPECT_EQ(database->textFormat(), Qt::PlainText);
  ASSERT_NE(Edit(dialog, TLoginDialog::kUserNameEdit), nullptr);
  EXPECT_EQ(Edit(dialog, TLoginDialog::kUserNameEdit)->text(), "reporter");
  ASSERT_NE(Edit(dialog, TLoginDialog::kPasswordEdit), nullptr);
  EXPECT_EQ(Edit(dialog, TLoginDialog::kPasswordEdit)->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(Edit(dialog, TLoginDialog::kPasswordEdit)->text().isEmpty());
  ASSERT_NE(Button(dialog, QDialogButtonBox::Ok), nullptr);
  ASSERT_NE(Button(dialog, QDialogButtonBox::Cancel), nullptr);
  // The default button is the one Enter triggers from a field, which the keyboard case further
  // down relies on.
  EXPECT_TRUE(Button(dialog, QDialogButtonBox::Ok)->isDefault());
  EXPECT_FALSE(Button(dialog, QDialogButtonBox::Cancel)->isDefault());
}

TEST(LoginDialog, TheCursorWaitsInTheFirstFieldThatNeedsTyping) {
  testsupport::TestApp();
  const struct {
    const char* scenario;
    const char* userName;
    const char* focused;
  } cases[] = {
      {"user name known", "reporter", TLoginDialog::kPasswordEdit},
      {"no user name", "", TLoginDialog::kUserNameEdit},
  };
  for (const auto& c : cases) {
    // Starts empty, so a dialog without a focus child fails the comparison instead of passing on
    // the previous case's value.
    QString focused;
    // Has to be set up before Execute, which doesn't return until the dialog ends; the answer then
    // runs from a timer inside that modal loop.
    testsupport::AnswerNextDialog<TLoginDialog>([&](TLoginDialog& d) {
      // The dialog's focus child: the widget that takes the keys once the window is active.
      if (d.focusWidget()) focused = d.focusWidget()->objectName();
      // Ends the modal loop; without it Execute would never return.
      d.reject();
    });
    TLoginDialog dialog(QStringLiteral("DB"), QString::fromLatin1(c.userName));
    dialog.Execute();
    EXPECT_EQ(focused, QLatin1String(c.focused)) << c.scenario;
  }
}

// What the user does in the running dialog, and what the caller then holds.
struct Answer {
  const char* scenario;
  // Must finish by closing the dialog, since Ask is still waiting in its modal loop while this
  // runs.
  std::function<void(TLoginDialog&)> act;
  bool confirmed;
  const char* userName;  // afterwards, in the caller's variables
  const char* password;
};

TEST(LoginDialog, OkReturnsWhatWasTypedCancelKeepsTheCallersValues) {
  testsupport::TestApp();
  // Sends one key press and release per character straight to the password field, whichever field
  // has the focus. The cases below capture this lambda by reference, so it has to outlive the
  // array.
  auto typePassword = [](TLoginDialog& d, const char* text) {
    QTest::keyClicks(Edit(d, TLoginDialog::kPasswordEdit), QString::fromUtf8(text));
  };
  const Answer answers[] = {
      {"password typed, Enter",
       [&](TLoginDialog& d) {
         // The quote, semicolon, dashes and space must come back exactly as typed.
         typePassword(d, "s3cret; --'");
         // The line edit lets Return pass on to the dialog, which then presses its default button.
         QTest::keyClick(Edit(d, TLoginDialog::kPasswordEdit), Qt::Key_Return);
       },
       true, "reporter", "s3cret; --'"},
      {"user name replaced, OK clicked",
       [&](TLoginDialog& d) {
         QLineEdit* user = Edit(d, TLoginDialog::kUserNameEdit);
         QTest::mouseClick(user, Qt::LeftButton);
         // Selects the name already there, so that typing replaces it; otherwise the new letters
         // would be added to "reporter".
         QTest::keyClick(user, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(user, QStringLiteral("auditor"));
         QTest::mouseClick(Edit(d, TLoginDialog::kPasswordEdit), Qt::LeftButton);
         typePassword(d, "pw");
         QTest::mouseClick(Button(d, QDialogButtonBox::Ok), Qt::LeftButton);
       },
       true, "auditor", "pw"},
      {"OK with nothing typed",
       [](TLoginDialog& d) { QTest::mouseClick(Button(d, QDialogButtonBox::Ok), Qt::LeftButton); },
       true, "reporter", ""},
      {"password typed, Cancel clicked",
       [&](TLoginDialog& d) {
         typePassword(d, "typed");
         QTest::mouseClick(Button(d, QDialogButtonBox::Cancel), Qt::LeftButton);
       },
       false, "reporter", "old"},
      {"user name changed, Escape",
       [](TLoginDialog& d) {
         // The field's text does change here, so the case shows that edits stay in the dialog
         // until it is accepted.
         QTest::keyClicks(Edit(d, TLoginDialog::kUserNameEdit), QStringLiteral("x"));
         QTest::keyClick(Edit(d, TLoginDialog::kUserNameEdit), Qt::Key_Escape);
       },
       false, "reporter", "old"},
  };
  for (const Answer& a : answers) {
    // Queued anew for each case, because one call answers a single dialog.
    testsupport::AnswerNextDialog<TLoginDialog>(a.act);
    QString userName = QStringLiteral("reporter");
    // Differs from every typed password and from the empty one, so it shows whether Ask wrote to
    // the variable: OK with nothing typed must turn "old" into "", while Cancel and Escape must
    // leave it.
    QString password = QStringLiteral("old");
    EXPECT_EQ(TLoginDialog::Ask(QStringLiteral("SALES"), userName, password), a.confirmed)
        << a.scenario;
    EXPECT_EQ(userName, QString::fromUtf8(a.userName)) << a.scenario;
    EXPECT_EQ(password, QString::fromUtf8(a.password)) << a.scenario;
  }
}

}  // namespace
