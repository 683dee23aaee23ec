#pragma once
#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QSpinBox;

// Asks for the four trims of a sheet; the caller owns the four values, which are written
// back only when the dialog is accepted. A frameless pop-up that deletes itself on close.
class MarginDialog : public QDialog
{
    Q_OBJECT
public:
    MarginDialog(int *left, int *right, int *top, int *bottom);

public slots:
    void StateFullChanged(bool checked);
    void accept() override;

private:
    int *m_left;
    int *m_right;
    int *m_top;
    int *m_bottom;
    QSpinBox *leftM;
    QSpinBox *rightM;
    QSpinBox *topM;
    QSpinBox *bottomM;
    QCheckBox *checkFull;
    QSpinBox *fullM;
    QDialogButtonBox *buttonBox;
};
