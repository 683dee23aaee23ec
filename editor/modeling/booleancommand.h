#pragma once
// Boolean operations of two named bodies (the result replaces the first body's shape)
// and sections (a new "Bool" object with the curves where the bodies meet).

#include <QString>
#include <QStringList>
#include <QVector>
#include <TDF_Label.hxx>

class BooleanCommand
{
public:
    // operation: 1 fuse, 2 cut (first minus second), 3 common part. done is set when the
    // first body's shape was replaced.
    QString apply(const QVector<int> &tags, const uchar &operation, const TDF_Label &root,
                  const QString &name1, const QString &name2, bool &done);
    QString createSection(QStringList &names, QVector<int> &tags, const TDF_Label &root,
                          const QString &name1, const QString &name2, const QString &newName,
                          const uchar &red, const uchar &green, const uchar &blue);
};
