#include "editor/modeling/segmentcodes.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/objectgeometry.h"

#include <QStringList>

SegmentRecords segmentRecordsFromText(const QString &text)
{
    SegmentRecords records;
    for (const QString &part : text.split(QLatin1Char('+'))) {
        const QStringList fields = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        QVector<double> values;
        for (int i = 1; i < fields.size(); ++i)
            values << fields[i].toDouble();
        records.insert(fields.first(), values);
    }
    return records;
}

SegmentRecords segmentRecords(const TDF_Label &object)
{
    SegmentRecords records;
    if (driverName(object) == QLatin1String("Path")) {
        const auto points = pathPoints(object);
        for (auto it = points.cbegin(); it != points.cend(); ++it)
            records.insert(it.key(), it.value());
        return records;
    }
    QString name, text;
    if (isGroupObject(object) && textAt(object, {ObjectPath::Attributes, 3}, &name) &&
        name == QLatin1String("GeomInfo") && textAt(object, {ObjectPath::Attributes, 3, 0}, &text))
        return segmentRecordsFromText(text);
    return records;
}
