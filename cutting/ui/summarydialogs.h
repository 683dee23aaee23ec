#pragma once
#include <QDialog>

class MyModel;
class QLabel;
class QTableView;
class CuttingDelegate;

// Quick sums of what the sheet and part tables hold as edited (not the cutting result):
// totals in labels and one row per material in a read-only table of the scratch in-memory
// database. Both dialogs are modal, fill themselves once and delete themselves on close.

// "Суммы площадей": sheet and part areas in m², overall and per material.
class SquareDialog : public QDialog
{
    Q_OBJECT
public:
    SquareDialog(MyModel *lists, MyModel *parts);
    ~SquareDialog() override;

private:
    QTableView *squareView = nullptr;
    QLabel *fullL = nullptr;
    QLabel *fullP = nullptr;
    MyModel *model = nullptr;
    CuttingDelegate *delegate = nullptr;
};

// "Периметры деталей": part perimeters in running metres, overall and per material.
class PerimDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PerimDialog(MyModel *parts);
    ~PerimDialog() override;

private:
    QTableView *perimView = nullptr;
    QLabel *fullP = nullptr;
    MyModel *model = nullptr;
    CuttingDelegate *delegate = nullptr;
};
