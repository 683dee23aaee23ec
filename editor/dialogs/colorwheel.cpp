/*
 * Paints and edits an HSV colour in two custom controls. Color_Wheel holds the colour as three
 * components; its ring pixmap and square image are caches, the ring depending on the size alone
 * and the square on size and hue, so a change of saturation or value needs only a repaint. A press
 * chooses what is dragged, dragTo turns the pointer position into components and reports the
 * colour, and the release ends the drag. Gradient_Slider keeps QSlider's behaviour and replaces
 * its painting.
 */
#include "editor/dialogs/colorwheel.h"

#include <QConicalGradient>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <qdrawutil.h>

#include <memory>

namespace {

constexpr int RingWidth = 20;
constexpr double Sqrt2 = 1.4142135623730951;

// One hue gradient for every wheel of the process; its stops are built on first use.
QConicalGradient &hueGradient()
{
    static const std::unique_ptr<QConicalGradient> gradient(new QConicalGradient(0, 0, 0));
    return *gradient;
}

double clamped(double v)
{
    return qBound(0.0, v, 1.0);
}

} // namespace

Color_Wheel::Color_Wheel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

QColor Color_Wheel::color() const
{
    return QColor::fromHsvF(m_hue, m_saturation, m_value, 1.0);
}

QPoint Color_Wheel::centre() const
{
    return QPoint(width() / 2, height() / 2);
}

int Color_Wheel::outerRadius() const
{
    return qMin(width(), height()) / 2;
}

double Color_Wheel::squareSide() const
{
    // The square is inscribed in the ring's inner circle, so its diagonal is that circle's
    // diameter: a 280-pixel wheel has radius 140, inner radius 120 and side 169.7.
    return qMax(0, outerRadius() - RingWidth) * Sqrt2;
}

void Color_Wheel::setColor(QColor c)
{
    const double oldHue = m_hue;
    // hueF is -1 for a grey, which becomes hue 0. The comparison below adds 1 to both sides
    // because qFuzzyCompare does not work near zero.
    m_hue = qMax(0.0, c.hueF());
    m_saturation = c.saturationF();
    m_value = c.valueF();
    if (!qFuzzyCompare(m_hue + 1, oldHue + 1))
        renderSquare();
    update();
}

void Color_Wheel::setHue(double h)
{
    m_hue = clamped(h);
    renderSquare();
    update();
}

void Color_Wheel::setSaturation(double s)
{
    m_saturation = clamped(s);
    update();
}

void Color_Wheel::setValue(double v)
{
    m_value = clamped(v);
    update();
}

void Color_Wheel::renderRing()
{
    const int r = outerRadius();
    m_ringPixmap = QPixmap(qMax(1, 2 * r), qMax(1, 2 * r));
    m_ringPixmap.fill(Qt::transparent);
    QPainter painter(&m_ringPixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source mode makes the transparent inner ellipse replace the pixels under it and so cut out
    // the middle; with the default mode the disc would stay filled.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.translate(r, r);
    painter.setPen(Qt::NoPen);
    QConicalGradient &gradient = hueGradient();
    if (gradient.stops().size() < 24) {
        double p = 0.0;
        for (int i = 0; i < 24; ++i, p += 1.0 / 23)
            gradient.setColorAt(p, QColor::fromHsvF(p, 1, 1, 1));
        gradient.setColorAt(1.0, QColor::fromHsvF(0, 1, 1, 1));
    }
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(-r, -r, 2 * r, 2 * r));
    const int inner = r - RingWidth;
    painter.setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    painter.drawEllipse(QRectF(-inner, -inner, 2 * inner, 2 * inner));
}

void Color_Wheel::renderSquare()
{
    // A wheel too small for an inner square keeps an empty one and paints only the ring.
    const int n = qMax(0, int(squareSide()));
    m_squareImage = QImage(qMax(1, n), qMax(1, n), QImage::Format_RGB32);
    if (n == 0) {
        m_squareImage.fill(Qt::black);
        return;
    }
    // Saturation grows to the right and value downwards, so the full colour is at the bottom right
    // corner, which paintEvent turns towards the hue.
    for (int j = 0; j < n; ++j) {
        auto *line = reinterpret_cast<QRgb *>(m_squareImage.scanLine(j));
        for (int i = 0; i < n; ++i)
            line[i] = QColor::fromHsvF(m_hue, double(i) / n, double(j) / n, 1.0).rgb();
    }
}

void Color_Wheel::paintEvent(QPaintEvent *)
{
    const int r = outerRadius();
    const int inner = r - RingWidth;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre());
    if (m_ringPixmap.isNull())
        renderRing();
    painter.drawPixmap(-r, -r, m_ringPixmap);

    painter.setPen(QPen(QBrush(Qt::black), 3.0));
    painter.setBrush(Qt::NoBrush);
    QLineF tick = QLineF::fromPolar(r, 360.0 * m_hue);
    const QPointF outer = tick.p2();
    if (!tick.isNull())
        tick.setLength(inner);
    painter.drawLine(outer, tick.p2());

    if (inner <= 0)
        return;
    if (m_squareImage.isNull())
        renderSquare();
    // QPainter turns clockwise for positive angles, hence the minus signs: 45 degrees lift the
    // bottom right corner to three o'clock, where hue 0 lies, and the rest carries it on to the
    // chosen hue.
    painter.rotate(-(360.0 * m_hue) - 45.0);
    const double side = squareSide();
    const QPointF corner = QLineF::fromPolar(inner, 135).p2();
    painter.drawImage(corner, m_squareImage);

    painter.setPen(QPen(QBrush(m_value > 0.5 ? Qt::black : Qt::white), 3.0));
    painter.drawEllipse(QRectF(side * m_saturation - side / 2 - 6, side * m_value - side / 2 - 6, 12, 12));
}

void Color_Wheel::resizeEvent(QResizeEvent *)
{
    renderRing();
    renderSquare();
}

void Color_Wheel::mousePressEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // A press only picks the mode, and the colour changes with the next move or release; outside
    // the ring the mode stays DragNone and dragTo does nothing.
    const QLineF ray(centre(), event->localPos().toPoint());
    const double d = ray.length();
    const int r = outerRadius();
    if (d <= r - RingWidth)
        m_dragMode = DragSquare;
    else if (d <= r)
        m_dragMode = DragHue;
}

void Color_Wheel::dragTo(const QPoint &position)
{
    if (m_dragMode == DragNone)
        return;
    if (m_dragMode == DragHue) {
        m_hue = QLineF(centre(), position).angle() / 360.0;
        renderSquare();
    } else {
        QLineF offset(QPointF(0, 0), QPointF(position - centre()));
        // The reverse of the rotation in paintEvent. At hue 0 a point 120 to the right of the
        // centre turns to (84.85, 84.85), and 84.85 / 169.7 + 0.5 gives saturation and value 1;
        // clamping holds a pointer outside the square at its edge.
        offset.setAngle(offset.angle() - 360.0 * m_hue - 45.0);
        const double side = squareSide();
        m_saturation = clamped(offset.p2().x() / side + 0.5);
        m_value = clamped(offset.p2().y() / side + 0.5);
    }
    emit colorSelected(color());
    update();
}

void Color_Wheel::mouseMoveEvent(QMouseEvent *event)
{
    dragTo(event->localPos().toPoint());
}

void Color_Wheel::mouseReleaseEvent(QMouseEvent *event)
{
    // The last position must be applied before the mode is cleared, or a plain click would select
    // nothing.
    dragTo(event->localPos().toPoint());
    m_dragMode = DragNone;
}

Gradient_Slider::Gradient_Slider(QWidget *parent) : QSlider(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void Gradient_Slider::setFirstColor(const QColor &colour)
{
    m_firstColor = colour;
    update();
}

void Gradient_Slider::setLastColor(const QColor &colour)
{
    m_lastColor = colour;
    update();
}

QLinearGradient Gradient_Slider::gradient() const
{
    QLinearGradient result(0, 0, 0, 1);
    result.setCoordinateMode(QGradient::StretchToDeviceMode);
    result.setColorAt(0, m_firstColor);
    result.setColorAt(1, m_lastColor);
    return result;
}

void Gradient_Slider::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    const QRect groove(QPoint(-2, 1), QPoint(w - 6, h - 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient());
    painter.drawRect(groove);
    qDrawShadePanel(&painter, groove, palette(), true, 1, nullptr);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(palette().windowText());
    // The marker reads the slider as 0..255 whatever its range.
    const int y = (255 - value()) * (h - 9) / 255;
    // The tip, at y + 4, points left at the groove. With a height of 280, value 255 gives y = 0
    // and value 0 gives y = 271, which puts the lowest corner at 280, the bottom edge.
    const QPoint marker[3] = {QPoint(w - 5, y + 4), QPoint(w, y + 9), QPoint(w, y - 1)};
    painter.drawPolygon(marker, 3, Qt::OddEvenFill);
}
