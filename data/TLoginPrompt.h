#pragma once
#include <QString>
#include <functional>

// What a database server asks for when it wants a password: the database (as the user
// named it), and the user name and password, which the prompt fills in.
struct TLoginRequest {
  QString databaseName;
  QString userName;
  QString password;
};

// Asks the user for a user name and password; false when the user cancels.
using TLoginPrompt = std::function<bool(TLoginRequest&)>;
