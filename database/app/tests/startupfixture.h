#pragma once
#include <QString>
#include <QStringList>

namespace brvtest { class TestEnv; }

// The three databases of BrvBase in a test's application folder, with the tables that the
// start-up and the main window read.
struct StartupFixture
{
    QString settings;   // <app>/settings.db
    QString guide;      // <app>/protos/prototypes.db
    QString orders;     // <app>/orders/customers.db
    // The orders database as an earlier build left it, without the tables added since (as
    // the program leaves it at its start, else).
    bool ordersOfEarlierBuild = false;
    QString models;     // <app>/models/

    // Writes the settings database with its folders; the guide and orders databases only
    // when asked. Extra statements run on the settings database.
    bool write(const brvtest::TestEnv &env, bool withGuide = true, bool withOrders = true,
               const QStringList &settingsExtra = {}, const QStringList &ordersExtra = {});
};
