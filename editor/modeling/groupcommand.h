#pragma once
// Groups: "Group" objects that bind other objects (listed at 2/i, each member naming
// its group at 3/0). A group has no shape or presentation of its own.

#include <QString>
#include <QVector>
#include <TDF_Label.hxx>

// Writes a group with the given members in that order; tag receives its tag. Owner tags
// already on the members are overwritten. Never refuses.
void createGroupObject(int &tag, const TDF_Label &root, const QVector<int> &memberTags,
                       const QString &name);

class GroupCommand
{
public:
    // Groups the objects named in memberNames (found among tags, newest first); objects
    // that already belong to a group are refused. tag is written only when a group was
    // built.
    QString createGroup(int &tag, const TDF_Label &root, const QVector<int> &tags,
                        QString &memberNames, const QString &name);
};
