#pragma once
// Asks for the axis about which the rotate commands turn the named objects, when the
// command cannot take it from the view: the coordinate axes through the origin, the axes
// through the objects' centre, or two typed points.

#include <QDialog>
#include <QVector>

class QLineEdit;

class RotateDialog : public QDialog
{
    Q_OBJECT
public:
    // axis holds the centre (x, y, z) at positions 0..2; "Вращать" puts the axis start and
    // end in front of it. A top-level window that deletes itself on close.
    explicit RotateDialog(QVector<double> *axis);

public slots:
    void CoordXY();
    void CoordXZ();
    void CoordYZ();
    void startRotate();
    void ValueManualChanged();
    void RotateNearX();
    void RotateNearY();
    void RotateNearZ();

private:
    // Start and end of the axis; rounded texts, exact values kept in "DefValue".
    void setAxis(const double (&values)[6], bool integers);

    QVector<double> *m_axis;
    QLineEdit *m_edits[6];
};

// A warning box without parent, titled "Ошибка", with the single button OK.
void showDialogError(const QString &text);
