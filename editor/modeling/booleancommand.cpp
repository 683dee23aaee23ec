#include "editor/modeling/booleancommand.h"

#include "editor/core/kernelstop.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/modeling/modelcommon.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <TopTools_ListOfShape.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>

#include <memory>

using namespace modeling;

namespace {

const QString &kernelFailure()
{
    static const QString text =
        QStringLiteral("Не смогли произвести булевы операции для объектов. Ошибка системы построения.");
    return text;
}

// Finds the two bodies; an empty text when both were found with shapes, otherwise the
// refusal line.
QString findBodies(const QVector<int> &tags, const TDF_Label &root, const QString &name1,
                   const QString &name2, TDF_Label &first, TDF_Label &second)
{
    // The newest entries bearing the names, through the document's name index; the first
    // body is another entry than the second.
    const QVector<int> seconds = entriesNamed(root, tags, {name2}, 1);
    const int secondAt = seconds.isEmpty() ? 0 : seconds.first();
    if (!seconds.isEmpty())
        second = objectLabel(root, tags[secondAt]);
    for (const int i : entriesNamed(root, tags, {name1}, 2)) {
        if (i != secondAt) {
            first = objectLabel(root, tags[i]);
            break;
        }
    }
    if (first.IsNull() || second.IsNull())
        return QStringLiteral("Ничего не построили. По заданным именам объектов не найдено.");
    const QString noBody = QStringLiteral("Ничего не построили. В объекте %1 не найдено тело для булевых операций.");
    if (objectShape(first).IsNull())
        return noBody.arg(name1);
    if (objectShape(second).IsNull())
        return noBody.arg(name2);
    return QString();
}

} // namespace

QString BooleanCommand::apply(const QVector<int> &tags, const uchar &operation,
                              const TDF_Label &root, const QString &name1, const QString &name2,
                              bool &done)
{
    TDF_Label first, second;
    const QString refusal = findBodies(tags, root, name1, name2, first, second);
    if (!refusal.isEmpty())
        return refusal;
    const TopoDS_Shape a = objectShape(first), b = objectShape(second);
    QString text;
    TopoDS_Shape result;
    QString stopped;
    switch (operation) {
    case 1: text = QStringLiteral("Объединили два тела: "); break;
    case 2: text = QStringLiteral("Вычли из первого тела второе: "); break;
    case 3: text = QStringLiteral("Получили тело из пересечения объектов: "); break;
    default: return QStringLiteral("Неизвестная булева операция с номером %1.").arg(operation);
    }
    try {
        // On the kernel's worker thread, on copies: Escape stops it (the algorithm looks
        // at the indicator). The algorithm leaves its copies as they are, so the result
        // shares what it did not change with the bodies it was made of.
        kernelstop::SharedCopies copies;
        const TopoDS_Shape ca = copies.copy(a), cb = copies.copy(b);
        result = kernelstop::run(
            [operation, ca, cb](const Message_ProgressRange &range) {
                std::unique_ptr<BRepAlgoAPI_BooleanOperation> algorithm;
                if (operation == 1)
                    algorithm.reset(new BRepAlgoAPI_Fuse);
                else if (operation == 2)
                    algorithm.reset(new BRepAlgoAPI_Cut);
                else
                    algorithm.reset(new BRepAlgoAPI_Common);
                TopTools_ListOfShape arguments, tools;
                arguments.Append(ca);
                tools.Append(cb);
                algorithm->SetArguments(arguments);
                algorithm->SetTools(tools);
                algorithm->SetNonDestructive(Standard_True);
                algorithm->Build(range);
                return algorithm->IsDone() && !algorithm->HasErrors() ? algorithm->Shape() : TopoDS_Shape();
            },
            &stopped, kernelstop::Beside::Allowed);
        result = copies.sharedBack(result);
    } catch (const Standard_Failure &) {
        return kernelFailure();
    }
    if (!stopped.isEmpty())
        return QStringLiteral("Булева операция остановлена: %1").arg(stopped);
    if (result.IsNull())
        return kernelFailure();
    // Bodies that do not meet have no common part, and a body cut by one that encloses it
    // leaves nothing: the kernel answers with an empty shape, which must not take the
    // first body's place.
    if (!TopExp_Explorer(result, TopAbs_VERTEX).More()) {
        if (operation == 3)
            return QStringLiteral("Ничего не построили. У тел %1 и %2 нет общей части.").arg(name1, name2);
        if (operation == 2)
            return QStringLiteral("Ничего не построили. От тела %1 после вычитания тела %2 ничего не остается.")
                .arg(name1, name2);
        return QStringLiteral("Ничего не построили. Объединение тел %1 и %2 пусто.").arg(name1, name2);
    }
    setObjectShape(first, result);
    updatePresentation(first);
    done = true;
    return text + name1 + QStringLiteral(", ") + name2;
}

QString BooleanCommand::createSection(QStringList &names, QVector<int> &tags,
                                      const TDF_Label &root, const QString &name1,
                                      const QString &name2, const QString &newName,
                                      const uchar &red, const uchar &green, const uchar &blue)
{
    TDF_Label first, second;
    const QString refusal = findBodies(tags, root, name1, name2, first, second);
    if (!refusal.isEmpty())
        return refusal;
    TopoDS_Shape result;
    QString stopped;
    try {
        // As the other Booleans: on the kernel's worker thread, on copies, stopped by Escape.
        const TopoDS_Shape ca = kernelstop::copyForWork(objectShape(first));
        const TopoDS_Shape cb = kernelstop::copyForWork(objectShape(second));
        result = kernelstop::run(
            [ca, cb](const Message_ProgressRange &range) {
                BRepAlgoAPI_Section section(ca, cb, Standard_False);
                section.Build(range);
                return section.IsDone() && !section.HasErrors() ? section.Shape() : TopoDS_Shape();
            },
            &stopped, kernelstop::Beside::Allowed);
    } catch (const Standard_Failure &) {
        return kernelFailure();
    }
    if (!stopped.isEmpty())
        return QStringLiteral("Сечение остановлено: %1").arg(stopped);
    if (result.IsNull())
        return kernelFailure();
    const TDF_Label object = createCurveObject(root, QStringLiteral("Bool"), newName, result,
                                               CurveLook::Contour, red, green, blue);
    names << newName;
    tags << object.Tag();
    return QStringLiteral("Получили контур из пересечения объектов: ") + name1 +
           QStringLiteral(", ") + name2;
}
