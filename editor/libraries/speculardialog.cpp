/*
 * Builds the four tick boxes from a text of modes and reads them back in the same order on OK. Box
 * i stands for character i, so "0110" ticks the second and third. Cancel goes straight to reject
 * and leaves modeString empty.
 */
#include "editor/libraries/speculardialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

SpecularDialog::SpecularDialog(const QString &modes, const bool &readOnly) : QDialog(nullptr)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SpecularDialog::execandquit);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    const char *texts[4] = {"Окружение", "Диффузия", "Зеркало", "Эмиссия"};
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromUtf8(texts[i]), this);
        // A missing character counts as off.
        m_boxes[i]->setChecked(modes.mid(i, 1) == QLatin1String("1"));
        m_boxes[i]->setEnabled(!readOnly);
        layout->addWidget(m_boxes[i]);
    }
    layout->addWidget(buttons);
    setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/colors.png")));
    setWindowTitle(QStringLiteral("Режимы отражения"));
}

void SpecularDialog::execandquit()
{
    // Cleared first, because the loop appends: a second accept would otherwise leave eight
    // characters.
    modeString.clear();
    for (QCheckBox *box : m_boxes)
        modeString += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    accept();
}
