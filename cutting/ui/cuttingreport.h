#pragma once
#include <QDialog>
#include <QFont>
#include <QLine>
#include <QHash>
#include <QMap>
#include <QMultiHash>
#include <QStringList>
#include <QVector>
#include <functional>

class MyModel;
class PiecesView;
class QPainter;
class QPrinter;
class SheetsView;

// "Отчет по раскрою": per material the sheet, part and waste areas of the result on the two
// diagram scenes (hand moves included), then the sheet and the part table with how many
// of each row were used. Everything is gathered at construction; the report is painted
// for a print preview (or any printer) and never shown itself.
class RReport : public QDialog
{
    Q_OBJECT
public:
    // sheetKeys / partKeys: the key of each table row (by 1-based position) when the
    // diagrams were made, so that counts stay with their rows after later edits.
    RReport(SheetsView *sheets, PiecesView *unplaced, MyModel *lists, MyModel *parts,
            const QStringList &sheetKeys = QStringList(), const QStringList &partKeys = QStringList());
    ~RReport() override;

    void showPreview();
    int paginate();
    // Every caption the report's tables print, the trim sub-captions included.
    static QStringList captions();

    QList<QStringList> summaryRows;
    QList<QStringList> sheetRows;
    QList<QStringList> partRows;
    QString createdText;
    int pageCount = 0;

public slots:
    void paintCuttingReport(QPrinter *printer);

private:
    struct PageStart { char kind; int row; };
    void paintPage(QPainter *painter, const int &page);
    void paintHeader(QPainter *painter);
    void paintFooter(QPainter *painter, const int &page);
    void paintBand(QPainter *painter, int y, int height, const QStringList &captions, const QVector<int> &starts,
                   const QVector<int> &widths);
    void paintSheetsHeader(QPainter *painter, const int &y);
    void paintRow(QPainter *painter, const QStringList &cells, const int &y, int height, const QVector<int> &starts,
                  const QVector<int> &widths, const QVector<int> &alignments, bool trims);
    // A row is as high as its most wrapped cell: a text wider than its column goes on at its
    // blanks on further lines, so that a name or a figure is printed whole.
    int rowHeight(const QStringList &cells, const QVector<int> &widths, bool trims) const;
    void cellText(QPainter *painter, int start, int width, int y, int height, const QString &text, int alignment);
    void title(QPainter *painter, const QString &text, int y);
    bool rowsOnPage(QPainter *painter, int page, char kind, const QList<QStringList> &rows, int &y,
                   const std::function<int(const QStringList &)> &height,
                   const std::function<void(const QStringList &, int, int)> &paint);

    int gap = 4;
    int lineHeight = 16;
    QFont titleFont;
    QFont tableFont;
    QVector<QLine> gridLines;
    int pageLeft = 0, pageTop = 0, pageRight = 0, pageBottom = 0;
    int contentTop = 0, contentBottom = 0;
    QVector<int> summaryWidths, summaryStarts, sheetWidths, sheetStarts, partWidths, partStarts;
    int trimQuarter = 0;
    int summaryHeaderHeight = 0, sheetsHeaderHeight = 0, partsHeaderHeight = 0;
    QVector<char> pageKinds;
    QMultiHash<int, PageStart> pageStarts;
};

class SheetItem;
class PieceItem;

// "Результаты раскроя": the sheets of the diagram scene drawn to scale with their caption
// lines, one or two per page; with one per page, the list of the parts on the sheet.
class ReportCutOne : public QDialog
{
    Q_OBJECT
public:
    ReportCutOne(SheetsView *sheetsView, MyModel *lists, MyModel *parts, const char &perPage,
                 const QStringList &sheetKeys = QStringList(), const QStringList &partKeys = QStringList());
    ~ReportCutOne() override;

    void showPreview();

    QList<SheetItem *> sheets;
    QList<PieceItem *> pieces;
    char perPage = 1;
    QString dateText;
    int pageCount = 0;
    QHash<int, QString> partDescriptions;
    QHash<int, QString> sheetDescriptions;
    // The caption lines of the sheets drawn by the last painting, in order.
    QStringList captions;

public slots:
    void paintCuttingReport(QPrinter *printer);

private:
    void paintPage(QPainter *painter, const int &page);
    void paintHeader(QPainter *painter, const int &page);
    void paintSheet(QPainter *painter, const QRect &box, const bool &collectParts);
    void paintPartsList(QPainter *painter, const QRect &box, const bool &twoColumns);
    void frame(QPainter *painter, const QRect &rect);

    int captionGap = 4;
    int lineHeight = 16;
    QFont boldFont, textFont, labelFont, smallFont;
    QMap<int, int> partCounts;
    QHash<int, QString> sizeLabels;
    QHash<int, int> sheetCopies;
    int sheetCursor = 0;
    int pageLeft = 0, pageTop = 0, pageRight = 0, pageBottom = 0;
    int orientation = 0;
};
