#pragma once
// What the interior tests share: library materials, solid measures and a driver for modal dialogs that need more than one button press.

#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

#include <TDF_Label.hxx>
#include <TopoDS_Shape.hxx>

namespace interiortest {

// Runs the steps on the modal dialogs in the order they appear; each step gets the
// dialog and must close it. Message boxes are recorded by title and text.
class ModalSteps : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;
    ModalSteps &then(const Step &step)
    {
        m_steps << step;
        return *this;
    }
    // A message box: press the button with that text.
    ModalSteps &press(const QString &buttonText);
    ModalSteps();
    QStringList titles, texts;
    int pending() const { return m_steps.size(); }

private:
    void poll();
    QTimer m_timer;
    QVector<Step> m_steps;
    QWidget *m_last = nullptr;
};

// Library materials of the room dialog's categories: 501 wall (80), 502 floor (90),
// 503 ceiling (100).
void addRoomMaterials();

double volume(const TopoDS_Shape &shape);
double objectVolume(const TDF_Label &object);
// Every direct child of root with that driver name, in tag order.
QVector<TDF_Label> objectsOfKind(const TDF_Label &root, const QString &driver);
QStringList names(const QVector<TDF_Label> &objects);
int edgeCount(const TopoDS_Shape &shape);

} // namespace interiortest
