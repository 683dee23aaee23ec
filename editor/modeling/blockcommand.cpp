/*
 * Joins existing named objects into one new object, either as a plain compound or as a sewn
 * surface that becomes a solid when it closes. Both commands split the name text, gather the
 * matching shapes through namedShapes and refuse when none is found. They create the result before
 * replaceUsed consumes the sources, so a refusal leaves the document and the caller's names and
 * tags as they were.
 */
#include "editor/modeling/blockcommand.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <ShapeFix_Shell.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>

using namespace modeling;

namespace {

// The label and name are what consumeObject needs later; the shape is read up front, so building
// works from this list and not from the index.
struct Found
{
    TDF_Label label;
    QString name;
    TopoDS_Shape shape;
};

// The objects of the index named in the list that carry a shape, newest first, at most
// one per name given.
QVector<Found> namedShapes(const TDF_Label &root, const QVector<int> &tags, const QStringList &list)
{
    QVector<Found> found;
    for (int i = tags.size() - 1; i >= 0 && found.size() < list.size(); --i) {
        const TDF_Label object = objectLabel(root, tags[i]);
        if (object.IsNull())
            continue;
        const QString name = objectName(object);
        const TopoDS_Shape shape = objectShape(object);
        if (list.contains(name) && !shape.IsNull())
            found.append({object, name, shape});
    }
    return found;
}

// The new object takes the place of the used ones in the document and the index.
void replaceUsed(QStringList &names, QVector<int> &tags, const QVector<Found> &used, const TDF_Label &object,
                 const QString &name)
{
    // The new tag and name are appended together after the sources are consumed, which puts the
    // new object last, where the backward walk of namedShapes meets it first.
    for (const Found &entry : used)
        consumeObject(names, tags, entry.label, entry.name);
    tags << object.Tag();
    names << name;
}

} // namespace

QString BlockCommand::createBlock(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                  QString objectNames, const QString &name, const Appearance &appearance)
{
    const QStringList list = splitNames(objectNames);
    const QVector<Found> used = namedShapes(root, tags, list);
    // One match is enough: with three names given and one unknown, the block is made of the other
    // two.
    if (used.isEmpty())
        return QStringLiteral("Блок не построен. Объектов с такими именами не существует: ") + objectNames;
    TopoDS_Compound compound;
    TopoDS_Builder builder;
    builder.MakeCompound(compound);
    for (const Found &entry : used)
        builder.Add(compound, entry.shape);
    const TDF_Label block = createSolidObject(root, QStringLiteral("Block"), name, compound, appearance);
    replaceUsed(names, tags, used, block, name);
    return QStringLiteral("Построили блок. Имя: ") + name;
}

QString SewingCommand::sewFaces(QStringList &names, const TDF_Label &root, QVector<int> &tags, QString faceNames,
                                const QString &name, const Appearance &appearance)
{
    const QStringList list = splitNames(faceNames);
    const QVector<Found> used = namedShapes(root, tags, list);
    // Nothing to sew would make a solid of nothing: refused.
    if (used.isEmpty())
        return QStringLiteral("Поверхности не сшиты. Поверхностей с такими именами не существует: ") + faceNames;
    // Borders within 1e-06 of each other are merged into shared edges; the last flag leaves
    // non-manifold sewing off.
    BRepBuilderAPI_Sewing sewing(1e-06, Standard_True, Standard_True, Standard_True, Standard_False);
    for (const Found &entry : used)
        sewing.Add(entry.shape);
    sewing.Perform();
    TopoDS_Shape result = sewing.SewedShape();
    // A free edge belongs to one face alone. The six faces of a cube leave none and give a solid;
    // without the lid four stay free and the result remains a surface.
    const bool closed = sewing.NbFreeEdges() == 0;
    if (closed) {
        // The faces must agree in orientation before a solid is made of the shell; the second
        // fixer then works on the solid itself.
        ShapeFix_Shell shell;
        shell.Init(TopoDS::Shell(result));
        shell.Perform();
        BRepBuilderAPI_MakeSolid solid(shell.Shell());
        ShapeFix_Solid fix;
        fix.Init(solid.Solid());
        fix.Perform();
        result = fix.Solid();
    }
    const TDF_Label object = createSolidObject(root, closed ? QStringLiteral("Solid") : QStringLiteral("Face"), name,
                                               result, appearance);
    replaceUsed(names, tags, used, object, name);
    return (closed ? QStringLiteral("Создали твердое тело по нескольким поверхностям. Имя созданного объекта: ")
                   : QStringLiteral("Сшили поверхности. Имя созданного объекта: "))
        + name;
}
