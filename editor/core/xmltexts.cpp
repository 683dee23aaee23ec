#include "editor/core/xmltexts.h"

#include <QStringList>

#include <TDF_Tool.hxx>
#include <TDataStd_AsciiString.hxx>
#include <TDataStd_Comment.hxx>
#include <TDataStd_ExtStringArray.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_Real.hxx>
#include <TDataStd_RealArray.hxx>

#include <algorithm>
#include <iterator>

namespace xmltexts {

// The kernel's XML reader drops the blanks, tabs and line breaks a text begins with, though
// its writer writes them as they stand; written as character references they are read back.
// So the text attributes' texts are given such references for what they begin with as the
// XML form is written. The writer puts a leaf's text between its start and its end tag,
// quotes its attribute values and writes no comment or character data section.
std::string keepLeadingBlanks(const std::string &xml)
{
    static const char *const textElements[] = {"TDataStd_AsciiString", "TDataStd_Name", "TDataStd_Comment",
                                               "TDataStd_ExtStringArray"};
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::string out;
    size_t copied = 0; // xml up to here is in out already
    const size_t size = xml.size();
    size_t at = 0;
    while ((at = xml.find('<', at)) != std::string::npos) {
        if (at + 1 < size && (xml[at + 1] == '/' || xml[at + 1] == '?' || xml[at + 1] == '!')) {
            ++at;
            continue;
        }
        // The element's name, then its end, past quoted values.
        const size_t name = at + 1;
        size_t end = name;
        while (end < size && !isBlank(xml[end]) && xml[end] != '>' && xml[end] != '/')
            ++end;
        const std::string element = xml.substr(name, end - name);
        char quote = 0;
        while (end < size && (quote || xml[end] != '>')) {
            if (quote && xml[end] == quote)
                quote = 0;
            else if (!quote && (xml[end] == '"' || xml[end] == '\''))
                quote = xml[end];
            ++end;
        }
        if (end >= size)
            break;
        at = end + 1;
        if (xml[end - 1] == '/' || at >= size || !isBlank(xml[at]))
            continue;
        if (std::none_of(std::begin(textElements), std::end(textElements),
                         [&](const char *text) { return element == text; }))
            continue;
        const size_t close = xml.find('<', at);
        if (close == std::string::npos || close + 1 >= size || xml[close + 1] != '/')
            continue;
        out.append(xml, copied, at - copied);
        for (; at < close && isBlank(xml[at]); ++at)
            out += xml[at] == ' ' ? "&#x20;" : xml[at] == '\t' ? "&#x9;" : xml[at] == '\n' ? "&#xA;" : "&#xD;";
        copied = at;
    }
    if (copied == 0)
        return xml;
    out.append(xml, copied, std::string::npos);
    return out;
}

// Puts back what the kernel's XML reader took otherwise than the file holds it (see
// documentcheck::Contents::ExactText), so that files of earlier builds read as they were
// written too: a text or a real of digits beyond 32 bits, and the blanks a text written
// before keepLeadingBlanks began with (as the check read them: a carriage return among
// them is a line feed).
void restoreExactTexts(const Handle(TDocStd_Document) &document,
                       const QVector<documentcheck::Contents::ExactText> &texts)
{
    for (const documentcheck::Contents::ExactText &exact : texts) {
        TDF_Label label;
        TDF_Tool::Label(document->GetData(), TCollection_AsciiString(exact.entry.toLatin1().constData()), label,
                        Standard_False);
        if (label.IsNull())
            continue;
        const auto id = [&](const Standard_GUID &standard) {
            return exact.guid.isEmpty() ? standard : Standard_GUID(exact.guid.toLatin1().constData());
        };
        // A text that begins with blanks lost them; the rest is the kernel's, which keeps its
        // carriage returns.
        int blanks = 0;
        while (blanks < exact.text.size() && QStringLiteral(" \t\n\r").contains(exact.text.at(blanks)))
            ++blanks;
        // What the kernel read is kept where it only lost the blanks (with its carriage
        // returns, which the check read as line feeds); otherwise the text is the file's.
        const auto withBlanks = [&](const QString &read) {
            if (blanks > 0 && (read.isEmpty() || !QStringLiteral(" \t\n\r").contains(read.at(0)))
                && QString(read).remove(QLatin1Char('\r')) == exact.text.mid(blanks))
                return exact.text.left(blanks) + read;
            if (blanks > 0 && !read.isEmpty() && QStringLiteral(" \t\n\r").contains(read.at(0)))
                return read;
            return exact.text;
        };
        const auto utf16 = [](const TCollection_ExtendedString &text) {
            return QString::fromUtf16(reinterpret_cast<const char16_t *>(text.ToExtString()), text.Length());
        };
        const auto extended = [](const QString &text) {
            return TCollection_ExtendedString(reinterpret_cast<Standard_ExtString>(text.utf16()));
        };
        bool number = false;
        const double value = exact.text.toDouble(&number);
        Handle(TDataStd_AsciiString) ascii;
        Handle(TDataStd_Name) name;
        Handle(TDataStd_Comment) comment;
        Handle(TDataStd_Real) real;
        Handle(TDataStd_RealArray) reals;
        Handle(TDataStd_ExtStringArray) texts;
        if (exact.element == QLatin1String("TDataStd_AsciiString")
            && label.FindAttribute(id(TDataStd_AsciiString::GetID()), ascii)) {
            // Its bytes, as the kernel read them: the writer gives each byte above 127 as a
            // reference of its own, which the check read as a character below 256.
            const QString read = QString::fromLatin1(ascii->Get().ToCString(), ascii->Get().Length());
            const QString text = withBlanks(read);
            const bool bytes = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
            ascii->Set(TCollection_AsciiString((bytes ? text.toLatin1() : text.toUtf8()).constData()));
        } else if (exact.element == QLatin1String("TDataStd_Name") && label.FindAttribute(id(TDataStd_Name::GetID()), name)) {
            name->Set(extended(withBlanks(utf16(name->Get()))));
        } else if (exact.element == QLatin1String("TDataStd_Comment")
                   && label.FindAttribute(id(TDataStd_Comment::GetID()), comment)) {
            comment->Set(extended(withBlanks(utf16(comment->Get()))));
        } else if (exact.element == QLatin1String("TDataStd_ExtStringArray")
                   && label.FindAttribute(id(TDataStd_ExtStringArray::GetID()), texts) && texts->Length() == 1) {
            texts->SetValue(texts->Lower(), extended(withBlanks(utf16(texts->Value(texts->Lower())))));
        } else if (exact.element == QLatin1String("TDataStd_Real") && number
                   && label.FindAttribute(id(TDataStd_Real::GetID()), real)) {
            real->Set(value);
        } else if (exact.element == QLatin1String("TDataStd_RealArray") && number
                   && label.FindAttribute(id(TDataStd_RealArray::GetID()), reals) && reals->Length() == 1) {
            reals->SetValue(reals->Lower(), value);
        }
    }
}

} // namespace xmltexts
