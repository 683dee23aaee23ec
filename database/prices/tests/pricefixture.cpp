/*
 * Gives the price tests a database of their own and helpers that type into table cells as a user
 * would. A test calls open() with its rows first, then reads and writes through the query helpers,
 * and calls close() at the end. The connection names are copied into public fields for the dialogs
 * and checks to use.
 */
#include "pricefixture.h"

#include "database/data/program.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/tablesteps.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QtTest>

bool PriceFixture::open(const QStringList &guideRows)
{
    brv::setCurrentProgram(brv::Program::Database);
    m_db.reset(new brvtest::DatabaseFixture(brvtest::DatabaseFixture::WithoutOrders));
    settings = m_db->settings();
    guide = m_db->guide();
    // The rows are inserted only when the databases opened; either failure gives false, which a
    // test should check at once.
    return m_db->isValid() && m_db->exec(guideRows);
}

void PriceFixture::close()
{
    // Dialogs deleted later still hold queries on the connections.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

QString PriceFixture::rows(const QString &sql) const
{
    return brvtest::SqliteFixture::rowTexts(guide, sql).join(QLatin1Char(';'));
}

QString PriceFixture::value(const QString &sql) const
{
    return brvtest::SqliteFixture::value(guide, sql).toString();
}

bool PriceFixture::exec(const QString &sql) const
{
    return m_db->exec({sql});
}

namespace pricesteps {

// A failed check returns from this helper only; the calling test goes on, though it is marked as
// failed. The old number is deleted first, then real key presses go to the spin box, so its
// validation applies. Return commits.
void typeNumber(QTableView *view, int row, int column, const QString &text)
{
    QDoubleSpinBox *spin = brvtest::cellEditor<QDoubleSpinBox>(view, row, column);
    QVERIFY2(spin, "no spin box editor");
    auto *edit = spin->findChild<QLineEdit *>();
    edit->selectAll();
    edit->del();
    for (const QChar c : text)
        QTest::keyClick(spin, c.toLatin1());
    QTest::keyClick(spin, Qt::Key_Return);
}

void typeWithoutCommit(QTableView *view, int row, int column, const QString &text)
{
    QLineEdit *edit = brvtest::cellEditor<QLineEdit>(view, row, column);
    QVERIFY2(edit, "no line editor");
    // The first insert replaces the selected text. With an empty text nothing is inserted and the
    // cell keeps its old content.
    edit->selectAll();
    for (const QChar c : text)
        edit->insert(QString(c));
}

} // namespace pricesteps
