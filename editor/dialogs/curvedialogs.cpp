/*
 * Asks small multiple-choice questions for the curve commands and hands the answer back through a
 * pointer. A choice button's slot calls choose, which stores the answer in the caller's variable
 * and closes the dialog; cancelling closes it with the variable untouched. Closing counts as a
 * rejection for exec whichever button was pressed, so the answer is in the text or the style byte
 * and not in the return value. registerCurveDialogs makes the dialogs available by name and passes
 * in fields of the DialogCall, which outlives the modal exec.
 */
#include "editor/dialogs/curvedialogs.h"

#include "editor/core/builderregistry.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

PlaneChoiceDialog::PlaneChoiceDialog(QString *command, const QString &title, const QString &picture)
    : m_command(command)
{
    // The dialog has to be created with new, since closing deletes it; m_command belongs to the
    // caller and must stay valid until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/MainWindow.png")));
    auto *row = new QHBoxLayout(this);
    auto *column = new QVBoxLayout;
    const struct { QString text; void (PlaneChoiceDialog::*slot)(); } choices[] = {
        {QStringLiteral("Вдоль осей X и Y"), &PlaneChoiceDialog::CoordXY},
        {QStringLiteral("Вдоль осей Y и Z"), &PlaneChoiceDialog::CoordYZ},
        {QStringLiteral("Вдоль осей X и Z"), &PlaneChoiceDialog::CoordXZ}};
    for (const auto &choice : choices) {
        auto *button = new QPushButton(choice.text, this);
        connect(button, &QPushButton::clicked, this, choice.slot);
        column->addWidget(button);
    }
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    column->addWidget(cancel);
    row->addLayout(column);
    auto *label = new QLabel(this);
    const QPixmap pixmap(picture);
    // A picture that fails to load gives a null pixmap, and the label is then left empty while the
    // buttons still work.
    if (!pixmap.isNull())
        label->setPixmap(pixmap.scaled(300, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(label);
}

void PlaneChoiceDialog::choose(const char *plane)
{
    // The plane texts start with a blank, so the answer lands as a separate last word: "a" becomes
    // "a xy".
    m_command->append(QLatin1String(plane));
    close();
}

void PlaneChoiceDialog::CoordXY() { choose(" xy"); }
void PlaneChoiceDialog::CoordYZ() { choose(" yz"); }
void PlaneChoiceDialog::CoordXZ() { choose(" xz"); }

CircleDialog::CircleDialog(QString *command)
    : PlaneChoiceDialog(command, QStringLiteral("В какой плоскости строим окружность?"),
                        QStringLiteral(":/Dialogs/Resurs/Dialogs/XYZ_circle.png"))
{
}

RectDialog::RectDialog(QString *command)
    : PlaneChoiceDialog(command, QStringLiteral("В какой плоскости строим прямоугольник?"),
                        QStringLiteral(":/Dialogs/Resurs/Dialogs/XYZ_rectangle.png"))
{
}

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
        // Slots bound by SLOT text are looked up at run time: renaming typeCoons without changing
        // the table still compiles, but its button stops working. The member pointers in
        // PlaneChoiceDialog are checked by the compiler.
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
        // choose writes 1, 2 or 3, so a style still 0 after exec means the question was cancelled.
        c.style = 0;
        return (new TypeOfSplinedFace(&c.style))->exec();
    });
}
