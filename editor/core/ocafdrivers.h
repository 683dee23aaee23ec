#pragma once
// The readers and writers of the two forms of a document, made on first need and kept until
// the program ends, for the files that read and write documents (ocafdocument.cpp,
// documentstorage.cpp); the framework application and the forms themselves are declared in
// ocafdocument.h. The binary reader is binaryreader's (binarydocumentreader.h).

#include "editor/core/ocafdocument.h"

#include <PCDM_RetrievalDriver.hxx>
#include <PCDM_StorageDriver.hxx>
#include <Standard_Transient.hxx>

namespace ocafdrivers {

// The reader of the form.
Handle(PCDM_RetrievalDriver) readerFor(const TDocStd_FormatTypes &format);
// A reader that failed half-way keeps in its tables the attributes it had read, some of
// them bound to no label: freeing those aborts the program (with the document gone, it
// crashes). Such a reader is set aside, never freed, and the next read takes a fresh one.
void setAsideReader(const TDocStd_FormatTypes &format);
// The writer of the document's storage form, made anew for a document of another form
// version than the one the binary writer served last.
Handle(PCDM_StorageDriver) writerFor(const Handle(CDM_Document) &document);
// Keeps the object until the program ends and never frees it (what freeing would end the
// program on: attributes bound to no label, a reader that holds them).
void keepUnfreed(const Handle(Standard_Transient) &object);
// Puts the text into *error when error is given.
void setError(QString *error, const QString &text);

} // namespace ocafdrivers
