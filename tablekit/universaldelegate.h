#pragma once
#include "common/idname.h"
#include "database/data/program.h"

#include <QHash>
#include <QImage>
#include <QItemDelegate>
#include <QModelIndex>
#include <QPointer>
#include <QVector>

#include <functional>

class QAbstractItemModel;

// Item delegate of the editable tables: each column (or cell) has a kind that chooses its
// editor, its write-back and its painting.
//
// Database program kinds (EditorKind): 0 line edit, 1 tick box toggled in place, 2 spin box
// 0..100, 3 combo of choice items storing the id, 4/5 decimal spin box with 2/4 decimals,
// 6 real number, 7 integer, 8 read-only blank cell, 9 editable combo (id or free text),
// 10 caption, 11 read-only decimal, 12 read-only text, 13 date, 14 tick box shown only.
//
// Cutting program kinds (CellKind): 0 text, 1 non-negative integer, 2 choice from a list
// model storing its row, 3 rotation flag, 4 trims of a sheet, 5 colour swatch, 6 texture.
//
// Editor kinds (EditorCell): 0 text, 1 tick box toggled in place, 2 choice of the column's
// items storing the id, 3 non-negative real, 4 non-negative integer, 5 colour swatch from
// this column and the next two, 6 texture swatch of the file named in column 8 of the row,
// 7 fraction 0..1. Colour and texture cells have no editor: the editors' own dialogs set them.
class UniversalDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    enum EditorCell { EditorText = 0, EditorCheck = 1, EditorChoice = 2, EditorReal = 3, EditorInteger = 4,
                      EditorColour = 5, EditorTexture = 6, EditorFraction = 7 };
    enum CellKind { TextCell = 0, IntegerCell = 1, ListCell = 2, RotateCell = 3, TrimCell = 4, ColorCell = 5, TextureCell = 6 };

    explicit UniversalDelegate(QObject *parent = nullptr);
    ~UniversalDelegate() override;

    bool eventFilter(QObject *object, QEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    int setColumnItems(const int &column, const QList<IdName> &items);
    int setCellValueList(const QModelIndex &index, const QList<IdName> &items);
    QList<IdName> cellValueList(const QModelIndex &index) const;
    int cellKind(const QModelIndex &index) const;
    // The text a cell shows: the name of a list value, a decimal as painted, else the value.
    QString cellText(const QModelIndex &index) const;
    void clearSettings();
    QRect checkBoxRect(const QStyleOptionViewItem &option, const QRect &rect, const int &alignment) const;

    // Cutting program: the list model shown by a ListCell column (not owned).
    void setColumnModel(const int &column, QAbstractItemModel *model);
    // Cutting program: turns the texture name of a row into the file to show.
    static void setTexturePathResolver(const std::function<QString(const QString &)> &resolver);
    // The file a texture name stands for: the resolver's answer, or the name itself.
    static QString resolvedTexturePath(const QString &name);
    // The top-left 16 × 16 of a texture file as the texture cells show it, read through the
    // checked picture reader once per state of the file (size, time of change): a cell is
    // painted often, and a small file may declare a giant picture. Null for no file or a
    // refused picture; the refusal goes to the handler, once per state of the file.
    static QImage textureThumbnail(const QString &path);
    static void setPictureRefusalHandler(const std::function<void(const QString &file, const QString &problem)> &handler);
    // Cutting program: what a number column stores for a typed or pasted text, the one check
    // of the cell editor and of a paste. Empty stays empty; a number is stored without its
    // sign; other text is stored as 0. False (and nothing to store) when the number is above
    // the column's maximum.
    bool cuttingNumberText(int column, const QString &text, QString *stored) const;

    QHash<QModelIndex, QString> cellCaptions;
    QHash<int, QString> columnCaptions;
    QHash<QModelIndex, QList<IdName>> cellValueLists;
    QHash<QModelIndex, QVector<int>> cellValueIds;
    QHash<int, QList<IdName>> columnItems;
    QHash<int, QVector<int>> columnItemIds;
    QHash<int, int> columnKinds;
    QHash<QModelIndex, int> cellKinds;
    QHash<int, QPointer<QAbstractItemModel>> columnModels;
    // Cutting program: the largest number a column takes (sizes, trims, counts); the cell
    // editor refuses more and says so.
    QHash<int, int> columnMaximum;

    // The price guides name the column captions so.
    QHash<int, QString> &columnTexts = columnCaptions;

    // Which set of kinds this delegate speaks; taken from the program at construction.
    brv::Program variant;

signals:
    void valueChanged(const QString &text);

private:
    int kindOf(const QModelIndex &index) const;
    QList<IdName> itemsOf(const QModelIndex &index) const;
    QVector<int> idsOf(const QModelIndex &index) const;
    QString captionOf(const QModelIndex &index) const;
    static int measureNames(const QList<IdName> &items);
    static void drawCellText(QPainter *painter, const QRect &rect, int alignment, const QString &text);
    static void fillSelection(QPainter *painter, const QStyleOptionViewItem &option);
    bool toggle(QAbstractItemModel *model, const QModelIndex &index) const;
    // Makes a double click in the editor of a number select all of it; returns the editor.
    static QWidget *numberEditor(QWidget *editor);

    void paintCutting(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    QWidget *createCuttingEditor(QWidget *parent, const QModelIndex &index) const;
    void setCuttingModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const;
    void paintEditorKinds(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    QWidget *createEditorKindEditor(QWidget *parent, const QModelIndex &index) const;
    void setEditorKindModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const;
    bool cuttingEditorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                            const QModelIndex &index);
};
