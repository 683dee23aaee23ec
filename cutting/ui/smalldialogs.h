#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The about box of the cutting program.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    AboutDialog();
};

// Handing a cutting plan to a cutting centre's machine: data format and port. No link to a
// machine is built in: "Отправить" says so in the status line.
class CutDialog : public QDialog
{
    Q_OBJECT
public:
    CutDialog();

    QComboBox *dataSelect;
    QSpinBox *portSelect;
    QLabel *state;
    QPushButton *sendButton;
    QPushButton *closeButton;
};
