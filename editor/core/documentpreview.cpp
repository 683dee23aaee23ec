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

// The text of the element on one line: after the end of its opening tag, before the start
// of its closing tag (empty when either is missing or nothing lies between them).
QByteArray elementText(const QByteArray &line)
{
    const int open = line.indexOf('>');
    if (open < 0)
        return {};
    const int close = line.lastIndexOf('<');
    if (close <= open + 1)
        return {};
    return line.mid(open + 1, close - open - 1);
}

// The hexadecimal bytes of an element's text; a digit left without its pair is ignored, and
// reading stops at the first pair that is not two hexadecimal digits.
QByteArray hexBytes(const QByteArray &text)
{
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

// The value of an attribute of the element's opening tag on the line (name="number"), or -1.
qint64 tagNumber(const QByteArray &line, const QByteArray &name)
{
    const int tagEnd = line.indexOf('>');
    const int at = line.indexOf(' ' + name + "=\"");
    if (at < 0 || at > tagEnd)
        return -1;
    const int from = at + name.size() + 3;
    const int to = line.indexOf('"', from);
    bool ok = false;
    const qint64 value = line.mid(from, to - from).toLongLong(&ok);
    return ok && to > from ? value : -1;
}

// The bytes of the blank-separated decimal list the framework's XML storage writes, checked
// whole: every number from 0 to 255 and as many of them as the element's bounds ("first" to
// "last") say. Anything else (a list cut short, a stray sign) gives nothing, so that a damaged
// preview is read through the document instead.
QByteArray decimalBytes(const QByteArray &line, const QByteArray &text)
{
    const qint64 first = tagNumber(line, "first");
    const qint64 last = tagNumber(line, "last");
    if (first < 0 || last < first || last - first + 1 > text.size())
        return {};
    QByteArray bytes;
    bytes.reserve(int(last - first + 1));
    int value = -1;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > 255)
                return {};
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            if (value >= 0)
                bytes.append(char(value));
            value = -1;
        } else {
            return {};
        }
    }
    if (value >= 0)
        bytes.append(char(value));
    return bytes.size() == last - first + 1 ? bytes : QByteArray();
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

// The scan of an XML document's text. The byte array is looked for on lines 9 to 11 as
// pairs of hexadecimal digits; the framework's own XML storage, which the program writes
// its documents with, puts the main label's tag source first and the bytes as a decimal
// list, so that form is taken on line 12 as well.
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
    for (int i = 9; i <= 12; ++i) {
        if (file.atEnd())
            return false;
        const QByteArray line = file.readLine();
        if (!line.contains("TDataStd_ByteArray"))
            continue;
        const QByteArray text = elementText(line);
        if (text.contains(' '))
            return previewPicture(decimalBytes(line, text), out);
        return i <= 11 && previewPicture(hexBytes(text), out);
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
