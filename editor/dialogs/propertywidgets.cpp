/*
 * Builds four small editors and keeps what the user enters until the owner asks for it. The two
 * number widgets hold a first and a current value: when a field finishes editing, its text goes
 * through typedField, and an accepted number becomes the current one, so the text on screen is not
 * what the owner gets back. The name and colour widgets compare with what they loaded and write to
 * the document only in apply. All four set up their frame through framedGroup.
 */
#include "editor/dialogs/propertywidgets.h"

#include "common/typednumber.h"
#include "tablekit/numberfields.h"
#include "tablekit/smallwidgets.h"
#include "editor/core/objectlayout.h"
#include "editor/dialogs/colordialog.h"
#include "editor/modeling/modelcommon.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <TDataStd_AsciiString.hxx>
#include <TPrsStd_AISPresentation.hxx>

#include <cmath>

namespace {

// A difference up to this size is no change: 25.00000005 against 25 counts as unchanged, 25.001 as
// changed.
constexpr double ChangeTolerance = 1e-7;

// A number as its field shows it: six significant digits (all of the whole part), a decimal
// comma, never an exponent, which the field would not take back.
QString formatted(double value)
{
    // With 'g' and six digits 12.5 gives "12.5", shown as "12,5", but 1234567 gives "1.23457e+06".
    // The letter "e" is the test for that second case, which is handed to typedNumberText instead.
    const QString six = QString::number(value, 'g', 6);
    return six.contains(QLatin1Char('e')) ? brv::typedNumberText(value) : QString(six).replace(QLatin1Char('.'), QLatin1Char(','));
}

// What the fields take: coordinates of either sign, diameters not below 0, in millimetres,
// with an exponent as these fields have always read one ("1e3").
const brv::NumberRange kCoordinate =
    brv::NumberRange::real(-brv::kMostTypedValue, brv::kMostTypedValue, brv::kAnyDecimals).withExponent();
const brv::NumberRange kDiameter = brv::NumberRange::real(0, brv::kMostTypedValue, brv::kAnyDecimals).withExponent();

// The field's name in a refusal: its caption without the colon.
QString fieldName(const QString &caption)
{
    // Blanks are trimmed first, otherwise a caption such as "Диаметр: " would not end in its colon
    // and would keep it.
    QString name = caption.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

// The widget's frame: a vertical layout (margins 2, spacing 5) with one group box whose
// own layout is returned through inner.
QGroupBox *framedGroup(QWidget *owner, const char *widgetName, const QSize &size,
                       const char *layoutName, const char *groupName, const QString &title)
{
    owner->setObjectName(QLatin1String(widgetName));
    // Closing the widget itself deletes it, so a pointer to it must not be used after close().
    owner->setAttribute(Qt::WA_DeleteOnClose);
    owner->resize(size);
    auto *vl = new QVBoxLayout(owner);
    vl->setObjectName(QLatin1String(layoutName));
    vl->setContentsMargins(2, 2, 2, 2);
    vl->setSpacing(5);
    auto *group = new QGroupBox(title, owner);
    group->setObjectName(QLatin1String(groupName));
    vl->addWidget(group);
    return group;
}

// Constructing the layout with the group installs it there. A widget takes one layout, so call
// this once for each group.
template <class Layout> Layout *innerLayout(QGroupBox *group, const char *name)
{
    auto *layout = new Layout(group);
    layout->setObjectName(QLatin1String(name));
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(5);
    return layout;
}

// The name for refusals travels with the edit as a dynamic property that typedField reads back, so
// one slot can serve several fields.
QLineEdit *numberField(QWidget *owner, const char *name, double value, const QString &field)
{
    auto *edit = new QLineEdit(formatted(value), owner);
    edit->setObjectName(QLatin1String(name));
    edit->setProperty("NumberField", field);
    return edit;
}

// The number typed into the field, through the one reader of typed numbers; a refusal is
// said and the field shows `kept` again.
bool typedField(QLineEdit *edit, const brv::NumberRange &range, double kept, double *value)
{
    // Unchanged text is left unread because it may show fewer digits than the number behind it. A
    // held 12.3456789 is shown as "12,3457"; merely leaving the field must not turn it into
    // 12.3457.
    const QString keptText = formatted(kept);
    if (edit->text() == keptText)
        return false;
    if (brv::takeTypedNumber(edit, edit->property("NumberField").toString(), edit->text(), range, value, &keptText))
        return true;
    // Only the text has to be put back, since callers take the number over on true alone. setText
    // does not emit editingFinished, so the slot is not run again.
    edit->setText(keptText);
    return false;
}

} // namespace

// ---- NameWidget ---------------------------------------------------------------------

NameWidget::NameWidget(const TDF_Label &nameLabel) : QWidget(nullptr), m_label(nameLabel)
{
    QGroupBox *group = framedGroup(this, "NameWidget", QSize(524, 172), "vl1", "NameGroup",
                                   QStringLiteral("Имя объекта"));
    auto *vl2 = innerLayout<QVBoxLayout>(group, "vl2");
    Handle(TDataStd_AsciiString) text;
    // A null label or a missing attribute leaves m_loaded empty and the field blank. The
    // attribute's bytes are decoded as UTF-8, so a name may hold letters outside ASCII.
    if (!m_label.IsNull() && m_label.FindAttribute(TDataStd_AsciiString::GetID(), text))
        m_loaded = QString::fromUtf8(text->Get().ToCString());
    m_edit = new QLineEdit(m_loaded, group);
    m_edit->setObjectName(QStringLiteral("NameEdit"));
    vl2->addWidget(m_edit);
}

void NameWidget::apply()
{
    // The comparison uses the text as loaded, so a stored name that already contains a blank keeps
    // it until the user edits the field.
    if (m_edit->text() == m_loaded)
        return;
    QString name = m_edit->text();
    // Each blank gets its own underscore: "Shaft left 2" is stored as "Shaft_left_2", and two
    // blanks in a row become two underscores.
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    setTextAt(m_label, {}, name);
}

QString NameWidget::refusal() const
{
    // An unedited name is not judged, even if the document already held one that would now be
    // refused. apply makes no such check of its own, so the owner has to ask for the refusal
    // first.
    if (m_edit->text() == m_loaded)
        return QString();
    const QString reason = unstorableTextReason(m_edit->text());
    return reason.isEmpty() ? QString() : unstorableTextRefusal(m_edit->text(), reason);
}

// ---- XYZWidget ----------------------------------------------------------------------

XYZWidget::XYZWidget(const double &x, const double &y, const double &z, const QString &title)
    : QWidget(nullptr), m_initial{x, y, z}, m_current{x, y, z}
{
    QGroupBox *group = framedGroup(this, "XYZWidget", QSize(332, 145), "vl", "XYZGroup", title);
    auto *gl = innerLayout<QGridLayout>(group, "gl");
    static const char *const labels[3] = {"X", "Y", "Z"};
    static const char *const edits[3] = {"XEdit", "YEdit", "ZEdit"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(QLatin1String(labels[i]) + QLatin1Char(':'), group);
        label->setObjectName(QLatin1String(labels[i]));
        gl->addWidget(label, i, 0);
        // A refusal names both the point and the axis: the title "Центр:" and the label "X" give
        // "Центр X".
        m_edits[i] = numberField(group, edits[i], m_current[i], fieldName(title) + QLatin1Char(' ') + QLatin1String(labels[i]));
        gl->addWidget(m_edits[i], i, 1);
        connect(m_edits[i], &QLineEdit::editingFinished, this, &XYZWidget::valueChanged);
    }
}

// Compares with the values the widget was built with, not with the previous edit: starting at 10,
// typing 12 and then 10 again counts as unchanged.
bool XYZWidget::isChanged() const
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(m_current[i] - m_initial[i]) > ChangeTolerance)
            return true;
    return false;
}

// Gives the last accepted numbers, not the displayed text, so a coordinate nobody edited comes
// back with all the digits the constructor received.
void XYZWidget::values(double &x, double &y, double &z) const
{
    x = m_current[0];
    y = m_current[1];
    z = m_current[2];
}

void XYZWidget::valueChanged()
{
    // All three fields share this slot, and sender() tells which one finished. It is null when the
    // slot is called directly, and then nothing is read.
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    // Z is found by elimination, so a further field would need its own test here.
    const int i = edit == m_edits[0] ? 0 : edit == m_edits[1] ? 1 : 2;
    // Text that is no number ("inf" and "nan" included) is refused and gives the last good
    // value back.
    double value = 0.0;
    if (typedField(edit, kCoordinate, m_current[i], &value))
        m_current[i] = value;
}

// ---- DiamWidget ---------------------------------------------------------------------

DiamWidget::DiamWidget(const double &value, const QString &title)
    : QWidget(nullptr), m_initial(value), m_current(value)
{
    QGroupBox *group = framedGroup(this, "DiamWidget", QSize(332, 145), "vl", "DiamGroup", title);
    auto *gl = innerLayout<QGridLayout>(group, "gl");
    m_edit = numberField(group, "DiamEdit", value, fieldName(title));
    gl->addWidget(m_edit, 0, 0);
    connect(m_edit, &QLineEdit::editingFinished, this, &DiamWidget::valueChanged);
}

bool DiamWidget::isChanged() const
{
    return std::fabs(m_current - m_initial) > ChangeTolerance;
}

double DiamWidget::value() const
{
    return m_current;
}

void DiamWidget::valueChanged()
{
    // A negative diameter is refused, never taken as its size.
    double value = 0.0;
    // m_current moves only on true: typing -5 leaves the old diameter in force, and typedField
    // shows it again.
    if (typedField(m_edit, kDiameter, m_current, &value))
        m_current = value;
}

// ---- LineColorWidget ----------------------------------------------------------------

LineColorWidget::LineColorWidget(const TDF_Label &object) : QWidget(nullptr), m_object(object)
{
    QGroupBox *group = framedGroup(this, "ColorWidget", QSize(606, 226), "vl2", "LineColorGroup",
                                   QStringLiteral("Цвет линий"));
    auto *hl = new QHBoxLayout(group);
    hl->setObjectName(QStringLiteral("hl"));
    hl->setContentsMargins(2, 2, 2, 2);
    hl->setSpacing(5);
    m_swatch = new QLabel(group);
    m_swatch->setObjectName(QStringLiteral("lineColor"));
    // At two pixels high the swatch looks like a line drawn in the colour.
    m_swatch->setFixedSize(50, 2);
    // Without this the label would not paint the Window colour that showSwatch puts into its
    // palette.
    m_swatch->setAutoFillBackground(true);
    hl->addWidget(m_swatch);
    auto *button = new QToolButton(group);
    button->setObjectName(QStringLiteral("changeColor"));
    button->setText(QStringLiteral("..."));
    hl->addWidget(button);
    hl->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // The zeros mean black for any component that edgeColour leaves unset. Initial and current
    // colour start equal, so an untouched widget writes nothing.
    int red = 0, green = 0, blue = 0;
    edgeColour(m_object, &red, &green, &blue);
    m_initial[0] = m_current[0] = red;
    m_initial[1] = m_current[1] = green;
    m_initial[2] = m_current[2] = blue;
    showSwatch();

    // The filter lives as long as the swatch it watches.
    auto *filter = new MouseKeyClicked(m_swatch);
    m_swatch->installEventFilter(filter);
    connect(filter, QOverload<QObject *>::of(&MouseKeyClicked::KeyPressed), this, &LineColorWidget::setColor);
    connect(button, &QToolButton::clicked, this, &LineColorWidget::setColor);
}

QColor LineColorWidget::currentColor() const
{
    return QColor(m_current[0], m_current[1], m_current[2], 255);
}

void LineColorWidget::showSwatch()
{
    QPalette palette = m_swatch->palette();
    palette.setColor(QPalette::Window, currentColor());
    m_swatch->setPalette(palette);
}

// Runs from both the swatch and the button. It moves only m_current and the swatch; the document
// keeps its colour until apply, and a cancelled dialog changes neither.
void LineColorWidget::setColor()
{
    auto *dialog = new Color_Dialog(true);
    dialog->setColor(currentColor());
    if (dialog->exec() == QDialog::Accepted) {
        const QColor chosen = dialog->color();
        m_current[0] = chosen.red();
        m_current[1] = chosen.green();
        m_current[2] = chosen.blue();
        showSwatch();
    }
    // exec returns once the dialog is finished, and the chosen colour has been read by now, so it
    // can be deleted here.
    delete dialog;
}

void LineColorWidget::apply()
{
    if (m_current[0] == m_initial[0] && m_current[1] == m_initial[1] && m_current[2] == m_initial[2])
        return;
    Handle(TPrsStd_AISPresentation) presentation;
    // An object without a presentation has nothing to recolour on screen, but its colour is still
    // stored below.
    if (m_object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation))
        modeling::setPresentationColour(presentation, m_current[0], m_current[1], m_current[2]);
    setEdgeColour(m_object, m_current[0], m_current[1], m_current[2]);
}
