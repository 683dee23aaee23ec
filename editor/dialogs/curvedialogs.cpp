#include "editor/dialogs/curvedialogs.h"

#include "editor/core/builderregistry.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// Lays out a plane-choice dialog: a column of the buttons "Вдоль осей X и Y", "Вдоль осей Y и Z",
// "Вдоль осей X и Z" (connected to the three given slots of the dialog) and "Отмена",
// and to its right the picture scaled into 300 x 300. The dialog deletes itself when
// closed.
void buildPlaneDialog(QDialog *dialog, const QString &title, const QString &picture,
                      const QStringList &slotsXyYzXz)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/MainWindow.png")));
    auto *row = new QHBoxLayout(dialog);
    auto *column = new QVBoxLayout;
    const QStringList texts = {QStringLiteral("Вдоль осей X и Y"),
                               QStringLiteral("Вдоль осей Y и Z"),
                               QStringLiteral("Вдоль осей X и Z")};
    for (int i = 0; i < texts.size(); ++i) {
        auto *button = new QPushButton(texts[i], dialog);
        QObject::connect(button, SIGNAL(clicked()), dialog, slotsXyYzXz[i].toLatin1().constData());
        column->addWidget(button);
    }
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
    column->addWidget(cancel);
    row->addLayout(column);
    auto *label = new QLabel(dialog);
    const QPixmap pixmap(picture);
    if (!pixmap.isNull())
        label->setPixmap(pixmap.scaled(300, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(label);
}

} // namespace

CircleDialog::CircleDialog(QString *command) : m_command(command)
{
    buildPlaneDialog(this, QStringLiteral("В какой плоскости строим окружность?"),
                     QStringLiteral(":/Dialogs/Resurs/Dialogs/XYZ_circle.png"),
                     {SLOT(CoordXY()), SLOT(CoordYZ()), SLOT(CoordXZ())});
}

void CircleDialog::choose(const char *plane)
{
    m_command->append(QLatin1String(plane));
    close();
}

void CircleDialog::CoordXY() { choose(" xy"); }
void CircleDialog::CoordYZ() { choose(" yz"); }
void CircleDialog::CoordXZ() { choose(" xz"); }

RectDialog::RectDialog(QString *command) : m_command(command)
{
    buildPlaneDialog(this, QStringLiteral("В какой плоскости строим прямоугольник?"),
                     QStringLiteral(":/Dialogs/Resurs/Dialogs/XYZ_rectangle.png"),
                     {SLOT(CoordXY()), SLOT(CoordYZ()), SLOT(CoordXZ())});
}

void RectDialog::choose(const char *plane)
{
    m_command->append(QLatin1String(plane));
    close();
}

void RectDialog::CoordXY() { choose(" xy"); }
void RectDialog::CoordXZ() { choose(" xz"); }
void RectDialog::CoordYZ() { choose(" yz"); }

TypeOfSplinedFace::TypeOfSplinedFace(uchar *style) : m_style(style)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Выберите тип сглаживания/скругления"));
    setWindowIcon(QIcon(QStringLiteral(":/Tools/Resurs/tools/FaceFromSplines.png")));
    auto *layout = new QVBoxLayout(this);
    const struct { QString text; const char *slot; } choices[] = {
        {QStringLiteral("Плоская поверхность"), SLOT(typeStretch())},
        {QStringLiteral("Метод Кунса"), SLOT(typeCoons())},
        {QStringLiteral("Кривые линии"), SLOT(typeCurved())}};
    for (const auto &choice : choices) {
        auto *button = new QPushButton(choice.text, this);
        connect(button, SIGNAL(clicked()), this, choice.slot);
        layout->addWidget(button);
    }
    layout->addWidget(new QLabel(QStringLiteral(
        "Для построения поверхности можно использовать\nодин из предложенных вариантов интенсивности\n"
        "сглаживания / скругления:\n\n1. В первом случае будет построена максимально\nплоская "
        "поверхность по заданным кривым.\n2. Во втором - будет использован метод Кунса,\nобладающий "
        "оптимальным соотношением сглаженных /\nскругленных участков поверхности.\n3. В третьем "
        "случае - максимально изогнутая поверхность\nпо заданным кривым."), this));
    layout->addSpacing(100);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(cancel);
}

void TypeOfSplinedFace::choose(uchar value)
{
    *m_style = value;
    close();
}

void TypeOfSplinedFace::typeStretch() { choose(1); }
void TypeOfSplinedFace::typeCoons() { choose(2); }
void TypeOfSplinedFace::typeCurved() { choose(3); }

void registerCurveDialogs()
{
    // The dialogs delete themselves when closed, which exec does before it returns.
    builders::registerDialog(QStringLiteral("CircleDialog"),
                             [](DialogCall &c) { return (new CircleDialog(&c.text))->exec(); });
    builders::registerDialog(QStringLiteral("RectDialog"),
                             [](DialogCall &c) { return (new RectDialog(&c.text))->exec(); });
    builders::registerDialog(QStringLiteral("TypeOfSplinedFace"), [](DialogCall &c) {
        c.style = 0;
        return (new TypeOfSplinedFace(&c.style))->exec();
    });
}
