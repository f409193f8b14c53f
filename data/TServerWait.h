#pragma once
#include <QtGlobal>
#include <functional>

// What a program does while a database server keeps it waiting: asked every tenth of a
// second or so, and at once when a signal arrives, with the milliseconds waited so far.
// Returning false gives the wait up: the server is asked to stop the statement, and the
// operation raises EDatabaseError "... cancelled while waiting for the server". Unset, a
// wait lasts as long as the server takes (a connection's own time limit aside).
using TServerWait = std::function<bool(qint64 waitedMs)>;
