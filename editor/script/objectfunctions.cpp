// Functions on objects that exist: surfaces on contours and holes, Boolean operations and
// sections, the cutting body of a group, groups, erasing, transforms with copies,
// materials and user attributes.

#include "editor/script/scriptfunctions.h"
#include "editor/script/scriptsupport.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectmaterial.h"
#include "editor/core/objectqueries.h"
#include "editor/core/objecttexture.h"
#include "editor/modeling/modelcommon.h"
#include "editor/modeling/userattribute.h"

#include <algorithm>

using namespace script;

namespace {

// Shared course of fuse, cut and common, which differ just in the operation code and the name
// shown in the usage text. The two names keep their order on the way to the builder. Success
// returns false to the script, so the return value is no sign of failure; errors go through fail.
QScriptValue booleanOperation(QScriptContext *context, const char *function, uchar operation)
{
    if (!texts(context, 0, 1))
        return fail(context, QStringLiteral("Не хватает параметров для булевой операции.\nКоманда %1. Необходимы имена "
                                            "объектов, заключенные в кавычки.")
                                 .arg(QLatin1String(function)));
    const QString first = text(context, 0), second = text(context, 1);
    if (!requireDocument(context, function))
        return QScriptValue(false);
    BuilderCall call;
    // runCommand is given the tag list explicitly here, unlike the functions that go through
    // runOnIndex, where the caller does not fill it in.
    call.indexTags = scriptObjectTags();
    call.operation = operation;
    call.text = first;
    call.text2 = second;
    const QString log = runCommand("boolean", call);
    // The log is the error text when the builder did not finish and the history line when it did,
    // so done must be tested before the log is used.
    if (!call.done)
        return fail(context, log);
    history(log);
    return QScriptValue(false);
}

// The transform course: usage, document, the builder of the form the arguments choose on
// the index copy, then the history line and the copies' names, or the refusal of a copy
// that made nothing. The numbers run from argument 1 to the form's copy flag.
QScriptValue transform(QScriptContext *context, QScriptEngine *engine, const char *function, int lastNumber,
                       const QString &usage, int formArgument, int vectorFlag, int twoPointFlag,
                       const char *vectorForm, const char *twoPointForm)
{
    if (!context->argument(0).isString() || !numbers(context, 1, lastNumber))
        return fail(context, usage);
    if (!requireDocument(context, function))
        return QScriptValue(false);
    // The presence of one late argument selects the form. For move, argument 7 given means the
    // two-point form with numbers 1 to 6 and the copy flag at 7; without it the numbers are 1 to 3
    // and the flag is at 4. A two-point call must therefore pass its flag, even when it is false.
    const bool twoPoints = given(context, formArgument);
    const int flag = twoPoints ? twoPointFlag : vectorFlag;
    BuilderCall call;
    call.text = text(context, 0);
    call.copy = context->argument(flag).toBoolean();
    // The numbers end just before the flag, so the count follows from the form: rotate reads 1 to
    // 4 with its flag at 5, or 1 to 7 with its flag at 8.
    call.numbers = readNumbers(context, 1, flag - 1);
    // Must be taken before the index is replaced below: the number of copies made is the growth of
    // the index from this size.
    const int before = scriptObjectTags().size();
    const QString log = runOnIndex(twoPoints ? twoPointForm : vectorForm, call);
    // Names that match nothing are a failure, not a transform of nought objects.
    if (!call.done)
        return fail(context, log);
    // The script's index is replaced just after the builder has reported success, so the refusal
    // above comes before any replacement here. An unchanged index is normal for a transform in
    // place, but with the copy flag it means that no copy was made.
    const bool changed = replaceScriptObjectTags(call.indexTags);
    if (!changed && call.copy)
        return fail(context, log);
    history(log);
    if (!call.copy)
        return QScriptValue(false);
    // Read after the replacement, because the new copies' names are expected at the end of this
    // list.
    const QStringList &all = scriptObjectNames();
    const int made = scriptObjectTags().size() - before;
    // One copy is returned as a plain text and several as an array, so a script that copies a
    // varying number of objects has to handle both.
    if (made == 1)
        return QScriptValue(all.last());
    // The clamp matters because a negative count cast to unsigned would ask for a huge array.
    QScriptValue array = engine->newArray(uint(std::max(made, 0)));
    // Newest first: if the copies A, B, C were added in that order, the script receives C, B, A.
    for (int k = 0; k < made; ++k)
        array.setProperty(quint32(k), all.at(all.size() - 1 - k));
    return array;
}

} // namespace

// Needs just the contour's name; the face's name and the appearance from argument 2 on may follow.
// The builder edits the tag list in the call, and recordByHandOver then passes that list on
// together with the log.
SCRIPT_FUNCTION(face)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString())
        return fail(context, QStringLiteral("Не хватает параметров для построения поверхности\nКоманда face. "
                                            "Необходимо указать имя контура."));
    const QString contour = text(context, 0), name = text(context, 1);
    const Appearance a = readAppearanceArguments(context, 2);
    if (!requireDocument(context, "face"))
        return QScriptValue(false);
    BuilderCall call;
    call.text = contour;
    call.name = name;
    call.appearance = a;
    const QString log = runOnIndex("face", call);
    return recordByHandOver(context, call.indexTags, log);
}

// Works like face, but sends no name or appearance: the call carries the surface and the contours
// alone.
SCRIPT_FUNCTION(holeonface)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString())
        return fail(context, QStringLiteral("Не хватает параметров для построения отверстий на поверхности\nКоманда "
                                            "holeonface. Минимальное кол-во параметров - 2, среди которых\nимя "
                                            "поверхности и имена контуров, заключенные в кавычки."));
    const QString surface = text(context, 0);
    QString contours = text(context, 1);
    if (!requireDocument(context, "holeonface"))
        return QScriptValue(false);
    BuilderCall call;
    call.text = surface;
    call.text2 = contours;
    const QString log = runOnIndex("faceHoles", call);
    return recordByHandOver(context, call.indexTags, log);
}

SCRIPT_FUNCTION(fuse)
{
    Q_UNUSED(engine);
    return booleanOperation(context, "fuse", 1);
}

SCRIPT_FUNCTION(cut)
{
    Q_UNUSED(engine);
    return booleanOperation(context, "cut", 2);
}

SCRIPT_FUNCTION(common)
{
    Q_UNUSED(engine);
    return booleanOperation(context, "common", 3);
}

// Does not use booleanOperation, because a section takes a name and a colour for its result and
// hands its tag list over afterwards. Just the two object names are required; the name and the
// three colour bytes in arguments 3 to 5 are optional.
SCRIPT_FUNCTION(section)
{
    Q_UNUSED(engine);
    if (!texts(context, 0, 1))
        return fail(context, QStringLiteral("Не хватает параметров для булевой операции.\nКоманда section. Необходимы "
                                            "имена объектов, заключенные в кавычки."));
    const QString first = text(context, 0), second = text(context, 1), name = text(context, 2);
    const uchar r = byteOr(context, 3), g = byteOr(context, 4), b = byteOr(context, 5);
    if (!requireDocument(context, "section"))
        return QScriptValue(false);
    BuilderCall call;
    call.text = first;
    call.text2 = second;
    call.name = name;
    call.red = r;
    call.green = g;
    call.blue = b;
    const QString log = runOnIndex("section", call);
    return recordByHandOver(context, call.indexTags, log);
}

// Attaches one object to a group as its cutting body. Both names are looked up among the tags of
// the script's index. Every check comes before setCuttingShape, so a refused call changes nothing.
// Success returns true and adds no history line here.
SCRIPT_FUNCTION(CuttingShape)
{
    Q_UNUSED(engine);
    if (!texts(context, 0, 1))
        return fail(context, QStringLiteral("Не хватает параметров для построения тела выреза из стен\nКоманда "
                                            "CuttingShape. Минимальное количество параметров - 2 (имя группы и имя "
                                            "объекта)."));
    if (!requireDocument(context, "CuttingShape"))
        return QScriptValue(false);
    const QString groupName = text(context, 0), objectName = text(context, 1);
    const TDF_Label group = findObjectInTags(root(), scriptObjectTags(), groupName);
    if (group.IsNull())
        return fail(context, QStringLiteral("Ошибка при выполнении команды CuttingShape.\nГруппа с именем %1 не найдена.")
                                 .arg(groupName));
    const TDF_Label object = findObjectInTags(root(), scriptObjectTags(), objectName);
    if (object.IsNull())
        return fail(context, QStringLiteral("Ошибка при выполнении команды CuttingShape.\nОбъект с именем %1 не найден.")
                                 .arg(objectName));
    // Only a group carries a cutting body, and an object without a shape would be lost
    // for nothing.
    if (!isGroupObject(group))
        return fail(context, QStringLiteral("Ошибка при выполнении команды CuttingShape.\nОбъект %1 не является группой.")
                                 .arg(groupName));
    if (objectShape(object).IsNull())
        return fail(context, QStringLiteral("Ошибка при выполнении команды CuttingShape.\nВ объекте %1 нет тела для "
                                            "выреза.")
                                 .arg(objectName));
    setCuttingShape(group, object);
    return QScriptValue(true);
}

// Sets the look of a named object, read from argument 1 onwards. The arguments are parsed in full
// before the document is touched, so a bad one is refused with its own text and no material is
// applied. The object is searched from the root, not through the script's tag list as in
// CuttingShape, and success returns false.
SCRIPT_FUNCTION(SetMaterial)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString())
        return fail(context, QStringLiteral("Не хватает параметров наложения материала\nКоманда SetMaterial. "
                                            "Необходимо имя объекта, заключенное в кавычки."));
    if (!requireDocument(context, "SetMaterial"))
        return QScriptValue(false);
    ObjectMaterial material;
    QString refusal;
    if (!readMaterialArguments(context, 1, &material.look, &refusal))
        return fail(context, refusal);
    if (!applyMaterialByName(root(), text(context, 0), material))
        return fail(context, QStringLiteral("Объект с именем %1 не найден.\nКоманда SetMaterial.").arg(text(context, 0)));
    return QScriptValue(false);
}

// Building a group yields one new object, so the result is recorded by its single tag and not by
// handing over a whole tag list as face does. The builder gets the current tags to look the
// members up in.
SCRIPT_FUNCTION(group)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString())
        return fail(context, QStringLiteral("Не хватает параметров для построения группы\nКоманда group. Необходимы "
                                            "имена объектов, заключенные в кавычки."));
    QString members = text(context, 0);
    const QString name = text(context, 1);
    if (!requireDocument(context, "group"))
        return QScriptValue(false);
    BuilderCall call;
    call.indexTags = scriptObjectTags();
    call.text = members;
    call.name = name;
    const QString log = runCommand("group", call);
    return recordByTag(context, name, call.tag, log);
}

SCRIPT_FUNCTION(GroupNames)
{
    if (!context->argument(0).isString())
        return fail(context, QStringLiteral("Не хватает имени группы для получения ее объектов\nКоманда GroupNames. "
                                            "Минимальное количество параметров - 1."));
    if (!requireDocument(context, "GroupNames"))
        return QScriptValue(false);
    QStringList names;
    // The list starts empty, so a name for which no members are collected gives the script an
    // empty array instead of an error.
    groupMemberNames(names, root(), text(context, 0), true);
    QScriptValue array = engine->newArray(uint(names.size()));
    for (int i = 0; i < names.size(); ++i)
        array.setProperty(quint32(i), names.at(i));
    return array;
}

// Walks the index from the newest object to the oldest and deletes the trees of those bearing a
// wanted name. The index edited on the way is handed over once, after the walk.
SCRIPT_FUNCTION(erase)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString())
        return fail(context, QStringLiteral("Не хватает параметров для удаления объектов\nКоманда erase. Необходимы "
                                            "имена объектов, заключенные в кавычки."));
    QString names = text(context, 0);
    if (!requireDocument(context, "erase"))
        return QScriptValue(false);
    // Like every other delete: the whole outermost tree goes, and walls lose the openings of
    // erased furniture.
    const QStringList wanted = modeling::splitNames(names);
    const TDF_Label parent = root();
    const QVector<int> walked = scriptObjectTags();
    // The walk goes over one list while tags are removed from the other; removing from the walked
    // list would shift the positions still to come.
    QVector<int> copy = walked;
    int count = 0;
    // The limit counts deletions, not names. One name borne by three objects erases the newest
    // alone, and two names stop the walk after two deletions, whichever of the names those objects
    // bear.
    for (int i = walked.size() - 1; i >= 0 && count < wanted.size(); --i) {
        // Objects of trees erased earlier in this walk have lost their driver name.
        const TDF_Label object = objectLabel(parent, walked[i]);
        if (object.IsNull() || !isObjectLabel(object) || !wanted.contains(objectName(object)))
            continue;
        QVector<int> tree;
        collectGroupTree(object, tree, true);
        // An object outside any group may yield no tree; its own tag then stands for it, so that
        // it still leaves the index.
        if (tree.isEmpty())
            tree.append(object.Tag());
        QStringList treeNames;
        // The names must be collected before deleteObject, since a deleted label no longer serves
        // as an object to read from.
        for (const int tag : tree)
            treeNames.append(objectName(objectLabel(parent, tag)));
        deleteObject(object);
        // The whole tree leaves both the tag list and the name list. Dropping just the named
        // object would leave its group's other members listed after they were deleted.
        for (const int tag : tree)
            modeling::removeFirstTag(copy, tag);
        for (const QString &name : treeNames)
            removeScriptObjectName(name);
        // Counts deletions, not objects: erasing a member of a group of five adds 1, and that is
        // the number shown in the history. With no match the line reports 0 and the unchanged list
        // is handed over.
        ++count;
    }
    const QString log = QStringLiteral("Удалили %1 объекта(ов).").arg(count);
    return recordByHandOver(context, copy, log);
}

// Arguments 1 to 3 are required numbers; argument 7 switches to the two-point form, whose copy
// flag it is.
SCRIPT_FUNCTION(move)
{
    return transform(
        context, engine, "move", 3,
        QStringLiteral("Не хватает параметров для сдвига\nКоманда move. Минимальное количество параметров - 4,\nсреди "
                       "которых имена объектов, заключенные в кавычки\nи координата точки сдвига относительно 0."),
        7, 4, 7, "moveVector", "moveTwoPoints");
}

// Takes one number more than move in either form, so each position after the numbers lies one
// further on: the flag is at 5, or at 8 in the longer form.
SCRIPT_FUNCTION(rotate)
{
    return transform(
        context, engine, "rotate", 4,
        QStringLiteral("Не хватает параметров для поворота\nКоманда rotate. Минимальное количество параметров - 5,\n"
                       "среди которых имена объектов, заключенные в кавычки,\nкоординаты точки поворота и угол в "
                       "градусах."),
        8, 5, 8, "rotateObjects", "rotateAxis");
}

// Has the same argument layout as move; just the two builders and the usage text differ.
SCRIPT_FUNCTION(mirror)
{
    return transform(
        context, engine, "mirror", 3,
        QStringLiteral("Не хватает параметров для симметрии\nКоманда mirror. Минимальное количество параметров - 4,\n"
                       "среди которых имена объектов, заключенные в кавычки\nи координата точки симметрии."),
        7, 4, 7, "mirrorPoint", "mirrorPlane");
}

// Both flags are 5 and both forms are the same builder, so the numbers are 1 to 4 whichever branch
// transform takes.
SCRIPT_FUNCTION(scale)
{
    // One form only: argument 6 never selects another.
    return transform(context, engine, "scale", 4,
                     QStringLiteral("Не хватает параметров для масштабирования\nКоманда scale. Минимальное количество "
                                    "параметров - 5,\nсреди которых имена объектов, заключенные в кавычки,\nкоординаты "
                                    "точки масштабирования и коэффициент."),
                     -1, 5, 5, "scaleObjects", "scaleObjects");
}

// Stores a value under an attribute name at a given position of a named object. Unlike its
// neighbours it asks for the document before it checks the arguments, so without a document the
// usage text does not appear. Success returns true.
SCRIPT_FUNCTION(CreateAttrib)
{
    Q_UNUSED(engine);
    if (!requireDocument(context, "CreateAttrib"))
        return QScriptValue(false);
    if (!texts(context, 0, 1) || !context->argument(2).isNumber() || !given(context, 3))
        return fail(context, QStringLiteral("Не хватает параметров для присвоения атрибута объекту\nКоманда "
                                            "CreateAttrib. Минимальное количество параметров - 4,\nсреди которых: имя "
                                            "объекта, заключенное в кавычки\nимя атрибута, позиция записи, значение."));
    // A number stored as the value is checked like every other number a function takes.
    const QVariant value = passedValue(context, 3);
    if (value.type() == QVariant::Double)
        number(context, 3);
    QString message;
    const bool written = createUserAttribute(root(), text(context, 0), scriptObjectTags(), message, text(context, 1),
                                             integerOr(context, 2, 0), value, 0);
    // The one message serves both ends: it is the error text when nothing was written and the
    // history line otherwise.
    if (!written)
        return fail(context, message);
    history(message);
    return QScriptValue(true);
}
