#include "editor/core/documentpreview.h"
#include "common/picturefile.h"
#include "common/fileopen.h"

#include "editor/core/ocafdocument.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPixmap>

#include <TDataStd_ByteArray.hxx>
#include <TColStd_HArray1OfByte.hxx>

namespace {

// The hexadecimal bytes of an element's text on one line; a digit left without its pair
// is ignored, and reading stops at the first pair that is not two hexadecimal digits.
QByteArray hexContent(const QByteArray &line)
{
    const int open = line.indexOf('>');
    if (open < 0)
        return {};
    const int close = line.lastIndexOf('<');
    if (close <= open + 1)
        return {};
    const QByteArray text = line.mid(open + 1, close - open - 1);
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (int i = 0; i + 1 < text.size(); i += 2) {
        bool ok = false;
        const int value = text.mid(i, 2).toInt(&ok, 16);
        if (!ok || !isxdigit(uchar(text.at(i))) || !isxdigit(uchar(text.at(i + 1))))
            break;
        bytes.append(char(value));
    }
    return bytes;
}

// The preview a document keeps, read as every picture from outside is: its declared size
// is looked at before it is decoded.
bool previewPicture(const QByteArray &bytes, QPixmap &out)
{
    const QImage image = brv::readPictureData(bytes);
    if (image.isNull())
        return false;
    out = QPixmap::fromImage(image);
    return true;
}

// The scan of an XML document's text: the byte array is looked for on lines 9 to 11 only.
bool previewFromXmlText(const QString &fileName, QPixmap &out)
{
    QFile file(fileName);
    if (!brv::openForReading(file, brv::kMaxDocumentFileBytes))
        return false;
    for (int i = 0; i < 8; ++i) {
        file.readLine();
        if (file.atEnd())
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (file.atEnd())
            return false;
        const QByteArray line = file.readLine();
        if (line.contains("TDataStd_ByteArray"))
            return previewPicture(hexContent(line), out);
    }
    return false;
}

bool previewFromDocument(const QString &fileName, QPixmap &out)
{
    Handle(TDocStd_Document) document;
    openDocumentFile(document, fileName);
    if (document.IsNull())
        return false;
    QByteArray bytes;
    Handle(TDataStd_ByteArray) array;
    if (document->Main().FindAttribute(TDataStd_ByteArray::GetID(), array)) {
        for (Standard_Integer i = array->Lower(); i <= array->Upper(); ++i)
            bytes.append(char(array->Value(i)));
    }
    array.Nullify();
    closeOcafDocument(document);
    return !bytes.isEmpty() && previewPicture(bytes, out);
}

} // namespace

bool loadDocumentPreview(const QString &fileName, QPixmap &out)
{
    switch (documentFileForm(fileName)) {
    case DocumentFileForm::Xml:
        return previewFromXmlText(fileName, out) || previewFromDocument(fileName, out);
    case DocumentFileForm::Binary:
        return previewFromDocument(fileName, out);
    default:
        return !out.isNull();
    }
}

bool storeDocumentPreview(const Handle(TDocStd_Document) &document, const QImage &picture)
{
    if (document.IsNull() || picture.isNull())
        return false;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG", 90) || jpeg.isEmpty())
        return false;
    Handle(TColStd_HArray1OfByte) bytes = new TColStd_HArray1OfByte(0, jpeg.size() - 1);
    for (int i = 0; i < jpeg.size(); ++i)
        bytes->SetValue(i, Standard_Byte(jpeg.at(i)));
    Handle(TDataStd_ByteArray) array;
    if (document->Main().FindAttribute(TDataStd_ByteArray::GetID(), array))
        array->ChangeArray(bytes, Standard_False);
    else
        TDataStd_ByteArray::Set(document->Main(), 0, jpeg.size() - 1)->ChangeArray(bytes, Standard_False);
    return true;
}
