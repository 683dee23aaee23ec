#pragma once
// Builds a small document with objects of several kinds and dumps every attribute of a
// label tree as text, so that a document can be compared before and after a round trip.

#include <QString>
#include <QStringList>

#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>

namespace layoutfixture {

struct Tags
{
    int box = 0, point = 0, line = 0, cylinder = 0, inner = 0, outer = 0;
};

// Fills a new document: a box, a point, a line, a cylinder, an inner group (point, line)
// inside an outer group (box, inner), Cyrillic names, colours, materials, textures, user
// attributes, a prototype string and contact edges.
Tags fill(const Handle(TDocStd_Document) &document);

// Every attribute under the label, one line each, in label order.
QStringList dump(const TDF_Label &label);

} // namespace layoutfixture
