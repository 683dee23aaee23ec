/*
 * Lets the user define a rotation axis by two points and returns it by putting six numbers in
 * front of the caller's vector. The vector comes in with a centre in its first three places, which
 * the plane buttons read; the other three buttons use axes through the origin. The number behind
 * each field lives in its DefValue property: setAxis and ValueManualChanged store it, and
 * startRotate reads it instead of the text. Cancelling leaves the vector as it came.
 */
#include "editor/dialogs/rotatedialog.h"

#include "common/typednumber.h"
#include "tablekit/numberfields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The dynamic property that holds a field's last accepted coordinate, unrounded.
const char *const DefValue = "DefValue";

// A coordinate as its field shows it: two decimals after a comma.
QString fixed2(double value)
{
    return brv::typedNumberText(value, 2);
}

// A coordinate of the axis: the dialog has always read the C notation, an exponent among it
// ("1e3").
const brv::NumberRange kCoordinate =
    brv::NumberRange::real(-brv::kMostTypedValue, brv::kMostTypedValue, brv::kAnyDecimals).withExponent();

// The dialog's own words for a coordinate that is no number.
brv::RefusalWords coordinateWords()
{
    // Sets the title and the text for input that is no number; the other words keep what
    // RefusalWords starts with.
    brv::RefusalWords words;
    words.title = QStringLiteral("Ошибка");
    words.notNumber = QStringLiteral("Необходимо ввести число.");
    return words;
}

} // namespace

void showDialogError(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
    box.exec();
}

RotateDialog::RotateDialog(QVector<double> *axis)
    : QDialog(nullptr), m_axis(axis)
{
    // The dialog deletes itself on closing, so it has to be created with new. The vector behind
    // m_axis belongs to the caller and must outlive it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ось поворота"));
    setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/MainWindow.png")));

    auto *picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/Dialogs/Resurs/Dialogs/XYZ_rotate.png"))
                           .scaled(300, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    static const char *const labels[6] = {"X1: ", "Y1: ", "Z1: ", "X2: ", "Y2: ", "Z2: "};
    QGroupBox *groups[2] = {new QGroupBox(QStringLiteral("Начало оси:"), this),
                            new QGroupBox(QStringLiteral("Конец оси:"), this)};
    for (int g = 0; g < 2; ++g) {
        auto *row = new QHBoxLayout(groups[g]);
        // Fields 0 to 2 are the start point and 3 to 5 the end point, the same order as in setAxis
        // and startRotate.
        for (int i = g * 3; i < g * 3 + 3; ++i) {
            row->addWidget(new QLabel(QString::fromLatin1(labels[i]), groups[g]));
            m_edits[i] = new QLineEdit(groups[g]);
            m_edits[i]->setMaximumWidth(60);
            // The name used in a refusal drops the colons and the blank: "Начало оси:" and "X1: "
            // give "Начало оси X1".
            m_edits[i]->setProperty("NumberField", groups[g]->title().chopped(1) + QLatin1Char(' ')
                                                       + QString::fromLatin1(labels[i]).chopped(2));
            row->addWidget(m_edits[i]);
            connect(m_edits[i], &QLineEdit::editingFinished, this, &RotateDialog::ValueManualChanged);
        }
    }

    auto *choices = new QGridLayout;
    choices->addWidget(new QLabel(QStringLiteral("<FONT COLOR=#0000ff>Вращение вокруг оси:</FONT>"), this), 0, 0, 1, 3);
    const struct {
        const char *text;
        void (RotateDialog::*slot)();
        int row, column;
    } buttons[] = {
        {"Вокруг OX", &RotateDialog::RotateNearX, 1, 0},    {"Вокруг OY", &RotateDialog::RotateNearY, 1, 1},
        {"Вокруг OZ", &RotateDialog::RotateNearZ, 1, 2},    {"Плоскость XY", &RotateDialog::CoordXY, 3, 0},
        {"Плоскость YZ", &RotateDialog::CoordYZ, 3, 1},     {"Плоскость XZ", &RotateDialog::CoordXZ, 3, 2},
    };
    choices->addWidget(
        new QLabel(QStringLiteral("<FONT COLOR=#0000ff>Вращение относительно геометрического центра:</FONT>"), this), 2,
        0, 1, 3);
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.text), this);
        // Push buttons in a QDialog are auto-default, so Enter in a coordinate field would press
        // one. With this off, Enter just ends the edit.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.slot);
        choices->addWidget(button, b.row, b.column);
    }

    auto *column = new QVBoxLayout;
    column->addWidget(groups[0]);
    column->addWidget(groups[1]);
    column->addStretch();
    column->addLayout(choices);

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(column);

    auto *rotate = new QPushButton(QStringLiteral("Вращать"), this);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    rotate->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(rotate, &QPushButton::clicked, this, &RotateDialog::startRotate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(rotate);
    bottom->addWidget(cancel);
    bottom->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    // Runs last because it needs all six fields. It also gives each one its DefValue before
    // anything can read it.
    CoordXZ();
}

// Text and DefValue are set together and must stay so, because startRotate uses the property.
// setText does not emit editingFinished, so ValueManualChanged is not run.
void RotateDialog::setAxis(const double (&values)[6], bool integers)
{
    for (int i = 0; i < 6; ++i) {
        if (integers) {
            m_edits[i]->setText(QString::number(int(values[i])));
            m_edits[i]->setProperty(DefValue, int(values[i]));
        } else {
            // The field rounds and the property does not: 12.3456 is shown as "12,35", but the
            // axis is built with 12.3456.
            m_edits[i]->setText(fixed2(values[i]));
            m_edits[i]->setProperty(DefValue, values[i]);
        }
    }
}

void RotateDialog::CoordXY()
{
    // Turning within the XY plane means an axis parallel to Z: centre 10, 20, 30 gives the points
    // (10, 20, 30) and (10, 20, 31). value() returns 0 for a missing entry, so an empty vector
    // puts the axis at the origin.
    const double cx = m_axis->value(0), cy = m_axis->value(1), cz = m_axis->value(2);
    setAxis({cx, cy, cz, cx, cy, cz + 1}, false);
}

void RotateDialog::CoordXZ()
{
    const double cx = m_axis->value(0), cy = m_axis->value(1), cz = m_axis->value(2);
    // One unit along Y, the direction perpendicular to the XZ plane.
    setAxis({cx, cy, cz, cx, cy + 1, cz}, false);
}

void RotateDialog::CoordYZ()
{
    const double cx = m_axis->value(0), cy = m_axis->value(1), cz = m_axis->value(2);
    setAxis({cx, cy, cz, cx + 1, cy, cz}, false);
}

void RotateDialog::RotateNearX()
{
    // Passes through the origin and ignores the centre in m_axis, unlike the plane buttons.
    setAxis({0, 0, 0, 1, 0, 0}, true);
}

void RotateDialog::RotateNearY()
{
    setAxis({0, 0, 0, 0, 1, 0}, true);
}

void RotateDialog::RotateNearZ()
{
    setAxis({0, 0, 0, 0, 0, 1}, true);
}

void RotateDialog::ValueManualChanged()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    const double previous = edit->property(DefValue).toDouble();
    const QString kept = fixed2(previous);
    // Untouched text is not read back, or 12.3456 shown as "12,35" would become 12.35. A field
    // filled with whole numbers shows "1" against a kept "1,00", so it is read again and gives the
    // same 1.
    if (edit->text() == kept)
        return;
    double value = 0.0;
    if (brv::takeTypedNumber(edit, edit->property("NumberField").toString(), edit->text(), kCoordinate, &value, &kept,
                             coordinateWords())) {
        edit->setProperty(DefValue, value);
        return;
    }
    // DefValue still holds the previous coordinate, so restoring the text is enough.
    edit->setText(kept);
}

void RotateDialog::startRotate()
{
    double v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = m_edits[i]->property(DefValue).toDouble();
    const double length = std::sqrt((v[3] - v[0]) * (v[3] - v[0]) + (v[4] - v[1]) * (v[4] - v[1])
                                    + (v[5] - v[2]) * (v[5] - v[2]));
    // Only coinciding points give exactly zero, and they define no direction. The dialog stays
    // open with its values for correction.
    if (length == 0.0) {
        showDialogError(QStringLiteral("Вектор для поворота не может быть нулевой длины.\nИсправьте значения координат."));
        return;
    }
    // Prepending from last to first leaves the six in natural order before the old content: a
    // vector of cx, cy, cz becomes x1, y1, z1, x2, y2, z2, cx, cy, cz.
    for (int i = 5; i >= 0; --i)
        m_axis->prepend(v[i]);
    // Neither button calls accept, so the caller recognises a confirmed rotation by the six added
    // numbers.
    close();
}
