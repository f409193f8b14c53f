/*
 * Drives the application-level services without a user: message boxes are read back from a log,
 * thrown exceptions are sent through a real event delivery, and help pages come from a temporary
 * file. The title, help file, help window and cursor are static state shared by the whole program,
 * so tests that change the title or the cursor put it back before they end. Dialog keys are tested
 * with controls that count the characters they answer to.
 */
#include "TApplication.h"
#include "Exception.h"
#include "MessageLog.h"
#include "TDialogKeys.h"
#include "TGuardedApplication.h"
#include "THelpWindow.h"
#include "TScreen.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// This program runs on the guarded application itself, so events that throw can be
// delivered through it.
TGuardedApplication& App() {
  // Qt keeps references to argc and argv for as long as the application lives, so both are static
  // like the object itself. The first call creates it; later calls return the same one.
  static TGuardedApplication* app = [] {
    static int argc = 1;
    static char name[] = "TApplicationTest";
    static char* argv[] = {name, nullptr};
    return new TGuardedApplication(argc, argv);
  }();
  return *app;
}

TEST(TApplicationTitle, ExecutableNameWithoutDirectoryAndExtensionCapitalisedOnce) {
  struct Case {
    const char* exe;
    const char* title;
  };
  // Only the last extension goes, and everything after the first letter becomes lower case:
  // my.demo.prog loses .prog and gives My.demo. An empty name gives an empty title.
  const Case cases[] = {
      {"/usr/bin/tessera", "Tessera"},   {"/opt/x/TESSERA-EXPORT", "Tessera-export"},
      {"/opt/x/Tessera.exe", "Tessera"}, {"relative/my.demo.prog", "My.demo"},
      {"/opt/x/eDITOR", "Editor"},       {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TApplication::TitleFromExeName(c.exe), c.title) << c.exe;

  App();
  EXPECT_EQ(TApplication::Title(), "Tapplicationtest");
  TApplication::SetTitle("Own");
  EXPECT_EQ(TApplication::Title(), "Own");
  // A null title drops the own one and returns to the name derived from the executable, which
  // later tests expect in their box and window titles.
  TApplication::SetTitle(QString());
  EXPECT_EQ(TApplication::Title(), "Tapplicationtest");
  EXPECT_TRUE(TApplication::ExeName().endsWith("/TApplicationTest"));
}

TEST(TApplicationErrors, TheErrorBoxShowsTheMessageWithAFullStop) {
  App();
  testsupport::MessageLog boxes;
  TApplication::ShowException(Exception("File not found"));
  TApplication::ShowException(std::runtime_error("Table does not exist"));
  TApplication::ShowError("Already a sentence.");
  TApplication::ShowMessage("Tessera Data Aware Component Demo");
  ASSERT_EQ(boxes.Messages().size(), 4u);
  EXPECT_EQ(boxes.Messages()[0].Kind, mbkError);
  EXPECT_EQ(boxes.Messages()[0].Title, "Tapplicationtest");
  EXPECT_EQ(boxes.Messages()[0].Text, "File not found.");
  EXPECT_EQ(boxes.Messages()[1].Text, "Table does not exist.");
  EXPECT_EQ(boxes.Messages()[2].Text, "Already a sentence.");
  EXPECT_EQ(boxes.Messages()[3].Kind, mbkMessage);
  EXPECT_EQ(boxes.Messages()[3].Text, "Tessera Data Aware Component Demo");
}

TEST(TApplicationErrors, WhereAnErrorHappenedIsASecondSentence) {
  App();
  testsupport::MessageLog boxes;
  Exception error("Stream read error");
  error.SetWhere("In field \"flag\" of record 2");
  EXPECT_EQ(error.Message(), "Stream read error") << "the message stays as raised";
  // what() joins message and place with a line break; the box adds a full stop to each of the two
  // parts.
  EXPECT_STREQ(error.what(), "Stream read error\nIn field \"flag\" of record 2");
  TApplication::ShowException(error);
  error.SetWhere(QString());
  EXPECT_STREQ(error.what(), "Stream read error");
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].Kind, mbkError);
  EXPECT_EQ(boxes.Messages()[0].Text, "Stream read error.\nIn field \"flag\" of record 2.");
}

TEST(TApplicationErrors, GuardEndsTheHandlingAtTheFailingStepAndReportsOnce) {
  App();
  testsupport::MessageLog boxes;
  std::vector<int> steps;
  // The throw leaves the lambda at once, so 2 is never pushed; Guard catches it, shows one box and
  // returns false instead of letting it out.
  const bool completed = TApplication::Guard([&] {
    steps.push_back(1);
    throw Exception("Cannot open table");
    steps.push_back(2);
  });
  EXPECT_FALSE(completed);
  EXPECT_EQ(steps, std::vector<int>{1});
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].Text, "Cannot open table.");
  EXPECT_TRUE(TApplication::Guard([&] { steps.push_back(3); }));
  EXPECT_EQ(boxes.Messages().size(), 1u);
}

class Throwing : public QObject {
public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw Exception("Handler failed");
    return QObject::event(e);
  }
};

TEST(TApplicationErrors, AnExceptionEscapingAnEventIsShownByTheApplication) {
  App();
  testsupport::MessageLog boxes;
  Throwing target;
  QEvent event(QEvent::User);
  // The exception must not travel out of sendEvent: the guarded application catches it during
  // delivery, shows it and reports the event as not handled.
  EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].Text, "Handler failed.");
}

TEST(TScreenCursor, HourGlassOverridesAndEveryPathRestores) {
  App();
  ASSERT_EQ(TScreen::Cursor(), crDefault);
  // Leaving the block by an exception destroys busy before the handler runs, so the checks after
  // the try see the restored cursor.
  try {
    TCursorGuard busy(crHourGlass);
    EXPECT_EQ(TScreen::Cursor(), crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    TScreen::SetCursor(crHourGlass);  // no change: no second override for the guard to leave
    throw std::runtime_error("export failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(TScreen::Cursor(), crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(TApplicationMetrics, VerticalScrollBarWidthIsTheStylesExtent) {
  App();
  EXPECT_EQ(TApplication::VerticalScrollBarWidth(),
            QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  EXPECT_GT(TApplication::VerticalScrollBarWidth(), 0);
}

TEST(TApplicationHelp, ContentsTopicsAndJumps) {
  App();
  TApplication::SetHelpFile(QString());
  EXPECT_FALSE(TApplication::HelpContents()) << "no help file named";

  QTemporaryDir dir;
  const QString file = dir.filePath("tessera.htm");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  QByteArray html = "<html><body><h1>Contents</h1>";
  for (int i = 0; i < 20; ++i)
    html += "<h2><a name=\"topic" + QByteArray::number(i) + "\">Topic " + QByteArray::number(i) +
            "</a></h2>" + QByteArray(400, 'x') + "<p>" + QByteArray(2000, ' ') + "</p>";
  out.write(html + "</body></html>");
  // Closing writes out what is still buffered, so the help window reads the whole page.
  out.close();
  TApplication::SetHelpFile(file);

  // Context number 5 leads to the anchor topic5.
  ASSERT_TRUE(TApplication::HelpContext(5));
  THelpWindow* window = TApplication::HelpWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Tapplicationtest Help");
  // With this attribute off, an open help window does not keep the program running once the main
  // windows are closed.
  EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
  EXPECT_EQ(window->CurrentFile(), file);
  EXPECT_EQ(window->CurrentAnchor(), "topic5");
  EXPECT_TRUE(window->Browser()->toPlainText().contains("Topic 19"));

  EXPECT_TRUE(TApplication::HelpCommand(HELP_COMMAND, R"(JumpID("",""))"));
  EXPECT_EQ(window->CurrentAnchor(), "topic5") << "an empty topic does nothing";
  EXPECT_TRUE(TApplication::HelpCommand(HELP_COMMAND, R"(JumpID("","topic7"))"));
  EXPECT_EQ(window->CurrentAnchor(), "topic7");
  EXPECT_FALSE(TApplication::HelpCommand(HELP_COMMAND, "Bogus()"));
  EXPECT_TRUE(TApplication::HelpContents());
  EXPECT_EQ(window->CurrentAnchor(), "");
  EXPECT_EQ(TApplication::HelpWindow(), window) << "one window serves all help";

  TApplication::SetHelpFile(dir.filePath("missing.htm"));
  // A missing file is no failure for the caller: the call still succeeds and the page names the
  // file that was not found.
  EXPECT_TRUE(TApplication::HelpContext(0));
  EXPECT_TRUE(window->Browser()->toPlainText().contains("missing.htm"));
  window->close();
}

// A control that answers to one dialog character.
class Accelerated : public QWidget {
public:
  Accelerated(QWidget* parent, QChar key) : QWidget(parent), m_key(key) {}
  int Hits = 0;
  bool event(QEvent* e) override {
    // A dialog character returns true whether it matches or not. SetHandled, not the return value,
    // marks it as taken, so controls with another key pass the offer on.
    if (e->type() == TDialogCharEvent::EventType()) {
      auto* dc = static_cast<TDialogCharEvent*>(e);
      if (dc->Char().toUpper() == m_key) {
        ++Hits;
        dc->SetHandled();
      }
      return true;
    }
    return QWidget::event(e);
  }

private:
  QChar m_key;
};

TEST(TDialogKeys, UnacceptedKeyPressesAreOfferedToTheWindowsControlsInOrder) {
  App();
  QWidget window;
  auto* panel = new QWidget(&window);
  auto* first = new Accelerated(panel, 'F');
  auto* second = new Accelerated(&window, 'F');
  auto* other = new Accelerated(&window, 'X');
  auto* edit = new QLineEdit(&window);
  TDialogKeys::Install(&window);
  TDialogKeys::Install(&window);  // once only

  QKeyEvent f(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f");
  QCoreApplication::sendEvent(panel, &f);  // the panel ignores keys: it reaches the window
  EXPECT_EQ(first->Hits, 1);
  EXPECT_EQ(second->Hits, 0) << "the first control that handles it ends the offer";

  // The event carries no text, so the character has to come from the key code.
  QKeyEvent altX(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, QString());
  QCoreApplication::sendEvent(&window, &altX);
  EXPECT_EQ(other->Hits, 1);

  QKeyEvent typed(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f");
  // A line edit accepts printable keys, so the event never climbs to the window and no control is
  // asked: Hits stays at 1.
  QCoreApplication::sendEvent(edit, &typed);  // the edit box takes it
  EXPECT_EQ(first->Hits, 1);
  EXPECT_EQ(edit->text(), "f");
}

}  // namespace
