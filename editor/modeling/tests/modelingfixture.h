#pragma once
// A real framework document without a view for driving the builders, with helpers to
// look at what they wrote.

#include <QString>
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

} // namespace modelingtest
