#pragma once
// The layout shared by the plane-choice dialogs of circles and rectangles.

#include <QString>
#include <QStringList>

class QDialog;

// Lays out the dialog: a column of the buttons "Вдоль осей X и Y", "Вдоль осей Y и Z",
// "Вдоль осей X и Z" (connected to the three given slots of the dialog) and "Отмена",
// and to its right the picture scaled into 300 x 300. The dialog deletes itself when
// closed.
void buildPlaneDialog(QDialog *dialog, const QString &title, const QString &picture,
                      const QStringList &slotsXyYzXz);
