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

    cutting::SheetRecord record;
    QGraphicsRectItem *body = nullptr;
    QRect sheetRect;
    QList<QRect> freeAreas;
    QList<QGraphicsItem *> freeAreaItems;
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
    // The item grabs the mouse after a press but never moves itself with it.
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
    void clear();
    bool isEmpty() const { return pieces.isEmpty(); }

    QList<PieceItem *> pieces;
};

// Sheets that received parts, laid out in rows by material.
class SheetsView : public QGraphicsView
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

    SheetsScene *sheetsScene() const { return m_scene; }

private:
    SheetsScene *m_scene;
};

// Parts the nesting left without a place.
class PiecesView : public QGraphicsView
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

    PiecesScene *piecesScene() const { return m_scene; }

private:
    PiecesScene *m_scene;
};
