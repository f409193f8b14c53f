#include "DatabaseLogin.h"
#include "TE2EScript.h"
#include "TForm1.h"
#include "TGuardedApplication.h"
#include "TTipsForm.h"
#include "Tcolprops.h"

#include <memory>

int main(int argc, char* argv[]) {
  TGuardedApplication application(argc, argv);

  // The grid opens its column window through this hook; the component cannot name the
  // program's dialog class itself.
  Tcolprops::InstallAsColumnDialog();
  // Before the main window opens the table it last showed, which may be on a server.
  InstallDatabaseLogin();

  TForm1 Form1;
  TTipsForm TipsForm;  // hidden until the main window shows it
  Form1.SetTipsForm(&TipsForm);
  // The program lives as long as its main window, whatever else is open (tips, help).
  QObject::connect(&Form1, &TForm1::Closed, &application, [] { QCoreApplication::exit(0); });

  // The end-to-end test drives the real program through its own widgets.
  std::unique_ptr<TE2EScript> script = TE2EScript::FromEnvironment(Form1);

  Form1.show();
  if (script) script->Start();
  const int result = application.exec();
  return script && script->Failed() ? 1 : result;
}
