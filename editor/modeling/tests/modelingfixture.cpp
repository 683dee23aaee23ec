/*
 * Gives the modeling tests a document to build in and plain values to compare. openDocument stores
 * a fresh document with a command open and empties the name and tag lists; builders then write
 * labels under its root, and the helpers turn those labels into tags, shapes and coordinates.
 * record appends to both lists at once, which keeps name and tag of an object at the same index.
 * closeDocument works on the document that openDocument stored and does nothing when there is
 * none.
 */
#include "modelingfixture.h"

#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/objectgeometry.h"
#include "editor/modeling/linecommand.h"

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

// The sizes are compared first because the loop indexes b by the positions of a; two empty lists
// agree.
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

void BuilderTest::openDocument()
{
    m_document = newDocument();
    m_root = m_document->Main();
    m_names.clear();
    m_tags.clear();
}

void BuilderTest::closeDocument()
{
    if (m_document.IsNull())
        return;
    // The command is rolled back before the close, so a test that stopped halfway leaves no
    // transaction running.
    if (m_document->HasOpenCommand())
        m_document->AbortCommand();
    closeOcafDocument(m_document);
}

int BuilderTest::record(const QString &name, int tag)
{
    m_names << name;
    m_tags << tag;
    return tag;
}

int BuilderTest::line(const QString &name, double x1, double y1, double z1, double x2, double y2,
                      double z2)
{
    int tag = 0;
    LineCommand().createLine(tag, m_root, x1, y1, z1, x2, y2, z2, name, 0, 0, 0, 0, 0);
    return record(name, tag);
}

} // namespace modelingtest
