#pragma once
#include "tests/support/testenv.h"

#include <QScopedPointer>
#include <QString>
#include <QStringList>

// The database program's three databases in a temporary application folder, opened the way
// the program opens them: the settings database is the main connection, the guide and the
// orders databases are attached to it; the orders projects folder lies in the app folder.
class OrderFixture
{
public:
    OrderFixture();
    ~OrderFixture();
    bool isValid() const { return m_valid; }

    QString main() const { return m_settings; }
    QString projects() const; // ends with "/"
    brvtest::TestEnv &env() { return *m_env; }

    bool exec(const QStringList &statements) const;
    // Rows of a query on the main connection, columns joined by "|".
    QStringList rows(const QString &sql) const;
    QString value(const QString &sql) const;

    // A shell script in the application folder standing in for another program.
    bool writeProgram(const QString &name, const QByteArray &script) const;

private:
    QScopedPointer<brvtest::TestEnv> m_env;
    QString m_settings;
    bool m_valid = false;
};
