// Printing the active document's drawing.
#include "editor/app/mainwindow.h"

#include <QPainter>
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
