#include "editor/dialogs/colordialog.h"

#include "editor/dialogs/fullresult.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

Simple_Result::Simple_Result(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SimpleResult"));
    auto *vl = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Просмотр"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *hl3 = new QHBoxLayout(group);
    m_label = new QLabel(group);
    m_label->setObjectName(QStringLiteral("labresult"));
    m_label->setFixedSize(140, 140);
    m_label->setAlignment(Qt::AlignCenter);
    hl3->addWidget(m_label);
    vl->addWidget(group);
}

void Simple_Result::setColor(const QColor &colour)
{
    QPixmap pixmap(m_label->width(), m_label->height());
    pixmap.fill(colour);
    m_label->setPixmap(pixmap);
}

Color_Dialog::Color_Dialog(const bool &simple) : QDialog(nullptr), m_simple(simple)
{
    setObjectName(QStringLiteral("Color_Dialog"));
    setWindowTitle(QStringLiteral("Выбор цвета"));
    setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/colors.png")));
    setFixedSize(600, 420);
    auto *vl = new QVBoxLayout(this);
    m_hl1 = new QHBoxLayout;
    m_hl1->setObjectName(QStringLiteral("hl1"));
    m_grid = new QGridLayout;
    m_grid->setObjectName(QStringLiteral("gridLay"));
    m_hl1->addStretch();
    m_hl1->addLayout(m_grid);
    vl->addLayout(m_hl1);

    m_hue = spin("spin_hue", 359);
    m_hue->setWrapping(true);
    m_saturation = spin("spin_saturation", 255);
    m_value = spin("spin_value", 255);
    m_red = spin("spin_red", 255);
    m_green = spin("spin_green", 255);
    m_blue = spin("spin_blue", 255);
    const auto row = [this](int r, const QString &left, QSpinBox *a, const QString &right, QSpinBox *b) {
        m_grid->addWidget(new QLabel(left, this), r, 0);
        m_grid->addWidget(a, r, 1);
        m_grid->addWidget(new QLabel(right, this), r, 2);
        m_grid->addWidget(b, r, 3);
    };
    row(0, QStringLiteral("Тон:"), m_hue, QStringLiteral("Красный:"), m_red);
    row(1, QStringLiteral("Нас:"), m_saturation, QStringLiteral("Зеленый:"), m_green);
    row(2, QStringLiteral("Ярк:"), m_value, QStringLiteral("Синий:"), m_blue);
    auto *hex = new QHBoxLayout;
    hex->addWidget(new QLabel(QStringLiteral("HTML:"), this));
    m_hex = new QLineEdit(this);
    m_hex->setObjectName(QStringLiteral("edit_hex"));
    hex->addWidget(m_hex);
    m_grid->addLayout(hex, 4, 0, 1, 4);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    vl->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QSpinBox *s : {m_red, m_green, m_blue})
        connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, &Color_Dialog::set_rgb);
    for (QSpinBox *s : {m_hue, m_saturation, m_value})
        connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, &Color_Dialog::set_hsv);
    connect(m_hex, &QLineEdit::editingFinished, this, &Color_Dialog::on_edit_hex_editingFinished);

    if (simple) {
        resultPane = new Simple_Result(this);
    } else {
        auto *pane = new Full_Result(this);
        resultPane = pane;
        connect(pane, &Full_Result::colorChangedF, this, &Color_Dialog::setColor);
        connect(pane, &Full_Result::addExtWidget, this, &Color_Dialog::addRightWidget);
        connect(pane, &Full_Result::removeExtWidget, this, &Color_Dialog::removeRightWidget);
    }
    m_grid->addWidget(resultPane, 6, 0, 1, 4);
}

QSpinBox *Color_Dialog::spin(const char *name, int maximum)
{
    auto *s = new QSpinBox(this);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, maximum);
    return s;
}

QColor Color_Dialog::color() const
{
    return m_colour;
}

void Color_Dialog::setColor(QColor c)
{
    m_colour = c.toRgb();
    m_colour.setAlpha(255);
    update_widgets();
}

void Color_Dialog::update_widgets()
{
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *w : children)
        w->blockSignals(true);
    m_red->setValue(m_colour.red());
    m_green->setValue(m_colour.green());
    m_blue->setValue(m_colour.blue());
    m_hue->setValue(qMax(0, m_colour.hsvHue()));
    m_saturation->setValue(m_colour.hsvSaturation());
    m_value->setValue(m_colour.value());
    m_hex->setText(m_colour.name());
    if (m_simple)
        static_cast<Simple_Result *>(resultPane)->setColor(m_colour);
    else
        static_cast<Full_Result *>(resultPane)->setColor(m_colour);
    for (QWidget *w : children)
        w->blockSignals(false);
}

void Color_Dialog::set_hsv()
{
    m_colour = QColor::fromHsv(m_hue->value(), m_saturation->value(), m_value->value(), 255).toRgb();
    update_widgets();
}

void Color_Dialog::set_rgb()
{
    m_colour = QColor(m_red->value(), m_green->value(), m_blue->value());
    update_widgets();
}

void Color_Dialog::on_edit_hex_editingFinished()
{
    const QString text = m_hex->text().trimmed().remove(QLatin1Char('#'));
    if (text.isEmpty())
        return;
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9a-fA-F]+$"));
    if (!hexDigits.match(text).hasMatch()) {
        QColor named;
        named.setNamedColor(text);
        if (named.isValid()) {
            setColor(named);
            return;
        }
    }
    // Hexadecimal components: three digits are doubled, shorter texts are padded with 0;
    // a pair that is no number counts as 0.
    QString digits = text;
    if (digits.size() == 3)
        digits = QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
    else if (digits.size() < 6)
        digits = digits.leftJustified(6, QLatin1Char('0'));
    int parts[3];
    for (int i = 0; i < 3; ++i)
        parts[i] = digits.mid(2 * i, 2).toInt(nullptr, 16);
    setColor(QColor(parts[0], parts[1], parts[2]));
}

void Color_Dialog::addRightWidget(QWidget *w)
{
    if (m_rightWidget)
        return;
    m_rightWidget = w;
    setMaximumWidth(800);
    setMinimumWidth(800);
    m_hl1->addWidget(w);
}

void Color_Dialog::removeRightWidget()
{
    if (!m_rightWidget)
        return;
    m_hl1->removeWidget(m_rightWidget);
    delete m_rightWidget;
    m_rightWidget = nullptr;
    setMinimumWidth(550);
    setMaximumWidth(550);
}
