#pragma once
#include <QDialog>
#include <QFont>
#include <QLine>
#include <QRect>
#include <QHash>
#include <QMap>
#include <QMultiHash>
#include <QStringList>
#include <QVector>
#include <functional>

#include "database/data/papertext.h"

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
    // Every caption the report's tables print, the trim sub-captions included.
    static QStringList captions();

    QList<QStringList> summaryRows;
    QList<QStringList> sheetRows;
    QList<QStringList> partRows;
    QString createdText;
    int pageCount = 0; // of the last painting

public slots:
    void paintCuttingReport(QPrinter *printer);

private:
    // The columns of the three tables on the page: no column narrower than the longest word
    // of its caption and, as far as the page allows, its widest cell.
    void measureColumns();
    QVector<brv::PaperCell> cells(const QStringList &texts, const QVector<int> &starts, const QVector<int> &widths,
                                  const QVector<int> &alignments) const;
    QVector<int> ruleXs(const QVector<int> &starts) const;
    void layTitle(brv::PaperFlow &flow, const QString &text);
    // A table's caption band and rows: each row as high as its most wrapped cell, so that a
    // name or a figure is printed whole; a row taller than a page goes on over the next.
    void layTable(brv::PaperFlow &flow, const QStringList &captions, const QList<QStringList> &rows,
                  const QVector<int> &starts, const QVector<int> &widths, const QVector<int> &alignments);
    // The sheet table: its caption band on two levels (the trim group over its sub-captions).
    void laySheets(brv::PaperFlow &flow);

    int gap = 4;
    int lineHeight = 16;
    QFont titleFont;
    QFont tableFont;
    int pageLeft = 0, pageTop = 0, pageRight = 0, pageBottom = 0;
    QVector<int> summaryWidths, summaryStarts, sheetWidths, sheetStarts, partWidths, partStarts;
    int trimQuarter = 0;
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
    // What a page holds: sheets from an index on (or none, where the page carries on the
    // list of the sheet before), and the lines of the part entries its list box shows.
    struct Page
    {
        int sheet = -1;
        QList<QStringList> entries;
        QRect listBox;
        bool twoColumns = false;
    };
    // The pages on the printer: a sheet's list that does not fit its box goes on over pages
    // of its own, each entry on further lines of its column where it is wider than that.
    void paginate();
    // The entries of the parts on a sheet: number, size, count and description.
    QList<QString> partLines(int sheetIndex) const;
    void paintPage(QPainter *painter, const int &page);
    void paintHeader(QPainter *painter, const int &page);
    void paintSheet(QPainter *painter, const QRect &box, int index);
    void paintPartsList(QPainter *painter, const Page &page, const QString &title);
    void frame(QPainter *painter, const QRect &rect);

    int captionGap = 4;
    int lineHeight = 16;
    QFont boldFont, textFont, labelFont, smallFont;
    QHash<int, int> sheetCopies;
    QList<Page> pages;
    int pageLeft = 0, pageTop = 0, pageRight = 0, pageBottom = 0;
    int orientation = 0;
};
