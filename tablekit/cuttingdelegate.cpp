#include "tablekit/cuttingdelegate.h"

#include "common/storednumber.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <limits>

namespace {

QIcon iconOf(const QVariant &value)
{
    if (value.canConvert<QIcon>())
        return qvariant_cast<QIcon>(value);
    if (value.canConvert<QPixmap>())
        return QIcon(qvariant_cast<QPixmap>(value));
    return QIcon();
}

} // namespace

CuttingDelegate::CuttingDelegate(QObject *parent) : TableDelegate(parent) {}

CuttingDelegate::~CuttingDelegate() = default;

void CuttingDelegate::clearSettings()
{
    TableDelegate::clearSettings();
    columnKinds.clear();
}

int CuttingDelegate::listColumnWidth(const QAbstractItemModel *items, const QFontMetrics &metrics, int least)
{
    int widest = 0;
    for (int row = 0; items && row < items->rowCount(); ++row)
        widest = qMax(widest, metrics.horizontalAdvance(items->index(row, 0).data(Qt::DisplayRole).toString()));
    // The swatch and its gap (as painted) and a margin at the right.
    return qMax(least, widest + 21 + 8);
}

void CuttingDelegate::setColumnModel(const int &column, QAbstractItemModel *model)
{
    columnModels.insert(column, model);
}

brv::NumberRange CuttingDelegate::columnNumberRange(int column) const
{
    const brv::NumberRange range = brv::NumberRange::whole(0, columnMaximum.value(column, std::numeric_limits<int>::max())).orEmpty();
    return columnsAboveZero.contains(column) ? range.butMinimum() : range;
}

bool CuttingDelegate::cuttingNumberText(const QModelIndex &cell, const QString &text, QString *stored,
                                        QString *problem) const
{
    return cellNumberText(cell, text, columnNumberRange(cell.column()), 0, stored, problem, false);
}

QWidget *CuttingDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const CellKind kind = kindOf(index);
    if (kind == TextCell || kind == IntegerCell) {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
        edit->setText(index.data(Qt::EditRole).toString());
        const auto maximum = columnMaximum.constFind(index.column());
        if (kind == IntegerCell && maximum != columnMaximum.constEnd()) {
            // The bound is said, never kept by dropping keys: a larger number is refused with
            // a word when the edit ends.
            edit->setToolTip(QStringLiteral("Не больше %1").arg(maximum.value()));
            edit->setPlaceholderText(QStringLiteral("%1…%2").arg(columnsAboveZero.contains(index.column()) ? 1 : 0).arg(maximum.value()));
        }
        connect(edit, &QLineEdit::textChanged, this, &CuttingDelegate::valueChanged);
        return kind == IntegerCell ? numberEditor(edit) : edit;
    }
    if (kind == ListCell) {
        auto *combo = new QComboBox(parent);
        if (QAbstractItemModel *list = columnModels.value(index.column()))
            combo->setModel(list);
        // A position past what an int holds selects nothing rather than the wrapped one.
        combo->setCurrentIndex(brv::storedIntOr(index.data(Qt::EditRole), 0, std::numeric_limits<int>::max(), -1));
        connect(combo, &QComboBox::textActivated, this, &CuttingDelegate::valueChanged);
        return combo;
    }
    return nullptr;
}

void CuttingDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    switch (kindOf(index)) {
    case TextCell:
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            model->setData(index, edit->text(), Qt::EditRole);
        return;
    case IntegerCell:
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            QString stored;
            if (storedCellNumber(editor, index, edit->text(), columnNumberRange(index.column()), 0, &stored))
                model->setData(index, stored, Qt::EditRole);
        }
        return;
    case ListCell:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (combo->count() > 0)
                model->setData(index, combo->currentIndex(), Qt::EditRole);
        }
        return;
    default:
        return;
    }
}

bool CuttingDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (kindOf(index) != RotateCell || !event || !model || !(option.state & QStyle::State_Enabled)
        || !(model->flags(index) & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_0 || key == Qt::Key_1)
            return model->setData(index, key == Qt::Key_1 ? 1 : 0, Qt::EditRole);
        if (key == Qt::Key_Select || key == Qt::Key_Space)
            return toggle(model, index);
        return false;
    }
    case QEvent::MouseButtonRelease:
        return toggle(model, index);
    default:
        return false;
    }
}

void CuttingDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const CellKind kind = kindOf(index);
    if (kind < TextCell || kind > TextureCell)
        return;
    const int alignment = index.data(Qt::TextAlignmentRole).toInt();
    const bool editing = option.state & QStyle::State_Editing;
    if (editing && kind <= ListCell)
        return; // the editor covers the cell
    fillSelection(painter, option);

    const QRect r = option.rect;
    const int l = r.left(), t = r.top(), right = r.right(), b = r.bottom();
    const int cx = l + r.width() / 2, cy = t + r.height() / 2;
    const QRect square(cx - 8, cy - 8, 16, 16);
    const QRect frame(QPoint(cx - 8, cy - 8), QPoint(cx + 6, cy + 6));

    switch (kind) {
    case TextCell:
    case IntegerCell: {
        const QVariant value = index.data(Qt::EditRole);
        if (!value.isNull())
            painter->drawText(QRect(QPoint(l + 1, t), QPoint(right - 1, b)), alignment, value.toString());
        return;
    }
    case ListCell: {
        const QVariant value = index.data(Qt::EditRole);
        QAbstractItemModel *list = columnModels.value(index.column());
        if (value.isNull() || !list)
            return;
        // A position past what an int holds names no material, as one past the list does.
        const int row = brv::storedIntOr(value, 0, std::numeric_limits<int>::max(), -1);
        if (row < 0 || row >= list->rowCount())
            return;
        const QModelIndex item = list->index(row, 0);
        const QPixmap icon = iconOf(item.data(Qt::DecorationRole)).pixmap(16, 16, QIcon::Normal, QIcon::Off);
        painter->drawPixmap(QRect(l + 3, cy - 8, 16, 16), icon);
        painter->drawText(QRect(QPoint(l + 21, t), QPoint(right + 1, b)), alignment, item.data(Qt::DisplayRole).toString());
        return;
    }
    case RotateCell: {
        const bool rotated = brv::storedIntOr(index.data(Qt::DisplayRole), std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max(), 0)
                             != 0;
        painter->drawPixmap(cx - 8, cy - 8,
                            QPixmap(rotated ? QStringLiteral(":/main/Resurs/rotate.png") : QStringLiteral(":/main/Resurs/norotate.png")));
        return;
    }
    case TrimCell: {
        painter->fillRect(square, QColor(192, 220, 192));
        painter->save();
        painter->setPen(QColor(0, 0, 128));
        auto trimmed = [&](int column) {
            return brv::storedIntOr(index.sibling(index.row(), column).data(Qt::DisplayRole),
                                    std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0)
                   != 0;
        };
        if (trimmed(6))
            painter->drawLine(cx - 8, cy - 8, cx - 8, cy + 7);
        if (trimmed(7))
            painter->drawLine(cx + 8, cy - 8, cx + 8, cy + 7);
        if (trimmed(8))
            painter->drawLine(cx - 8, cy - 8, cx + 7, cy - 8);
        if (trimmed(9))
            painter->drawLine(cx - 8, cy + 7, cx + 7, cy + 7);
        painter->restore();
        return;
    }
    case ColorCell: {
        const QString name = index.data(Qt::DisplayRole).toString();
        if (name.isEmpty())
            return;
        QColor color;
        color.setNamedColor(name);
        painter->fillRect(square, color.isValid() ? color : QColor(Qt::black));
        painter->drawRect(frame);
        return;
    }
    case TextureCell:
        paintTextureCell(painter, r, siblingText(index, 5));
        return;
    default:
        return;
    }
}

void CuttingDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    editor->setGeometry(option.rect);
    if (kindOf(index) != ListCell)
        return;
    if (QAbstractItemModel *list = columnModels.value(index.column()))
        widenDropDown(editor, list->headerData(0, Qt::Horizontal, Qt::UserRole).toInt());
}
