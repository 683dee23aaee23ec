#include "interiortestsupport.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <QAbstractButton>
#include <QApplication>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TDF_ChildIterator.hxx>
#include <TopExp_Explorer.hxx>

namespace interiortest {

ModalSteps::ModalSteps()
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalSteps::poll);
    m_timer.start();
}

ModalSteps &ModalSteps::press(const QString &buttonText)
{
    return then([buttonText](QWidget *dialog) {
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            if (button->text().remove(QLatin1Char('&')) == buttonText) {
                button->click();
                return;
            }
        qWarning() << "no button" << buttonText;
    });
}

void ModalSteps::poll()
{
    QWidget *dialog = QApplication::activeModalWidget();
    if (!dialog || dialog == m_last || m_steps.isEmpty())
        return;
    m_last = dialog;
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        titles << box->windowTitle();
        texts << box->text();
    } else {
        titles << dialog->windowTitle();
        texts << QString();
    }
    m_steps.takeFirst()(dialog);
}

void addRoomMaterials()
{
    clearLibraryMaterials();
    const struct { int number, category; const char *name; uchar r, g, b; } rows[] = {
        {501, 80, "Штукатурка", 230, 220, 200}, {502, 90, "Паркет", 160, 110, 60},
        {503, 100, "Побелка", 250, 250, 250}, {504, 80, "Кирпич", 170, 70, 50}};
    for (const auto &row : rows) {
        auto *m = new ObjectMaterial;
        m->name = QString::fromUtf8(row.name);
        m->category = row.category;
        m->look.material = 8;
        m->look.red = row.r, m->look.green = row.g, m->look.blue = row.b;
        m->look.scaleX = m->look.scaleY = m->look.repeatX = m->look.repeatY = 1.0;
        setLibraryMaterial(m, row.number);
    }
}

double volume(const TopoDS_Shape &shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

double objectVolume(const TDF_Label &object)
{
    return volume(objectShape(object));
}

QVector<TDF_Label> objectsOfKind(const TDF_Label &root, const QString &driver)
{
    QVector<TDF_Label> out;
    for (TDF_ChildIterator it(root, Standard_False); it.More(); it.Next())
        if (driverName(it.Value()) == driver)
            out << it.Value();
    return out;
}

QStringList names(const QVector<TDF_Label> &objects)
{
    QStringList out;
    for (const TDF_Label &o : objects)
        out << objectName(o);
    return out;
}

int edgeCount(const TopoDS_Shape &shape)
{
    int n = 0;
    for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next())
        ++n;
    return n;
}

} // namespace interiortest
