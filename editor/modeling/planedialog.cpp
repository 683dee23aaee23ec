/*
 * Fills an empty dialog with one row: a column of buttons on the left and a picture label on the
 * right. Button texts and the caller's slots are paired by index, and the widgets are children of
 * the dialog, so they are destroyed with it.
 */
#include "editor/modeling/planedialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

void buildPlaneDialog(QDialog *dialog, const QString &title, const QString &picture,
                      const QStringList &slotsXyYzXz)
{
    // Closing deletes the dialog, so it must be created with new, not on the stack.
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
        // Slots are given by name in the form the SLOT() macro yields and looked up at run time;
        // the list needs at least three entries.
        QObject::connect(button, SIGNAL(clicked()), dialog, slotsXyYzXz[i].toLatin1().constData());
        column->addWidget(button);
    }
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
    column->addWidget(cancel);
    row->addLayout(column);
    auto *label = new QLabel(dialog);
    const QPixmap pixmap(picture);
    // A picture that cannot be loaded leaves the label empty and the buttons usable.
    if (!pixmap.isNull())
        label->setPixmap(pixmap.scaled(300, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(label);
}
