/*
 * Extends a line edit with a widget at either end and a painted hint. The side widgets lie in
 * space reserved through the text margins: updateTextMargins derives the margins from their widths
 * and then has updateSideWidgetLocations place them. An event filter on the side widgets repeats
 * this when one is resized, shown or hidden, while resizing the edit itself only places them
 * again. The hint is drawn over the base class's painting and never enters the text.
 */
#include "tablekit/lineedit.h"

#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

class LineEditPrivate
{
public:
    QWidget *left = nullptr;
    QWidget *right = nullptr;
    int spacing = 0;
    QString hintText;
};

LineEdit::LineEdit(QWidget *parent) : QLineEdit(parent), d(new LineEditPrivate) {}

LineEdit::LineEdit(const QString &contents, QWidget *parent)
    : QLineEdit(contents, parent), d(new LineEditPrivate)
{
}

LineEdit::~LineEdit()
{
    // The side widgets are not freed here: as children of the line edit they go with the base
    // class.
    delete d;
}

QWidget *LineEdit::sideWidget(int side) const
{
    return side == 0 ? d->left : d->right;
}

void LineEdit::setSideWidget(int side, QWidget *widget)
{
    QWidget *&slot = side == 0 ? d->left : d->right;
    if (slot == widget)
        return;
    // A replacement takes over the visibility of the widget it replaces; a first widget is shown.
    // isVisibleTo gives the right answer even while the line edit itself is still hidden.
    bool visible = true;
    if (slot) {
        visible = slot->isVisibleTo(this);
        // The filter goes first, so hiding the old widget does not trigger a margin update while
        // it still fills the slot.
        slot->removeEventFilter(this);
        slot->hide();
        slot->deleteLater();
    }
    slot = widget;
    if (widget) {
        widget->setParent(this);
        widget->lower();
        // setParent hides a widget, so its visibility is set afterwards.
        widget->setVisible(visible);
        widget->installEventFilter(this);
    }
    updateTextMargins();
}

int LineEdit::spacing() const
{
    return d->spacing;
}

void LineEdit::setSpacing(int spacing)
{
    if (d->spacing == spacing)
        return;
    d->spacing = spacing;
    updateTextMargins();
}

QString LineEdit::hintText() const
{
    return d->hintText;
}

void LineEdit::setHintText(const QString &text)
{
    if (d->hintText == text)
        return;
    d->hintText = text;
    update();
}

QRect LineEdit::contentsRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

QRect LineEdit::textRect() const
{
    const QMargins m = textMargins();
    return contentsRect().adjusted(m.left(), m.top(), -m.right(), -m.bottom());
}

void LineEdit::updateTextMargins()
{
    QMargins m = textMargins();
    // A side without a visible widget keeps the margin it had.
    const auto sideWidth = [this](QWidget *w, int current) {
        // A visible widget 16 wide with spacing 2 gives a margin of 18.
        return w && w->isVisibleTo(this) && w->width() >= 1 ? w->width() + d->spacing : current;
    };
    m.setLeft(sideWidth(d->left, m.left()));
    m.setRight(sideWidth(d->right, m.right()));
    setTextMargins(m);
    updateSideWidgetLocations();
}

void LineEdit::updateSideWidgetLocations()
{
    if (!d->left && !d->right)
        return;
    const QRect r = contentsRect();
    const int height = r.bottom() - r.top() + 1;
    const auto fit = [height](QWidget *w) {
        const QSize size(w->sizeHint().width(), height);
        // The size test ends a loop: resize brings a Resize event to eventFilter, which calls
        // updateTextMargins and so this method again.
        if (w->size() != size)
            w->resize(size);
    };
    if (d->left && d->left->isVisibleTo(this)) {
        fit(d->left);
        d->left->move(r.left(), r.top());
    }
    if (d->right && d->right->isVisibleTo(this)) {
        fit(d->right);
        // QRect's right() is the last column inside, hence the + 1: right 99 and width 16 give x =
        // 84, covering 84 to 99.
        d->right->move(r.right() - d->right->width() + 1, r.top());
    }
}

bool LineEdit::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == d->left || watched == d->right)
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show
            || event->type() == QEvent::Hide))
        updateTextMargins();
    return QObject::eventFilter(watched, event);
}

void LineEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    updateSideWidgetLocations();
}

void LineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!text().isEmpty() || d->hintText.isEmpty() || hasFocus())
        return;
    // Inside a combo box, focus on any of its descendant widgets also suppresses the hint.
    if (auto *combo = qobject_cast<QComboBox *>(parentWidget())) {
        const QList<QWidget *> children = combo->findChildren<QWidget *>();
        for (QWidget *child : children)
            if (child->hasFocus())
                return;
    }
    const QRect cr = textRect();
    const QFontMetrics metrics(font());
    const Qt::Alignment va = QStyle::visualAlignment(layoutDirection(), alignment());
    int y;
    if (va & Qt::AlignTop)
        y = cr.top() + 1;
    else if (va & Qt::AlignBottom)
        y = cr.bottom() - metrics.height();
    else
        y = cr.top() + (cr.height() - metrics.height() + 1) / 2;
    QRect line;
    line.setLeft(cr.left() + 2);
    line.setRight(cr.right() - 2);
    line.setTop(y);
    line.setHeight(metrics.height());
    QPainter painter(this);
    painter.setClipRect(cr);
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(line, int(va), d->hintText);
}
