#pragma once
#include "tests/support/databasefixture.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// The database program's databases with the orders database, and the stand-in editor that
// the calculation starts.
class CalcFixture : public brvtest::DatabaseFixture
{
public:
    // The first column of the first row as a number; -1 when the query fails or has no row.
    double number(const QString &sql) const;

    // The bytes of the three database files.
    QMap<QString, QByteArray> databaseBytes() const;

    // Writes the stand-in editor: a shell script that records its arguments in
    // "editor-args.txt", copies the folder of the macro it was given (the run's own) to
    // "editor-run" with its mode in "editor-run-mode.txt", runs the extra commands and exits
    // with the code.
    bool writeEditorStub(int exitCode, const QString &extraCommands = QString()) const;
    QString editorArguments() const;
    // The run's folder named by the editor's argument, a file of it as the editor found it,
    // and the folder's mode as the editor found it ("700").
    QString runFolder() const;
    QString runCopy(const QString &name) const;
    QString runMode() const;
};
