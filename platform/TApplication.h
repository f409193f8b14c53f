#pragma once
#include <QString>
#include <exception>
#include <functional>

class THelpWindow;

// Help commands by their classic numbers, for HelpCommand.
constexpr int HELP_CONTEXT = 0x0001;
constexpr int HELP_CONTENTS = 0x0003;
constexpr int HELP_COMMAND = 0x0102;

enum TMessageBoxKind { mbkMessage, mbkError };

// One message box the application wants shown.
struct TMessageBoxRequest {
  TMessageBoxKind Kind;  // mbkError: the error icon; mbkMessage: no icon
  QString Title;         // the application's title
  QString Text;
};
using TMessageHook = std::function<void(const TMessageBoxRequest&)>;

// Application services, process-wide.
//
// Title: unless set, the executable's file name without directory and extension, every
// letter after the first in lower case and the first in upper case ("TESSERA-EXPORT" ->
// "Tessera-export").
//
// Message boxes: ShowMessage (a plain box with OK) and the error box (error icon, the
// title, the message followed by a full stop) are modal QMessageBoxes, unless a message
// hook is installed: then the hook receives every box instead (tests, the headless tool).
// Without a QApplication and without a hook a box is written to standard error.
//
// Errors leaving an event handler: run the handler through Guard, which shows what
// escapes it in the error box and ends that handling; TGuardedApplication does the same
// for everything Qt delivers, as a last resort.
//
// Help: the help file is an HTML file; HelpContents shows its top, HelpContext(n) its
// anchor "topic<n>", HelpCommand(HELP_COMMAND, "JumpID(\"file\",\"topic\")") the anchor
// named topic (file empty: the help file; topic empty: nothing happens). All are served
// by one THelpWindow, created on first use. Each returns whether the request was served.
class TApplication {
public:
  TApplication() = delete;

  static QString ExeName();  // full path of the program's executable
  static QString TitleFromExeName(const QString& exeName);
  static QString Title();
  static void SetTitle(const QString& title);  // empty: back to the rule above

  // "text" followed by a full stop (not doubled when the text already ends with one).
  // An Exception with a Where() line shows it below the message, with its own full stop.
  static QString ErrorText(const QString& message);
  static void ShowError(const QString& message);
  static void ShowException(const std::exception& error);
  static void ShowException(std::exception_ptr error);
  static void ShowMessage(const QString& text);
  // Installs hook (empty: real message boxes again); returns the previous hook.
  static TMessageHook SetMessageHook(TMessageHook hook);

  // Runs handler; an exception leaving it is shown in the error box. Returns false when
  // the handler ended with an error.
  template <typename Handler>
  static bool Guard(Handler&& handler) {
    try {
      handler();
      return true;
    } catch (...) {
      ShowException(std::current_exception());
      return false;
    }
  }

  // Width of the system's vertical scroll bar in pixels (the style's scroll-bar extent).
  static int VerticalScrollBarWidth();

  static QString HelpFile();
  static void SetHelpFile(const QString& path);
  static bool HelpContents();
  static bool HelpContext(int context);
  static bool HelpCommand(int command, const QString& data);
  static bool HelpJump(const QString& file, const QString& topic);
  // The window serving help (nullptr before the first request or without a GUI).
  static THelpWindow* HelpWindow();
};
