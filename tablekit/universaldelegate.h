#pragma once
#include "tablekit/editorkind.h"
#include "tablekit/tabledelegate.h"

// Item delegate of the database program's editable tables: each column (or cell) has an
// EditorKind that chooses its editor, its write-back and its painting.
class UniversalDelegate : public TableDelegate
{
    Q_OBJECT
public:
    explicit UniversalDelegate(QObject *parent = nullptr);
    ~UniversalDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void clearSettings() override;

    // The cell's own kind (Text when it has none); a column's kind goes before it.
    EditorKind cellKind(const QModelIndex &index) const;
    // The kind the cell is edited by: its column's, else its own.
    EditorKind kindOf(const QModelIndex &index) const;
    // The text a cell shows: the name of a list value, a decimal as painted, else the value.
    QString cellText(const QModelIndex &index) const;

    QHash<int, EditorKind> columnKinds;
    QHash<QModelIndex, EditorKind> cellKinds;

protected:
    bool hasColumnKind(int column) const override { return columnKinds.contains(column); }
};
