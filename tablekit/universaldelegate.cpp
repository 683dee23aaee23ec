/*
 * Turns a cell's stored value into what the user sees and types, and back again. kindOf() settles
 * the cell's kind, and painting, text, editor and write-back each switch on it, so a new kind has
 * to be considered in all of them. createEditor() makes the widget and fills it from EditRole;
 * setModelData() later casts to the same widget class and stores the result, writing nothing if
 * the cast fails. Number kinds share kindRange() for their limits and storedCellNumber() for the
 * text to keep. List kinds match combo rows to ids by position, so names and ids must come in the
 * same order.
 */
#include "tablekit/universaldelegate.h"

#include "tablekit/numberfields.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>

namespace {
// Serves for showing, for parsing the stored text and for writing it back. If it changes, dates
// already stored in the old form no longer parse.
const char *const kDateFormat = "dd.MM.yyyy";

// Adds names without their ids. Combo row n is therefore items[n], which createEditor() and
// setModelData() rely on when they turn an id into a row and back.
void fillCombo(QComboBox *combo, const QList<IdName> &items)
{
    for (const IdName &item : items)
        combo->addItem(item.name);
}

QString emptyListText()
{
    return QStringLiteral("Список пуст: сначала заполните справочник");
}

// What a number cell of each kind takes unless its form says otherwise: counts, sizes,
// prices and percentages, none of them below zero.
brv::NumberRange kindRange(EditorKind kind)
{
    switch (kind) {
    case EditorKind::Percent:
        return brv::NumberRange::whole(0, 100);
    case EditorKind::Money:
    case EditorKind::ReadOnlyMoney:
        return brv::NumberRange::real(0, brv::kMostTypedValue, 2);
    case EditorKind::Decimal4:
        return brv::NumberRange::real(0, brv::kMostTypedValue, 4);
    case EditorKind::Integer:
        // orEmpty() lets the cell be cleared. The Percent and money ranges above don't ask for it,
        // and setModelData() switches it off for them as well.
        return brv::NumberRange::whole(0, 999999999).orEmpty();
    // Real takes this branch: no fixed number of decimals, and an empty cell is allowed.
    default:
        return brv::NumberRange::real(0, brv::kMostTypedValue, brv::kAnyDecimals).orEmpty();
    }
}

// Digits a kind stores and shows after the comma; -1: as many as the number has.
int kindDecimals(EditorKind kind)
{
    switch (kind) {
    case EditorKind::Money:
    case EditorKind::ReadOnlyMoney:
        return 2;
    case EditorKind::Decimal4:
        return 4;
    case EditorKind::Percent:
    case EditorKind::Integer:
        return 0;
    default:
        return -1;
    }
}

// The first entry with the id wins. found tells an unknown id from an entry whose name is empty,
// since both give an empty string; it is written on every path, so it must not be null.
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

} // namespace

UniversalDelegate::UniversalDelegate(QObject *parent) : TableDelegate(parent) {}

UniversalDelegate::~UniversalDelegate() = default;

// Searches with constFind() rather than value() with a default, so a column set to Text still wins
// over the cell's own kind.
EditorKind UniversalDelegate::kindOf(const QModelIndex &index) const
{
    const auto column = columnKinds.constFind(index.column());
    if (column != columnKinds.constEnd())
        return column.value();
    return cellKind(index);
}

// The key is a plain QModelIndex, which doesn't follow its row: after rows are inserted or removed
// above, the entry stays on the old row number.
EditorKind UniversalDelegate::cellKind(const QModelIndex &index) const
{
    return cellKinds.value(index, EditorKind::Text);
}

// Afterwards every cell counts as Text until kinds are set again.
void UniversalDelegate::clearSettings()
{
    TableDelegate::clearSettings();
    columnKinds.clear();
    cellKinds.clear();
}

void UniversalDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const EditorKind kind = kindOf(index);
    const int alignment = alignmentOf(index);
    // The view sets this state while the cell's editor is open. Most kinds then paint nothing, so
    // the old text doesn't show around or behind the editor.
    const bool editing = option.state & QStyle::State_Editing;
    // EditRole gives the value itself, for a list cell its id; the display role may hold a
    // replacement text, such as one from a model's columnTexts.
    const QVariant value = index.data(Qt::EditRole);

    switch (kind) {
    // Both look the same; the difference is in editorEvent(), which toggles Check and leaves
    // CheckShown alone.
    case EditorKind::Check:
    case EditorKind::CheckShown:
        paintCheckBox(painter, option, index);
        return;
    case EditorKind::Choice:
    case EditorKind::ChoiceOrText: {
        if (editing)
            return;
        // The background goes first, as the text is drawn over it. A null cell stops after it, so
        // selection still shows on empty cells.
        fillSelection(painter, option);
        if (value.isNull())
            return;
        bool found = false;
        const QString name = nameForId(itemsOf(index), value.toInt(), &found);
        // With ids 1 and 2 on the list, a stored 7 is drawn as "7" for ChoiceOrText, where it may
        // be typed text, and as nothing for Choice.
        if (kind == EditorKind::ChoiceOrText && (!found || name.isEmpty()))
            drawCellText(painter, option.rect, alignment, value.toString());
        else
            drawCellText(painter, option.rect, alignment, name);
        return;
    }
    case EditorKind::Money:
    case EditorKind::Decimal4:
    case EditorKind::ReadOnlyMoney:
        if (editing)
            return;
        fillSelection(painter, option);
        if (!value.isNull())
            drawCellText(painter, option.rect, alignment, shownCellNumber(value, 2));
        return;
    // Background alone: a value held by the cell is not drawn.
    case EditorKind::Blank:
        fillSelection(painter, option);
        return;
    // No null check here, because the text comes from captionOf() and not from value.
    case EditorKind::Caption:
        fillSelection(painter, option);
        drawCellText(painter, option.rect, alignment, captionOf(index));
        return;
    case EditorKind::Real:
    case EditorKind::Integer:
        if (editing)
            return;
        fillSelection(painter, option);
        if (!value.isNull())
            drawCellText(painter, option.rect, alignment, shownCellNumber(value));
        return;
    case EditorKind::Text:
    case EditorKind::Percent:
    case EditorKind::ReadOnlyText:
    case EditorKind::Date:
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
    // Null leaves before the kinds are looked at: toInt() would make it 0, which could match a
    // list entry with that id.
    if (value.isNull())
        return value.toString();
    switch (kindOf(index)) {
    case EditorKind::Choice:
    case EditorKind::ChoiceOrText: {
        bool found = false;
        const QString name = nameForId(itemsOf(index), value.toInt(), &found);
        // An id that is not on the list, or whose name is empty, comes out as stored: 7 gives "7".
        return found && !name.isEmpty() ? name : value.toString();
    }
    case EditorKind::Money:
    case EditorKind::Decimal4:
    case EditorKind::ReadOnlyMoney:
        return shownCellNumber(value, 2);
    case EditorKind::Real:
    case EditorKind::Integer:
        return shownCellNumber(value);
    case EditorKind::Caption:
        return captionOf(index);
    default:
        return value.toString();
    }
}

QWidget *UniversalDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const EditorKind kind = kindOf(index);
    const Qt::Alignment alignment = Qt::Alignment(alignmentOf(index));
    const QVariant value = index.data(Qt::EditRole);
    switch (kind) {
    case EditorKind::Text:
    case EditorKind::Real:
    case EditorKind::Integer:
    case EditorKind::Blank:
    case EditorKind::ReadOnlyText: {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(alignment);
        edit->setText(kind == EditorKind::Real || kind == EditorKind::Integer ? shownCellNumber(value) : value.toString());
        // Read-only rather than no editor, so the text can still be selected and copied.
        // setModelData() has no case for these two kinds and writes nothing.
        edit->setReadOnly(kind == EditorKind::Blank || kind == EditorKind::ReadOnlyText);
        // Connected after the text is set, so filling the editor doesn't report a change. The spin
        // boxes and combos below keep the same order.
        connect(edit, &QLineEdit::textChanged, this, &UniversalDelegate::valueChanged);
        // Whatever numberEditor() returns must still cast to QLineEdit in setModelData(), or the
        // typed number is not stored.
        return kind == EditorKind::Real || kind == EditorKind::Integer ? numberEditor(edit) : edit;
    }
    case EditorKind::Percent: {
        // setModelData() asks for the range again when it stores, so a range changed while the
        // editor is open applies to the write-back but not to this box.
        const brv::NumberRange range = rangeOf(index, kindRange(kind));
        auto *spin = new brv::WholeNumberBox(fieldNameOf(index), int(range.minimum), int(range.maximum), parent);
        spin->setCellEditor(true);
        spin->setAlignment(alignment);
        // A null or non-numeric value opens as 0.
        spin->setValue(value.toInt());
        connect(spin, &QSpinBox::textChanged, this, &UniversalDelegate::valueChanged);
        return numberEditor(spin);
    }
    case EditorKind::Choice:
    case EditorKind::ChoiceOrText: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(kind == EditorKind::ChoiceOrText);
        const QList<IdName> items = itemsOf(index);
        fillCombo(combo, items);
        if (kind == EditorKind::Choice && items.isEmpty()) {
            // Nothing can be chosen and nothing typed is taken: the editor says so, and the
            // cell keeps its value.
            combo->addItem(emptyListText());
            // Qt's standard item model keeps an item's flags under this role; 0 clears them all,
            // so the row is neither enabled nor selectable.
            combo->setItemData(0, 0, Qt::UserRole - 1); // not selectable
            combo->setToolTip(emptyListText());
            return combo;
        }
        // The id's position is also its combo row, -1 when it is not on the list.
        const int position = idsOf(index).indexOf(value.toInt());
        if (kind == EditorKind::Choice) {
            // Setting -1 matters: the combo selects its first entry when filled, and closing the
            // editor would then store that entry's id. With no current row the cell keeps its
            // value.
            combo->setCurrentIndex(position);
        } else if (position >= 0) {
            combo->setCurrentIndex(position);
        } else {
            // A value that is no listed id is shown as typed text, replacing the first entry's
            // name; setModelData() reads this text back.
            combo->setEditText(value.toString());
        }
        if (kind == EditorKind::ChoiceOrText)
            connect(combo, &QComboBox::editTextChanged, this, &UniversalDelegate::valueChanged);
        // Sent when the user picks an entry, not when code sets the index.
        connect(combo, &QComboBox::textActivated, this, &UniversalDelegate::valueChanged);
        return combo;
    }
    case EditorKind::Money:
    case EditorKind::Decimal4:
    case EditorKind::ReadOnlyMoney: {
        auto *spin = new brv::NumberBox(fieldNameOf(index), rangeOf(index, kindRange(kind)), parent);
        spin->setCellEditor(true);
        spin->setAlignment(alignment);
        spin->setSingleStep(0.1);
        // ReadOnlyMoney uses the same box, so its number looks alike, but setModelData() has no
        // case for it.
        spin->setReadOnly(kind == EditorKind::ReadOnlyMoney);
        spin->setValue(value.toDouble());
        connect(spin, &QDoubleSpinBox::textChanged, this, &UniversalDelegate::valueChanged);
        return numberEditor(spin);
    }
    case EditorKind::Caption: {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(alignment);
        edit->setReadOnly(true);
        edit->setText(captionOf(index));
        return edit;
    }
    case EditorKind::Date: {
        auto *date = new QDateEdit(parent);
        date->setAlignment(alignment);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QLatin1String(kDateFormat));
        const QString text = value.toString();
        // An empty cell opens on today, so committing the editor untouched stores today's date.
        if (text.isEmpty()) {
            date->setDate(QDate::currentDate());
        } else {
            const QDate parsed = QDate::fromString(text, QLatin1String(kDateFormat));
            if (parsed.isValid())
                date->setDate(parsed);
        }
        return date;
    }
    // The check kinds end here: they have no editor, and a Check cell changes through
    // editorEvent().
    default:
        return nullptr;
    }
}

// Works from the editor's class as well as the kind: a widget of another class leaves the model
// alone. For the number kinds a false from storedCellNumber() does the same, so the cell keeps its
// old value.
void UniversalDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    switch (kindOf(index)) {
    case EditorKind::Text:
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            model->setData(index, edit->text(), Qt::EditRole);
        return;
    case EditorKind::Percent:
        if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
            QString stored;
            brv::NumberRange range = rangeOf(index, kindRange(EditorKind::Percent));
            // Overrides even a range given by the form: a percentage can't be cleared.
            range.emptyAllowed = false;
            // The typed text is checked, not the box's own value. The result is stored as an int,
            // while the money kinds store text with fixed decimals.
            if (storedCellNumber(editor, index, spin->text(), range, 0, &stored))
                model->setData(index, stored.toInt(), Qt::EditRole);
        }
        return;
    case EditorKind::Choice:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // No current item (the cell's id was not offered and nothing was chosen): the
            // cell keeps its value.
            const QVector<int> ids = idsOf(index);
            const int position = combo->currentIndex();
            // Also keeps out the "empty list" row: it sits at row 0, but with no ids the test 0 <
            // 0 fails and nothing is stored.
            if (combo->count() > 0 && position >= 0 && position < ids.size())
                model->setData(index, ids.at(position), Qt::EditRole);
        }
        return;
    case EditorKind::Money:
    case EditorKind::Decimal4:
        // Stored as the tables have always held them: "12.50", "12.5000".
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
            const EditorKind kind = kindOf(index);
            QString stored;
            brv::NumberRange range = rangeOf(index, kindRange(kind));
            range.emptyAllowed = false;
            if (storedCellNumber(editor, index, spin->text(), range, kindDecimals(kind), &stored))
                model->setData(index, stored, Qt::EditRole);
        }
        return;
    case EditorKind::Real:
    case EditorKind::Integer:
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            const EditorKind kind = kindOf(index);
            QString stored;
            // A number cell may be cleared. A real one has always read the C notation, an
            // exponent among it ("1e3"); a whole one never did.
            brv::NumberRange range = rangeOf(index, kindRange(kind)).orEmpty();
            if (kind == EditorKind::Real)
                range = range.withExponent();
            if (storedCellNumber(editor, index, edit->text(), range, kind == EditorKind::Integer ? 0 : -1, &stored))
                model->setData(index, stored, Qt::EditRole);
        }
        return;
    case EditorKind::ChoiceOrText:
        // The typed text is kept even when the list offers nothing (an empty guide).
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A text equal to a listed name is stored as that entry's id: with entry 5 named
            // "Oak", "Oak" stores "5" and "Oak2" stores "Oak2". The comparison is exact, case
            // included, and the first match wins.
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
    case EditorKind::Date:
        if (auto *date = qobject_cast<QDateEdit *>(editor)) {
            // Takes in text still being typed; without it date() could return the date from before
            // the last keystrokes.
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
    const EditorKind kind = kindOf(index);
    // A column without a size hint gives an invalid size, so the width passed on is -1.
    if (kind == EditorKind::Choice || kind == EditorKind::ChoiceOrText)
        widenDropDown(editor, index.data(Qt::SizeHintRole).toSize().width());
}

bool UniversalDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    // For other kinds the && stops before toggleCheckBox(). Returning false tells the view that
    // the event was not used, so it goes on with its own handling, such as opening an editor.
    return kindOf(index) == EditorKind::Check && toggleCheckBox(event, model, option, index);
}
