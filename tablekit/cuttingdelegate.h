#pragma once
#include "tablekit/tabledelegate.h"

#include <QFontMetrics>
#include <QPointer>
#include <QSet>

// Item delegate of the cutting program's tables (sheets, parts, stock, materials, summaries):
// the column's CellKind chooses its editor, its write-back and its painting.
class CuttingDelegate : public TableDelegate
{
    Q_OBJECT
public:
    enum CellKind { TextCell = 0, IntegerCell = 1, ListCell = 2, RotateCell = 3, TrimCell = 4, ColorCell = 5, TextureCell = 6 };

    explicit CuttingDelegate(QObject *parent = nullptr);
    ~CuttingDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void clearSettings() override;

    // The list model shown by a ListCell column (not owned).
    void setColumnModel(const int &column, QAbstractItemModel *model);
    // The width a ListCell column needs to show every name of the list whole beside its
    // swatch, and never less than the given least width.
    static int listColumnWidth(const QAbstractItemModel *items, const QFontMetrics &metrics, int least = 80);
    // What a number column stores for a typed or pasted text, the one check of the cell
    // editor and of a paste, through the reader of typed numbers: empty stays empty, a whole
    // number from 0 to the column's maximum is stored as its digits. False, and why in
    // `problem` (naming the column and its range), for anything else: a negative number,
    // one above the maximum, a fraction, a text that is no number.
    bool cuttingNumberText(const QModelIndex &cell, const QString &text, QString *stored, QString *problem = nullptr) const;
    // The range a number column takes.
    brv::NumberRange columnNumberRange(int column) const;
    // A column of numbers: its cells edit whole numbers, or it has a bound (the trims, set
    // through their dialog).
    bool isNumberColumn(int column) const
    {
        return columnKinds.value(column, TextCell) == IntegerCell || columnMaximum.contains(column);
    }

    // A column without a kind is text.
    QHash<int, CellKind> columnKinds;
    QHash<int, QPointer<QAbstractItemModel>> columnModels;
    // The largest number a column takes (sizes, trims, counts); the cell editor refuses more
    // and says so (a column without one takes what an int holds).
    QHash<int, int> columnMaximum;
    // The columns that refuse a typed 0 (the sizes: nothing is cut from a sheet of 0, nor is
    // a part of 0 anything); an empty cell stays empty.
    QSet<int> columnsAboveZero;

protected:
    bool hasColumnKind(int column) const override { return columnKinds.contains(column); }

private:
    CellKind kindOf(const QModelIndex &index) const { return columnKinds.value(index.column(), TextCell); }
};
