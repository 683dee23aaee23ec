#pragma once
// Small documents for the frame tests: box objects shown through their presentations, and
// the objects a document holds counted.
#include <QString>

#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>
#include <TPrsStd_AISPresentation.hxx>

// A box object (driver name kind) on the document's main label, displayed.
TDF_Label addShownBox(const Handle(TDocStd_Document) &document, const QString &kind = QStringLiteral("Box"),
                      double size = 10.0);
Handle(TPrsStd_AISPresentation) presentationOf(const TDF_Label &object);
// The objects directly on the document's main label.
int objectCount(const Handle(TDocStd_Document) &document);
