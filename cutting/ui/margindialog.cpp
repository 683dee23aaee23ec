/*
 * Edits the four trims of a sheet in a popup, either side by side or as one value for all sides.
 * The constructor reads the caller's four ints into the boxes and picks the mode from them,
 * StateFullChanged switches which boxes can be edited, and accept writes the result back through
 * the same pointers. Cancelling leaves the ints untouched, so the caller has to keep them alive as
 * long as the dialog is open.
 */
#include "cutting/ui/margindialog.h"

#include "tablekit/numberfields.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Limits a trim to whole numbers from 0 to 99999; setValue clamps to that range, so an incoming -5
// would be shown as 0.
QSpinBox *trimBox(const QString &name, const QString &field, QWidget *parent)
{
    auto *box = new brv::WholeNumberBox(field, 0, 99999, parent);
    box->setObjectName(name);
    box->setSingleStep(1);
    box->setMaximumWidth(50);
    return box;
}

} // namespace

// The pointers are kept and read at once, so none may be null.
MarginDialog::MarginDialog(int *left, int *right, int *top, int *bottom)
    : QDialog(nullptr, Qt::Popup), m_left(left), m_right(right), m_top(top), m_bottom(bottom)
{
    // The dialog deletes itself once closed, so it has to be created with new, and the caller
    // takes the result from its ints, not from the dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ListMargins"));
    setWindowTitle(QStringLiteral("ListMargins"));
    resize(250, 230);

    auto *group = new QGroupBox(QStringLiteral("Подрез листа"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *grid = new QGridLayout(group);
    leftM = trimBox(QStringLiteral("leftM"), QStringLiteral("Подрез слева"), group);
    rightM = trimBox(QStringLiteral("rightM"), QStringLiteral("Подрез справа"), group);
    topM = trimBox(QStringLiteral("topM"), QStringLiteral("Подрез сверху"), group);
    bottomM = trimBox(QStringLiteral("bottomM"), QStringLiteral("Подрез снизу"), group);
    const struct { const char *name; QString text; QSpinBox *box; } rows[] = {
        {"l1", QStringLiteral("Слева"), leftM},
        {"l2", QStringLiteral("Справа"), rightM},
        {"l3", QStringLiteral("Сверху"), topM},
        {"l4", QStringLiteral("Снизу"), bottomM},
    };
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(r.text, group);
        label->setObjectName(QLatin1String(r.name));
        grid->addWidget(label, row, 0);
        grid->addWidget(r.box, row, 1);
        ++row;
    }
    auto *line = new QFrame(group);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The fields fill rows 0 to 3, the line spans both columns of row 4, and the increment leaves
    // row 5 for the common trim.
    grid->addWidget(line, row++, 0, 1, 2);
    checkFull = new QCheckBox(QStringLiteral("Подрез со всех сторон"), group);
    checkFull->setObjectName(QStringLiteral("checkFull"));
    fullM = trimBox(QStringLiteral("fullM"), QStringLiteral("Подрез со всех сторон"), group);
    fullM->setFixedWidth(50);
    grid->addWidget(checkFull, row, 0);
    grid->addWidget(fullM, row, 1);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setCenterButtons(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &MarginDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each call continues from the second widget of the one before, so the calls have to stay in
    // this sequence to form one chain.
    setTabOrder(leftM, rightM);
    setTabOrder(rightM, topM);
    setTabOrder(topM, bottomM);
    setTabOrder(bottomM, checkFull);
    setTabOrder(checkFull, fullM);
    setTabOrder(fullM, buttonBox);

    // Four equal trims above zero open in the common mode: 10, 10, 10, 10 ticks the box and shows
    // 10 once. 10, 10, 10, 0 opens side by side, and so does 0, 0, 0, 0.
    if (*left == *right && *left == *top && *left == *bottom && *left > 0) {
        checkFull->setChecked(true);
        fullM->setValue(*left);
        // Called by hand because setChecked does not emit clicked, and the signal is linked only
        // further down.
        StateFullChanged(true);
    } else {
        leftM->setValue(*left);
        rightM->setValue(*right);
        topM->setValue(*top);
        bottomM->setValue(*bottom);
        fullM->setEnabled(false);
    }
    connect(checkFull, &QCheckBox::clicked, this, &MarginDialog::StateFullChanged);
}

// Switches editing only and copies no values: after trims of 5, 0, 0, 0, ticking the box leaves
// the common field at 0, and unticking it brings the four old numbers back into use.
void MarginDialog::StateFullChanged(bool checked)
{
    for (QSpinBox *box : {leftM, rightM, topM, bottomM})
        box->setEnabled(!checked);
    fullM->setEnabled(checked);
}

// Runs on OK only; Cancel goes to QDialog::reject and writes nothing.
void MarginDialog::accept()
{
    if (checkFull->isChecked()) {
        *m_left = *m_right = *m_top = *m_bottom = fullM->value();
    } else {
        *m_left = leftM->value();
        *m_right = rightM->value();
        *m_top = topM->value();
        *m_bottom = bottomM->value();
    }
    // Comes last because it closes the dialog, which may then be deleted; the boxes have been read
    // by now.
    QDialog::accept();
}
