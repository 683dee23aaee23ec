/*
 * Builds a group from a text of names: the text is split, matched against the index and reduced to
 * the top-level objects. createGroupObject then writes the member list on the group and the owner
 * tag on its members. The index is only read, so the new tag leaves through the tag argument
 * alone.
 */
#include "editor/modeling/groupcommand.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/modeling/modelcommon.h"

using namespace modeling;

void createGroupObject(int &tag, const TDF_Label &root, const QVector<int> &memberTags,
                       const QString &name)
{
    const TDF_Label group = newObjectLabel(root, QStringLiteral("Group"));
    setObjectName(group, name);
    writeGroupMemberTags(group, memberTags);
    // The link is kept on both sides, so the owner tags have to follow the member list.
    for (int member : memberTags)
        setOwnerGroupTag(objectLabel(root, member), group.Tag());
    tag = group.Tag();
}

QString GroupCommand::createGroup(int &tag, const TDF_Label &root, const QVector<int> &tags,
                                  QString &memberNames, const QString &name)
{
    const QStringList wanted = splitNames(memberNames);
    QString result;
    QVector<int> members;
    int matches = 0;
    // The entries are positions in tags, hence tags[i] for the object's tag.
    for (const int i : entriesNamed(root, tags, wanted, wanted.size())) {
        const TDF_Label object = objectLabel(root, tags[i]);
        const QString objectName = ::objectName(object);
        ++matches;
        if (!isTopLevelObject(object))
            result += QStringLiteral("Объект %1 не может быть включен в группу, т.к. уже состоит в другой группе.")
                          .arg(objectName);
        else
            members << tags[i];
    }
    if (!members.isEmpty()) {
        createGroupObject(tag, root, members, name);
        result += QStringLiteral("Построили группу. Имя: %1. Всего включили объектов %2.")
                      .arg(name, QString::number(members.size()));
    }
    // Refusals also fill result, so it is empty here just when no name matched.
    if (result.isEmpty())
        return QStringLiteral("Группу не построили. Нет подходящих объектов для включения в группу среди: ") +
               memberNames;
    return result;
}
