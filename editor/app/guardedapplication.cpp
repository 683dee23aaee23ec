#include "editor/app/guardedapplication.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/kernelfailure.h"
#include "editor/core/macroanalizer.h"

#include <QMessageBox>

#include <Standard_Failure.hxx>

#include <exception>

namespace {

// What the guard does after a failure: the command under way is dropped with its changes,
// so the document is as it was before the command, and the program goes on.
const char *const ClosingSentence =
    " Незавершённая команда отменена, документ возвращён к состоянию до её начала."
    " Работа программы продолжается.";

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

QString GuardedApplication::failureText(const Standard_Failure *failure)
{
    const QString heading = kernelFailureHeading(failure);
    if (heading.isEmpty())
        return QStringLiteral("<b>Неизвестная ошибка.</b>") + QString::fromUtf8(ClosingSentence);
    return QStringLiteral("<b>%1</b>").arg(heading) + QStringLiteral(" Сведения об ошибке: ") + kernelFailureDetails(failure)
           + QString::fromUtf8(ClosingSentence);
}

void GuardedApplication::reportFailure(const Standard_Failure *failure)
{
    // The transaction that the failed handler had opened would otherwise stay open and
    // take the half-made changes into the next command's undo step.
    if (MacroAnalizer *facade = macroAnalizer())
        facade->abortCommand();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Критическая ошибка"),
                    failureText(failure), QMessageBox::Ok);
    box.setTextFormat(Qt::RichText);
    box.exec();
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Standard_Failure &failure) {
        reportFailure(&failure);
    } catch (...) {
        reportFailure(nullptr);
    }
    return false;
}
