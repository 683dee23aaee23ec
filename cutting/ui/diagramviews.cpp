/*
 * Builds the drawings of a cutting result: sheets with their free areas, the parts lying on them,
 * and the parts left over. Sheets and parts are item groups kept in lists by their two scenes, and
 * each view owns one scene and fills it from a layout computed elsewhere. A part dragged by hand
 * travels as serialized bytes: the target view previews a place, makes a new part there on drop,
 * and only then does the source delete the old one. The placed flag, set by the scene that
 * receives a part, decides which scene removes it. Free areas are held in scene coordinates and
 * must be occupied and released with the same rectangle.
 */
#include "cutting/ui/diagramviews.h"

#include "cutting/core/cuttingsettings.h"
#include "cutting/core/diagramlayout.h"
#include "cutting/core/texturepictures.h"
#include "cutting/core/workdatabase.h"

#include <QApplication>
#include <QBrush>
#include <QPainter>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QDrag>
#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPixmap>
#include <QProgressBar>

namespace {

const QColor labelFill(252, 252, 252);
const QColor labelInk(25, 25, 25);
const int labelPixelSize = 45;

// How a texture picture is drawn: turned a quarter turn and tiled one pixel per millimetre,
// with the mean of its colours for the labels. Made once per picture (the texture cache
// hands out the same picture while its file is unchanged), not once per sheet and part.
struct TextureLook
{
    QBrush brush;
    QColor mean;
};

TextureLook textureLook(const QImage &picture)
{
    // Keyed by the image's cache key, which copies of the same QImage share, so a repeated call
    // skips the rotation and the averaging.
    static QHash<qint64, TextureLook> looks;
    auto found = looks.constFind(picture.cacheKey());
    if (found != looks.constEnd())
        return found.value();
    // Keeps the cache bounded: a new picture arriving when 65 looks are stored empties it first.
    // Looks already returned are copies and stay valid.
    if (looks.size() > 64)
        looks.clear();
    TextureLook look;
    look.brush = QBrush(QPixmap::fromImage(picture.transformed(QTransform().rotate(90), Qt::FastTransformation)));
    // Smooth scaling down to a single pixel blends the picture into one colour, which stands for
    // its brightness in labelColour.
    look.mean = picture.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
    looks.insert(picture.cacheKey(), look);
    return look;
}

// A material's texture, or its colour; a picture the checked reader refuses is said once
// and the colour serves.
QBrush materialBrush(int material)
{
    const cutting::MaterialInfo info = cutting::materialInfo(material);
    const QImage picture = cutting::texturePicture(info.texture);
    return picture.isNull() ? QBrush(info.colour) : textureLook(picture).brush;
}

// Labels stay legible on any material: dark ink on light materials, light ink on dark ones.
QColor labelColour(int material)
{
    const cutting::MaterialInfo info = cutting::materialInfo(material);
    const QImage picture = cutting::texturePicture(info.texture);
    const QColor base = picture.isNull() ? info.colour : textureLook(picture).mean;
    // A colour that is not valid has no meaningful lightness, so the dark ink is the fallback.
    if (!base.isValid())
        return labelInk;
    return base.lightness() >= 128 ? labelInk : labelFill;
}

// The returned item has no parent and no scene yet; the caller must add it to a group, which then
// owns it.
QGraphicsSimpleTextItem *textItem(const QString &text, const QFont &font, const QPointF &pos,
                                  const QColor &colour = labelFill)
{
    auto *item = new QGraphicsSimpleTextItem(text);
    item->setFont(font);
    item->setBrush(colour);
    item->setPos(pos);
    return item;
}

QFont labelFont(QFont font)
{
    font.setPixelSize(labelPixelSize);
    return font;
}

// The progress bar is optional: with a null pointer the call does nothing.
void setProgress(QProgressBar *bar, int value)
{
    if (bar)
        bar->setValue(value);
}

// A margin of one gap around everything drawn, which starts at (0, 0).
void fitSceneRect(QGraphicsScene *scene)
{
    const QRectF bounds = scene->itemsBoundingRect();
    scene->setSceneRect(-cutting::diagramGap, -cutting::diagramGap, bounds.width() + 2 * cutting::diagramGap,
                        bounds.height() + 2 * cutting::diagramGap);
}

void zoomView(QGraphicsView *view, int percent)
{
    // QGraphicsView::scale multiplies the transform already set, so the present scale (m11) goes
    // into the calculation along with the percentage.
    const float f = cutting::zoomFactor(float(view->transform().m11()), percent);
    view->scale(f, f);
}

} // namespace

// ---------------------------------------------------------------- SheetItem

SheetItem::SheetItem(const QPoint &place, const cutting::SheetRecord &sheet, const QList<QRect> &areas)
    : record(sheet), sheetRect(place, QSize(sheet.X, sheet.Y)), freeAreas(areas)
{
    // The rectangles carry scene coordinates and the group itself is not moved, so free areas
    // given in scene coordinates can be added without conversion. Items added later lie on top:
    // body, hatch, then free areas.
    body = new QGraphicsRectItem(place.x(), place.y(), sheet.X, sheet.Y);
    body->setBrush(materialBrush(sheet.material));
    addToGroup(body);
    // What stays of the sheet is hatched, so that the parts on it stand out even when they
    // are of the sheet's own colour.
    auto *hatch = new QGraphicsRectItem(place.x(), place.y(), sheet.X, sheet.Y);
    hatch->setPen(Qt::NoPen);
    hatch->setBrush(QBrush(QColor(0, 0, 0, 90), Qt::BDiagPattern));
    addToGroup(hatch);
}

SheetItem::~SheetItem() = default;

// Recolours what is already drawn. The list of free area items mixes rectangles and labels, and
// the cast picks out the labels, so the blue rectangles keep their brush.
void SheetItem::applyMaterialLook()
{
    body->setBrush(materialBrush(record.material));
    const QColor ink = labelColour(record.material);
    for (QGraphicsItem *item : qAsConst(freeAreaItems))
        if (auto *label = dynamic_cast<QGraphicsSimpleTextItem *>(item))
            label->setBrush(ink);
}

// The rectangle goes in by reference and may come back changed; SheetsView::dragMoveEvent previews
// what it holds after the call.
bool SheetItem::findPlacement(QRect &rect) const
{
    return cutting::findPlacement(freeAreas, rect, record.cutWidth);
}

// Must receive the part's scene rectangle, the same one that release gets later, so that both work
// on the same area. The saw cut width of the sheet enters both calculations.
void SheetItem::occupy(const QRect &rect)
{
    cutting::occupyArea(freeAreas, rect, record.cutWidth);
    redrawFreeAreas();
}

void SheetItem::release(const QRect &rect)
{
    cutting::releaseArea(freeAreas, rect, record.cutWidth);
    redrawFreeAreas();
}

void SheetItem::redrawFreeAreas()
{
    // The item list doubles as the "shown" state: when it is empty, the areas count as hidden and
    // a change to them draws nothing.
    if (freeAreaItems.isEmpty())
        return;
    // Hiding comes first because drawFreeAreas only appends; the old rectangles would otherwise
    // stay beneath the new ones.
    setFreeAreasShown(false);
    setFreeAreasShown(true);
}

bool SheetItem::containsPoint(const QPoint &p) const
{
    return sheetRect.contains(p);
}

void SheetItem::setFreeAreasShown(const bool &show)
{
    if (show) {
        drawFreeAreas();
        return;
    }
    // Deleting a child item also detaches it from the group, so only the list is left to empty.
    // Its pointers must not outlive this step.
    qDeleteAll(freeAreaItems);
    freeAreaItems.clear();
}

void SheetItem::drawFreeAreas()
{
    const QFont font = labelFont(QApplication::font());
    const QColor ink = labelColour(record.material);
    const QFontMetrics fm(font);
    const int fontHeight = fm.height();
    const int letterWidth = fm.width(QStringLiteral("R"));
    // Each item goes into both the group, which draws it, and the list, through which it is later
    // recoloured and deleted.
    auto add = [this](QGraphicsItem *item) {
        addToGroup(item);
        freeAreaItems.append(item);
    };
    for (const QRect &r : qAsConst(freeAreas)) {
        const int w = r.width();
        const int h = r.height();
        auto *area = new QGraphicsRectItem(QRectF(r));
        area->setBrush(QColor(105, 163, 255, 70));
        add(area);
        // The letter is centred, and only drawn where it fits: in an area 300 wide with a letter
        // 30 wide it starts 150 - 15 = 135 from the left edge.
        if (letterWidth < w && fontHeight < h)
            add(textItem(QStringLiteral("R"), font,
                         QPointF(r.left() + w / 2 - letterWidth / 2, r.top() + h / 2 - fontHeight / 2), ink));
        const QString widthText = QString::number(w);
        const int widthTextWidth = fm.width(widthText);
        // The width stands in the top right corner. QRect::right() is left + width - 1, so an area
        // at 0 that is 500 wide, with text 75 wide, puts it at 499 - 75 - 4 = 420.
        if (widthTextWidth <= w - 1 && fontHeight < h)
            add(textItem(widthText, font, QPointF(r.right() - widthTextWidth - 4, r.top() + 5), ink));
        const QString heightText = QString::number(h);
        // This label is turned, so the checks swap sides: the font height must fit the area's
        // width and the text length its height, each with 10 to spare.
        if (w - 1 >= fontHeight + 10 && h - 1 >= fm.width(heightText) + 10) {
            QGraphicsSimpleTextItem *label = textItem(heightText, font, QPointF(r.left() + 5, r.bottom() - 4), ink);
            label->setTransform(cutting::verticalTextTransform());
            add(label);
        }
    }
}

// ---------------------------------------------------------------- PieceItem

PieceItem::PieceItem(const QPoint &place, int number, int material, int x, int y, uint flags, const QFont &labelsFont)
    : position(place), font(labelsFont), labelInkColour(labelColour(material))
{
    // The flags word packs four bytes, lowest first: rotatable, rotated, placed, spare. For
    // example 0x00010101 means rotatable, rotated and placed. The scene's addPiece overwrites the
    // placed byte afterwards.
    record.number = number;
    record.material = material;
    record.X = x;
    record.Y = y;
    record.rotatable = quint8(flags & 0xff);
    record.rotated = quint8((flags >> 8) & 0xff);
    record.placed = quint8((flags >> 16) & 0xff);
    record.spare = quint8((flags >> 24) & 0xff);

    // The body has the unturned size X by Y; a turned part gets its shape from the group's
    // transform, not from swapped sides.
    rectItem = new QGraphicsRectItem(0, 0, x, y);
    rectItem->setBrush(materialBrush(material));
    addToGroup(rectItem);

    const QString numberText = QString::number(number);
    const QFontMetrics fm(font);
    const int tw = fm.width(numberText);
    const int th = fm.height();
    // The number is added before any turn, so it turns with the part, unlike the size labels. A
    // part too small for it gets none.
    if (tw < x && th < y) {
        numberLabel = addLabel(numberText, QPointF(x / 2 - tw / 2, y / 2 - th / 2));
        hasNumberLabel = true;
    }
    if (record.rotated) {
        // Turning by -90 about the origin swings the body above it: a 600 by 400 part then covers
        // 0..400 across and -600..0 down. Moving it down by X = 600 brings its top left corner
        // back to (0, 0).
        setTransform(QTransform().rotate(-90), true);
        setPos(0, x);
    }
    // Must come after the turn, so that the labels stay upright, and before the move to the final
    // place, because the label positions assume the part's corner at (0, 0).
    addSizeLabels(false);
    // For a turned part pos() is now the lower left corner, X below the top; code that needs the
    // top must subtract X.
    moveBy(place.x(), place.y());

    // The base press handler ignores a press on an item that is neither movable nor selectable,
    // and the moves that start a drag would then not arrive. The item still stays put, as
    // mouseMoveEvent does not call the base class.
    setFlag(QGraphicsItem::ItemIsMovable);
    setAcceptHoverEvents(true);
}

PieceItem::~PieceItem() = default;   // the body and the labels are children of the group

void PieceItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        turn();
        event->accept();
        return;
    }
    // Kept in item coordinates, the same frame in which mouseMoveEvent measures the distance.
    pressPos = event->pos();
    QGraphicsItemGroup::mousePressEvent(event);
}

void PieceItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint moved = (event->pos() - pressPos).toPoint();
    // Must stay the last step: a successful drag deletes this item before startDrag returns.
    if (moved.manhattanLength() > QApplication::startDragDistance())
        startDrag(event->widget());
}

// Uses the top left corner given at construction, not pos(), which differs for a turned part. The
// column shift in PiecesScene::removePiece moves pos() but leaves position as it was.
QRect PieceItem::placeRect() const
{
    return QRect(position, cutting::placedSize(record, record.rotated));
}

void PieceItem::startDrag(QWidget *source)
{
    const QSize shown = cutting::placedSize(record, record.rotated);
    const int longer = qMax(shown.width(), shown.height());
    // The drag picture keeps the proportions with the longer side at 100 pixels: 600 by 300
    // becomes 100 by 50. Integer division can give 0, as for 2000 by 10, so both sides are raised
    // to at least 1.
    const int w = longer > 0 ? 100 * shown.width() / longer : 1;
    const int h = longer > 0 ? 100 * shown.height() / longer : 1;
    QPixmap picture(qMax(w, 1), qMax(h, 1));
    picture.fill(QColor(105, 163, 255, 70));
    {
        // The inner block ends the painter before the picture is handed to the drag.
        QPainter painter(&picture);
        QFont numberFont = font;
        numberFont.setPixelSize(12);
        painter.setFont(numberFont);
        painter.setPen(Qt::blue);
        if (record.rotated) {
            // Turns the text about the picture's centre, so the number lies the same way as on the
            // part.
            painter.translate(picture.width() / 2.0, picture.height() / 2.0);
            painter.rotate(-90);
            painter.translate(-picture.width() / 2.0, -picture.height() / 2.0);
        }
        painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(record.number));
    }
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(cutting::pieceMimeType), record.toBytes());
    // The drag object takes over the mime data.
    auto *drag = new QDrag(source);
    drag->setMimeData(mime);
    drag->setPixmap(picture);
    // exec waits until the drag ends. Any result but the copy action set in dropEvent means that
    // nothing was placed, so this part stays. Until then its old area on the sheet still counts as
    // occupied.
    if (drag->exec(Qt::CopyAction) != Qt::CopyAction)
        return;
    // The target has made the part anew; this item leaves its scene and is deleted.
    if (record.placed) {
        // removePiece deletes this object, so no member may be touched after either call.
        if (auto *sheets = dynamic_cast<SheetsScene *>(scene()))
            sheets->removePiece(this);
    } else if (auto *pieces = dynamic_cast<PiecesScene *>(scene())) {
        pieces->removePiece(this);
    }
}

void PieceItem::turn()
{
    // A part on a sheet keeps its turn, since its area there was occupied in that shape.
    if (record.placed || !record.rotatable)
        return;
    // The size labels belong to the old orientation, so they are removed before the transform
    // changes and made anew after it.
    removeSizeLabels();
    record.rotated = record.rotated ? 0 : 1;
    const QPointF old = pos();
    // The group goes to the origin so that addSizeLabels can work from a known frame; the final
    // position is set last.
    setPos(0, 0);
    qreal y = old.y();
    if (record.rotated) {
        setTransform(QTransform().rotate(-90), true);
        // Keeps the top left corner in place: a 600 by 400 part at (50, 0) goes to (50, 600) when
        // turned, and the other branch takes it back to (50, 0).
        y += record.X;
    } else {
        setTransform(QTransform().rotate(90), true);
        y -= record.X;
    }
    addSizeLabels(record.rotated != 0);
    setPos(old.x(), y);
}

QGraphicsSimpleTextItem *PieceItem::addLabel(const QString &text, const QPointF &pos)
{
    QGraphicsSimpleTextItem *label = textItem(text, font, pos, labelInkColour);
    addToGroup(label);
    return label;
}

void PieceItem::addSizeLabels(const bool &groupTurned)
{
    const cutting::PieceRecord &r = record;
    const QSize shown = cutting::placedSize(r, r.rotated);
    const int w = shown.width();
    const int h = shown.height();
    // Called from turn() with the group at the origin, a turned part reaches from -X to 0, so its
    // labels start at -X. The constructor has already shifted the group down by X and passes
    // false.
    const int offset = groupTurned ? -r.X : 0;
    const QFontMetrics fm(font);
    // Labels are made in the group's parent frame and keep that frame when added, so they
    // stay upright however the part lies.
    const QString widthText = QString::number(w);
    const int widthTextWidth = fm.width(widthText);
    // The label needs 10 spare units and ends 5 from the right edge: 400 wide with text 75 wide
    // puts it at 400 - 80 = 320.
    if (w > widthTextWidth + 10) {
        auto *label = textItem(widthText, font, QPointF(w - (widthTextWidth + 5), offset), labelInkColour);
        addToGroup(label);
        widthLabel = label;
        hasWidthLabel = true;
    }
    const QString heightText = QString::number(h);
    if (h > fm.width(heightText) + 10) {
        auto *label = textItem(heightText, font, QPointF(0, offset + h - 5), labelInkColour);
        label->setTransform(cutting::verticalTextTransform());
        addToGroup(label);
        heightLabel = label;
        hasHeightLabel = true;
    }
}

void PieceItem::applyMaterialLook()
{
    rectItem->setBrush(materialBrush(record.material));
    // The ink is stored as well as applied, because turn() makes new size labels with it.
    labelInkColour = labelColour(record.material);
    for (QGraphicsSimpleTextItem *label : {numberLabel, widthLabel, heightLabel})
        if (label)
            label->setBrush(labelInkColour);
}

// Pointer and flag are reset together, so a second call does nothing and applyMaterialLook skips
// the missing label.
void PieceItem::dropLabel(QGraphicsSimpleTextItem *&label, bool &flag)
{
    if (!flag)
        return;
    removeFromGroup(label);
    delete label;
    label = nullptr;
    flag = false;
}

void PieceItem::removeSizeLabels()
{
    dropLabel(widthLabel, hasWidthLabel);
    dropLabel(heightLabel, hasHeightLabel);
}

// ---------------------------------------------------------------- scenes

SheetsScene::~SheetsScene()
{
    clear();
}

// Returns the first sheet that contains the point, or null for a point between sheets.
SheetItem *SheetsScene::sheetAt(const QPoint &p) const
{
    for (SheetItem *sheet : sheets)
        if (sheet->containsPoint(p))
            return sheet;
    return nullptr;
}

void SheetsScene::addSheet(SheetItem *item)
{
    addItem(item);
    sheets.append(item);
}

void SheetsScene::addPiece(PieceItem *item)
{
    // Marks where the part now lives; startDrag picks the scene by it. The free areas are not
    // touched here: showResults gets them already computed, and placePiece occupies them itself.
    item->record.placed = 1;
    pieces.append(item);
    addItem(item);
}

void SheetsScene::removePiece(PieceItem *item)
{
    // The area is released before the deletion, because placeRect reads the item.
    if (SheetItem *sheet = sheetAt(item->position))
        sheet->release(item->placeRect());
    pieces.removeOne(item);
    delete item;
}

// Hides QGraphicsScene::clear() and deletes just the listed items; a drag preview is not among
// them and stays with its view.
void SheetsScene::clear()
{
    qDeleteAll(sheets);
    qDeleteAll(pieces);
    sheets.clear();
    pieces.clear();
    // A null rectangle lets the scene compute its bounds from its items again, until fitSceneRect
    // sets them.
    setSceneRect(QRectF());
}

void SheetsScene::showFreeAreas(const bool &show)
{
    for (SheetItem *sheet : qAsConst(sheets))
        sheet->setFreeAreasShown(show);
}

PiecesScene::~PiecesScene()
{
    clear();
}

void PiecesScene::addPiece(PieceItem *item)
{
    item->record.placed = 0;
    pieces.append(item);
    addItem(item);
}

// Closes the hole when the last copy in a column goes. With columns at 0, 340 and 700, emptying
// the one at 340 gives a gap of 360, and the part at 700 moves to 340.
void PiecesScene::removePiece(PieceItem *item)
{
    const qreal x0 = item->pos().x();
    pieces.removeOne(item);
    delete item;
    qreal gap = -1;
    for (PieceItem *piece : qAsConst(pieces)) {
        const qreal x = piece->pos().x();
        if (x == x0)
            return;   // another copy stays in the column
        if (x > x0 && (gap < 0 || x - x0 < gap))
            gap = x - x0;
    }
    // The gap is still -1 when no column stands further right, so there is nothing to move.
    if (gap <= 0)
        return;
    for (PieceItem *piece : qAsConst(pieces))
        if (piece->pos().x() > x0)
            piece->moveBy(-gap, 0);
}

void PiecesScene::clear()
{
    qDeleteAll(pieces);
    pieces.clear();
    setSceneRect(QRectF());
}

// ---------------------------------------------------------------- views

SheetsView::SheetsView(QWidget *parent) : DiagramView(parent), m_scene(new SheetsScene)
{
    // setScene does not take ownership; the parent link deletes the scene with the view.
    m_scene->setParent(this);
    setScene(m_scene);
    setTransform(QTransform::fromScale(0.25, 0.25));
}

SheetsView::~SheetsView() = default;

void SheetsView::clear()
{
    m_scene->clear();
}

// Adds to what the scene already holds, so a fresh drawing needs clear() first. The progress bar
// may be null.
void SheetsView::showResults(const cutting::CuttingResult &result, QProgressBar *progress)
{
    const QFont font = labelFont(this->font());
    setProgress(progress, 96);
    setProgress(progress, 97);
    const cutting::DiagramLayout layout = cutting::layoutSheets(result);
    setProgress(progress, 98);
    // Sheets go in before parts: items of equal depth are stacked in the order they were added,
    // and the parts must lie on top.
    for (int sheet : layout.sheetOrder) {
        const QPoint place = layout.sheetPlaces.value(sheet);
        QList<QRect> areas = result.freeRects.value(sheet);
        // The result counts free areas from the sheet's own corner; shifting them makes them scene
        // coordinates, as SheetItem expects.
        for (QRect &r : areas)
            r.translate(place);
        m_scene->addSheet(new SheetItem(place, result.sheets.at(sheet), areas));
    }
    for (int index : layout.pieceOrder) {
        cutting::PieceRecord piece = result.pieces.at(index);
        // The turn comes from the result's set of part indexes and replaces whatever the copied
        // record held.
        piece.rotated = result.rotatedPieces.contains(index) ? 1 : 0;
        m_scene->addPiece(new PieceItem(layout.piecePlaces.value(index), piece.number, piece.material, piece.X,
                                      piece.Y, piece.flags(), font));
    }
    setProgress(progress, 99);
    fitSceneRect(m_scene);
}

void SheetsView::showFreeAreas(const bool &show)
{
    m_scene->showFreeAreas(show);
}

bool SheetsView::isEmpty() const
{
    return m_scene->isEmpty();
}

void SheetsView::setZoomPercent(const int &percent)
{
    zoomView(this, percent);
}

PiecesView::PiecesView(QWidget *parent) : DiagramView(parent), m_scene(new PiecesScene)
{
    m_scene->setParent(this);
    setScene(m_scene);
    setTransform(QTransform::fromScale(0.25, 0.25));
}

PiecesView::~PiecesView() = default;

void PiecesView::clear()
{
    m_scene->clear();
}

void PiecesView::showUnplaced(const QList<cutting::PieceRecord> &pieces)
{
    const QFont font = labelFont(this->font());
    // Places and parts run in parallel: the place at index i belongs to the part at index i.
    const QVector<QPoint> places = cutting::layoutUnplaced(pieces);
    for (int i = 0; i < pieces.size(); ++i) {
        const cutting::PieceRecord &piece = pieces.at(i);
        m_scene->addPiece(new PieceItem(places.at(i), piece.number, piece.material, piece.X, piece.Y,
                                      piece.flags(), font));
    }
    fitSceneRect(m_scene);
}

bool PiecesView::isEmpty() const
{
    return m_scene->isEmpty();
}

void PiecesView::setZoomPercent(const int &percent)
{
    zoomView(this, percent);
}

// ---------------------------------------------------------------- library changes

void SheetsView::materialRemoved(int removed)
{
    // Only the stored numbers change here. The brushes and inks stay until refreshMaterialLook
    // reads the library through the new numbers.
    for (SheetItem *sheet : qAsConst(m_scene->sheets))
        sheet->record.material = cutting::WorkDatabase::materialAfterRemoval(sheet->record.material, removed);
    for (PieceItem *piece : qAsConst(m_scene->pieces))
        piece->record.material = cutting::WorkDatabase::materialAfterRemoval(piece->record.material, removed);
}

void SheetsView::refreshMaterialLook()
{
    for (SheetItem *sheet : qAsConst(m_scene->sheets))
        sheet->applyMaterialLook();
    for (PieceItem *piece : qAsConst(m_scene->pieces))
        piece->applyMaterialLook();
}

void PiecesView::materialRemoved(int removed)
{
    for (PieceItem *piece : qAsConst(m_scene->pieces))
        piece->record.material = cutting::WorkDatabase::materialAfterRemoval(piece->record.material, removed);
}

void PiecesView::refreshMaterialLook()
{
    for (PieceItem *piece : qAsConst(m_scene->pieces))
        piece->applyMaterialLook();
}

// ---------------------------------------------------------------- placing by hand

namespace {

// The payload of a part dragged inside the program, or false.
bool draggedRecord(const QMimeData *mime, cutting::PieceRecord &record)
{
    const QString format = QString::fromLatin1(cutting::pieceMimeType);
    if (!mime || !mime->hasFormat(format))
        return false;
    const QByteArray bytes = mime->data(format);
    // The length is checked first, so bytes of another size do not reach the decoder.
    return bytes.size() == cutting::PieceRecord::byteSize && cutting::PieceRecord::fromBytes(bytes, record);
}

QPoint previewCorner(const QGraphicsRectItem *item)
{
    const QRectF r = item->sceneBoundingRect();
    return QPoint(qRound(r.left()), qRound(r.top()));
}

} // namespace

void DiagramView::removePreview()
{
    if (!previewShown)
        return;
    // Deleting the item also takes it out of its scene.
    delete previewItem;
    previewItem = nullptr;
    previewShown = false;
}

void DiagramView::showPreview(const QRect &rect)
{
    removePreview();
    previewItem = new QGraphicsRectItem(QRectF(rect));
    previewItem->setBrush(QColor(105, 163, 255, 70));
    // Without a pen the bounding rectangle equals the rectangle itself, so previewCorner returns
    // the exact corner. An outline would widen it by half the pen's width.
    previewItem->setPen(Qt::NoPen);
    scene()->addItem(previewItem);
    previewShown = true;
}

void DiagramView::dragLeaveEvent(QDragLeaveEvent *event)
{
    removePreview();
    event->accept();
}

// Only where a preview is shown; the part keeps its flags (and so its turn).
void DiagramView::dropEvent(QDropEvent *event)
{
    if (!previewShown) {
        event->ignore();
        return;
    }
    // The part lands where the preview stands, not at the pointer, and the corner must be read
    // before the preview is deleted.
    const QPoint place = previewCorner(previewItem);
    removePreview();
    placePiece(draggedPiece.number, draggedPiece.material, draggedPiece.X, draggedPiece.Y, draggedPiece.flags(), place);
    // This is the result startDrag waits for before it deletes the original.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void SheetsView::dragEnterEvent(QDragEnterEvent *event)
{
    // Fills draggedPiece for the move and drop events that follow. Parts from either view are
    // accepted.
    if (draggedRecord(event->mimeData(), draggedPiece))
        event->accept();
    else
        event->ignore();
}

void SheetsView::dragMoveEvent(QDragMoveEvent *event)
{
    const QPointF scenePoint = mapToScene(event->pos());
    const QPoint p(qRound(scenePoint.x()), qRound(scenePoint.y()));
    SheetItem *sheet = m_scene->sheetAt(p);
    // The search starts with the part's top left corner at the pointer.
    QRect candidate(p, cutting::placedSize(draggedPiece, draggedPiece.rotated));
    // The null check must come first. The material must match too, and findPlacement, which may
    // change the candidate, runs last.
    if (!sheet || sheet->record.material != draggedPiece.material || !sheet->findPlacement(candidate)) {
        removePreview();
        event->ignore();
        return;
    }
    // The preview is rebuilt only when its corner changes, not for each mouse move.
    if (!previewShown || previewCorner(previewItem) != candidate.topLeft())
        showPreview(candidate);
    event->accept();
}

void SheetsView::placePiece(int number, int material, int x, int y, uint flags, const QPoint &pos)
{
    auto *item = new PieceItem(pos, number, material, x, y, flags, labelFont(font()));
    m_scene->addPiece(item);
    if (SheetItem *sheet = m_scene->sheetAt(pos))
        sheet->occupy(item->placeRect());
}

void PiecesView::dragEnterEvent(QDragEnterEvent *event)
{
    cutting::PieceRecord record;
    // Only a part lying on a sheet can be dropped here; one from the list itself is refused. The
    // local record leaves draggedPiece untouched on refusal.
    if (draggedRecord(event->mimeData(), record) && record.placed) {
        draggedPiece = record;
        event->accept();
    } else {
        event->ignore();
    }
}

// The part goes under the copies of its own number, or into a new column on the right.
void PiecesView::dragMoveEvent(QDragMoveEvent *event)
{
    event->accept();
    // The place does not depend on the pointer, so one preview serves until the drag leaves or
    // drops.
    if (previewShown)
        return;
    const QSize shown = cutting::placedSize(draggedPiece, draggedPiece.rotated);
    QPoint place(0, 0);
    bool found = false;
    for (const PieceItem *piece : qAsConst(m_scene->pieces)) {
        if (piece->record.number != draggedPiece.number)
            continue;
        // Recovers the top edge of a turned part: with X = 600 and pos().y() = 600 the top is 0,
        // and the new part goes to 20, leaving a strip of the copy visible.
        const qreal top = piece->record.rotated ? piece->pos().y() - piece->record.X : piece->pos().y();
        place = QPoint(int(piece->pos().x()), int(top + 20));
        found = true;
        break;
    }
    if (!found) {
        qreal right = 0;
        for (const PieceItem *piece : qAsConst(m_scene->pieces)) {
            // A rotatable part reserves its longer side, so that turning it later does not cover
            // the next column: 300 by 700 at x = 0 puts the new column at 740.
            const int slot = piece->record.rotatable ? qMax(piece->record.X, piece->record.Y) : piece->record.X;
            right = qMax(right, piece->pos().x() + slot + 40);
        }
        place = QPoint(int(right), 0);
    }
    showPreview(QRect(place, shown));
}

void PiecesView::placePiece(int number, int material, int x, int y, uint flags, const QPoint &pos)
{
    m_scene->addPiece(new PieceItem(pos, number, material, x, y, flags, labelFont(font())));
    // The new part may reach beyond the old bounds, so the scene rectangle is fitted again.
    fitSceneRect(m_scene);
}
