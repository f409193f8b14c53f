#pragma once
#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <cstdio>

// What every program of the project answers on its command line the same way.
namespace ProgramOptions {

// -h, --help and -V, --version, for a QCommandLineParser (Qt's own --version takes -v,
// which the programs keep free).
QList<QCommandLineOption> HelpAndVersion();

// What --version prints: the program's name, a space and the project's version
// ("tessera 1.0").
QString VersionLine(const QString& program);

// Writes text to stream in UTF-8, ending it with a newline unless it ends with one.
void Print(FILE* stream, const QString& text);

}  // namespace ProgramOptions
