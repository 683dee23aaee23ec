#pragma once
#include <QKeySequence>
#include <QString>

class QAction;
class QLabel;
class QObject;
class QPushButton;
class QSize;
class QWidget;

namespace brv {

// Pieces of the forms that are built in code, each under the object name the rest of the
// program and the tests find it by.

// The head of a form: object name, title, the settings icon and the starting size, which
// grows on the first opening where the form's texts and tables need more.
void setFormLook(QWidget *form, const QString &objectName, const QString &title, const QSize &size);

// A push button; autoDefault off unless asked for.
QPushButton *namedButton(const QString &name, const QString &text, QWidget *parent, bool autoDefault = false);
QLabel *namedLabel(const QString &name, const QString &text, QWidget *parent);
QLabel *boldLabel(const QString &name, const QString &text, QWidget *parent);
void makeBold(QWidget *widget);
QAction *namedAction(const QString &name, const QString &text, QObject *parent,
                     const QKeySequence &shortcut = QKeySequence());
// The reference dialogs' delete action ("&Удалить запись") under a name of its own and
// without a shortcut.
QAction *namedDeleteAction(const QString &name, QObject *parent);

} // namespace brv
