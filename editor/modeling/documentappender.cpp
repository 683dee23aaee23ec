#include "editor/modeling/documentappender.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/modeling/objecttransformer.h"

#include <BRep_Tool.hxx>
#include <QFile>
#include <TDF_ChildIterator.hxx>
#include <TopoDS.hxx>

#include <cmath>

DocumentAppender::DocumentAppender() : basePoint(0, 0, 0) {}

DocumentAppender::~DocumentAppender()
{
    labels.Clear();
    // A source left open by a failure of the kernel is closed here.
    if (!source.IsNull()) {
        try {
            closeSource();
        } catch (...) {
        }
    }
    source.Nullify();
}

QString DocumentAppender::openSource(QString fileName)
{
    if (!QFile::exists(fileName))
        return QStringLiteral("Не добавили ни одного объекта. Файл %1 не найден.").arg(fileName);
    QString error;
    openDocumentFile(source, fileName, &error);
    if (source.IsNull())
        return QStringLiteral("Не добавили ни одного объекта. Файл %1 не удалось прочитать: %2")
            .arg(fileName, error);
    for (TDF_ChildIterator it(source->Main(), Standard_False); it.More(); it.Next()) {
        const TDF_Label child = it.Value();
        if (::objectName(child) == QLatin1String(AppendPointName)) {
            // A base point without a shape leaves the origin.
            const TopoDS_Shape shape = objectShape(child);
            if (!shape.IsNull())
                basePoint = BRep_Tool::Pnt(TopoDS::Vertex(shape));
            continue;
        }
        double value = 0;
        if (mode < 3 && isPrototypeObject(child) && prototypeMarkerValue(child, &value)) {
            if (mode == 0) {
                mode = value != 0 ? 2 : 1; // a NaN counts as not 0
                if (mode == 2)
                    label = child;
            } else {
                mode = 3;
            }
        }
        labels.Append(child);
    }
    // A member whose group is not in the file (written so by earlier versions when selected
    // objects were saved) is inserted as an object of its own. The source is never saved.
    for (TDF_ListIteratorOfLabelList it(labels); it.More(); it.Next()) {
        if (isTopLevelObject(it.Value()))
            continue;
        const TDF_Label owner = ownerGroupLabel(it.Value());
        if (owner.IsNull() || !isGroupObject(owner))
            clearOwnerGroupTag(it.Value());
    }
    if (labels.IsEmpty())
        return QStringLiteral("Не добавили ни одного объекта из файла ") + fileName;
    return QString();
}

void DocumentAppender::copyObjects(QStringList &names, QVector<int> &tags,
                                   const Handle(TDocStd_Document) &target, const double &x,
                                   const double &y, const double &z)
{
    ObjectTransformer transformer;
    for (TDF_ListIteratorOfLabelList it(labels); it.More(); it.Next()) {
        if (!isTopLevelObject(it.Value()))
            continue;
        transformer.moveObjectTwoPoints(names, tags, it.Value(), basePoint.X(), basePoint.Y(),
                                        basePoint.Z(), x, y, z, true, target->Main());
    }
}

void DocumentAppender::closeSource()
{
    closeOcafDocument(source);
}

QString DocumentAppender::append(QStringList &names, QVector<int> &tags,
                                 const Handle(TDocStd_Document) &target, const double &x,
                                 const double &y, const double &z, const QString &fileName)
{
    const QString error = openSource(fileName);
    if (!error.isEmpty()) {
        if (!source.IsNull())
            closeSource();
        return error;
    }
    // A coordinate that is not a finite number (one a macro left out) counts as 0: no
    // NaN geometry reaches the document.
    const auto finite = [](double value) { return std::isfinite(value) ? value : 0.0; };
    const int before = tags.size();
    copyObjects(names, tags, target, finite(x), finite(y), finite(z));
    closeSource();
    // The objects inserted are counted, not those the file holds.
    const int inserted = tags.size() - before;
    if (inserted <= 0)
        return QStringLiteral("Не добавили ни одного объекта из файла ") + fileName;
    return QStringLiteral("Добавили %1 объекта(ов) из файла %2").arg(QString::number(inserted), fileName);
}
