#pragma once
#include "cutting/core/cuttingrecords.h"

#include <QColor>
#include <QFont>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QList>
#include <QPoint>
#include <QRect>

class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QProgressBar;

// The cutting diagrams: scene units are millimetres of the real sheet.

// One sheet of a cutting result with its offcuts (free areas, in scene coordinates).
class SheetItem : public QGraphicsItemGroup
{
public:
    SheetItem(const QPoint &place, const cutting::SheetRecord &record, const QList<QRect> &freeAreas);
    ~SheetItem() override;

    bool containsPoint(const QPoint &p) const;
    void setFreeAreasShown(const bool &show);
    // Builds the offcut overlay; an overlay already shown is not removed first.
    void drawFreeAreas();
    // Paints the body again after the materials library changed.
    void applyMaterialLook();

    // Parts placed by hand: the fit test (the candidate moves to the corner it takes),
    // and the free areas taken and given back.
    bool findPlacement(QRect &rect) const;
    void occupy(const QRect &rect);
    void release(const QRect &rect);

    cutting::SheetRecord record;
    QGraphicsRectItem *body = nullptr;
    QRect sheetRect;
    QList<QRect> freeAreas;
    QList<QGraphicsItem *> freeAreaItems;

private:
    void redrawFreeAreas();
};

// One part instance, with its number and its two sizes written on it.
class PieceItem : public QGraphicsItemGroup
{
public:
    PieceItem(const QPoint &place, int number, int material, int x, int y, uint flags, const QFont &font);
    ~PieceItem() override;

    void addSizeLabels(const bool &groupTurned);
    void removeSizeLabels();
    // Paints the body and the labels again after the materials library changed.
    void applyMaterialLook();
    // Where the part lies on its sheet, as displayed.
    QRect placeRect() const;
    // Drags the part (left button) to a sheet or back to the unplaced parts; when the drag
    // ends with a copy, the part leaves its scene (this deletes the item).
    void startDrag(QWidget *source);
    // An unplaced part that may be turned turns by a quarter, labels upright.
    void turn();

    QPoint position;
    QGraphicsRectItem *rectItem = nullptr;
    QGraphicsSimpleTextItem *widthLabel = nullptr;
    QGraphicsSimpleTextItem *heightLabel = nullptr;
    QGraphicsSimpleTextItem *numberLabel = nullptr;
    QPointF pressPos;
    cutting::PieceRecord record;
    QFont font;
    QColor labelInkColour;   // of the number and size labels, after the material's lightness
    bool hasWidthLabel = false;
    bool hasHeightLabel = false;
    bool hasNumberLabel = false;

protected:
    // A right click turns; a left press grabs the mouse; a long enough move starts a drag.
    // The item never moves itself with the mouse.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QGraphicsSimpleTextItem *addLabel(const QString &text, const QPointF &pos);
    void dropLabel(QGraphicsSimpleTextItem *&label, bool &flag);
};

class SheetsScene : public QGraphicsScene
{
public:
    SheetsScene() = default;
    ~SheetsScene() override;

    SheetItem *sheetAt(const QPoint &p) const;
    void addSheet(SheetItem *item);
    void addPiece(PieceItem *item);
    // The part's place goes back to its sheet; the item is deleted.
    void removePiece(PieceItem *item);
    void clear();
    void showFreeAreas(const bool &show);
    bool isEmpty() const { return sheets.isEmpty(); }

    QList<PieceItem *> pieces;
    QList<SheetItem *> sheets;
};

class PiecesScene : public QGraphicsScene
{
public:
    PiecesScene() = default;
    ~PiecesScene() override;

    void addPiece(PieceItem *item);
    // The item is deleted; an emptied column closes up.
    void removePiece(PieceItem *item);
    void clear();
    bool isEmpty() const { return pieces.isEmpty(); }

    QList<PieceItem *> pieces;
};

// What the two diagram views share of a part dragged over them: its payload, the preview
// of where it will land, and the drop, which makes the part anew at the preview's corner.
class DiagramView : public QGraphicsView
{
public:
    using QGraphicsView::QGraphicsView;

    virtual void placePiece(int number, int material, int x, int y, uint flags, const QPoint &pos) = 0;
    void removePreview();

    cutting::PieceRecord draggedPiece;
    QGraphicsRectItem *previewItem = nullptr;
    bool previewShown = false;

protected:
    void showPreview(const QRect &rect);
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// Sheets that received parts, laid out in rows by material.
class SheetsView : public DiagramView
{
    Q_OBJECT
public:
    explicit SheetsView(QWidget *parent = nullptr);
    ~SheetsView() override;

    void clear();
    // The view must have been cleared before; the bar is carried through 96..99.
    void showResults(const cutting::CuttingResult &result, QProgressBar *progress);
    void showFreeAreas(const bool &show);
    bool isEmpty() const;
    void setZoomPercent(const int &percent);
    // The materials library changed: items keep their own material and show its new look.
    void materialRemoved(int removed);
    void refreshMaterialLook();
    void placePiece(int number, int material, int x, int y, uint flags, const QPoint &pos) override;

    SheetsScene *sheetsScene() const { return m_scene; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;

private:
    SheetsScene *m_scene;
};

// Parts the nesting left without a place.
class PiecesView : public DiagramView
{
    Q_OBJECT
public:
    explicit PiecesView(QWidget *parent = nullptr);
    ~PiecesView() override;

    void clear();
    void showUnplaced(const QList<cutting::PieceRecord> &pieces);
    bool isEmpty() const;
    void setZoomPercent(const int &percent);
    void materialRemoved(int removed);
    void refreshMaterialLook();
    void placePiece(int number, int material, int x, int y, uint flags, const QPoint &pos) override;

    PiecesScene *piecesScene() const { return m_scene; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;

private:
    PiecesScene *m_scene;
};
