/*
 * Keeps the application's title, help file, message hook and help window in file-wide variables
 * behind static methods. Messages and errors are turned into a request for Show, which tries the
 * hook, then standard error when no QApplication exists, then a modal box. Help requests come down
 * to a file and a topic for ShowTopic on one shared window. Nothing here locks, so calls have to
 * come from a single thread.
 */
#include "TApplication.h"

#include "Exception.h"
#include "ModalBox.h"
#include "THelpWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <cstdio>

namespace {

QString g_title;
QString g_helpFile;
TMessageHook g_hook;
// Turns null by itself when the window is destroyed, so EnsureHelpWindow then builds a new one.
QPointer<THelpWindow> g_helpWindow;

// The cast also fails for a bare QCoreApplication or QGuiApplication, under which widgets cannot
// be created.
bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void Show(const TMessageBoxRequest& request) {
  if (g_hook) {
    g_hook(request);
    return;
  }
  if (!HaveWidgets()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(request.Title), qPrintable(request.Text));
    return;
  }
  QMessageBox box(request.Kind == mbkError ? QMessageBox::Critical : QMessageBox::NoIcon,
                  request.Title, request.Text, QMessageBox::Ok, QApplication::activeWindow());
  PrepareModalBox(box);
  box.exec();
}

THelpWindow* EnsureHelpWindow() {
  if (!HaveWidgets()) return nullptr;
  if (g_helpWindow.isNull()) {
    g_helpWindow = new THelpWindow;
    // The title is read once, at creation; a later SetTitle does not reach this window.
    g_helpWindow->setWindowTitle(TApplication::Title() + QStringLiteral(" Help"));
  }
  return g_helpWindow.data();
}

}  // namespace

QString TApplication::ExeName() {
  // applicationFilePath needs an application object; before one exists, the Linux link to the
  // running binary gives the path.
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString TApplication::TitleFromExeName(const QString& exeName) {
  // Only the last suffix goes: "/opt/My.Tool.bin" becomes "my.tool" and then "My.tool".
  QString title = QFileInfo(exeName).completeBaseName().toLower();
  if (!title.isEmpty()) title[0] = title[0].toUpper();
  return title;
}

QString TApplication::Title() { return g_title.isEmpty() ? TitleFromExeName(ExeName()) : g_title; }
void TApplication::SetTitle(const QString& title) { g_title = title; }

QString TApplication::ErrorText(const QString& message) {
  return message.endsWith(QLatin1Char('.')) ? message : message + QLatin1Char('.');
}

void TApplication::ShowError(const QString& message) {
  Show({mbkError, Title(), ErrorText(message)});
}

void TApplication::ShowException(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Exception*>(&error)) {
    // Each line is a sentence of its own: the message, then where it happened.
    QString text = ErrorText(own->Message());
    if (!own->Where().isEmpty()) text += QLatin1Char('\n') + ErrorText(own->Where());
    Show({mbkError, Title(), text});
  } else ShowError(QString::fromUtf8(error.what()));
}

void TApplication::ShowException(std::exception_ptr error) {
  try {
    // Rethrowing is how the type held by an exception_ptr is found out; error must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowError(QStringLiteral("Unknown error"));
  }
}

void TApplication::ShowMessage(const QString& text) { Show({mbkMessage, Title(), text}); }

TMessageHook TApplication::SetMessageHook(TMessageHook hook) {
  // A moved-from std::function has an unspecified state, so g_hook must be assigned before it is
  // called again.
  TMessageHook previous = std::move(g_hook);
  g_hook = std::move(hook);
  return previous;
}

int TApplication::VerticalScrollBarWidth() {
  if (!HaveWidgets()) return 16;  // the classic metric, for headless use
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

QString TApplication::HelpFile() { return g_helpFile; }
void TApplication::SetHelpFile(const QString& path) { g_helpFile = path; }

bool TApplication::HelpContents() { return HelpJump(QString(), QString()); }

bool TApplication::HelpContext(int context) {
  if (g_helpFile.isEmpty()) return false;
  THelpWindow* window = EnsureHelpWindow();
  if (window == nullptr) return false;
  window->ShowTopic(g_helpFile, QStringLiteral("topic%1").arg(context));
  return true;
}

bool TApplication::HelpJump(const QString& file, const QString& topic) {
  // HelpContents passes two empty strings and so lands on the help file with no topic.
  const QString path = file.isEmpty() ? g_helpFile : file;
  if (path.isEmpty()) return false;
  THelpWindow* window = EnsureHelpWindow();
  if (window == nullptr) return false;
  window->ShowTopic(path, topic);
  return true;
}

bool TApplication::HelpCommand(int command, const QString& data) {
  switch (command) {
    case HELP_CONTENTS: return HelpContents();
    case HELP_CONTEXT: {
      bool ok = false;
      const int context = data.trimmed().toInt(&ok);
      // Text that is empty or not a whole number leaves ok false and the request unserved.
      return ok && HelpContext(context);
    }
    case HELP_COMMAND: {
      // JumpID("file","topic"): the only macro the program uses.
      static const QRegularExpression jump(
          QString::fromLatin1(R"re(^\s*JumpID\s*\(\s*"([^"]*)"\s*,\s*"([^"]*)"\s*\)\s*$)re"),
          QRegularExpression::CaseInsensitiveOption);
      const QRegularExpressionMatch match = jump.match(data);
      if (!match.hasMatch()) return false;
      const QString topic = match.captured(2);
      if (topic.isEmpty()) return true;  // a jump to no topic: served, nothing to show
      // An empty file name is passed on, and HelpJump puts the help file in its place.
      return HelpJump(match.captured(1), topic);
    }
    default: return false;
  }
}

THelpWindow* TApplication::HelpWindow() { return g_helpWindow.data(); }
