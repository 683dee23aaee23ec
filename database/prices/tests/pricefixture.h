#pragma once
#include "tests/support/databasefixture.h"

#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QTableView>

// The settings database with the guide database attached, as BrvBase opens them, in a test's
// application folder; the queries read the guide database file itself.
class PriceFixture
{
public:
    bool open(const QStringList &guideRows = {});
    void close();

    // Rows of a query on the guide database, cells joined by '|', rows by ';'.
    QString rows(const QString &sql) const;
    QString value(const QString &sql) const;
    bool exec(const QString &sql) const;

    QString settings;
    QString guide;

private:
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

namespace pricesteps {

// Types a number into the spin box editor of a cell and commits it.
void typeNumber(QTableView *view, int row, int column, const QString &text);
// Types into the line editor of a cell and leaves the editor open.
void typeWithoutCommit(QTableView *view, int row, int column, const QString &text);

} // namespace pricesteps
