#pragma once
// Inserts the objects of another document file into a document so that the source's
// "AppendPoint" vertex lands on a given point; tells whether the source is a prototype.

#include <QString>
#include <QStringList>
#include <QVector>
#include <TDF_Label.hxx>
#include <TDF_LabelList.hxx>
#include <TDocStd_Document.hxx>
#include <gp_Pnt.hxx>

class DocumentAppender
{
public:
    DocumentAppender();
    ~DocumentAppender();

    // Opens the source, the file of that name in the form its content holds; empty on
    // success, otherwise the error line.
    QString openSource(QString fileName);
    // Copies every top-level source object (groups with their trees) into target,
    // shifted from basePoint to (x, y, z); the copies join names and tags.
    void copyObjects(QStringList &names, QVector<int> &tags, const Handle(TDocStd_Document) &target,
                     const double &x, const double &y, const double &z);
    void closeSource();
    QString append(QStringList &names, QVector<int> &tags, const Handle(TDocStd_Document) &target,
                   const double &x, const double &y, const double &z, const QString &fileName);

    gp_Pnt basePoint;
    // 0 no prototype object; 1 one, whose value at 4/0/0 is 0; 2 one whose value is not
    // 0 (label is that object); 3 two or more.
    int mode = 0;
    TDF_LabelList labels; // every source object except "AppendPoint"
    Handle(TDocStd_Document) source;
    TDF_Label label;
};
