#pragma once
// A furniture-like nesting job file of the benchmarks: `sheet W H KERF TRIM` and
// `part X Y COUNT ROT`, one record a line; the sheets as good as unlimited.

#include "cutting/core/cuttingengine.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

namespace nestingbench {

struct Job
{
    QString name;
    int parts = 0;
    int seed = 0;
    QVector<cutting::SheetRow> sheets;
    QVector<cutting::PartRow> rows;
    int kerf = 0;
    qint64 partArea = 0;
    qint64 usableArea = 0;   // sheet area inside the trims
    int lowerBound = 0;
};

inline bool readJob(const QString &path, Job &job)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    cutting::SheetRow sheet;
    int instances = 0;
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).simplified().split(QLatin1Char(' '));
        if (f.size() == 5 && f.at(0) == QLatin1String("sheet")) {
            sheet.X = f.at(1).toInt();
            sheet.Y = f.at(2).toInt();
            job.kerf = f.at(3).toInt();
            sheet.left = sheet.right = sheet.top = sheet.bottom = f.at(4).toInt();
        } else if (f.size() == 5 && f.at(0) == QLatin1String("part")) {
            cutting::PartRow row;
            row.X = f.at(1).toInt();
            row.Y = f.at(2).toInt();
            row.count = f.at(3).toInt();
            row.rotate = f.at(4).toInt();
            job.rows.append(row);
            job.partArea += qint64(row.X) * row.Y * row.count;
            instances += row.count;
        }
    }
    if (sheet.X <= 0 || job.rows.isEmpty())
        return false;
    job.usableArea = qint64(sheet.X - sheet.left - sheet.right) * (sheet.Y - sheet.top - sheet.bottom);
    job.lowerBound = int((job.partArea + job.usableArea - 1) / job.usableArea);
    sheet.count = instances;   // as good as unlimited
    job.sheets.append(sheet);
    job.parts = instances;
    return true;
}

} // namespace nestingbench
