#include "DatabaseLogin.h"
#include "ProgramIcon.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TGuardedApplication.h"
#include "TTipsForm.h"

int main(int argc, char* argv[]) {
  TGuardedApplication application(argc, argv);
  application.setWindowIcon(ProgramIcon());

  // Before the main window opens the table it last showed, which may be on a server.
  InstallDatabaseLogin();

  TForm1 Form1;
  // Hidden until the main window shows it; its tips lie beside the program or installed.
  TTipsForm TipsForm(TTipsForm::TipsDirectoryFor(TApplication::ExeName()));
  Form1.SetTipsForm(&TipsForm);
  // The program lives as long as its main window, whatever else is open (tips, help).
  QObject::connect(&Form1, &TForm1::Closed, &application, [] { QCoreApplication::exit(0); });

  Form1.show();
  return application.exec();
}
