// The data framework's application, in which every document is opened, its two formats and
// the readers and writers of both forms, made on first need and kept until the program ends.
#include "editor/core/ocafdrivers.h"

#include "editor/core/binarydocumentreader.h"

#include <BinDrivers.hxx>
#include <BinDrivers_DocumentStorageDriver.hxx>
#include <XmlDrivers.hxx>
#include <XmlDrivers_DocumentRetrievalDriver.hxx>
#include <XmlDrivers_DocumentStorageDriver.hxx>

#include <vector>

const char *const XmlFormatName = "XmlDoc";
const char *const BinaryFormatName = "BinDoc";

namespace {

// Recorded by the XML writer in every file it writes.
const char *const CreatorText = "Brelvik 3D editor, 2008-2026";

Handle(TDocStd_Application) &applicationHandle()
{
    static Handle(TDocStd_Application) application;
    return application;
}

// The readers and writers are made on first need and kept until the program ends.
struct DriverCache
{
    Handle(PCDM_RetrievalDriver) binaryReader;
    Handle(XmlDrivers_DocumentRetrievalDriver) xmlReader;
    Handle(BinDrivers_DocumentStorageDriver) binaryWriter;
    Handle(XmlDrivers_DocumentStorageDriver) xmlWriter;
    // The form of the documents the binary writer has served (see writerFor).
    TDocStd_FormatVersion binaryWriterForm = TDocStd_FormatVersion_CURRENT;
};

DriverCache &drivers()
{
    static DriverCache cache;
    return cache;
}

} // namespace

namespace ocafdrivers {

Handle(PCDM_RetrievalDriver) readerFor(const TDocStd_FormatTypes &format)
{
    DriverCache &cache = drivers();
    if (format == BinaryFormatType) {
        if (cache.binaryReader.IsNull())
            cache.binaryReader = binaryreader::newBinaryReader();
        return cache.binaryReader;
    }
    if (cache.xmlReader.IsNull())
        cache.xmlReader = new XmlDrivers_DocumentRetrievalDriver();
    return cache.xmlReader;
}

void setAsideReader(const TDocStd_FormatTypes &format)
{
    DriverCache &cache = drivers();
    if (format == BinaryFormatType) {
        keepUnfreed(cache.binaryReader);
        cache.binaryReader.Nullify();
    } else {
        keepUnfreed(cache.xmlReader);
        cache.xmlReader.Nullify();
    }
}

void keepUnfreed(const Handle(Standard_Transient) &object)
{
    static auto *kept = new std::vector<Handle(Standard_Transient)>;
    kept->push_back(object);
}

Handle(PCDM_StorageDriver) writerFor(const Handle(CDM_Document) &document)
{
    DriverCache &cache = drivers();
    const TDocStd_FormatTypes format = storageFormatType(document);
    // The kernel's binary writer keeps the table of the shapes of a document of the earlier
    // form (one read from an old file keeps its form), and then writes every document of
    // the current form so that it cannot be read: a writer serves documents of one form.
    const Handle(TDocStd_Document) ocaf = Handle(TDocStd_Document)::DownCast(document);
    if (format == BinaryFormatType && !ocaf.IsNull() && ocaf->StorageFormatVersion() != cache.binaryWriterForm) {
        cache.binaryWriter.Nullify();
        cache.binaryWriterForm = ocaf->StorageFormatVersion();
    }
    if (format == BinaryFormatType) {
        if (cache.binaryWriter.IsNull()) {
            cache.binaryWriter = new BinDrivers_DocumentStorageDriver();
            // The faces keep the meshes the view made for them: a document opened again is
            // shown without meshing every body anew (most of its opening). A reader without
            // use for them skips them; a mesh coarser than the view asks is made again.
            cache.binaryWriter->SetWithTriangles(applicationHandle()->MessageDriver(), Standard_True);
        }
        return cache.binaryWriter;
    }
    if (cache.xmlWriter.IsNull())
        cache.xmlWriter = new XmlDrivers_DocumentStorageDriver(TCollection_ExtendedString(CreatorText));
    return cache.xmlWriter;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace ocafdrivers

TCollection_ExtendedString storageFormatName(const TDocStd_FormatTypes &format)
{
    return TCollection_ExtendedString(format == BinaryFormatType ? BinaryFormatName : XmlFormatName);
}

TDocStd_FormatTypes storageFormatType(const Handle(CDM_Document) &document)
{
    if (!document.IsNull() && document->StorageFormat().IsEqual(TCollection_ExtendedString(BinaryFormatName)))
        return BinaryFormatType;
    return XmlFormatType;
}

void setStorageFormatType(const Handle(TDocStd_Document) &document, const TDocStd_FormatTypes &format)
{
    if (storageFormatType(document) != (format == BinaryFormatType ? BinaryFormatType : XmlFormatType))
        document->ChangeStorageFormat(storageFormatName(format));
}

Handle(TDocStd_Application) frameworkApplication()
{
    Handle(TDocStd_Application) &application = applicationHandle();
    if (application.IsNull()) {
        application = new TDocStd_Application();
        XmlDrivers::DefineFormat(application);
        BinDrivers::DefineFormat(application);
    }
    return application;
}

Handle(TDocStd_Document) &newOcafDocument(Handle(TDocStd_Document) &out, const TDocStd_FormatTypes &format)
{
    out = new TDocStd_Document(storageFormatName(format));
    static_cast<CDF_Application &>(*frameworkApplication()).Open(out);
    return out;
}

void closeOcafDocument(Handle(TDocStd_Document) &document)
{
    if (document.IsNull())
        return;
    document->Main().ForgetAllAttributes(Standard_True);
    if (document->IsOpened())
        frameworkApplication()->Close(document);
    document.Nullify();
}
