#include "tablekit/editortabledelegate.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <cmath>

namespace {

// What the number cells of the settings tables take: sizes, scales and counts, none below
// zero, a fraction from 0 to 1. A real cell has always read the C notation, an exponent among
// it ("1e3"); a whole one never did.
brv::NumberRange cellRange(EditorTableDelegate::EditorCell kind)
{
    switch (kind) {
    case EditorTableDelegate::EditorInteger:
        return brv::NumberRange::whole(0, 999999999).orEmpty();
    case EditorTableDelegate::EditorFraction:
        return brv::NumberRange::real(0, 1, brv::kAnyDecimals).orEmpty().withExponent();
    default:
        return brv::NumberRange::real(0, brv::kMostTypedValue, brv::kAnyDecimals).orEmpty().withExponent();
    }
}

} // namespace

EditorTableDelegate::EditorTableDelegate(QObject *parent) : TableDelegate(parent) {}

EditorTableDelegate::~EditorTableDelegate() = default;

void EditorTableDelegate::clearSettings()
{
    TableDelegate::clearSettings();
    columnKinds.clear();
    cellKinds.clear();
}

QWidget *EditorTableDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const EditorCell kind = kindOf(index);
    switch (kind) {
    case EditorText:
    case EditorReal:
    case EditorInteger:
    case EditorFraction: {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
        edit->setText(kind == EditorText ? index.data(Qt::EditRole).toString() : shownCellNumber(index.data(Qt::EditRole)));
        connect(edit, &QLineEdit::textChanged, this, &EditorTableDelegate::valueChanged);
        return kind == EditorText ? edit : numberEditor(edit);
    }
    case EditorChoice: {
        auto *combo = new QComboBox(parent);
        for (const IdName &item : itemsOf(index))
            combo->addItem(item.name);
        combo->setCurrentIndex(idsOf(index).indexOf(index.data(Qt::EditRole).toInt()));
        connect(combo, &QComboBox::textActivated, this, &EditorTableDelegate::valueChanged);
        return combo;
    }
    default:
        return nullptr;
    }
}

void EditorTableDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const EditorCell kind = kindOf(index);
    if (kind == EditorChoice) {
        auto *combo = qobject_cast<QComboBox *>(editor);
        const QVector<int> ids = idsOf(index);
        // Nothing chosen (the cell's id was not offered): the cell keeps its value.
        if (combo && combo->count() > 0 && combo->currentIndex() >= 0 && combo->currentIndex() < ids.size())
            model->setData(index, ids.at(combo->currentIndex()), Qt::EditRole);
        return;
    }
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    const QString text = edit->text();
    switch (kind) {
    case EditorText:
        model->setData(index, text, Qt::EditRole);
        return;
    case EditorReal:
    case EditorInteger:
    case EditorFraction: {
        // A negative value or a fraction past 1 is refused, never turned into another number.
        QString stored;
        if (storedCellNumber(editor, index, text, rangeOf(index, cellRange(kind)).orEmpty(),
                             kind == EditorInteger ? 0 : -1, &stored))
            model->setData(index, stored, Qt::EditRole);
        return;
    }
    default:
        return;
    }
}

void EditorTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const EditorCell kind = kindOf(index);
    const int alignment = index.data(Qt::TextAlignmentRole).toInt();
    const bool editing = option.state & QStyle::State_Editing;
    const QVariant value = index.data(Qt::EditRole);
    const QRect r = option.rect;
    const int cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
    const QRect square(cx - 8, cy - 8, 16, 16);
    const QRect frame(cx - 8, cy - 8, 15, 15);

    switch (kind) {
    case EditorText:
    case EditorReal:
    case EditorInteger:
    case EditorFraction:
        if (editing)
            return;
        fillSelection(painter, option);
        if (!value.isNull())
            drawCellText(painter, r, alignment, kind == EditorText ? value.toString() : shownCellNumber(value));
        return;
    case EditorCheck:
        paintCheckBox(painter, option, index);
        return;
    case EditorChoice: {
        if (editing)
            return;
        fillSelection(painter, option);
        if (value.isNull())
            return;
        for (const IdName &item : itemsOf(index)) {
            if (item.id == value.toInt()) {
                drawCellText(painter, r, alignment, item.name);
                break;
            }
        }
        return;
    }
    case EditorColour: {
        fillSelection(painter, option);
        if (value.toString().isEmpty())
            return;
        const QColor colour(value.toInt(), siblingText(index, index.column() + 1).toInt(),
                            siblingText(index, index.column() + 2).toInt());
        painter->fillRect(square, colour.isValid() ? colour : QColor(Qt::black));
        painter->drawRect(frame);
        return;
    }
    case EditorTexture:
        fillSelection(painter, option);
        paintTextureCell(painter, r, siblingText(index, 8));
        return;
    default:
        return;
    }
}

void EditorTableDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    editor->setGeometry(option.rect);
    if (kindOf(index) == EditorChoice)
        widenDropDown(editor, index.data(Qt::SizeHintRole).toSize().width());
}

bool EditorTableDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    return kindOf(index) == EditorCheck && toggleCheckBox(event, model, option, index);
}
