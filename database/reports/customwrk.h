#pragma once
#include "database/reports/reportframe.h"

#include <QHash>
#include <QStringList>

namespace brv {

// Refreshes the material name (CoverText) and veneer flag (ShpFlag) of every part of the
// order from the price list, in one transaction. A part whose price row is gone gets an
// empty name and flag 0, never NULL, so that it still groups with the other such parts.
void updatePartCoverTexts(const QString &customId);

// The workshop's parts lists of an order ("Кромочные карты"): for every item with drawings,
// its panel parts grouped by material with sizes, quantities and edge-banding marks, its
// size-type parts and fittings, and its drawings beside them. Items follow one another down
// the pages and start a new page only when they do not fit. Reads only stored rows.
class RCustomWrk : public ReportDialog
{
    Q_OBJECT
public:
    explicit RCustomWrk(const QString &customId);
    ~RCustomWrk() override;

    void preview(const QString &title);

    // The edge-banding mark over "XD x YD" for the code 3 * (banded XD sides) + (banded YD
    // sides); blanks for a code outside 0..8.
    static QString edgeMark(int krCode);

public slots:
    void paintCustomWrk(QPrinter *printer);

private:
    struct Item
    {
        QString id;
        QString name;
        QString count;
    };
    void layItem(PaperFlow &pictures, PaperFlow &tables, const Item &item);
    void layPartGroups(PaperFlow &flow, const QString &itemId);
    void layOtherParts(PaperFlow &flow, const QString &itemId);

    QString m_description;
    QString m_customer;
    QString m_adress;
    QString m_custDate;
    QString m_telephone;
    QString m_customId;
    QFont m_baseFont;
    QFont m_titleFont;
    QFont m_tableFont;
    QFont m_base, m_title, m_table; // as the printer of the paper measures them
    int m_gap = 4;
    int m_rowH = 0;
    int m_titleH = 0;
    PageRect m_page;
    int m_b1 = 0, m_b2 = 0, m_b3 = 0, m_b4 = 0, m_e1 = 0, m_e2 = 0;
    QHash<QString, int> m_partNumbers;
    QPrinter *m_printer = nullptr; // while a paint call runs
};

} // namespace brv
