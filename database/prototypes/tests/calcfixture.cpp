#include "calcfixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

double CalcFixture::number(const QString &sql) const
{
    QSqlQuery query(QSqlDatabase::database(settings()));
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
    const QString script = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/editor-args.txt\"\n%1\nexit %2\n")
                               .arg(extraCommands, QString::number(exitCode));
    return env().writeProgram(QStringLiteral("Brelvik"), script.toUtf8());
}

QString CalcFixture::editorArguments() const
{
    QFile f(env().path(QStringLiteral("editor-args.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}
