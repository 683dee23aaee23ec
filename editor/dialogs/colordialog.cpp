/*
 * Keeps one colour, held by the wheel, in step with the editors that show it. An edit reaches the
 * wheel first and ends in update_widgets, which copies the wheel back into the spin boxes, slider,
 * HTML field and result pane with the children's signals blocked, so that a refresh starts no new
 * edit. Dropped, picked and named colours come in through setColor; red, green, blue and
 * hexadecimal input goes through applyRgbSpins. The constructor fills in no colour, so a caller
 * that wants the fields filled calls setColor first, and reads color() afterwards.
 */
#include "editor/dialogs/colordialog.h"

#include "tablekit/numberfields.h"
#include "editor/dialogs/colorwheel.h"
#include "editor/dialogs/fullresult.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A colour name the user typed or dropped; invalid when the text names no colour.
QColor namedColour(const QString &text)
{
    QColor colour;
    colour.setNamedColor(text);
    return colour;
}

} // namespace

Simple_Result::Simple_Result(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SimpleResult"));
    setWindowTitle(QStringLiteral("Form"));
    resize(178, 191);
    auto *vl = new QVBoxLayout(this);
    vl->setObjectName(QStringLiteral("vl"));
    auto *group = new QGroupBox(QStringLiteral("Просмотр"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *hl3 = new QHBoxLayout(group);
    hl3->setObjectName(QStringLiteral("hl3"));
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
    setAcceptDrops(true);
    auto *vl = new QVBoxLayout(this);
    vl->setObjectName(QStringLiteral("verticalLayout"));
    vl->setSpacing(6);
    vl->setContentsMargins(11, 11, 11, 11);

    m_hl1 = new QHBoxLayout;
    m_hl1->setObjectName(QStringLiteral("hl1"));
    m_hl1->setSpacing(6);
    m_wheel = new Color_Wheel(this);
    m_wheel->setObjectName(QStringLiteral("wheel"));
    m_wheel->setFixedSize(280, 280);
    m_hl1->addWidget(m_wheel);
    m_slider = new Gradient_Slider(this);
    m_slider->setObjectName(QStringLiteral("slide_value"));
    m_slider->setOrientation(Qt::Vertical);
    m_slider->setRange(0, 255);
    m_slider->setMinimumSize(0, 280);
    m_slider->setMaximumHeight(280);
    m_hl1->addWidget(m_slider);
    m_hl1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_grid = new QGridLayout;
    m_grid->setObjectName(QStringLiteral("gridLay"));
    m_grid->setSpacing(6);
    m_hl1->addLayout(m_grid);
    vl->addLayout(m_hl1);

    m_hue = spin("spin_hue", QStringLiteral("Тон"), 359);
    // Hue stops at 359 and wraps, because 360 is the same angle as 0: a step up from 359 gives 0.
    m_hue->setWrapping(true);
    m_saturation = spin("spin_saturation", QStringLiteral("Насыщенность"), 255);
    m_value = spin("spin_value", QStringLiteral("Яркость"), 255);
    m_red = spin("spin_red", QStringLiteral("Красный"), 255);
    m_green = spin("spin_green", QStringLiteral("Зеленый"), 255);
    m_blue = spin("spin_blue", QStringLiteral("Синий"), 255);
    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto row = [this, &label](int r, const char *leftName, const QString &left, QSpinBox *a,
                                    const char *rightName, const QString &right, QSpinBox *b) {
        m_grid->addWidget(label(leftName, left), r, 0);
        m_grid->addWidget(a, r, 1);
        m_grid->addWidget(label(rightName, right), r, 2);
        m_grid->addWidget(b, r, 3);
    };
    row(0, "labHue", QStringLiteral("Тон:"), m_hue, "labR", QStringLiteral("Красный:"), m_red);
    row(1, "labS", QStringLiteral("Нас:"), m_saturation, "labG", QStringLiteral("Зеленый:"), m_green);
    row(2, "labV", QStringLiteral("Ярк:"), m_value, "labB", QStringLiteral("Синий:"), m_blue);
    m_grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0, 1, 4);
    auto *hex = new QHBoxLayout;
    hex->setObjectName(QStringLiteral("horizontalLayout"));
    hex->addWidget(label("labH", QStringLiteral("HTML:")));
    m_hex = new QLineEdit(this);
    m_hex->setObjectName(QStringLiteral("edit_hex"));
    hex->addWidget(m_hex);
    m_grid->addLayout(hex, 4, 0, 1, 4);
    m_grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0, 1, 4);

    auto *hl = new QHBoxLayout;
    hl->setObjectName(QStringLiteral("hl"));
    hl->setSpacing(6);
    auto *pick = new QPushButton(QStringLiteral("Взять цвет с экрана"), this);
    pick->setObjectName(QStringLiteral("button_pick"));
    hl->addWidget(pick);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    hl->addWidget(buttons);
    vl->addLayout(hl);

    QWidget *order[] = {m_red, m_green, m_blue, buttons, m_hue, m_saturation, m_value, pick, m_slider, m_hex};
    for (size_t i = 1; i < sizeof order / sizeof *order; ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_slider, &QSlider::valueChanged, this, &Color_Dialog::set_hsv);
    connect(m_wheel, &Color_Wheel::colorSelected, this, &Color_Dialog::update_widgets);
    for (QSpinBox *s : {m_red, m_green, m_blue})
        connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, &Color_Dialog::set_rgb);
    // m_value is not in this loop because it drives the slider, whose valueChanged then calls
    // set_hsv. That slot reads the value from the slider, so a direct link could run it before the
    // slider has followed.
    for (QSpinBox *s : {m_hue, m_saturation})
        connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, &Color_Dialog::set_hsv);
    connect(m_value, QOverload<int>::of(&QSpinBox::valueChanged), m_slider, &QSlider::setValue);
    connect(m_hex, &QLineEdit::editingFinished, this, &Color_Dialog::on_edit_hex_editingFinished);
    connect(m_hex, &QLineEdit::textEdited, this, &Color_Dialog::on_edit_hex_textEdited);
    connect(pick, &QPushButton::clicked, this, &Color_Dialog::on_button_pick_clicked);

    // The pane's class must agree with m_simple: update_widgets casts resultPane by that flag
    // alone, without a run-time check.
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

QSpinBox *Color_Dialog::spin(const char *name, const QString &field, int maximum)
{
    auto *s = new brv::WholeNumberBox(field, 0, maximum, this);
    s->setObjectName(QLatin1String(name));
    return s;
}

QColor Color_Dialog::color() const
{
    // Whole 8-bit components, as every caller stores them.
    const QColor c = m_wheel->color();
    return QColor(c.red(), c.green(), c.blue());
}

void Color_Dialog::setColor(QColor c)
{
    // The wheel emits nothing when set from code, so the other editors are refreshed explicitly.
    // Any alpha in c is lost, since the wheel stores only hue, saturation and value.
    m_wheel->setColor(c);
    update_widgets();
}

void Color_Dialog::update_widgets()
{
    // The list covers all descendants, including the result pane and an open right-hand panel, so
    // neither the spin boxes nor Full_Result can call back into set_rgb, set_hsv or setColor while
    // some fields still show the old colour. The dialog itself is not in the list.
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *w : children)
        w->blockSignals(true);
    const QColor c = color();
    m_red->setValue(c.red());
    m_green->setValue(c.green());
    m_blue->setValue(c.blue());
    // Hue and saturation come from the wheel and not from c, because an RGB black or grey has lost
    // them: at value 0 the wheel can still hold hue 0.5, shown as 180.
    m_hue->setValue(qRound(m_wheel->hue() * 360));
    m_saturation->setValue(qRound(m_wheel->saturation() * 255));
    m_slider->setValue(qRound(m_wheel->value() * 255));
    m_value->setValue(m_slider->value());
    // A vertical slider has its maximum at the top, so the first colour is the current hue and
    // saturation at full value and the last one the same at value 0, which is black.
    m_slider->setFirstColor(QColor::fromHsvF(m_wheel->hue(), m_wheel->saturation(), 1, 1));
    m_slider->setLastColor(QColor::fromHsvF(m_wheel->hue(), m_wheel->saturation(), 0, 1));
    m_hex->setText(c.name());
    if (m_simple)
        static_cast<Simple_Result *>(resultPane)->setColor(c);
    else
        static_cast<Full_Result *>(resultPane)->setColor(c);
    for (QWidget *w : children)
        w->blockSignals(false);
}

void Color_Dialog::set_hsv()
{
    if (signalsBlocked())
        return;
    m_wheel->setColor(QColor::fromHsv(m_hue->value(), m_saturation->value(), m_slider->value(), 255));
    update_widgets();
}

void Color_Dialog::set_rgb()
{
    if (signalsBlocked())
        return;
    applyRgbSpins();
}

void Color_Dialog::applyRgbSpins()
{
    // With hue 200 shown and all three boxes at 100, the plain RGB colour has no hue and the wheel
    // would jump to 0; rebuilt as HSV (200, 0, 100) it stays at 200.
    QColor c(m_red->value(), m_green->value(), m_blue->value(), 255);
    // A grey keeps the hue shown instead of falling back to red.
    if (c.hsvSaturation() == 0)
        c = QColor::fromHsv(m_hue->value(), 0, c.value(), 255);
    m_wheel->setColor(c);
    update_widgets();
}

void Color_Dialog::applyHexText()
{
    const QString text = m_hex->text().trimmed().remove(QLatin1Char('#'));
    if (text.isEmpty())
        return;
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9a-fA-F]+$"));
    // Text made only of hexadecimal digits is not looked up as a name. Anything else is tried as a
    // name first and falls through to the digit rules when it names no colour, so "r" is read as
    // "r00000" and gives black.
    if (!hexDigits.match(text).hasMatch()) {
        const QColor named = namedColour(text);
        if (named.isValid()) {
            setColor(named);
            return;
        }
    }
    // Hexadecimal components: three digits are doubled, shorter texts are padded with 0,
    // only the first six count; a pair that is no number counts as 0.
    QString digits = text;
    // For example "f80" becomes "ff8800", that is 255, 136, 0, and "1a" becomes "1a0000", that is
    // 26, 0, 0.
    if (digits.size() == 3)
        digits = QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
    else if (digits.size() < 6)
        digits = digits.leftJustified(6, QLatin1Char('0'));
    // A setValue that changes a box runs set_rgb at once, with the later boxes still old, and that
    // rewrites m_hex; the parts are therefore cut from the local copy and not read from the field
    // again.
    m_red->setValue(digits.mid(0, 2).toInt(nullptr, 16));
    m_green->setValue(digits.mid(2, 2).toInt(nullptr, 16));
    m_blue->setValue(digits.mid(4, 2).toInt(nullptr, 16));
    // When the boxes already held these values no valueChanged came, so this call is what turns a
    // field reading "f00" into "#ff0000".
    if (!signalsBlocked())
        applyRgbSpins();
}

void Color_Dialog::on_edit_hex_editingFinished()
{
    applyHexText();
}

void Color_Dialog::on_edit_hex_textEdited(QString arg1)
{
    // The field keeps what is being typed; only leaving it shows the six-digit form.
    const int cursor = m_hex->cursorPosition();
    applyHexText();
    // setText emits no textEdited, so putting the typed text back does not re-enter this slot. It
    // moves the cursor to the end, hence the position saved before.
    m_hex->setText(arg1);
    m_hex->setCursorPosition(cursor);
}

void Color_Dialog::on_button_pick_clicked()
{
    setCursor(Qt::CrossCursor);
    // The grab sends pointer events to the dialog even when the pointer is outside it, and
    // tracking delivers moves with no button held, so the colour follows the pointer until the
    // next release ends the pick.
    grabMouse();
    setMouseTracking(true);
    m_picking = true;
}

void Color_Dialog::pickScreenColor(int x, int y)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QImage pixel = screen->grabWindow(QApplication::desktop()->winId(), x, y, 1, 1).toImage();
    if (!pixel.isNull())
        setColor(pixel.pixelColor(0, 0));
}

void Color_Dialog::mouseMoveEvent(QMouseEvent *event)
{
    if (m_picking)
        pickScreenColor(qRound(event->screenPos().x()), qRound(event->screenPos().y()));
}

void Color_Dialog::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_picking)
        return;
    setCursor(Qt::ArrowCursor);
    pickScreenColor(qRound(event->screenPos().x()), qRound(event->screenPos().y()));
    m_picking = false;
    releaseMouse();
    setMouseTracking(false);
}

void Color_Dialog::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    // Qt delivers the drop only if the enter event was accepted, so text that names no colour is
    // refused here already.
    if (data->hasColor() || (data->hasText() && namedColour(data->text()).isValid()))
        event->acceptProposedAction();
}

void Color_Dialog::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasColor()) {
        setColor(data->colorData().value<QColor>());
        event->accept();
    } else if (data->hasText()) {
        const QColor named = namedColour(data->text());
        if (named.isValid()) {
            setColor(named);
            event->accept();
        }
    }
}

void Color_Dialog::addRightWidget(QWidget *w)
{
    if (m_rightWidget)
        return;
    // One panel at a time: a second request is ignored while one is open. The layout makes w a
    // child of the dialog, and removeRightWidget deletes it. Raising the maximum before the
    // minimum keeps the width range from being inverted; removal lowers them in the opposite
    // order.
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
