#include "tablekit/windowfit.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QWidget>

#include <algorithm>

namespace brv {

namespace {

QRect availableArea(const QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
}

// How much wider the table must be to show its columns without scrolling sideways. Worked
// out from the sizes of its parts, as the viewport of a table not shown yet has none; a
// stretched last column is never narrower than it was before it stretched.
int missingTableWidth(const QTableView *view)
{
    const QHeaderView *header = view->horizontalHeader();
    int needed = 2 * view->frameWidth() + header->length();
    // A stretched last column fills what the viewport leaves, which in a narrow window is
    // less than its caption or cells need: it is counted at its contents' width.
    if (header->stretchLastSection()) {
        for (int visual = header->count() - 1; visual >= 0; --visual) {
            const int last = header->logicalIndex(visual);
            if (header->isSectionHidden(last))
                continue;
            const QAbstractItemView *items = view;
            const int wanted = std::max(header->sectionSizeHint(last), std::min(items->sizeHintForColumn(last), listColumnCap(view)));
            needed += std::max(0, wanted - header->sectionSize(last));
            break;
        }
    }
    const QHeaderView *rows = view->verticalHeader();
    if (!rows->isHidden())
        needed += rows->sizeHint().width();
    const int room = view->height() - 2 * view->frameWidth() - (header->isHidden() ? 0 : header->sizeHint().height());
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
        && (view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || rows->length() > room))
        needed += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    return needed - view->width();
}

// The width a window's title needs in a frame that also holds its buttons.
int titleWidth(const QWidget *window)
{
    const int frameButtons = 110;
    return QFontMetrics(window->font()).horizontalAdvance(window->windowTitle()) + frameButtons;
}

class FitOnShow : public QObject
{
public:
    explicit FitOnShow(QWidget *window) : QObject(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            fitWindowToContents(static_cast<QWidget *>(watched));
            deleteLater();
        }
        return false;
    }
};

} // namespace

void fitWindowToContents(QWidget *window)
{
    if (!window || window->isMaximized() || window->isFullScreen())
        return;
    const QRect area = availableArea(window);
    const QRect before = window->geometry();
    QSize size = window->size();
    // Each round widens by what the tables still miss; side by side tables need more rounds.
    for (int round = 0; round < 4; ++round) {
        if (QLayout *layout = window->layout())
            layout->activate();
        QSize wanted = size.expandedTo(window->sizeHint());
        wanted.setWidth(std::max(wanted.width(), titleWidth(window)));
        int missing = 0;
        for (const QTableView *view : window->findChildren<QTableView *>()) {
            if (view->isVisibleTo(window))
                missing = std::max(missing, missingTableWidth(view));
        }
        wanted.rwidth() += std::max(0, missing);
        wanted = wanted.boundedTo(area.size()).expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
        if (wanted == size)
            break;
        size = wanted;
        window->resize(size);
    }
    // A dialog not placed yet is placed over its parent after this, at its new size.
    if (window->geometry() == before || !window->testAttribute(Qt::WA_Moved))
        return;
    // A window that grew keeps its centre where it can, and stays on the screen.
    QRect placed(QPoint(), window->frameGeometry().size());
    placed.moveCenter(before.center());
    placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() - placed.width() + 1)));
    placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() - placed.height() + 1)));
    window->move(placed.topLeft());
}

void fitWindowWhenShown(QWidget *window)
{
    if (window)
        window->installEventFilter(new FitOnShow(window));
}

namespace {

// Gives a cell shown cut its whole text as tool tip (where the model gives none of its own).
class CutCellTips : public QObject
{
public:
    explicit CutCellTips(QTableView *view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || watched != m_view->viewport())
            return false;
        const QPoint at = static_cast<QHelpEvent *>(event)->pos();
        const QModelIndex index = m_view->indexAt(at);
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
            return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect cell = m_view->visualRect(index);
        const int margins = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
        if (text.isEmpty()
            || (m_view->fontMetrics().horizontalAdvance(text) + margins <= cell.width() && !text.contains(QLatin1Char('\n')))) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // As rich text the tip goes on over lines of a readable width.
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                           QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped()), m_view, cell);
        return true;
    }

private:
    QTableView *m_view;
};

} // namespace

int listColumnCap(const QTableView *view)
{
    return std::max(80, 60 * view->fontMetrics().averageCharWidth());
}

void fitColumnsToContents(QTableView *view)
{
    if (!view)
        return;
    view->resizeColumnsToContents();
    const QHeaderView *header = view->horizontalHeader();
    const int cap = listColumnCap(view);
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int least = header->sectionSizeHint(column);
        if (view->columnWidth(column) > std::max(cap, least))
            view->setColumnWidth(column, std::max(cap, least));
    }
    if (!view->viewport()->findChild<QObject *>(QStringLiteral("brv-cut-cell-tips"), Qt::FindDirectChildrenOnly)) {
        auto *tips = new CutCellTips(view);
        tips->setObjectName(QStringLiteral("brv-cut-cell-tips"));
        tips->setParent(view->viewport());
        view->viewport()->installEventFilter(tips);
    }
}

} // namespace brv
