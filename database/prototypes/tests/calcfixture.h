#pragma once
#include "tests/support/testenv.h"

#include <QByteArray>
#include <QMap>
#include <QScopedPointer>
#include <QString>
#include <QStringList>

// The database program's settings, guide and orders databases in a temporary application
// folder, opened as the program opens them: the settings database is the main connection,
// the guide database is attached as "prototypes" and the orders database as "customers".
class CalcFixture
{
public:
    CalcFixture();
    ~CalcFixture();
    bool isValid() const { return m_valid; }
    brvtest::TestEnv &env() { return *m_env; }

    QString protoFolder() const;    // ends with "/"
    QString projectsFolder() const; // ends with "/"
    QString settings() const { return m_settings; }

    // Runs statements on the main connection; false (with a warning) at the first failure.
    bool exec(const QStringList &statements) const;
    // Rows of a query on the main connection, columns joined by "|".
    QStringList rows(const QString &sql) const;
    QString value(const QString &sql) const;
    double number(const QString &sql) const;

    // The bytes of the three database files.
    QMap<QString, QByteArray> databaseBytes() const;

    // Writes the stand-in editor: a shell script that records its arguments in
    // "editor-args.txt", runs the extra commands and exits with the code.
    bool writeEditorStub(int exitCode, const QString &extraCommands = QString()) const;
    QString editorArguments() const;

private:
    QScopedPointer<brvtest::TestEnv> m_env;
    QString m_settings, m_guide, m_orders;
    bool m_valid = false;
};
