#pragma once
// What the kernel's XML reader takes otherwise than its writer wrote it, mended on both sides:
// the blanks a text begins with are written as character references (keepLeadingBlanks), and
// what it still takes otherwise (in files of earlier builds too) is put back as the file holds
// it once the document is read (restoreExactTexts, from what documentcheck::checkXmlDocument
// found).

#include "editor/core/documentcheck.h"

#include <TDocStd_Document.hxx>

#include <string>

namespace xmltexts {

// The XML form of a document as the kernel's writer wrote it, the blanks its text attributes'
// texts begin with written as character references.
std::string keepLeadingBlanks(const std::string &xml);

// Puts the texts the check found back into the document read (see the definition).
void restoreExactTexts(const Handle(TDocStd_Document) &document,
                       const QVector<documentcheck::Contents::ExactText> &texts);

} // namespace xmltexts
