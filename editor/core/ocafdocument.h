#pragma once
// Framework documents of the editor: creating, reading and writing OCCT application
// framework documents in the XML and the binary format, and the program-wide framework
// application they are opened in. The opening is ocafdocument.cpp (the binary form's
// reader binarydocumentreader.h, the XML form's mended texts xmltexts.h), the writing
// documentstorage.cpp, the application and the forms' readers and writers ocafdrivers.cpp.

#include "common/filestamp.h"

#include <QString>

#include <TDocStd_Application.hxx>
#include <TDocStd_Document.hxx>

// Storage format type of a document: 1 is the binary format, every other value the XML
// format. The framework names its formats by text; these types map onto "BinDoc" and
// "XmlDoc".
using TDocStd_FormatTypes = int;

constexpr TDocStd_FormatTypes XmlFormatType = 0;
constexpr TDocStd_FormatTypes BinaryFormatType = 1;

// Format names recorded in the files.
extern const char *const XmlFormatName;    // "XmlDoc"
extern const char *const BinaryFormatName; // "BinDoc"

// The framework format name of a format type ("BinDoc" for 1, "XmlDoc" otherwise).
TCollection_ExtendedString storageFormatName(const TDocStd_FormatTypes &format);

// The format type a document will be written in (1 for "BinDoc", 0 otherwise).
TDocStd_FormatTypes storageFormatType(const Handle(CDM_Document) &document);

// Sets the format a document will be written in.
void setStorageFormatType(const Handle(TDocStd_Document) &document, const TDocStd_FormatTypes &format);

// File suffix rule of writing: a name ending in ".bin" (in any case: "MODEL.BIN" too) is
// written as a binary document, any other name as an XML document.
TDocStd_FormatTypes formatTypeForFile(const QString &fileName);
// Whether the file is an editor document by its name: ".xml" or ".bin" in any case. Only
// listings go by the name (the model catalogue and its thumbnails list these files); what is
// opened is judged by its content (documentFileForm).
bool isDocumentFile(const QString &fileName);

// What a file holds, judged from its first bytes and never from its name, so that a file
// the editor wrote opens by the name it was written under ("Кухня", "К4.txt",
// "Кухня.xml.bak"): the binary form's header, or XML (a byte-order mark and blanks before
// its first "<"). Empty: a file of no bytes (a new project where it is named as a document);
// None: no document of either form, or no file that can be read (the reason in *problem).
enum class DocumentFileForm { None, Empty, Xml, Binary };
DocumentFileForm documentFileForm(const QString &fileName, QString *problem = nullptr);
// Whether opening the file is the opening of a document: it holds one by its content, or it
// is named as one (its reading then says what is wrong with it).
bool opensAsDocument(const QString &fileName);

// Every opening of a document file by its name goes through here (document windows, inserts,
// previews, drops, the catalogue): the file is read in the form its content holds. A file
// that holds no document gives a null handle with the reason, as openOcafDocument does.
Handle(TDocStd_Document) &openDocumentFile(Handle(TDocStd_Document) &out, const QString &fileName,
                                           QString *error = nullptr);

// The program-wide framework application in which every document is opened; both
// formats are registered on it. Created on first use.
Handle(TDocStd_Application) frameworkApplication();

// Constructs a document of the given format, opens it in the framework application and
// returns it through out.
Handle(TDocStd_Document) &newOcafDocument(Handle(TDocStd_Document) &out,
                                          const TDocStd_FormatTypes &format);

// Reads the file (name in UTF-8 / local 8-bit encoding) with the reader of the given
// format into a new document, opens it in the framework application and returns it
// through out. A file that is missing or cannot be read gives a null handle (never an
// empty document that a later save would write over the file); the reason goes to
// *error when given.
Handle(TDocStd_Document) &openOcafDocument(Handle(TDocStd_Document) &out, const char *path,
                                           const TDocStd_FormatTypes &format,
                                           QString *error = nullptr);
Handle(TDocStd_Document) &openOcafDocument(Handle(TDocStd_Document) &out, const QString &path,
                                           const TDocStd_FormatTypes &format,
                                           QString *error = nullptr);
// Why an opening the user stopped (Escape, or a termination signal of a batch run) opened
// nothing, while its file was read or while its document was shown: "открытие документа
// остановлено: " and why.
QString openingStoppedText(const QString &why);

// Writes the document to the file with the writer of the document's storage format.
// The file is written under a temporary name in the same folder and renamed over the
// old one only when the whole document was written. Returns false (reason in *error)
// when the write failed; the old file is then untouched. placed, when given, gets the
// stamp of the file written (common/filestamp.h).
bool storageDriverFor(const Handle(CDM_Document) &document, const char *path,
                      QString *error = nullptr, brv::FileStamp *placed = nullptr);
bool storageDriverFor(const Handle(CDM_Document) &document, const QString &path,
                      QString *error = nullptr, brv::FileStamp *placed = nullptr);

// Saving a document under a target name: the document's storage format follows the
// target's suffix (file suffix rule) before it is written, so that the saved file
// reopens in the format it was written in. A save under the name a document was read from
// keeps the form it was read in (DocumentCommon::saveTo writes it by storageDriverFor).
bool saveOcafDocument(const Handle(TDocStd_Document) &document, const QString &target,
                      QString *error = nullptr, brv::FileStamp *placed = nullptr);

// Forgets every attribute of the main label and closes the document in the framework
// application. The handle becomes null.
void closeOcafDocument(Handle(TDocStd_Document) &document);
