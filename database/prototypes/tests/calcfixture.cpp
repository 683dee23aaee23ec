/*
 * Gives calculation tests their view of the results: query values, database bytes and the traces
 * left by a shell script standing in for the editor. The script writes beside itself, where the
 * readers look, so they have something to read only after it has run.
 */
#include "calcfixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

double CalcFixture::number(const QString &sql) const
{
    QSqlQuery query(QSqlDatabase::database(settings()));
    // A fresh query stands before its first row, so next() is needed before value().
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toDouble();
}

QMap<QString, QByteArray> CalcFixture::databaseBytes() const
{
    QMap<QString, QByteArray> bytes;
    for (const QString &file : {settings(), guide(), orders()}) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        bytes.insert(file, f.readAll());
    }
    return bytes;
}

bool CalcFixture::writeEditorStub(int exitCode, const QString &extraCommands) const
{
    // $0 is the script and $1 the macro file. The folder is copied because the run deletes it
    // afterwards. arg() fills only numbered markers, so the shell's %s and %a survive.
    const QString script = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/editor-args.txt\"\n"
                                          "stat -c %a \"$(dirname \"$1\")\" > \"$(dirname \"$0\")/editor-run-mode.txt\"\n"
                                          "rm -rf \"$(dirname \"$0\")/editor-run\"; cp -R \"$(dirname \"$1\")\" \"$(dirname \"$0\")/editor-run\"\n"
                                          "%1\nexit %2\n")
                               .arg(extraCommands, QString::number(exitCode));
    return env().writeProgram(QStringLiteral("Brelvik"), script.toUtf8());
}

QString CalcFixture::runFolder() const
{
    // Only the text of the first argument is used, so this works after the folder is gone.
    return QFileInfo(editorArguments().section(QLatin1Char('\n'), 0, 0)).path();
}

QString CalcFixture::runCopy(const QString &name) const
{
    return env().path(QStringLiteral("editor-run/") + name);
}

QString CalcFixture::runMode() const
{
    QFile f(env().path(QStringLiteral("editor-run-mode.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

QString CalcFixture::editorArguments() const
{
    QFile f(env().path(QStringLiteral("editor-args.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}
