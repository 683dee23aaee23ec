/*
 * Erases named objects in two ways: one searches the whole document and hands group trees to
 * deleteObject, the other walks the object index, clears the labels itself and then trims tags and
 * names to match. In both, a hit on a group or a member takes its whole tree but counts as one,
 * and the search ends after as many hits as there are names.
 */
#include "editor/modeling/erasecommand.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/objectgeometry.h"
#include "editor/modeling/modelcommon.h"

#include <TDF_ChildIterator.hxx>

using namespace modeling;

QString EraseCommand::eraseObjects(const TDF_Label &root, QString objectNames)
{
    const QStringList wanted = splitNames(objectNames);
    if (wanted.isEmpty())
        return QStringLiteral("Нет имен для удаления. Ничего не удалили.");
    int count = 0;
    for (const int tag : objectTagsBearingAny(root, wanted)) {
        if (count >= wanted.size())
            break;
        // An object of a tree erased before it has lost its name.
        const TDF_Label object = objectLabel(root, tag);
        // Naming a group and its member gives two tags, but the first erases both objects, so the
        // second is skipped and the count is 1.
        if (!wanted.contains(::objectName(object)))
            continue;
        if (!isGroupObject(object) && isTopLevelObject(object))
            forgetObject(object);
        else
            deleteObject(object);
        ++count;
    }
    return QStringLiteral("Удалили %1 объекта(ов).").arg(count);
}

QString EraseCommand::eraseIndexed(QStringList &names, QVector<int> &tags, const TDF_Label &root,
                                   QString objectNames)
{
    const QStringList wanted = splitNames(objectNames);
    if (wanted.isEmpty())
        return QStringLiteral("Нет имен объектов для удаления.");
    int count = 0;
    QVector<int> deletedTags;
    QStringList deletedNames;
    // Tag and name are noted before the label is cleared, because the name cannot be read
    // afterwards.
    auto erase = [&](const TDF_Label &object) {
        deletedTags << object.Tag();
        deletedNames << ::objectName(object);
        forgetObject(object);
    };
    for (int i = tags.size() - 1; i >= 0 && count < wanted.size(); --i) {
        const TDF_Label object = objectLabel(root, tags[i]);
        if (!wanted.contains(::objectName(object)))
            continue;
        if (!isGroupObject(object) && isTopLevelObject(object)) {
            erase(object);
        } else {
            QVector<int> tree;
            collectGroupTree(object, tree, true);
            for (int tag : tree)
                erase(root.FindChild(tag, Standard_True));
        }
        ++count;
    }
    // The index is trimmed only after the walk, since removing entries during it would shift the
    // positions that i still has to visit.
    for (int tag : deletedTags)
        removeFirstTag(tags, tag);
    for (const QString &name : deletedNames)
        removeLastName(names, name);
    return QStringLiteral("Удалили %1 объекта(ов).").arg(count);
}
