#pragma once
#include <functional>

class QPrinter;

namespace brv {

// Paints a printout. When the print dialog sends it to a PDF file, the printer writes into a
// temporary file of the checked writer (common/filewrite.h) instead, which takes the place of
// the chosen file only when the printer wrote it whole (its last bytes are the end of a PDF:
// the printer's own writer drops its write errors); otherwise the chosen file stays as it was
// and the failure is told with its reason. A printout to a printer or a preview is painted
// as it is. True unless a file was to be written and was not.
bool paintPrintout(QPrinter *printer, const std::function<void(QPrinter *)> &paint);

} // namespace brv
