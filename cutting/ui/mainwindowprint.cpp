// The main window's printing: the report of the run and the cutting diagrams, one or two
// to a page, each shown in a preview first.
#include "cutting/ui/mainwindow.h"

#include "cutting/ui/cuttingreport.h"
#include "cutting/ui/diagramviews.h"

#include <QAction>
#include <QMessageBox>
#include <QPrinter>

// Every print command refuses alike without a printer.
bool MainWindow::printerFound(const QPrinter &printer)
{
    // The caller passes a printer built with default settings, so this tests whether the system
    // offers a usable one. After false the user has already been told, and the caller just
    // returns.
    if (printer.isValid())
        return true;
    QMessageBox::warning(this, QStringLiteral("Не найден принтер"),
                         QStringLiteral("В Вашей системе нет ни одного установленного принтера.\n"
                                        "Проведите настройку печатающего устройства\n"
                                        "(можно без перезапуска модуля раскроя)\n"
                                        "и попробуйте снова."),
                         QMessageBox::Ok);
    return false;
}

void MainWindow::printReport()
{
    // Serves only for the check; the report is not given this printer.
    QPrinter printer(QPrinter::ScreenResolution);
    if (!printerFound(printer))
        return;
    // Unplaced parts alone are enough for a report, so it is refused only when both views are
    // empty. printDiagrams is stricter and needs at least one sheet.
    if (sheetsView->isEmpty() && piecesView->isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Нет данных для распечатки"),
                             QStringLiteral("В сцене раскроя нет ни одного листа материала,\n"
                                            "а также нет ни одной неразмещенной детали. \n"
                                            "Возможно Вы не выполнили раскрой.\n\n"
                                            "Нажмите кнопку \"Выполнить раскрой\" и попробуйте снова распечатать."),
                             QMessageBox::Ok);
        return;
    }
    // The report lives on the stack and is gone when this method returns, so it must not be needed
    // after showPreview.
    RReport report(sheetsView, piecesView, listsModel, partsModel, runSheetKeys, runPartKeys);
    report.showPreview();
}

// The main part of the print button repeats the layout last chosen in its menu, since the ticks
// outlive each print.
void MainWindow::printCuttingByDefAction()
{
    if (onePagePerSheetAction->isChecked())
        printCuttingOne();
    else
        printCuttingTwo();
}

void MainWindow::printCuttingOne()
{
    // Both ticks are set explicitly because choosing a checkable action flips it: picking the
    // already ticked item would otherwise leave neither ticked, and the default would fall to two
    // pages.
    twoPagesPerSheetAction->setChecked(false);
    onePagePerSheetAction->setChecked(true);
    printDiagrams(1);
}

void MainWindow::printCuttingTwo()
{
    onePagePerSheetAction->setChecked(false);
    twoPagesPerSheetAction->setChecked(true);
    printDiagrams(2);
}

// perPage is the number 1 or 2 held in a char, not the digit character.
void MainWindow::printDiagrams(char perPage)
{
    QPrinter printer(QPrinter::ScreenResolution);
    if (!printerFound(printer))
        return;
    if (sheetsView->isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Нет данных для распечатки"),
                             QStringLiteral("В сцене раскроя нет ни одного листа материала.\n"
                                            "Возможно Вы не выполнили раскрой.\n\n"
                                            "Нажмите кнопку \"Выполнить раскрой\" и попробуйте снова распечатать."),
                             QMessageBox::Ok);
        return;
    }
    ReportCutOne report(sheetsView, listsModel, partsModel, perPage, runSheetKeys, runPartKeys);
    report.showPreview();
}
