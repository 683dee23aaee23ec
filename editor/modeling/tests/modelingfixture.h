#pragma once
// A real framework document without a view for driving the builders, with helpers to
// look at what they wrote.

#include <QString>
#include <QStringList>
#include <QVector>

#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>

namespace modelingtest {

// A new document of the format with undo on (limit 10) and an open transaction.
Handle(TDocStd_Document) newDocument(int format = 0);

// Tags of the labels under root that carry a driver name, in label order.
QVector<int> objectTags(const TDF_Label &root);

// The shape of the object with that tag; a null shape when there is none.
TopoDS_Shape shapeOf(const TDF_Label &root, int tag);

// Vertex coordinates of the shape, in exploration order.
QVector<double> vertices(const TopoDS_Shape &shape);

// True when the values agree within 1e-4 each.
bool near(const QVector<double> &a, const QVector<double> &b);

// Saves the document under path (the suffix chooses the format) and reopens it.
Handle(TDocStd_Document) saveAndReopen(const Handle(TDocStd_Document) &document,
                                       const QString &path);

// The builder tests' document: a new one (see newDocument) for each test, and the names
// and tags of the objects the test built, in the order it built them, as the builders
// that use objects up by name want them.
class BuilderTest
{
protected:
    // From the test's init and cleanup: a left-open transaction is dropped.
    void openDocument();
    void closeDocument();
    // Records a built object; returns its tag.
    int record(const QString &name, int tag);
    // A line object from the first to the second point, recorded.
    int line(const QString &name, double x1, double y1, double z1, double x2, double y2, double z2);

    Handle(TDocStd_Document) m_document;
    TDF_Label m_root;
    QStringList m_names;
    QVector<int> m_tags;
};

} // namespace modelingtest
