#include "common/printedfile.h"
#include "common/filewrite.h"
#include "common/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPrinter>

#include <cerrno>
#include <sys/statvfs.h>

namespace brv {

namespace {

// The printer's PDF writer ends a whole file with this line.
bool endsAsPdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16 || !file.seek(file.size() - 16))
        return false;
    return file.read(16).trimmed().endsWith("%%EOF");
}

// Why a file came out short: a full disk where the disk says so.
QString shortFileReason(const QString &path)
{
    struct statvfs disk;
    if (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) == 0 && disk.f_bavail == 0)
        return writeFailureText(ENOSPC);
    return QStringLiteral("файл записан не до конца");
}

} // namespace

bool paintPrintout(QPrinter *printer, const std::function<void(QPrinter *)> &paint)
{
    // A preview paints through an engine of its own; a printer has no file of the user's.
    const QString target = printer->outputFileName();
    const QPaintEngine *engine = printer->paintEngine();
    if (printer->outputFormat() != QPrinter::PdfFormat || target.isEmpty() || !engine
        || engine->type() != QPaintEngine::Pdf) {
        paint(printer);
        return true;
    }
    FileWrite file(target);
    QString reason;
    if (file.open()) {
        printer->setOutputFileName(file.temporaryPath());
        paint(printer);
        printer->setOutputFileName(target);
        if (!endsAsPdf(file.temporaryPath()))
            reason = shortFileReason(file.temporaryPath());
        else if (!file.commit())
            reason = file.reason();
    } else {
        reason = file.reason();
    }
    if (reason.isEmpty())
        return true;
    file.cancel();
    tell(PromptKind::Warning, QStringLiteral("Ошибка"),
         QStringLiteral("Не удалось записать файл %1:\n%2").arg(QDir::toNativeSeparators(target), reason));
    return false;
}

} // namespace brv
