#include "editor/dialogs/measuredialogs.h"

#include "common/typednumber.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/dialogs/rotatedialog.h"
#include "editor/modeling/objecttransformer.h"
#include "editor/script/measurecommand.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <gp_Mat.hxx>

#include <cmath>

namespace {

QString fixed6(double value)
{
    return QString::number(value, 'f', 6);
}

// The common start of every measuring dialog: no parent, deleted on close, title, icon.
void setUpWindow(QDialog *dialog, const QString &title, const QString &icon)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(QIcon(icon));
}

// The named object's shape; a warning box and a cleared *ok when there is no object of
// that name or it carries no shape (a group).
TopoDS_Shape measuredShape(const QString &name, const TDF_Label &root, bool *ok, TDF_Label *found = nullptr)
{
    const TDF_Label object = oldestObjectNamed(root, name);
    if (found)
        *found = object;
    QString error;
    TopoDS_Shape shape;
    if (object.IsNull())
        error = QStringLiteral("Объект с именем %1 не найден.").arg(name);
    else if ((shape = objectShape(object)).IsNull())
        error = QStringLiteral("В указанном объекте %1 не содержится графической информации.").arg(name);
    if (!error.isEmpty()) {
        showDialogError(error);
        *ok = false;
    }
    return shape;
}

QGroupBox *nameBox(QWidget *owner, const QString &name)
{
    auto *box = new QGroupBox(QStringLiteral("Имя объекта:"), owner);
    auto *layout = new QVBoxLayout(box);
    auto *label = new QLabel(name, box);
    label->setObjectName(QStringLiteral("objectName"));
    layout->addWidget(label);
    return box;
}

QPushButton *closeButton(QDialog *owner)
{
    auto *button = new QPushButton(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/doc-close.png")),
                                   QStringLiteral("Закрыть"), owner);
    QObject::connect(button, &QPushButton::clicked, owner, &QDialog::close);
    return button;
}

// The width at which the edit shows its whole text.
int widthForText(QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    // The line edit's own margin of two pixels on either side, and the cursor.
    const QSize contents(edit->fontMetrics().horizontalAdvance(edit->text()) + 2 * 2 + 2,
                         edit->fontMetrics().height());
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width();
}

// A column of labels beside a column of value edits; the edits are returned. With a compact
// width the edits keep to it unless their values need more, so no digit is cut off.
QList<QLineEdit *> labelledValues(QBoxLayout *row, QWidget *owner, const QStringList &labels,
                                  const QStringList &values, const QString &editPrefix, int maxWidth = 0)
{
    auto *names = new QVBoxLayout;
    auto *fields = new QVBoxLayout;
    QList<QLineEdit *> edits;
    for (int i = 0; i < labels.size(); ++i) {
        names->addWidget(new QLabel(labels[i], owner));
        auto *edit = new QLineEdit(values.value(i), owner);
        edit->setObjectName(editPrefix + QString::number(i));
        fields->addWidget(edit);
        edits << edit;
    }
    if (maxWidth > 0) {
        // One width for the column, that of its longest value.
        int needed = 0;
        for (QLineEdit *edit : edits)
            needed = qMax(needed, widthForText(edit));
        for (QLineEdit *edit : edits) {
            edit->setMinimumWidth(needed);
            edit->setMaximumWidth(qMax(maxWidth, needed));
        }
    }
    row->addLayout(names);
    row->addLayout(fields);
    return edits;
}

const QStringList &xyzLabels()
{
    static const QStringList labels = {QStringLiteral("X:"), QStringLiteral("Y:"), QStringLiteral("Z:")};
    return labels;
}

} // namespace

// ---- CenterOfMassDialog -------------------------------------------------------------

CenterOfMassDialog::CenterOfMassDialog(const QString &objectName, const TDF_Label &root, bool *ok)
    : QDialog(nullptr), m_name(objectName)
{
    setUpWindow(this, QStringLiteral("Центр массы (грав.)"), QStringLiteral(":/Tools/Resurs/tools/centerofmass.png"));
    const TopoDS_Shape shape = measuredShape(objectName, root, ok);
    if (shape.IsNull())
        return;
    centreOfMass(shape, m_x, m_y, m_z);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nameBox(this, objectName));
    auto *centre = new QGroupBox(QStringLiteral("Центр массы:"), this);
    auto *row = new QHBoxLayout(centre);
    labelledValues(row, centre, xyzLabels(), {fixed6(m_x), fixed6(m_y), fixed6(m_z)}, QStringLiteral("centre"));
    layout->addWidget(centre);

    auto *buttons = new QHBoxLayout;
    auto *make = new QPushButton(QIcon(QStringLiteral(":/Brelvik/Create2D/Resurs/2Dpoint.png")),
                                 QStringLiteral("Создать"), this);
    connect(make, &QPushButton::clicked, this, &CenterOfMassDialog::MakePoint);
    buttons->addWidget(make);
    buttons->addWidget(closeButton(this));
    layout->addLayout(buttons);
}

void CenterOfMassDialog::MakePoint()
{
    MacroAnalizer *facade = macroAnalizer();
    facade->openCommand();
    facade->point(m_x, m_y, m_z);
    facade->commitCommand();
}

// ---- BasicPropDialog ----------------------------------------------------------------

namespace {

// Divisors of length, area and volume per unit box: мм, см, дм, м, км.
const double UnitFactors[5][3] = {
    {1.0, 1.0, 1.0}, {1e1, 1e2, 1e3}, {1e2, 1e4, 1e6}, {1e3, 1e6, 1e9}, {1e6, 1e12, 1e18}};

} // namespace

BasicPropDialog::BasicPropDialog(const QString &objectName, const TDF_Label &root, bool *ok)
    : QDialog(nullptr)
{
    setUpWindow(this, QStringLiteral("Базовые свойства"), QStringLiteral(":/Tools/Resurs/tools/basicproperties.png"));
    TDF_Label object;
    const TopoDS_Shape shape = measuredShape(objectName, root, ok, &object);
    if (shape.IsNull())
        return;
    m_length = shapeLength(shape);
    m_area = shapeArea(shape);
    m_volume = shapeVolume(shape);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nameBox(this, objectName));
    auto *driverBox = new QGroupBox(QStringLiteral("Тип объекта:"), this);
    auto *driverLayout = new QVBoxLayout(driverBox);
    auto *driver = new QLabel(objectKindTitle(driverName(object)), driverBox);
    driver->setObjectName(QStringLiteral("driver"));
    driverLayout->addWidget(driver);
    layout->addWidget(driverBox);

    auto *properties = new QGroupBox(QStringLiteral("Свойства объекта:"), this);
    auto *propertiesLayout = new QVBoxLayout(properties);
    auto *values = new QHBoxLayout;
    const QList<QLineEdit *> edits = labelledValues(
        values, properties,
        {QStringLiteral("Длина граней:"), QStringLiteral("Площадь поверхности:"), QStringLiteral("Объем:")}, {},
        QStringLiteral("value"));
    for (int i = 0; i < 3; ++i)
        m_edits[i] = edits[i];
    propertiesLayout->addLayout(values);

    auto *units = new QHBoxLayout;
    units->addWidget(new QLabel(QStringLiteral("Ед изм:"), properties));
    static const char *const unitNames[5] = {"мм", "см", "дм", "м", "км"};
    for (int i = 0; i < 5; ++i) {
        m_units[i] = new QCheckBox(QString::fromUtf8(unitNames[i]), properties);
        units->addWidget(m_units[i]);
        connect(m_units[i], &QCheckBox::clicked, this, &BasicPropDialog::ChangeCurrentUnits);
    }
    m_units[0]->setChecked(true);
    propertiesLayout->addLayout(units);

    auto *exponent = new QCheckBox(QStringLiteral("Экспонентная форма записи"), properties);
    exponent->setObjectName(QStringLiteral("exponent"));
    exponent->setChecked(true);
    connect(exponent, &QCheckBox::clicked, this, &BasicPropDialog::ChangeExponent);
    propertiesLayout->addWidget(exponent);
    layout->addWidget(properties);
    layout->addWidget(closeButton(this));

    showValues(1.0, 1.0, 1.0);
}

QString BasicPropDialog::formatted(double value) const
{
    return m_exponent ? QString::number(value, 'g', 6) : QString::number(value, 'f', 6);
}

void BasicPropDialog::showValues(double lengthFactor, double areaFactor, double volumeFactor)
{
    m_edits[0]->setText(formatted(m_length / lengthFactor));
    m_edits[1]->setText(formatted(m_area / areaFactor));
    m_edits[2]->setText(formatted(m_volume / volumeFactor));
}

void BasicPropDialog::ChangeCurrentUnits()
{
    auto *clicked = qobject_cast<QCheckBox *>(sender());
    if (!clicked)
        return;
    // One unit is always chosen: clicking the chosen one keeps it.
    if (!clicked->isChecked()) {
        clicked->setChecked(true);
        return;
    }
    for (int i = 0; i < 5; ++i) {
        if (m_units[i] == clicked)
            showValues(UnitFactors[i][0], UnitFactors[i][1], UnitFactors[i][2]);
        else
            m_units[i]->setChecked(false);
    }
}

void BasicPropDialog::ChangeExponent()
{
    m_exponent = !m_exponent;
    // The texts shown are re-formatted, so the chosen unit (and anything typed) stays.
    // A value shown reads back as it was written (exponent included); one typed over it as a
    // person writes numbers, an exponent among them as the field has always read one.
    for (QLineEdit *edit : m_edits) {
        bool shown = false;
        double value = QLocale::c().toDouble(edit->text().trimmed(), &shown);
        if (!shown && !brv::parseTypedNumber(edit->text(), &value, nullptr, true))
            continue;
        edit->setText(formatted(value));
    }
}

// ---- GabaritInfoDialog --------------------------------------------------------------

GabaritInfoDialog::GabaritInfoDialog(const QString &objectName, const TDF_Label &root, bool *ok)
    : QDialog(nullptr)
{
    setUpWindow(this, QStringLiteral("Габаритные свойства"), QStringLiteral(":/Tools/Resurs/tools/gabarit.png"));
    double box[6] = {0, 0, 0, 0, 0, 0};
    bool failed = false;
    const QString error =
        MeasureCommand().boundingBox(objectName, root, box[0], box[1], box[2], box[3], box[4], box[5], failed);
    if (failed) {
        showDialogError(error);
        *ok = false;
        return;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nameBox(this, objectName));
    auto *extent = new QGroupBox(QStringLiteral("Габариты:"), this);
    auto *extentLayout = new QVBoxLayout(extent);
    auto *titles = new QHBoxLayout;
    titles->addWidget(new QLabel(QStringLiteral("Минимум:"), extent));
    titles->addWidget(new QLabel(QStringLiteral("Максимум:"), extent));
    extentLayout->addLayout(titles);
    auto *columns = new QHBoxLayout;
    labelledValues(columns, extent, xyzLabels(), {fixed6(box[0]), fixed6(box[1]), fixed6(box[2])},
                   QStringLiteral("min"), 80);
    labelledValues(columns, extent, xyzLabels(), {fixed6(box[3]), fixed6(box[4]), fixed6(box[5])},
                   QStringLiteral("max"), 80);
    extentLayout->addLayout(columns);
    layout->addWidget(extent);
    layout->addWidget(closeButton(this));
}

// ---- InertiaInfoDialog --------------------------------------------------------------

InertiaInfoDialog::InertiaInfoDialog(const QString &objectName, const TDF_Label &root, bool *ok)
    : QDialog(nullptr)
{
    setUpWindow(this, QStringLiteral("Матрица инерции"), QStringLiteral(":/Tools/Resurs/tools/axisinertia.png"));
    const TopoDS_Shape shape = measuredShape(objectName, root, ok);
    if (shape.IsNull())
        return;
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, Standard_False);
    const gp_Mat matrix = props.MatrixOfInertia();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nameBox(this, objectName));
    auto *values = new QGroupBox(QStringLiteral("Расчетные значения:"), this);
    auto *grid = new QGridLayout(values);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            auto *edit = new QLineEdit(QString::number(matrix.Value(i + 1, j + 1), 'g', 6), values);
            edit->setObjectName(QStringLiteral("inertia%1%2").arg(i).arg(j));
            grid->addWidget(edit, i, j);
        }
    }
    layout->addWidget(values);
    layout->addWidget(closeButton(this));
}

// ---- registration -------------------------------------------------------------------

namespace {

template <class Dialog> int runMeasureDialog(DialogCall &call)
{
    bool ok = true;
    auto *dialog = new Dialog(call.names.join(QLatin1Char(' ')), call.root, &ok);
    if (!ok) {
        delete dialog;
        call.flag = false;
        return 0;
    }
    return dialog->exec(); // deletes itself on close
}

} // namespace

void registerMeasureDialogs()
{
    builders::registerDialog(QStringLiteral("CenterOfMassDialog"), &runMeasureDialog<CenterOfMassDialog>);
    builders::registerDialog(QStringLiteral("BasicPropDialog"), &runMeasureDialog<BasicPropDialog>);
    builders::registerDialog(QStringLiteral("GabaritInfoDialog"), &runMeasureDialog<GabaritInfoDialog>);
    builders::registerDialog(QStringLiteral("InertiaInfoDialog"), &runMeasureDialog<InertiaInfoDialog>);
}
