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
};

// Reads the arguments after the program name, in any order: "-n" and "-l" exactly are the
// switches, any other argument names the settings database (a later one wins).
StartOptions parseCommandLine(const QStringList &arguments);

} // namespace brv
