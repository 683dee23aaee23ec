/*
 * Edits parameters that many prototype pieces share by name. The constructor collects, by object
 * tag, the prototype number, split string and group parameters of each usable piece, then makes
 * one row for each name found. The slots store entries in a hash keyed by name. Accepting walks
 * the collected strings, translates each name to the ParID that the piece's own prototype gives
 * it, and rebuilds the pieces one after another from their old values with the changes on top. A
 * single redisplay follows the loop.
 */
#include "editor/interior/groupeditprotodialog.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/protoregistry.h"
#include "editor/core/viewcursors.h"
#include "editor/interior/protoparameterwidgets.h"
#include "editor/interior/protoplacement.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace protodialogs;

namespace {

// Rows are keyed by name here, because the same name can have a different ParID in each prototype.
const RowStyle Style{"ParName", 65, 22, 140, 140};

// The (ParID, value) pairs of a prototype string: elements 2 and 3, 4 and 5, ...
QHash<int, QVariant> stringPairs(const QStringList &items)
{
    QHash<int, QVariant> values;
    // For "x 12 3 450 7" the result is {3: 450}: the 7 has no value after it and is dropped.
    for (int i = 2; i + 1 < items.size(); i += 2)
        values.insert(items[i].toInt(), items[i + 1].toDouble());
    return values;
}

} // namespace

void GroupEditProtoDialog::warn(const QString &text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Групповые параметры"), text, QMessageBox::Ok);
}

GroupEditProtoDialog::GroupEditProtoDialog(bool *ok) : QScrollArea(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    if (groupParameterNames().isEmpty()) {
        warn(QStringLiteral("Групповые параметры не настроены.\nДля настройки используйте меню Ворпель -> Прототип -> "
                            "Настроить групповые параметры и соблюдайте строгое соответствие\nимён параметров с "
                            "библиотекой прототипов.\nУдачной работы."));
        return;
    }
    MacroAnalizer *facade = macroAnalizer();
    const QVector<int> tags = facade->prototypeObjectTags();
    if (tags.isEmpty()) {
        warn(QStringLiteral("В текущей сцене не создано \nни одного параметрического объекта."));
        return;
    }
    const TDF_Label root = facade->rootLabel();
    for (int tag : tags) {
        const TDF_Label object = objectLabel(root, tag);
        double mode = 0.0;
        if (!prototypeMarkerValue(object, &mode))
            continue;
        // Recorded before the checks below, so the set may hold tags that are then skipped. This
        // has no effect, since execandquit() walks objectProtoStrings and only asks this set about
        // those tags.
        if (mode == 1.0)
            groupObjects.insert(tag);
        QString text;
        if (!textAt(object, {ObjectPath::Attributes, ObjectPath::PrototypeData, 0}, &text))
            continue;
        const QStringList items = text.split(QLatin1Char(' '));
        if (items.size() < 2 || !protoInfos().contains(items[1].toInt()))
            continue;
        // Both hashes are filled together and so have the same keys; execandquit() takes the tag
        // from one and looks it up in the other.
        objectProtoIds.insert(tag, items[1].toInt());
        objectProtoStrings.insert(tag, items);
    }
    if (objectProtoIds.isEmpty()) {
        warn(QStringLiteral("В текущей сцене нет подходящих объектов \nдля группового редактирования."));
        return;
    }

    // One row per name, defined by the first prototype met with it.
    QStringList rowNames;
    // Pointers into the registry's tables, used only until the rows are built further down.
    QVector<const ProtoParameter *> rows;
    // QHash has no fixed order, so neither the order of the rows nor the choice of the prototype
    // that defines a shared name follows the object tags.
    for (auto it = objectProtoIds.cbegin(); it != objectProtoIds.cend(); ++it) {
        const ProtoParameter *table = protoParameters(it.value());
        for (int i = 0; table && i < protoParameterCount(it.value()); ++i) {
            const ProtoParameter &p = table[i];
            if (!groupParameterNames().contains(p.ParName))
                continue;
            // A flat list with name and ParID in turn, for example ("A", "4", "B", "9");
            // execandquit() steps through it by two.
            objectGroupParameters[it.key()] << p.ParName << QString::number(p.ParID);
            if (!rowNames.contains(p.ParName)) {
                rowNames << p.ParName;
                rows << &p;
            }
        }
    }
    if (rows.isEmpty()) {
        warn(QStringLiteral("Для этих объектов не предусмотрено \nгрупповых параметров. Если они должны быть,\nтогда "
                            "проверьте правильность введенных имен параметров\nв меню Ворпель -> Прототип -> Настроить "
                            "групповые параметры.\nУдачной работы."));
        return;
    }

    ParameterGrid grid{newGrid()};
    for (const ProtoParameter *p : qAsConst(rows)) {
        QVariant current = p->value;
        for (const QStringList &items : qAsConst(objectProtoStrings)) {
            const QHash<int, QVariant> pairs = stringPairs(items);
            if (pairs.contains(p->ParID)) {
                current = pairs.value(p->ParID);
                break;
            }
        }
        addParameterRow(grid, *p, current, p->ParName, Style, this);
    }

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->setContentsMargins(2, 2, 2, 2);
    auto *next = new QPushButton(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/doc_apply.png")), QStringLiteral("Далее"));
    auto *cancel = new QPushButton(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/doc-close.png")), QStringLiteral("Отмена"));
    connect(next, &QPushButton::clicked, this, &GroupEditProtoDialog::execandquit);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(next);
    buttons->addWidget(cancel);

    auto *column = new QVBoxLayout;
    column->setSpacing(5);
    column->setContentsMargins(2, 2, 2, 2);
    column->addLayout(grid.layout);
    column->addLayout(buttons);

    auto *outer = new QHBoxLayout;
    outer->addLayout(column);
    outer->addWidget(newSceneMaterialsBox());
    auto *content = new QWidget;
    content->setLayout(outer);
    content->resize(content->sizeHint());
    setWidget(content);
    fitToScreen(this);
    setWindowFlags(Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(QIcon(QStringLiteral(":/Didid/Resurs/Didid/greditmebobject.png")));
    setWindowTitle(QStringLiteral("Групповые параметры"));
    *ok = true;
}

// Only the slots write changedValues. A row shows one value although the pieces may differ, so a
// name nobody touched must stay out of the hash for each piece to keep its own value.
void GroupEditProtoDialog::doubleChanged()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    double value = 0.0;
    if (edit && acceptRealEntry(edit, &value))
        changedValues.insert(edit->property("ParName").toString(), value);
}

void GroupEditProtoDialog::intChanged()
{
    if (auto *spin = qobject_cast<QSpinBox *>(sender())) {
        spin->setProperty("DefValue", spin->text());
        changedValues.insert(spin->property("ParName").toString(), spin->value());
    }
}

void GroupEditProtoDialog::YesNoChanged(bool checked)
{
    changedValues.insert(sender()->property("ParName").toString(), checked ? 1 : 0);
}

void GroupEditProtoDialog::changeValueList(int index)
{
    changedValues.insert(sender()->property("ParName").toString(),
                         valueListValue(sender()->property("ValuesID").toInt(), index));
}

void GroupEditProtoDialog::execandquit()
{
    // hide() does not set off WA_DeleteOnClose; that comes with close() at the end, when the
    // members are no longer needed.
    hide();
    // An override cursor stays until it is restored. The loop skips a piece with continue and not
    // with return, so the restore after it is still reached.
    QApplication::setOverrideCursor(*cursorForMode(Cursor::Wait));
    MacroAnalizer *facade = macroAnalizer();
    const TDF_Label root = facade->rootLabel();
    for (auto it = objectProtoStrings.cbegin(); it != objectProtoStrings.cend(); ++it) {
        const int protoId = objectProtoIds.value(it.key(), 0);
        const ProtoParameter *table = protoParameters(protoId);
        if (!table || !protoInfos().contains(protoId))
            continue;
        // The piece's own values are the base. With the entry "A" = 600 and the list ("A", "4"),
        // key 4 becomes 600, or is added if the string had no such pair. A piece without "A" keeps
        // its values and is still rebuilt.
        QHash<int, QVariant> values = stringPairs(it.value());
        const QStringList names = objectGroupParameters.value(it.key());
        for (auto change = changedValues.cbegin(); change != changedValues.cend(); ++change)
            for (int i = 0; i + 1 < names.size(); i += 2)
                if (names[i] == change.key()) {
                    values.insert(names[i + 1].toInt(), change.value());
                    // The first ParID listed for a name wins.
                    break;
                }
        // The pairs no parameter of the prototype claims, and every entered group value.
        QHash<QString, QVariant> extra = changedValues;
        // If the string holds 17 = 5 and no parameter has ParID 17, extra gets "17" = 5 beside the
        // entered names. The pair also stays in values.
        for (auto pair = values.cbegin(); pair != values.cend(); ++pair) {
            bool known = false;
            for (int i = 0; i < protoParameterCount(protoId) && !known; ++i)
                known = table[i].ParID == pair.key();
            if (!known)
                extra.insert(QString::number(pair.key()), pair.value());
        }
        // The label is looked up by tag at each turn, after the earlier pieces have been rebuilt.
        // A marker of exactly 1 is passed on as 1, and any other value as 0.
        rebuildPrototypeObject(objectLabel(root, it.key()), protoId, values, groupObjects.contains(it.key()) ? 1 : 0,
                               extra, false);
    }
    facade->redisplay();
    QApplication::restoreOverrideCursor();
    close();
}
