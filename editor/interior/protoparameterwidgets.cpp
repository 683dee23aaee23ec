/*
 * Builds the input rows of the prototype parameter windows and checks what is typed into the
 * real-number fields. addParameterRow makes a widget by parameter type and stores on it, as
 * dynamic properties, what the receiver's slots need later. acceptRealEntry reads those properties
 * back, so it needs no access to the parameter table, and it keeps "DefValue" in step with the
 * text of the field. The property names are plain strings shared by both functions and must be the
 * same in each.
 */
#include "editor/interior/protoparameterwidgets.h"

#include "common/typednumber.h"
#include "tablekit/numberfields.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/protoregistry.h"
#include "editor/dialogs/attributecolorwidget.h"
#include "editor/interior/protoplacement.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>


namespace protodialogs {

namespace {

// The text of the value the field last took, as its user writes it.
QString lastAccepted(const QLineEdit *edit)
{
    return brv::typedNumberText(edit->property("DefValue").toDouble());
}

// What a parameter takes: from its least to its largest value where the library gives them.
brv::NumberRange parameterRange(const ProtoParameter &p, int decimals)
{
    return brv::storedBoundsRange(p.MinValue, p.MaxValue, decimals);
}

// Whether a stored limit text is the bound the range holds (an empty one, or limits that
// bound nothing, leave the range at the typed numbers' own bound).
bool limitHolds(const QString &limit, double bound)
{
    // Limits are stored with a decimal point whatever the user's locale, hence the C locale. An
    // empty or unreadable text gives false, and so does a limit that the range did not take over
    // exactly.
    bool ok = false;
    const double value = QLocale::c().toDouble(limit.trimmed(), &ok);
    return ok && value == bound;
}

// What the dialog has always said of a refused parameter: the prompt, and the limit as the
// library stores it.
brv::RefusalWords parameterWords(const QString &prompt, const QString &minimum, const QString &maximum,
                                 const brv::NumberRange &range)
{
    brv::RefusalWords words;
    words.title = QStringLiteral("Данные пользователя");
    words.notNumber = QStringLiteral("Введено некорректное значение параметра [%1].\nДопускаются только числа.").arg(prompt);
    // The message for a limit is set just when the stored text is the bound really in force, so
    // the user is not shown a limit that was not applied. Otherwise it stays empty, and
    // acceptRealEntry has general words to fall back on.
    if (limitHolds(minimum, range.minimum))
        words.belowMinimum = QStringLiteral("Введено некорректное значение параметра [%1].\n[%1] не может быть меньше [%2].\n"
                                            "Для изменения нижнего предела используйте\nБазу прототипов.")
                                 .arg(prompt, minimum);
    if (limitHolds(maximum, range.maximum))
        words.aboveMaximum = QStringLiteral("Введено некорректное значение параметра [%1].\n[%1] не может быть больше [%2].\n"
                                            "Для изменения верхнего предела используйте\nБазу прототипов.")
                                 .arg(prompt, maximum);
    return words;
}

} // namespace

QGridLayout *newGrid()
{
    auto *grid = new QGridLayout;
    grid->setSpacing(5);
    grid->setContentsMargins(2, 2, 2, 2);
    return grid;
}

// Types 1, 2 and 3 give a real field, a whole-number box and a check box; type 4 and negative
// types give a value list. The label and the widget share grid.rows, which goes up with the second
// of them. Each return of false comes before any widget is made, so a refused parameter leaves no
// gap in the grid.
bool addParameterRow(ParameterGrid &grid, const ProtoParameter &p, const QVariant &current, const QVariant &key,
                     const RowStyle &style, QObject *receiver)
{
    if (p.ParType == 1) {
        auto *edit = new QLineEdit(brv::typedNumberText(current.toDouble()));
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumSize(style.realWidth, style.realHeight);
        edit->setProperty("ParPromt", p.ParPromt);
        edit->setProperty(style.keyProperty, key);
        // The text above and "DefValue" come from the same number, so lastAccepted returns exactly
        // the text shown and an untouched field counts as unchanged.
        edit->setProperty("DefValue", current.toDouble());
        edit->setProperty("MinValue", p.MinValue);
        edit->setProperty("MaxValue", p.MaxValue);
        // The receiver is a plain QObject, so its slots are found by name at run time. A renamed
        // or missing slot still compiles, and the connection then fails with a warning.
        QObject::connect(edit, SIGNAL(editingFinished()), receiver, SLOT(doubleChanged()));
        grid.layout->addWidget(new QLabel(p.ParPromt), grid.rows, 0);
        grid.layout->addWidget(edit, grid.rows++, 1, Qt::AlignRight);
        return true;
    }
    if (p.ParType == 2) {
        // Without limits an integer is not held in the spin box's own 0..99.
        auto *spin = new brv::WholeNumberBox(p.ParPromt, parameterRange(p, 0));
        spin->setMaximumHeight(22);
        spin->setValue(current.toInt());
        spin->setProperty(style.keyProperty, key);
        QObject::connect(spin, SIGNAL(editingFinished()), receiver, SLOT(intChanged()));
        grid.layout->addWidget(new QLabel(p.ParPromt), grid.rows, 0);
        grid.layout->addWidget(spin, grid.rows++, 1, Qt::AlignRight);
        return true;
    }
    if (p.ParType == 3) {
        auto *check = new QCheckBox(p.ParPromt);
        // Going through the text form lets a yes/no value come as a bool or as a number: false and
        // 0.0 both become "0" and leave the box unticked, while true and 1 tick it.
        check->setChecked(prototypeValueText(current) != QLatin1String("0"));
        check->setProperty(style.keyProperty, key);
        QObject::connect(check, SIGNAL(clicked(bool)), receiver, SLOT(YesNoChanged(bool)));
        grid.layout->addWidget(check, grid.rows++, 0, 1, 2);
        return true;
    }
    // Type 0 and types from 5 up end here without a row. Negative types go on, and valueListKey
    // names the list for them as for type 4.
    if (p.ParType != 4 && p.ParType >= 0)
        return false;
    const int list = valueListKey(p);
    QStringListModel *model = valueListModel(list);
    if (!model)
        return false;
    auto *combo = new QComboBox;
    combo->setFixedSize(120, 22);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setProperty(style.keyProperty, key);
    // The list key travels with the combo, because activated(int) reports a row and the row has a
    // meaning only within its list.
    combo->setProperty("ValuesID", list);
    // QComboBox does not take ownership of a model set this way, so closing the window leaves the
    // list's model alone. The current row is set after the model, since setting a model resets it.
    combo->setModel(model);
    combo->setCurrentIndex(valueListIndex(list, current.toInt()));
    if (valueListWidth(list) > style.listPopupFrom)
        combo->view()->setFixedWidth(valueListWidth(list));
    // setFixedSize gave the combo 120 as both least and greatest width; this moves the upper bound
    // alone.
    if (style.listMaxWidth > 0) {
        combo->setMaximumWidth(style.listMaxWidth);
        combo->setMaximumHeight(22);
    }
    QObject::connect(combo, SIGNAL(activated(int)), receiver, SLOT(changeValueList(int)));
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(p.ParPromt));
    row->addWidget(combo);
    grid.layout->addLayout(row, grid.rows++, 0, 1, 2);
    return true;
}

// Runs at the end of editing, which QLineEdit reports on Enter and again when the focus leaves. On
// false the number behind value is not touched, so the caller must not use it then.
bool acceptRealEntry(QLineEdit *edit, double *value)
{
    const QString prompt = edit->property("ParPromt").toString();
    const QString minimum = edit->property("MinValue").toString();
    const QString maximum = edit->property("MaxValue").toString();
    // A real parameter has always been read with the C library's form, exponent included.
    const brv::NumberRange range = brv::storedBoundsRange(minimum, maximum, brv::kAnyDecimals).withExponent();
    const QString previousText = lastAccepted(edit);
    // Leaving the field unchanged (also when a message box takes the focus) records nothing.
    const QString typed = edit->text();
    // Texts are compared, not numbers: another way of writing the same number is still read, put
    // into the usual form and reported as an entry.
    if (typed == previousText)
        return false;
    const brv::TypedNumber number = brv::readTypedNumber(typed, range);
    if (number.read()) {
        *value = number.value;
        // Both the property and the text are renewed, so the next end of editing finds them equal
        // and does not report the same entry twice.
        edit->setProperty("DefValue", number.value);
        edit->setText(brv::typedNumberText(number.value));
        return true;
    }
    const brv::RefusalWords words = parameterWords(prompt, minimum, maximum, range);
    // The parameter's own wording comes first. If it has none for this outcome, the general
    // refusal is built, with the hint about changing the limits added for a number out of range.
    QString problem = brv::ownRefusalWords(typed, range, number.outcome, words);
    if (problem.isEmpty()) {
        problem = brv::typedNumberRefusal(prompt, typed, range, number.outcome, &previousText);
        if (number.outcome == brv::TypedOutcome::OutOfRange)
            problem += QStringLiteral("\nДля изменения пределов используйте Базу прототипов.");
    }
    QMessageBox box(QMessageBox::Information, words.title, problem);
    box.addButton(QStringLiteral("Исправить"), QMessageBox::AcceptRole);
    // The text goes back before the box, so that losing the focus to it finds the last
    // accepted value and asks no second time.
    edit->setText(previousText);
    box.exec();
    return false;
}

QGroupBox *newSceneMaterialsBox()
{
    auto *box = new QGroupBox(QStringLiteral("Материалы сцены"));
    box->setObjectName(QStringLiteral("sceneMaterials"));
    auto *grid = new QGridLayout;
    // Attributes fill the grid row by row: attribute 1 goes to row 0, column 0, and attribute 6 to
    // row 2, column 1.
    for (int attribute = 1; attribute <= 8; ++attribute)
        grid->addWidget(new AttributeColorWidget(attribute, true), (attribute - 1) / 2, (attribute - 1) % 2);
    box->setLayout(grid);
    return box;
}

// The window must already hold its content widget at its final size, because that size is read
// here once.
void fitToScreen(QScrollArea *window)
{
    const QSize content = window->widget()->size();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int W = screen.width(), H = screen.height();
    // On a screen 1040 high, content of 800 gives a window of 805. Content of 941 or more gives
    // 940, and the width then grows by 20 instead of 5 to leave room for the vertical scroll bar.
    if (content.height() < H - 99)
        window->setFixedSize(content.width() + 5, content.height() + 5);
    else
        window->setFixedSize(content.width() + 20, H - 100);
    // The window sits a little left of and above the middle: 605 wide on a screen of 1920, it
    // starts at 657 - 5 = 652.
    window->move((W - window->width()) / 2 - 5, (H - window->height()) / 2 - 20);
}

} // namespace protodialogs
