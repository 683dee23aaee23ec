#include "editor/dialogs/objecteditdialog.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/dialogs/groupeditdialog.h"
#include "editor/dialogs/materialwidget.h"
#include "editor/dialogs/propertywidgets.h"
#include "editor/dialogs/shapeeditdialogs.h"
#include "editor/modeling/modelcommon.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <Standard_Failure.hxx>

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

bool EditWDialogBase::buildShape(TopoDS_Shape &, QString &)
{
    return true;
}

void EditWDialogBase::accept()
{
    // A field still being edited hands its value over first.
    if (QWidget *focused = QApplication::focusWidget())
        if (auto *edit = qobject_cast<QLineEdit *>(focused); edit && isAncestorOf(edit))
            emit edit->editingFinished();
    // A name the document cannot keep is said before anything is changed.
    const QString refused = m_name->refusal();
    if (!refused.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Ошибка"), refused + QStringLiteral("\nИсправьте имя."),
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    TopoDS_Shape shape;
    QString failure;
    bool built = false;
    try {
        built = buildShape(shape, failure);
    } catch (const Standard_Failure &) {
        built = false;
    }
    if (!built) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Ошибка"),
                        QStringLiteral("Объект не перестроен. ") +
                            (failure.isEmpty() ? QStringLiteral("По этим значениям он не строится.") : failure) +
                            QStringLiteral("\nИсправьте значения."),
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    MacroAnalizer *facade = macroAnalizer();
    facade->openCommand();
    m_name->apply();
    if (!shape.IsNull()) {
        setObjectShape(m_object, shape);
        modeling::updatePresentation(m_object);
    }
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
    // A kind the editor does not know gives no second word for an object.
    const QString kind = objectKindTitle(QString::fromUtf8(driverName));
    finishWindow(true, true, QStringLiteral(":/Brelvik/icons/Resurs/shapeprocess.png"),
                 kind == QStringLiteral("объект") ? QStringLiteral("Объект")
                                                 : QStringLiteral("Объект (") + kind + QLatin1Char(')'));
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
    QScrollArea *dialog = nullptr;
    if (!isTopLevelObject(object)) {
        // A member is edited through its outermost group.
        dialog = new GroupEditDialog(topLevelObjectLabel(object));
    } else if (driver == QLatin1String("Spline") || driver == QLatin1String("Bezier")) {
        return nullptr;
    } else if (driver == QLatin1String("Group")) {
        dialog = new GroupEditDialog(object);
    } else {
        dialog = makeShapeEditDialog(object, driver);
        if (!dialog)
            dialog = new ObjectEditWDialog(object, driver.toUtf8().constData());
    }
    dialog->show();
    return dialog;
}
