#pragma once
#include "common/idname.h"
#include "common/typednumber.h"

#include <QHash>
#include <QImage>
#include <QItemDelegate>
#include <QModelIndex>
#include <QVector>

#include <functional>

class QAbstractItemModel;

// What the item delegates of the three programs share: the choice lists and fixed texts
// their owners set per column or per cell, the keyboard rules of their line editors, the
// one signal of an edit, and the painting helpers. Each program's delegate (UniversalDelegate
// for the database program, CuttingDelegate, EditorTableDelegate) has its own named cell
// kinds, chooses the editor by them, writes the edit back and paints the cell.
class TableDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit TableDelegate(QObject *parent = nullptr);
    ~TableDelegate() override;

    bool eventFilter(QObject *object, QEvent *event) override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // The cell an editor of these delegates edits. A handler of closeEditor works on it, never
    // on the view's current cell: Tab, Enter and the arrow keys have moved that on by then
    // (the view takes the signal first), and a click elsewhere has made another cell current.
    static QModelIndex editedCell(QWidget *editor);

    int setColumnItems(const int &column, const QList<IdName> &items);
    int setCellValueList(const QModelIndex &index, const QList<IdName> &items);
    QList<IdName> cellValueList(const QModelIndex &index) const;
    virtual void clearSettings();
    QRect checkBoxRect(const QStyleOptionViewItem &option, const QRect &rect, const int &alignment) const;

    // Turns the texture name of a row into the file to show (the cutting program and the
    // editor's material library name textures by file name).
    static void setTexturePathResolver(const std::function<QString(const QString &)> &resolver);
    // The file a texture name stands for: the resolver's answer, or the name itself.
    static QString resolvedTexturePath(const QString &name);
    // The top-left 16 × 16 of a texture file as the texture cells show it, read through the
    // checked picture reader once per state of the file (size, time of change): a cell is
    // painted often, and a small file may declare a giant picture. Null for no file or a
    // refused picture; the refusal goes to the handler, once per state of the file.
    static QImage textureThumbnail(const QString &path);
    static void setPictureRefusalHandler(const std::function<void(const QString &file, const QString &problem)> &handler);

    QHash<QModelIndex, QString> cellCaptions;
    QHash<int, QString> columnCaptions;
    QHash<QModelIndex, QList<IdName>> cellValueLists;
    QHash<QModelIndex, QVector<int>> cellValueIds;
    QHash<int, QList<IdName>> columnItems;
    QHash<int, QVector<int>> columnItemIds;

    // The price guides name the column captions so.
    QHash<int, QString> &columnTexts = columnCaptions;

    // What a number cell takes where its kind's default does not say it (a coordinate that
    // may be negative, a parameter between its limits), by column or by cell; the column's
    // entry wins.
    QHash<int, brv::NumberRange> columnRanges;
    QHash<QModelIndex, brv::NumberRange> cellRanges;
    // The name a refusal gives a cell that its column's header does not name (the value of
    // a parameter is named by the parameter).
    QHash<QModelIndex, QString> cellFieldNames;

signals:
    void valueChanged(const QString &text);

protected:
    // True when the column has a kind of its own: its choices are then the column's, not the cell's.
    virtual bool hasColumnKind(int column) const = 0;

    QList<IdName> itemsOf(const QModelIndex &index) const;
    QVector<int> idsOf(const QModelIndex &index) const;
    QString captionOf(const QModelIndex &index) const;
    static int alignmentOf(const QModelIndex &index);
    static void drawCellText(QPainter *painter, const QRect &rect, int alignment, const QString &text);
    static void fillSelection(QPainter *painter, const QStyleOptionViewItem &option);
    // The texture swatch in the middle of a cell: nothing for a row without a texture name
    // (no empty frame that would read as a picture that failed), otherwise the framed
    // thumbnail of the file the name stands for, the frame alone when it cannot be read.
    static void paintTextureCell(QPainter *painter, const QRect &cell, const QString &name);
    // The text of another column of the index's row, as the editors see it by default.
    static QString siblingText(const QModelIndex &index, int column, int role = Qt::EditRole);
    // A tick box painted in the cell, ticked when the cell holds a non-zero number.
    void paintCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // Toggles a tick cell on a click in its box or the space key; false for other events.
    bool toggleCheckBox(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const;
    bool toggle(QAbstractItemModel *model, const QModelIndex &index) const;
    // Widens the drop-down of a choice editor to the width the model keeps for its column.
    static void widenDropDown(QWidget *editor, int width);
    // Makes a double click in the editor of a number select all of it; returns the editor.
    static QWidget *numberEditor(QWidget *editor);

    // The range of a number cell: its column's or its own, else the kind's default.
    brv::NumberRange rangeOf(const QModelIndex &index, const brv::NumberRange &byKind) const;
    // The name of the field a cell is: its own name, else its column's header.
    QString fieldNameOf(const QModelIndex &index) const;
    // The text typed into a number cell, through the one reader of typed numbers: true with
    // the text to store (a point, as the tables have always held numbers; `decimals` digits
    // after it, or as many as the number needs when negative; empty for a cleared cell),
    // false after the refusal was said, the cell keeping its value.
    bool storedCellNumber(QWidget *editor, const QModelIndex &index, const QString &typed,
                          const brv::NumberRange &range, int decimals, QString *stored) const;
    // The same without a word: why it was refused goes to `problem` (the value the cell keeps
    // named), for a paste that says all its refusals at once.
    bool cellNumberText(const QModelIndex &index, const QString &typed, const brv::NumberRange &range, int decimals,
                        QString *stored, QString *problem, bool namingKept = true) const;
    // The stored value of a number cell as its user writes it (a decimal comma), for its
    // editor and its painting; a text that is no number as it stands.
    static QString shownCellNumber(const QVariant &stored, int decimals = -1);

private:
    static int measureNames(const QList<IdName> &items);
};
