#include "editor/dialogs/objecteditdialog.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/dialogs/materialwidget.h"
#include "editor/dialogs/propertywidgets.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

QRect &screenAreaOverride()
{
    static QRect area;
    return area;
}

} // namespace

void setEditDialogScreenArea(const QRect &area)
{
    screenAreaOverride() = area;
}

QRect editDialogScreenArea()
{
    if (!screenAreaOverride().isNull())
        return screenAreaOverride();
    return QApplication::desktop()->availableGeometry(-1);
}

void placeEditWindow(QScrollArea *window)
{
    const QSize content = window->widget()->size();
    const QRect available = editDialogScreenArea();
    const int aw = available.width(), ah = available.height();
    if (content.height() < ah - 99)
        window->setFixedSize(content.width() + 5, content.height() + 5);
    else
        window->setFixedSize(content.width() + 20, ah - 100);
    // The origin of the available area is not added.
    window->move((aw - window->width()) / 2 - 5, (ah - window->height()) / 2 - 20);
}

EditWDialogBase::EditWDialogBase(const TDF_Label &object) : QScrollArea(nullptr), m_object(object)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    m_layout = new QVBoxLayout;
    m_layout->setSpacing(5);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_name = new NameWidget(objectChild(object, {ObjectPath::Properties, ObjectPath::Name}, true));
    m_layout->addWidget(m_name);
}

void EditWDialogBase::addPropertyWidget(QWidget *widget)
{
    m_layout->addWidget(widget);
}

void EditWDialogBase::finishWindow(bool lineColour, bool material, const QString &icon,
                                   const QString &title)
{
    if (lineColour) {
        m_lineColour = new LineColorWidget(m_object);
        m_layout->addWidget(m_lineColour);
    }
    if (material) {
        m_material = new MaterialWidget(m_object);
        m_layout->addWidget(m_material);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    m_layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditWDialogBase::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("editContent"));
    content->setLayout(m_layout);
    setWidget(content); // takes the size its layout asks for
    placeEditWindow(this);
    setWindowFlags(Qt::Dialog);
    setWindowIcon(QIcon(icon));
    setWindowTitle(title);
}

void EditWDialogBase::accept()
{
    MacroAnalizer *facade = macroAnalizer();
    facade->openCommand();
    m_name->apply();
    applyShape();
    if (m_lineColour)
        m_lineColour->apply();
    if (m_material)
        m_material->apply();
    facade->commitCommand();
    close();
}

ObjectEditWDialog::ObjectEditWDialog(const TDF_Label &object, const char *driverName)
    : EditWDialogBase(object)
{
    finishWindow(true, true, QStringLiteral(":/Brelvik/icons/Resurs/shapeprocess.png"),
                 QStringLiteral("Объект (") + QString::fromUtf8(driverName) + QLatin1Char(')'));
}

QScrollArea *openObjectEditDialog(const TDF_Label &object)
{
    QString driver = driverName(object);
    if (driver.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Свойства"),
                        QStringLiteral("Для данного объекта не существует драйвера."), QMessageBox::Ok);
        box.exec();
        return nullptr;
    }
    TDF_Label target = object;
    if (!isTopLevelObject(object)) {
        // The group's own dialog is not there yet; its outermost group gets the common one.
        target = topLevelObjectLabel(object);
        driver = driverName(target);
    }
    if (driver == QLatin1String("Spline") || driver == QLatin1String("Bezier"))
        return nullptr;
    QScrollArea *dialog = new ObjectEditWDialog(target, driver.toUtf8().constData());
    dialog->show();
    return dialog;
}
