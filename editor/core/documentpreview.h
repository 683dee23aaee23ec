#pragma once
// The small picture an editor document may carry of itself: a JPEG stored as the byte
// array of the document's main label.

#include <QString>

#include <TDocStd_Document.hxx>

class QImage;
class QPixmap;

// Gets the picture of a document file without showing the document, whatever its name: the
// form is judged from its content (documentFileForm). An XML document is first scanned as
// text (the byte array element on line 9, 10 or 11, its bytes as pairs of hexadecimal
// digits, or on line 9 to 12 as the whole decimal list the program's own XML storage
// writes); only when that gives no picture is the document read through the framework, as a
// binary document always is. Other files load nothing. True when out holds an image
// afterwards.
bool loadDocumentPreview(const QString &fileName, QPixmap &out);

// Stores the picture as the document's preview (JPEG bytes on its main label), replacing the
// one it had; a null picture leaves the document as it is. False when nothing was stored.
bool storeDocumentPreview(const Handle(TDocStd_Document) &document, const QImage &picture);
