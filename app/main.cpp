#include "DatabaseLogin.h"
#include "Exception.h"
#include "ProgramIcon.h"
#include "ProgramOptions.h"
#include "TApplication.h"
#include "TCommandLine.h"
#include "TForm1.h"
#include "TGuardedApplication.h"
#include "TServerWaitDialog.h"
#include "TSession.h"
#include "TTipsForm.h"

#include <QCoreApplication>
#include <QTimer>
#include <memory>

int main(int argc, char* argv[]) {
  // Qt is given the program's name alone, as tessera-export does: the whole command line
  // is the program's own, so it is read before any window system is reached and --help,
  // --version and a mistake are answered on a machine without a display too.
  int qtArgc = 1;
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  TCommandLine command;
  try {
    command = TCommandLine::Parse(arguments);
  } catch (const Exception& e) {
    ProgramOptions::Print(stderr, e.Message());
    return TCommandLine::kError;
  }
  if (command.help || command.version) {
    const QCoreApplication core(qtArgc, argv);  // the help's usage line names the program
    ProgramOptions::Print(stdout, command.help ? TCommandLine::Help() : TCommandLine::Version());
    return 0;
  }

  TGuardedApplication application(qtArgc, argv);
  application.setWindowIcon(ProgramIcon());

  // Before the main window opens the table it last showed, which may be on a server.
  InstallDatabaseLogin();

  TForm1 Form1;
  // A wait for a server can be cancelled from a window over the main one.
  TSession::Instance().SetServerWait(std::make_shared<TServerWaitDialog>(&Form1));
  // Hidden until the main window shows it; its tips lie beside the program or installed.
  TTipsForm TipsForm(TTipsForm::TipsDirectoryFor(TApplication::ExeName()));
  Form1.SetTipsForm(&TipsForm);
  // The program lives as long as its main window, whatever else is open (tips, help).
  QObject::connect(&Form1, &TForm1::Closed, &application, [] { QCoreApplication::exit(0); });

  Form1.show();
  // What the command line names is opened once the start-up is over, from the event loop,
  // as a choice of the user's would be.
  if (!command.database.isEmpty())
    QTimer::singleShot(0, &Form1,
                       [&Form1, &command] { Form1.OpenGiven(command.database, command.table); });
  return application.exec();
}
