#include "tablekit/universaldelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>

namespace {
const char *const kDateFormat = "dd.MM.yyyy";

int alignmentOf(const QModelIndex &index)
{
    return index.data(Qt::TextAlignmentRole).toInt();
}

void fillCombo(QComboBox *combo, const QList<IdName> &items)
{
    for (const IdName &item : items)
        combo->addItem(item.name);
}

QString emptyListText()
{
    return QStringLiteral("Список пуст: сначала заполните справочник");
}

QString nameForId(const QList<IdName> &items, int id, bool *found)
{
    for (const IdName &item : items) {
        if (item.id == id) {
            *found = true;
            return item.name;
        }
    }
    *found = false;
    return QString();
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

QWidget *UniversalDelegate::numberEditor(QWidget *editor)
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        edit = editor->findChild<QLineEdit *>(); // the text field of a spin box
    if (edit)
        edit->installEventFilter(new WholeValueOnDoubleClick(edit));
    return editor;
}

UniversalDelegate::UniversalDelegate(QObject *parent) : QItemDelegate(parent), variant(brv::currentProgram())
{
}

UniversalDelegate::~UniversalDelegate() = default;

int UniversalDelegate::kindOf(const QModelIndex &index) const
{
    const auto column = columnKinds.constFind(index.column());
    if (column != columnKinds.constEnd())
        return column.value();
    if (variant == brv::Program::Cutting)
        return TextCell;
    return cellKinds.value(index, 0);
}

QList<IdName> UniversalDelegate::itemsOf(const QModelIndex &index) const
{
    if (columnKinds.contains(index.column()))
        return columnItems.value(index.column());
    return cellValueLists.value(index);
}

QVector<int> UniversalDelegate::idsOf(const QModelIndex &index) const
{
    if (columnKinds.contains(index.column()))
        return columnItemIds.value(index.column());
    return cellValueIds.value(index);
}

QString UniversalDelegate::captionOf(const QModelIndex &index) const
{
    const auto column = columnCaptions.constFind(index.column());
    if (column != columnCaptions.constEnd())
        return column.value();
    return cellCaptions.value(index);
}

int UniversalDelegate::measureNames(const QList<IdName> &items)
{
    QString longest;
    for (const IdName &item : items) {
        if (item.name.size() > longest.size())
            longest = item.name;
    }
    const QFontMetrics fm(QApplication::font());
    return fm.horizontalAdvance(longest) + 2 * QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 25;
}

int UniversalDelegate::setColumnItems(const int &column, const QList<IdName> &items)
{
    QVector<int> ids;
    ids.reserve(items.size());
    for (const IdName &item : items)
        ids.append(item.id);
    columnItems.insert(column, items);
    columnItemIds.insert(column, ids);
    return measureNames(items);
}

int UniversalDelegate::setCellValueList(const QModelIndex &index, const QList<IdName> &items)
{
    QVector<int> ids;
    ids.reserve(items.size());
    for (const IdName &item : items)
        ids.append(item.id);
    cellValueLists.insert(index, items);
    cellValueIds.insert(index, ids);
    return measureNames(items);
}

QList<IdName> UniversalDelegate::cellValueList(const QModelIndex &index) const
{
    return cellValueLists.value(index);
}

int UniversalDelegate::cellKind(const QModelIndex &index) const
{
    return cellKinds.value(index, 0);
}

void UniversalDelegate::clearSettings()
{
    cellCaptions.clear();
    columnCaptions.clear();
    cellValueLists.clear();
    cellValueIds.clear();
    columnItems.clear();
    columnItemIds.clear();
    columnKinds.clear();
    cellKinds.clear();
}

void UniversalDelegate::setColumnModel(const int &column, QAbstractItemModel *model)
{
    columnModels.insert(column, model);
}

QRect UniversalDelegate::checkBoxRect(const QStyleOptionViewItem &option, const QRect &rect, const int &alignment) const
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

void UniversalDelegate::fillSelection(QPainter *painter, const QStyleOptionViewItem &option)
{
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.brush(QPalette::Disabled, QPalette::Highlight));
}

void UniversalDelegate::drawCellText(QPainter *painter, const QRect &rect, int alignment, const QString &text)
{
    painter->drawText(rect.adjusted(1, 0, -1, 0), alignment, text);
}

void UniversalDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (variant == brv::Program::Cutting) {
        paintCutting(painter, option, index);
        return;
    }
    if (variant == brv::Program::Editor) {
        paintEditorKinds(painter, option, index);
        return;
    }
    const int kind = kindOf(index);
    const int alignment = alignmentOf(index);
    const bool editing = option.state & QStyle::State_Editing;
    const QVariant value = index.data(Qt::EditRole);

    switch (kind) {
    case 1:
    case 14: {
        fillSelection(painter, option);
        QStyleOptionViewItem opt = option;
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_On | QStyle::State_Off);
        opt.state |= index.data(Qt::DisplayRole).toInt() != 0 ? QStyle::State_On : QStyle::State_Off;
        opt.rect = checkBoxRect(option, option.rect, alignment);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opt, painter, nullptr);
        return;
    }
    case 3:
    case 9: {
        if (editing)
            return;
        fillSelection(painter, option);
        if (value.isNull())
            return;
        bool found = false;
        const QString name = nameForId(itemsOf(index), value.toInt(), &found);
        if (kind == 9 && (!found || name.isEmpty()))
            drawCellText(painter, option.rect, alignment, value.toString());
        else
            drawCellText(painter, option.rect, alignment, name);
        return;
    }
    case 4:
    case 5:
    case 11:
        if (editing)
            return;
        fillSelection(painter, option);
        if (!value.isNull())
            drawCellText(painter, option.rect, alignment, QString::number(value.toDouble(), 'f', 2));
        return;
    case 8:
        fillSelection(painter, option);
        return;
    case 10:
        fillSelection(painter, option);
        drawCellText(painter, option.rect, alignment, captionOf(index));
        return;
    case 0:
    case 2:
    case 6:
    case 7:
    case 12:
    case 13:
        if (editing)
            return;
        fillSelection(painter, option);
        if (!value.isNull())
            drawCellText(painter, option.rect, alignment, value.toString());
        return;
    default:
        return;
    }
}

QString UniversalDelegate::cellText(const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (variant == brv::Program::Cutting || value.isNull())
        return value.toString();
    switch (kindOf(index)) {
    case 3:
    case 9: {
        bool found = false;
        const QString name = nameForId(itemsOf(index), value.toInt(), &found);
        return found && !name.isEmpty() ? name : value.toString();
    }
    case 4:
    case 5:
    case 11:
        return QString::number(value.toDouble(), 'f', 2);
    case 10:
        return captionOf(index);
    default:
        return value.toString();
    }
}

QWidget *UniversalDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (variant == brv::Program::Cutting)
        return createCuttingEditor(parent, index);
    if (variant == brv::Program::Editor)
        return createEditorKindEditor(parent, index);

    const int kind = kindOf(index);
    const Qt::Alignment alignment = Qt::Alignment(alignmentOf(index));
    const QVariant value = index.data(Qt::EditRole);
    switch (kind) {
    case 0:
    case 6:
    case 7:
    case 8:
    case 12: {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(alignment);
        edit->setText(value.toString());
        edit->setReadOnly(kind == 8 || kind == 12);
        connect(edit, &QLineEdit::textChanged, this, &UniversalDelegate::valueChanged);
        return kind == 6 || kind == 7 ? numberEditor(edit) : edit;
    }
    case 2: {
        auto *spin = new QSpinBox(parent);
        spin->setAlignment(alignment);
        spin->setRange(0, 100);
        spin->setValue(value.toInt());
        return numberEditor(spin);
    }
    case 3:
    case 9: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(kind == 9);
        const QList<IdName> items = itemsOf(index);
        fillCombo(combo, items);
        if (kind == 3 && items.isEmpty()) {
            // Nothing can be chosen and nothing typed is taken: the editor says so, and the
            // cell keeps its value.
            combo->addItem(emptyListText());
            combo->setItemData(0, 0, Qt::UserRole - 1); // not selectable
            combo->setToolTip(emptyListText());
            return combo;
        }
        const int position = idsOf(index).indexOf(value.toInt());
        if (kind == 3) {
            combo->setCurrentIndex(position);
        } else if (position >= 0) {
            combo->setCurrentIndex(position);
        } else {
            combo->setEditText(value.toString());
        }
        if (kind == 9)
            connect(combo, &QComboBox::editTextChanged, this, &UniversalDelegate::valueChanged);
        connect(combo, &QComboBox::textActivated, this, &UniversalDelegate::valueChanged);
        return combo;
    }
    case 4:
    case 5:
    case 11: {
        auto *spin = new QDoubleSpinBox(parent);
        spin->setAlignment(alignment);
        spin->setLocale(QLocale::c());
        spin->setRange(0, 999999999);
        spin->setSingleStep(0.1);
        spin->setDecimals(kind == 5 ? 4 : 2);
        spin->setReadOnly(kind == 11);
        spin->setValue(value.toDouble());
        connect(spin, &QDoubleSpinBox::textChanged, this, &UniversalDelegate::valueChanged);
        return numberEditor(spin);
    }
    case 10: {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(alignment);
        edit->setReadOnly(true);
        edit->setText(captionOf(index));
        return edit;
    }
    case 13: {
        auto *date = new QDateEdit(parent);
        date->setAlignment(alignment);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QLatin1String(kDateFormat));
        const QString text = value.toString();
        if (text.isEmpty()) {
            date->setDate(QDate::currentDate());
        } else {
            const QDate parsed = QDate::fromString(text, QLatin1String(kDateFormat));
            if (parsed.isValid())
                date->setDate(parsed);
        }
        return date;
    }
    default:
        return nullptr;
    }
}

void UniversalDelegate::setEditorData(QWidget *, const QModelIndex &) const
{
    // An editor gets its value once, when it is created.
}

void UniversalDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (variant == brv::Program::Cutting) {
        setCuttingModelData(editor, model, index);
        return;
    }
    if (variant == brv::Program::Editor) {
        setEditorKindModelData(editor, model, index);
        return;
    }
    switch (kindOf(index)) {
    case 0:
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            model->setData(index, edit->text(), Qt::EditRole);
        return;
    case 2:
        if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
            spin->interpretText();
            model->setData(index, spin->value(), Qt::EditRole);
        }
        return;
    case 3:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // No current item (the cell's id was not offered and nothing was chosen): the
            // cell keeps its value.
            const QVector<int> ids = idsOf(index);
            const int position = combo->currentIndex();
            if (combo->count() > 0 && position >= 0 && position < ids.size())
                model->setData(index, ids.at(position), Qt::EditRole);
        }
        return;
    case 4:
    case 5:
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
            spin->interpretText();
            model->setData(index, spin->text(), Qt::EditRole);
        }
        return;
    case 6:
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            const QString text = edit->text();
            model->setData(index, text.isEmpty() ? QString() : QString::number(QLocale::c().toDouble(text), 'g', 6),
                           Qt::EditRole);
        }
        return;
    case 7:
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            const QString text = edit->text();
            model->setData(index, text.isEmpty() ? QString() : QString::number(text.toInt(nullptr, 10)), Qt::EditRole);
        }
        return;
    case 9:
        // The typed text is kept even when the list offers nothing (an empty guide).
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            QString text = combo->currentText();
            for (const IdName &item : itemsOf(index)) {
                if (item.name == text) {
                    text = QString::number(item.id);
                    break;
                }
            }
            model->setData(index, text, Qt::EditRole);
        }
        return;
    case 13:
        if (auto *date = qobject_cast<QDateEdit *>(editor)) {
            date->interpretText();
            model->setData(index, date->date().toString(QLatin1String(kDateFormat)), Qt::EditRole);
        }
        return;
    default:
        return;
    }
}

void UniversalDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    editor->setGeometry(option.rect);
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    int width = 0;
    const int kind = kindOf(index);
    if (variant == brv::Program::Cutting) {
        if (kind != ListCell)
            return;
        if (QAbstractItemModel *list = columnModels.value(index.column()))
            width = list->headerData(0, Qt::Horizontal, Qt::UserRole).toInt();
    } else {
        const bool choice = variant == brv::Program::Editor ? kind == EditorChoice : (kind == 3 || kind == 9);
        if (!choice)
            return;
        width = index.data(Qt::SizeHintRole).toSize().width();
    }
    if (width > editor->width())
        combo->view()->setFixedWidth(width);
}

bool UniversalDelegate::toggle(QAbstractItemModel *model, const QModelIndex &index) const
{
    const int value = index.data(Qt::DisplayRole).toInt();
    return model->setData(index, value == 0 ? 1 : 0, Qt::EditRole);
}

bool UniversalDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (variant == brv::Program::Cutting)
        return cuttingEditorEvent(event, model, option, index);
    if (kindOf(index) != 1)
        return false;
    if (!event || !model || !(option.state & QStyle::State_Enabled) || !(model->flags(index) & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QRect box = checkBoxRect(option, option.rect, alignmentOf(index));
        if (mouse->button() != Qt::LeftButton || !box.contains(mouse->localPos().toPoint()))
            return false;
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        return toggle(model, index);
    }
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

bool UniversalDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (!editor)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (key == Qt::Key_Escape) {
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return true;
        }
        if (edit && key == Qt::Key_Left && (edit->cursorPosition() == 0 || edit->selectedText() == edit->text())) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditPreviousItem);
            return true;
        }
        if (edit && key == Qt::Key_Right && edit->cursorPosition() == edit->text().size()) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
        if (edit && key == Qt::Key_F2) {
            edit->end(false);
            return true;
        }
    }
    return QItemDelegate::eventFilter(object, event);
}
