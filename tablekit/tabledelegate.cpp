/*
 * Carries a cell's value between model, editor and screen for the delegates derived from it. Typed
 * text is read against the cell's range and becomes either text to store or a refusal, after which
 * the editor gets the old value back. Choices, captions, ranges and names sit in hashes keyed by
 * column or by cell, which the lookup methods consult in a fixed order. setEditorData marks each
 * editor with its cell, editedCell reads the mark back, and eventFilter decides which keys commit,
 * cancel or move on. The texture resolver, refusal handler and thumbnail cache are static, hence
 * common to all delegates.
 */
#include "tablekit/tabledelegate.h"

#include "common/picturefile.h"
#include "common/storednumber.h"
#include "tablekit/numberfields.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <limits>

namespace {

// Empty until a resolver is set. The returned reference lets the setter replace the one shared
// instance.
std::function<QString(const QString &)> &texturePathResolver()
{
    static std::function<QString(const QString &)> resolver;
    return resolver;
}

std::function<void(const QString &, const QString &)> &pictureRefusalHandler()
{
    static std::function<void(const QString &, const QString &)> handler;
    return handler;
}

struct Thumbnail
{
    // No file has a size of -1, so a new entry fails the comparison in textureThumbnail and is
    // read.
    qint64 size = -1;
    QDateTime changed;
    QImage image;
};

// Keeps order and duplicates, so position i in the ids belongs to position i in the items.
QVector<int> idsOfItems(const QList<IdName> &items)
{
    QVector<int> ids;
    ids.reserve(items.size());
    for (const IdName &item : items)
        ids.append(item.id);
    return ids;
}

// The double click that opens a cell lands its second click in the new editor, where it
// would select one word of the number (the digits after the point of "4500.0000"), so that
// what is typed then replaces only a part of the value. A number is taken whole instead.
class WholeValueOnDoubleClick : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                edit->selectAll();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TableDelegate::TableDelegate(QObject *parent) : QItemDelegate(parent) {}

TableDelegate::~TableDelegate() = default;

void TableDelegate::setTexturePathResolver(const std::function<QString(const QString &)> &resolver)
{
    texturePathResolver() = resolver;
}

QString TableDelegate::resolvedTexturePath(const QString &name)
{
    const auto &resolver = texturePathResolver();
    return resolver ? resolver(name) : name;
}

void TableDelegate::setPictureRefusalHandler(const std::function<void(const QString &, const QString &)> &handler)
{
    pictureRefusalHandler() = handler;
}

QImage TableDelegate::textureThumbnail(const QString &path)
{
    static QHash<QString, Thumbnail> thumbnails;
    const QFileInfo info(path);
    // Leaves before the cache is touched, so a name without a file adds no entry.
    if (path.isEmpty() || !info.isFile())
        return QImage();
    Thumbnail &thumbnail = thumbnails[path];
    if (thumbnail.size == info.size() && thumbnail.changed == info.lastModified())
        return thumbnail.image;
    QString problem;
    const QImage picture = brv::readPicture(path, &problem);
    // Cutting the square to the picture avoids padding: a picture of 10 × 40 gives 10 × 16.
    thumbnail.image = picture.isNull() ? QImage() : picture.copy(QRect(0, 0, 16, 16).intersected(picture.rect()));
    // The stamp is stored after a failed read as well. The null image then counts as the answer,
    // and the file is not read again at each repaint until it changes.
    thumbnail.size = info.size();
    thumbnail.changed = info.lastModified();
    // Calling an empty std::function throws, hence the test for a handler.
    if (!problem.isEmpty() && pictureRefusalHandler())
        pictureRefusalHandler()(path, problem);
    return thumbnail.image;
}

// The editor must not be null. One without a text field comes back unchanged; otherwise the filter
// is a child of the field and is deleted with it.
QWidget *TableDelegate::numberEditor(QWidget *editor)
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        edit = editor->findChild<QLineEdit *>(); // the text field of a spin box
    if (edit)
        edit->installEventFilter(new WholeValueOnDoubleClick(edit));
    return editor;
}

// A column's entry hides the cell's, and the kind's default counts only when neither is set.
brv::NumberRange TableDelegate::rangeOf(const QModelIndex &index, const brv::NumberRange &byKind) const
{
    const auto column = columnRanges.constFind(index.column());
    if (column != columnRanges.constEnd())
        return column.value();
    return cellRanges.value(index, byKind);
}

// Here the cell's own name goes first, unlike ranges and captions, where the column does. Without
// a name or header, column 0 is called by its number counted from 1.
QString TableDelegate::fieldNameOf(const QModelIndex &index) const
{
    const auto own = cellFieldNames.constFind(index);
    if (own != cellFieldNames.constEnd())
        return own.value();
    const QString header = index.model() ? index.model()->headerData(index.column(), Qt::Horizontal).toString() : QString();
    return header.isEmpty() ? QStringLiteral("столбец %1").arg(index.column() + 1) : header;
}

bool TableDelegate::cellNumberText(const QModelIndex &index, const QString &typed, const brv::NumberRange &range,
                                   int decimals, QString *stored, QString *problem, bool namingKept) const
{
    const brv::TypedNumber number = brv::readTypedNumber(typed, range);
    if (number.outcome == brv::TypedOutcome::Empty) {
        *stored = QString();
        return true;
    }
    if (number.read()) {
        *stored = decimals >= 0 ? QString::number(number.value, 'f', decimals) : brv::storedNumberText(number.value);
        return true;
    }
    if (problem) {
        const QString kept = shownCellNumber(index.data(Qt::EditRole), decimals);
        *problem = brv::typedNumberRefusal(fieldNameOf(index), typed, range, number.outcome, namingKept ? &kept : nullptr);
    }
    return false;
}

// The refusal is shown first and the old value sent out after it. The const_cast is needed because
// emitting a signal is not a const operation, while this method is const.
bool TableDelegate::storedCellNumber(QWidget *editor, const QModelIndex &index, const QString &typed,
                                     const brv::NumberRange &range, int decimals, QString *stored) const
{
    QString problem;
    if (cellNumberText(index, typed, range, decimals, stored, &problem))
        return true;
    brv::sayNumberRefusal(editor, problem);
    // The editor's text goes back to the cell's value, and its owner hears so as of any edit
    // (a refused first entry of a trailing row leaves no empty row behind).
    emit const_cast<TableDelegate *>(this)->valueChanged(shownCellNumber(index.data(Qt::EditRole), decimals));
    return false;
}

QString TableDelegate::shownCellNumber(const QVariant &stored, int decimals)
{
    double value = 0;
    // The limits span every finite double, so no number is turned away for its size. The lower one
    // is -max() because min() is the smallest positive normal value.
    if (brv::storedReal(stored, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), &value)
        != brv::StoredNumber::Read)
        return stored.toString();
    return brv::typedNumberText(value, decimals);
}

// A model that gives no alignment yields 0, which checkBoxRect treats as centred.
int TableDelegate::alignmentOf(const QModelIndex &index)
{
    return index.data(Qt::TextAlignmentRole).toInt();
}

// A column with a kind never falls back to the cell's list, even when its own is empty. idsOf must
// branch the same way, or ids and names would come from different lists.
QList<IdName> TableDelegate::itemsOf(const QModelIndex &index) const
{
    if (hasColumnKind(index.column()))
        return columnItems.value(index.column());
    return cellValueLists.value(index);
}

QVector<int> TableDelegate::idsOf(const QModelIndex &index) const
{
    if (hasColumnKind(index.column()))
        return columnItemIds.value(index.column());
    return cellValueIds.value(index);
}

QString TableDelegate::captionOf(const QModelIndex &index) const
{
    const auto column = columnCaptions.constFind(index.column());
    if (column != columnCaptions.constEnd())
        return column.value();
    return cellCaptions.value(index);
}

// Measures only the name with the most characters, the first of equals. A text of 100 pixels with
// a focus margin of 2 gives 100 + 4 + 25 = 129; an empty list gives just the margins and the 25.
int TableDelegate::measureNames(const QList<IdName> &items)
{
    QString longest;
    for (const IdName &item : items) {
        if (item.name.size() > longest.size())
            longest = item.name;
    }
    const QFontMetrics fm(QApplication::font());
    return fm.horizontalAdvance(longest) + 2 * QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 25;
}

// Items and ids are replaced together, which keeps them in step; writing to one hash alone would
// break the pairing. The result is the width the names need in a drop-down.
int TableDelegate::setColumnItems(const int &column, const QList<IdName> &items)
{
    columnItems.insert(column, items);
    columnItemIds.insert(column, idsOfItems(items));
    return measureNames(items);
}

int TableDelegate::setCellValueList(const QModelIndex &index, const QList<IdName> &items)
{
    cellValueLists.insert(index, items);
    cellValueIds.insert(index, idsOfItems(items));
    return measureNames(items);
}

QList<IdName> TableDelegate::cellValueList(const QModelIndex &index) const
{
    return cellValueLists.value(index);
}

// Cell settings are keyed by plain QModelIndex, which does not follow a row that moves: after an
// insertion or removal the same key names another row's cell. The static resolver and refusal
// handler stay as they are.
void TableDelegate::clearSettings()
{
    columnRanges.clear();
    cellRanges.clear();
    cellFieldNames.clear();
    cellCaptions.clear();
    columnCaptions.clear();
    cellValueLists.clear();
    cellValueIds.clear();
    columnItems.clear();
    columnItemIds.clear();
}

// Painting and hit testing both use this rectangle, so the box that reacts is the box that is
// drawn. Only an exact match of left or right with vertical centring moves it to a side; any other
// value centres it. In a cell from 0 to 49 a box of 13 starts at 1, 36 or 18, leaving one free
// pixel at the edge on either side.
QRect TableDelegate::checkBoxRect(const QStyleOptionViewItem &option, const QRect &rect, const int &alignment) const
{
    QStyleOptionButton opt;
    opt.QStyleOption::operator=(option);
    opt.rect = rect;
    const QSize size = QApplication::style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, nullptr).size();
    int x;
    if (alignment == int(Qt::AlignLeft | Qt::AlignVCenter))
        x = rect.left() + 1;
    else if (alignment == int(Qt::AlignRight | Qt::AlignVCenter))
        x = rect.right() - 1 - size.width() + 1;
    else
        x = rect.left() + (rect.width() - size.width()) / 2;
    const int y = rect.top() + (rect.height() - size.height()) / 2;
    return QRect(QPoint(x, y), size);
}

// Fills the whole cell, so it has to run before the content is painted.
void TableDelegate::fillSelection(QPainter *painter, const QStyleOptionViewItem &option)
{
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.brush(QPalette::Disabled, QPalette::Highlight));
}

void TableDelegate::paintTextureCell(QPainter *painter, const QRect &cell, const QString &name)
{
    if (name.isEmpty())
        return;
    const QString path = resolvedTexturePath(name);
    // An empty answer from the resolver means there is nothing to show, not even a frame.
    if (path.isEmpty())
        return;
    const QPoint corner(cell.left() + cell.width() / 2 - 8, cell.top() + cell.height() / 2 - 8);
    const QImage picture = textureThumbnail(path);
    if (!picture.isNull())
        painter->drawImage(corner, picture);
    // A one-pixel outline of a 15 × 15 rectangle covers 16 × 16 pixels, so the frame lies on the
    // thumbnail's outermost pixels and must be drawn after it.
    painter->drawRect(QRect(corner, QSize(15, 15)));
}

// A column outside the model gives an invalid index and so an empty text.
QString TableDelegate::siblingText(const QModelIndex &index, int column, int role)
{
    return index.sibling(index.row(), column).data(role).toString();
}

void TableDelegate::drawCellText(QPainter *painter, const QRect &rect, int alignment, const QString &text)
{
    painter->drawText(rect.adjusted(1, 0, -1, 0), alignment, text);
}

void TableDelegate::paintCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    fillSelection(painter, option);
    QStyleOptionViewItem opt = option;
    // Both tick bits are cleared first, so that exactly one is set afterwards, whatever the view
    // passed in.
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_On | QStyle::State_Off);
    opt.state |= index.data(Qt::DisplayRole).toInt() != 0 ? QStyle::State_On : QStyle::State_Off;
    opt.rect = checkBoxRect(option, option.rect, alignmentOf(index));
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opt, painter, nullptr);
}

// Any non-zero value counts as ticked: 2 becomes 0, and 0 or a text that is no number becomes 1.
// The result is the model's own, false when it refuses the change.
bool TableDelegate::toggle(QAbstractItemModel *model, const QModelIndex &index) const
{
    const int value = index.data(Qt::DisplayRole).toInt();
    return model->setData(index, value == 0 ? 1 : 0, Qt::EditRole);
}

bool TableDelegate::toggleCheckBox(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // Both the painted state and the model's flags must call the cell enabled.
    if (!event || !model || !(option.state & QStyle::State_Enabled) || !(model->flags(index) & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QRect box = checkBoxRect(option, option.rect, alignmentOf(index));
        if (mouse->button() != Qt::LeftButton || !box.contains(mouse->localPos().toPoint()))
            return false;
        // Toggling belongs to the release. The double click itself is taken without a change, so
        // it adds no extra toggle and the view does not go on to open an editor.
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        return toggle(model, index);
    }
    // A key has no position, so the box is not tested as it is for the mouse.
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        return toggle(model, index);
    }
    default:
        return false;
    }
}

// Only ever widens: a list narrower than the editor, or an editor that is no combo box, is left as
// it is.
void TableDelegate::widenDropDown(QWidget *editor, int width)
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (combo && width > editor->width())
        combo->view()->setFixedWidth(width);
}

namespace {
// The dynamic property's name, shared by the writer and the reader below.
const char kEditedCell[] = "brvEditedCell";
}

// The base class is not called, so a later change of the cell's data renews the mark but leaves
// what is being typed alone. The persistent index follows its cell when rows move and becomes
// invalid when its row is removed.
void TableDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // An editor gets its value once, when it is created; the view gives it its cell here.
    if (editor)
        editor->setProperty(kEditedCell, QVariant::fromValue(QPersistentModelIndex(index)));
}

// A null editor, or one never marked, gives an invalid index, which callers have to expect.
QModelIndex TableDelegate::editedCell(QWidget *editor)
{
    return editor ? QModelIndex(editor->property(kEditedCell).value<QPersistentModelIndex>()) : QModelIndex();
}

bool TableDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (!editor)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Null for combo boxes and spin boxes, so they keep the base class's handling of arrows,
        // F2 and Enter; Escape works in any editor.
        auto *edit = qobject_cast<QLineEdit *>(editor);
        // Closes without commitData, so what was typed is dropped.
        if (key == Qt::Key_Escape) {
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return true;
        }
        // Leaves the cell only where the cursor has no further to go, or when the whole text is
        // selected. The commit must precede the close, since closing gives the editor up.
        if (edit && key == Qt::Key_Left && (edit->cursorPosition() == 0 || edit->selectedText() == edit->text())) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditPreviousItem);
            return true;
        }
        // selectAll puts the cursor at the end, so a fully selected value is left by either arrow.
        if (edit && key == Qt::Key_Right && edit->cursorPosition() == edit->text().size()) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
        if (edit && key == Qt::Key_F2) {
            // Drops the selection and puts the cursor at the end, so typing adds to the value and
            // does not replace it.
            edit->end(false);
            return true;
        }
        if (edit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // The text cell takes Enter: the edit is committed and the key goes no further. A
            // table whose edit has just removed a row no longer holds the key back itself, and
            // the window's default button would take it ("Закрыть" closes the window).
            QItemDelegate::eventFilter(object, event);
            return true;
        }
    }
    return QItemDelegate::eventFilter(object, event);
}
