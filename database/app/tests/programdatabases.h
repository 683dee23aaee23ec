#pragma once
#include "tests/support/testenv.h"

#include <QScopedPointer>
#include <QString>
#include <QStringList>

// The three databases of BrvBase as the program creates them, in a test's application folder,
// opened the way the program opens them: the settings database is the main connection and
// the guide and orders databases are attached to it. The settings database is named apart
// from the 3D editor's "Settings.db" of the application folder, which editorSettings() writes.
class ProgramDatabases
{
public:
    ProgramDatabases();
    ~ProgramDatabases();
    bool isValid() const { return m_valid; }
    brvtest::TestEnv &env() const { return *m_env; }

    QString settings() const { return m_settings; }
    QString guide() const { return m_guide; }
    QString orders() const { return m_orders; }

    // The editor's Settings.db with the tables BrvBase copies into (Room, Views, ViewItems, Groups).
    bool writeEditorSettings() const;
    QString editorSettings() const;

    bool exec(const QStringList &statements) const;
    QStringList rows(const QString &sql) const;      // columns joined by "|"
    QString value(const QString &sql) const;
    QStringList editorRows(const QString &sql) const; // a query on the editor's file

private:
    QScopedPointer<brvtest::TestEnv> m_env;
    QString m_settings;
    QString m_guide;
    QString m_orders;
    bool m_valid = false;
};
