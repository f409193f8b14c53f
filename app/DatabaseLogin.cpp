/*
 * Gives the session a callback that passes a login request's fields to the dialog and returns its
 * answer.
 */
#include "DatabaseLogin.h"

#include "TLoginDialog.h"
#include "TLoginPrompt.h"
#include "TSession.h"

#include <QApplication>

void InstallDatabaseLogin() {
  TSession::Instance().SetLoginPrompt([](TLoginRequest& request) {
    return TLoginDialog::Ask(request.databaseName, request.userName, request.password,
                             QApplication::activeWindow());
  });
}
