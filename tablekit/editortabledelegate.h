#pragma once
#include "tablekit/tabledelegate.h"

// Item delegate of the 3D editor's settings tables (materials, library materials,
// categories): the column's (or cell's) EditorCell chooses its editor, its write-back and its
// painting. Colour and texture cells have no editor: the editors' own dialogs set them.
class EditorTableDelegate : public TableDelegate
{
    Q_OBJECT
public:
    enum EditorCell {
        EditorText = 0,     // text
        EditorCheck = 1,    // tick box toggled in place
        EditorChoice = 2,   // choice of the column's items storing the id
        EditorReal = 3,     // non-negative real
        EditorInteger = 4,  // non-negative integer
        EditorColour = 5,   // colour swatch from this column and the next two
        EditorTexture = 6,  // texture swatch of the file named in column 8 of the row
        EditorFraction = 7, // fraction 0..1
    };

    explicit EditorTableDelegate(QObject *parent = nullptr);
    ~EditorTableDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void clearSettings() override;

    QHash<int, EditorCell> columnKinds;
    QHash<QModelIndex, EditorCell> cellKinds;

protected:
    bool hasColumnKind(int column) const override { return columnKinds.contains(column); }

private:
    EditorCell kindOf(const QModelIndex &index) const
    {
        return columnKinds.value(index.column(), cellKinds.value(index, EditorText));
    }
};
