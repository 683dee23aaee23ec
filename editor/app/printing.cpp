// Printing the active document's drawing.
#include "editor/app/mainwindow.h"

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

void MainWindow::onPrint()
{
    DocumentCommon *window = activeDocument();
    if (!window || !frameHooks().viewDrawing)
        return;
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
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &MainWindow::printDocument);
    preview.exec();
}
