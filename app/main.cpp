#include "TForm1.h"
#include "TGuardedApplication.h"
#include "TTipsForm.h"
#include "Tcolprops.h"

int main(int argc, char* argv[]) {
  TGuardedApplication application(argc, argv);

  // The grid opens its column window through this hook; the component cannot name the
  // program's dialog class itself.
  Tcolprops::InstallAsColumnDialog();

  TForm1 Form1;
  TTipsForm TipsForm;  // hidden until the main window shows it
  Form1.SetTipsForm(&TipsForm);
  // The program lives as long as its main window, whatever else is open (tips, help).
  QObject::connect(&Form1, &TForm1::Closed, &application, [] { QCoreApplication::exit(0); });

  Form1.show();
  return application.exec();
}
