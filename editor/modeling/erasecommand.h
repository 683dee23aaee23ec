#pragma once
// Deleting named objects: a deleted object forgets every attribute of its label (undo
// brings it back). Naming a group or any of its members deletes the whole outermost tree.

#include <QString>
#include <QStringList>
#include <QVector>
#include <TDF_Label.hxx>

class EraseCommand
{
public:
    // Looks for the names among all objects of the document; walls are cut again when a
    // deleted tree had a cutting body.
    QString eraseObjects(const TDF_Label &root, QString objectNames);
    // Looks for the names in the object index and keeps it in step.
    QString eraseIndexed(QStringList &names, QVector<int> &tags, const TDF_Label &root,
                         QString objectNames);
};
