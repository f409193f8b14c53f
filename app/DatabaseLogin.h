#pragma once

// Makes the data layer ask the user for a password, through the "Database Login"
// dialog over the active window, whenever a server refuses a connection for want of
// one. The program does this once at start, before its windows open a stored table;
// the batch tools never do, so they never wait for a user.
void InstallDatabaseLogin();
