#include "modelingfixture.h"

#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/objectgeometry.h"

#include <QtTest>

#include <TDF_ChildIterator.hxx>

namespace modelingtest {

Handle(TDocStd_Document) newDocument(int format)
{
    Handle(TDocStd_Document) document;
    newOcafDocument(document, format);
    prepareObjectRoot(document->Main());
    document->SetUndoLimit(10);
    document->NewCommand();
    return document;
}

QVector<int> objectTags(const TDF_Label &root)
{
    QVector<int> tags;
    for (TDF_ChildIterator it(root, Standard_False); it.More(); it.Next())
        if (isObjectLabel(it.Value()))
            tags << it.Value().Tag();
    return tags;
}

TopoDS_Shape shapeOf(const TDF_Label &root, int tag)
{
    return objectShape(objectLabel(root, tag));
}

QVector<double> vertices(const TopoDS_Shape &shape)
{
    return vertexCoordinates(shape);
}

bool near(const QVector<double> &a, const QVector<double> &b)
{
    if (a.size() != b.size()) {
        qWarning() << "sizes differ:" << a << b;
        return false;
    }
    for (int i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4) {
            qWarning() << "values differ:" << a << b;
            return false;
        }
    return true;
}

Handle(TDocStd_Document) saveAndReopen(const Handle(TDocStd_Document) &document,
                                       const QString &path)
{
    Handle(TDocStd_Document) reopened;
    QString error;
    if (!saveOcafDocument(document, path, &error)) {
        qWarning() << "save failed:" << error;
        return reopened;
    }
    openOcafDocument(reopened, path, formatTypeForFile(path), &error);
    if (reopened.IsNull())
        qWarning() << "reopen failed:" << error;
    return reopened;
}

} // namespace modelingtest
