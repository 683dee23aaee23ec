#pragma once
// Rounding the corner where two "Line" objects meet: both lines are shortened to the
// tangent points and the fillet is added as an "Arc" object.

#include <QString>
#include <QVector>
#include <TDF_Label.hxx>

class Fillet2dCommand
{
public:
    // tag receives the arc's tag; name and colour are the arc's.
    QString createFillet2d(int &tag, const QVector<int> &tags, const TDF_Label &root,
                           const QString &line1, const QString &line2, const double &radius,
                           const QString &name, const uchar &red, const uchar &green,
                           const uchar &blue);
};
