// Printing the active document's drawing.
#include "editor/app/mainwindow.h"

#include "editor/core/applicationglobals.h"

#include "common/printedfile.h"

#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSvgRenderer>

#include <cmath>

void MainWindow::printDocument(QPrinter *printer)
{
    QSvgRenderer renderer(m_printDrawing);
    const QRect page = printer->pageRect();
    double W = page.right() - page.left() + 1;
    const double H = page.bottom() - page.top() + 1;
    const QRect box = renderer.viewBox();
    const double w = box.right() - box.left() + 1;
    const double h = box.bottom() - box.top() + 1;
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return; // no drawing, or no page to put it on

    // Across the width; when that is too tall, across the height.
    double T = std::floor(W / w * h);
    if (H < T) {
        const double narrower = std::floor(W / (T / H));
        if (W < narrower) {
            T = std::floor(H / (narrower / W));
        } else {
            W = narrower;
            T = H;
        }
    }
    QPainter painter(printer);
    renderer.render(&painter, QRectF(0, 0, W, T));
}

void MainWindow::printPhoto(QPrinter *printer)
{
    const QRect page = printer->pageRect();
    const int W = page.right() - page.left() + 1;
    const int H = page.bottom() - page.top() + 1;
    if (m_printPicture.isNull() || (qAbs(m_printPicture.width() - W) >= 6 && qAbs(m_printPicture.height() - H) > 5)) {
        DocumentCommon *window = activeDocument();
        if (!window || !frameHooks().viewPicture)
            return;
        m_printPicture = frameHooks().viewPicture(window, W, H);
        if (!m_printPicture.isNull() && qAbs(m_printPicture.width() - W) > 5 && qAbs(m_printPicture.height() - H) > 5)
            m_printPicture = m_printPicture.scaled(W, H, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QPainter painter(printer);
    painter.drawImage(QPoint(0, 0), m_printPicture);
}

void MainWindow::onPrint()
{
    DocumentCommon *window = activeDocument();
    if (!window)
        return;
    // A textured view prints as the photograph it shows; the others as their drawing.
    if ((displayMode() == 1 && frameHooks().viewPicture) || !frameHooks().viewDrawing) {
        if (!frameHooks().viewPicture)
            return;
        m_printPicture = QImage(); // the picture of this document, drawn anew
        QPrinter printer(QPrinter::HighResolution);
        // A page-sized picture at the printer's full resolution would take hundreds of megabytes.
        printer.setResolution(300);
        QPrintPreviewDialog preview(&printer, this);
        preview.setWindowTitle(QStringLiteral("Печать"));
        connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter *p) { brv::paintPrintout(p, [this](QPrinter *q) { printPhoto(q); }); });
        preview.exec();
        return;
    }
    const QByteArray drawing = frameHooks().viewDrawing(window);
    if (drawing.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Не удалось построить чертеж текущего вида для печати."));
        return;
    }
    setPrintDrawing(drawing);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Печать"));
    // Printed to a PDF file, the file goes through the checked writer.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *p) { brv::paintPrintout(p, [this](QPrinter *q) { printDocument(q); }); });
    preview.exec();
}
