#pragma once
#include <QString>
#include <QStringList>

namespace brv {

// What BrvBase was asked to do on its command line.
struct StartOptions
{
    QString settingsFile; // empty: the default settings database
    bool newOrder = false;   // "-n": only the form of a new order
    bool ordersList = false; // "-l": only the orders list
    bool help = false;       // "-h", "--help": the usage text, and nothing else
    QString unknown;         // the first option the program does not know: refused
};

// Reads the arguments after the program name, in any order: "-n" and "-l" exactly are the
// switches, "-h" and "--help" ask for the usage text; any other argument that begins with a
// dash is an option the program does not know, never a file name (a file whose name begins
// with a dash is given after "--" or with its folder, "./-a.db"). Any other argument names
// the settings database (a later one wins).
StartOptions parseCommandLine(const QStringList &arguments);

// Whether the raw arguments ask for the usage text, looked at before anything starts (no
// display is needed for it).
bool asksForHelp(int argc, char *argv[]);

// The usage text, in Russian.
QString usageText();

} // namespace brv
