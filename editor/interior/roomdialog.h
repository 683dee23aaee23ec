#pragma once
// The room dialog "Стены, пол, потолок": the room's sizes and hanging level, which solid
// walls, floor and ceiling to build, their materials, the wall thickness and the joint of
// each inner corner, with a painted plan of the walls. The caller's values are written
// back only when the dialog is accepted.

#include <QBitArray>
#include <QDialog>
#include <QFrame>
#include <QPixmap>
#include <QVector>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QStandardItemModel;

// The plan preview: paints the pixmap that the dialog draws into.
class previewWidget : public QFrame
{
    Q_OBJECT
public:
    explicit previewWidget(QWidget *parent = nullptr);
    QPixmap pixmap;

signals:
    void previewResized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

class RoomDialog : public QDialog
{
    Q_OBJECT
public:
    RoomDialog(QWidget *parent, int *width, int *height, int *depth, int *level, QBitArray *flags,
               QVector<int> *numbers);

public slots:
    void WallActivated();
    void ChangeFrontGabarit();
    void ChangeBackGabarit();
    void ChangeLeftGabarit();
    void ChangeRightGabarit();
    void redrawRoom();
    void accept() override;

private:
    // Corners A (front-left), B (front-right), C (back-left), D (back-right).
    enum Corner { A, B, C, D };
    struct CornerWidgets
    {
        QComboBox *joint = nullptr;
        QSpinBox *alongX = nullptr;
        QSpinBox *alongY = nullptr;
        QWidget *rowBox = nullptr;    // joint box with the along-X box
        QWidget *columnBox = nullptr; // the along-Y box
    };
    // Index of the corner's first number (type) in the wall numbers.
    static int numberIndex(Corner corner);
    // The corner's size along the wall when it takes length off a wall whose neighbour
    // across the corner is checked.
    int cornerCut(Corner corner, bool alongX, const QCheckBox *otherWall) const;
    void setLength(QCheckBox *box, int length);
    QBitArray currentFlags() const;
    QVector<int> currentNumbers() const;

    int *m_width, *m_height, *m_depth, *m_level;
    QBitArray *m_flags;
    QVector<int> *m_numbers;
    CornerWidgets m_corners[4];
    previewWidget *m_preview = nullptr;
    QStandardItemModel *m_joints = nullptr;

    QSpinBox *s_spin, *h_spin, *g_spin, *ww_spin;
    QComboBox *levelCombo, *floor_combo, *ceiling_combo, *walls_combo;
    QCheckBox *use_back_check, *use_right_check, *use_bottom_check, *use_left_check;
};
