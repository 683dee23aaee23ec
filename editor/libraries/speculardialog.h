#pragma once
// The four reflection modes of a base material (ambient, diffuse, specular, emission)
// as tick boxes; the modes travel as a text of four characters "1" (on) or "0" (off).

#include <QDialog>

class QCheckBox;

class SpecularDialog : public QDialog
{
    Q_OBJECT
public:
    SpecularDialog(const QString &modes, const bool &readOnly);

    // The modes as ticked when the dialog was accepted; empty otherwise.
    QString modeString;

public slots:
    void execandquit();

private:
    QCheckBox *m_boxes[4];
};
