/*
 * Draws a flat button itself and opens its menu as a blocking popup. The menu is held through its
 * QAction, so setMenu, actionEvent and hasMenu share one pointer that clears when the action is
 * removed or destroyed. A left press goes to showMenu, which marks the menu as open, places it
 * with menuPosition and waits until it closes. paintEvent reads that mark to stay sunken
 * meanwhile, and splits the button into an icon area and an arrow strip whose width sizeHint has
 * added.
 */
#include "tablekit/simplebutton.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QBitmap>
#include <QDesktopWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadialGradient>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionToolButton>

namespace {

// A downward triangle of 5, 3 and 1 pixels in rows 2..4; bit 0 is the leftmost pixel.
const QBitmap &arrowPixmap()
{
    static const uchar rows[7] = {0x00, 0x00, 0x3E, 0x1C, 0x08, 0x00, 0x00};
    // A function-local static is built on first use, because a QBitmap may only be created once
    // the application object exists.
    static const QBitmap arrow = QBitmap::fromData(QSize(7, 7), rows, QImage::Format_MonoLSB);
    return arrow;
}

} // namespace

class SimpleButtonPrivate
{
public:
    // Becomes null by itself when the action dies with its menu.
    QPointer<QAction> menuAction;
    // True from just before the popup opens until it closes; paintEvent draws the button sunken
    // for that time.
    bool menuOpen = false;
};

SimpleButton::SimpleButton(QWidget *parent) : QAbstractButton(parent), d(new SimpleButtonPrivate)
{
    init();
}

SimpleButton::SimpleButton(const QIcon &icon, QWidget *parent)
    : QAbstractButton(parent), d(new SimpleButtonPrivate)
{
    init();
    setIcon(icon);
}

SimpleButton::~SimpleButton()
{
    delete d;
}

void SimpleButton::init()
{
    setFocusPolicy(Qt::NoFocus);
    unsetCursor();
    setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed, QSizePolicy::ToolButton));
}

// removeAction delivers ActionRemoved at once, and actionEvent then clears menuAction. That is how
// a null menu leaves the button without one.
void SimpleButton::setMenu(QMenu *menu)
{
    if (d->menuAction)
        removeAction(d->menuAction);
    if (menu) {
        d->menuAction = menu->menuAction();
        addAction(d->menuAction);
    }
    update();
}

QMenu *SimpleButton::menu() const
{
    return d->menuAction ? d->menuAction->menu() : nullptr;
}

bool SimpleButton::hasMenu() const
{
    return d->menuAction && d->menuAction->menu();
}

int SimpleButton::indicatorWidth() const
{
    QStyleOption option;
    option.initFrom(this);
    // The icon size replaces the widget's own rectangle, so the size hint does not depend on how
    // large the button is at present.
    option.rect = QRect(QPoint(0, 0), iconSize());
    return style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
}

QSize SimpleButton::sizeHint() const
{
    // The style must be applied before its metrics are asked for. A 16 × 16 icon with an indicator
    // of 12 gives 28 × 16.
    ensurePolished();
    QSize size = iconSize();
    if (hasMenu())
        size.rwidth() += indicatorWidth();
    return size.expandedTo(QApplication::globalStrut());
}

QSize SimpleButton::minimumSizeHint() const
{
    return sizeHint();
}

// The raised look depends on underMouse(), so entering and leaving both need a repaint.
bool SimpleButton::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}

void SimpleButton::actionEvent(QActionEvent *event)
{
    if (event->type() == QEvent::ActionAdded) {
        update();
    } else if (event->type() == QEvent::ActionRemoved) {
        update();
        // Also covers a removal made by other code through removeAction; other actions leave the
        // menu alone.
        if (event->action() == d->menuAction)
            d->menuAction = nullptr;
    }
    QWidget::actionEvent(event);
}

void SimpleButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && hasMenu()) {
        showMenu();
        // The base class is skipped, so the button never goes down. The button may have been
        // deleted while the menu was open, so no member is touched after showMenu.
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

// Works in local coordinates first. With a height of 20, bottom() is 19 and the final + 1 puts the
// menu on row 20, the first below the button. When there is no room below, it starts its own
// height above the button's top.
QPoint SimpleButton::menuPosition(const QSize &sh, const QRect &screen) const
{
    const QRect r(0, 0, width(), height()); // right() = width - 1, bottom() = height - 1
    int y = r.bottom();
    if (mapToGlobal(QPoint(0, r.bottom())).y() + sh.height() > screen.height())
        y = -sh.height();
    QPoint p;
    if (layoutDirection() == Qt::LeftToRight) {
        p = mapToGlobal(QPoint(0, y));
    } else {
        p = mapToGlobal(QPoint(r.right(), y));
        p.rx() -= sh.width();
    }
    // The left limit is applied last and wins. On a screen from 0 to 1919 a menu 200 wide starts
    // at 1719 at most, and one 2000 wide starts at 0 instead of -81.
    p.setX(qMax(screen.left(), qMin(p.x(), screen.right() - sh.width())));
    p.ry() += 1;
    return p;
}

void SimpleButton::showMenu()
{
    d->menuOpen = hasMenu();
    if (!d->menuOpen)
        return;
    // Painted immediately, so that the button already looks pressed when the popup appears.
    repaint();
    const bool autoRepeatWas = autoRepeat();
    // Auto-repeat stays off while the menu is open, and the former setting comes back afterwards.
    setAutoRepeat(false);
    QMenu *m = menu();
    const QRect screen = QApplication::desktop()->availableGeometry(this);
    const QPoint p = menuPosition(m->sizeHint(), screen);
    // exec runs its own event loop, in which the button can be deleted. Its private data would be
    // gone too, so the pointer is checked before anything is restored.
    QPointer<SimpleButton> self(this);
    m->exec(p);
    if (!self)
        return;
    d->menuOpen = false;
    update();
    setAutoRepeat(autoRepeatWas);
}

void SimpleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.state |= QStyle::State_AutoRaise;
    // Also selects the active icon below, so frame state and icon agree.
    const bool raised = isEnabled() && underMouse() && !isChecked() && !isDown() && !d->menuOpen;
    if (raised)
        option.state |= QStyle::State_Raised;
    if (isDown() || d->menuOpen)
        option.state |= QStyle::State_Sunken;
    if (isChecked())
        option.state |= QStyle::State_On;

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRect content = rect();
    int ind = 0;
    // With a width of 28 and an indicator of 12, the icon area is 0..15 and the strip 16..27;
    // right to left, the strip is 0..11 and the icon area 12..27.
    if (hasMenu()) {
        ind = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
        if (rtl)
            content.setLeft(content.left() + ind);
        else
            content.setRight(content.right() - ind);
    }

    const QSize size = iconSize().boundedTo(content.size());
    const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : raised ? QIcon::Active : QIcon::Normal;
    const QPixmap pixmap = icon().pixmap(size, mode, isChecked() ? QIcon::On : QIcon::Off);
    style()->drawItemPixmap(&painter, content, Qt::AlignCenter, pixmap);

    if (!hasMenu())
        return;
    const QRect strip = rtl ? QRect(content.left() - ind, 0, ind, height())
                            : QRect(content.right() + 1, 0, ind, height());
    // The 7 × 7 arrow needs a strip larger than itself in both directions; otherwise it is left
    // out.
    if (strip.width() <= 7 || strip.height() <= 7)
        return;
    painter.setClipRect(strip);
    if (option.state & QStyle::State_Sunken) {
        const double w = strip.width(), h = strip.height();
        const QPointF centre(strip.left() + 0.5 * w, strip.top() + 0.5 * h);
        // A strip of 12 × 16 gives a radius of 4.8. The glow fades from the centre's own opacity
        // to 85 % halfway and 50 % at 0.85 of the radius, ending in a faint window colour.
        const double r = 0.4 * qMin(w, h);
        QRadialGradient gradient(centre, r);
        QColor c = palette().color(QPalette::AlternateBase);
        const double a = c.alphaF();
        gradient.setColorAt(0, c);
        c.setAlphaF(0.85 * a);
        gradient.setColorAt(0.5, c);
        c.setAlphaF(0.5 * a);
        gradient.setColorAt(0.85, c);
        QColor window = palette().color(QPalette::Window);
        window.setAlphaF(0.2);
        gradient.setColorAt(1, window);
        // Saving and restoring brings back the pen, which the arrow needs: a QBitmap is drawn in
        // the pen's colour.
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(gradient);
        painter.drawEllipse(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
        painter.restore();
    }
    // Centres the 7 pixels: in a strip 12 wide, (11 - 6) / 2 = 2, leaving 2 pixels on the left and
    // 3 on the right.
    const int x = strip.left() + (strip.right() - strip.left() - 6) / 2;
    const int y = strip.top() + (strip.bottom() - strip.top() - 6) / 2;
    // A disabled arrow looks engraved: a light copy one pixel down and right, then the mid-toned
    // one over it.
    if (!isEnabled()) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawPixmap(x + 1, y + 1, arrowPixmap());
        painter.setPen(palette().color(QPalette::Mid));
    }
    painter.drawPixmap(x, y, arrowPixmap());
}
