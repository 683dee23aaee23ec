#include "pricefixture.h"

#include "database/data/program.h"
#include "tests/support/sqlitefixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QtTest>

bool PriceFixture::open(const QStringList &guideRows)
{
    brv::setCurrentProgram(brv::Program::Database);
    m_db.reset(new brvtest::DatabaseFixture(brvtest::DatabaseFixture::WithoutOrders));
    settings = m_db->settings();
    guide = m_db->guide();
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

namespace {
template<class Editor>
Editor *openEditor(QTableView *view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (Editor *editor : view->viewport()->findChildren<Editor *>()) {
            if (editor->isVisible())
                return editor;
        }
        view->edit(index);
    }
    return nullptr;
}

void commit(QWidget *editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
}
} // namespace

void choose(QTableView *view, int row, int column, const QString &item)
{
    QComboBox *combo = openEditor<QComboBox>(view, row, column);
    QVERIFY2(combo, "no combo box editor");
    const int position = combo->findText(item);
    QVERIFY2(position >= 0, qPrintable(item));
    combo->setCurrentIndex(position);
    emit combo->activated(position);
    emit combo->textActivated(item);
    commit(combo);
    QTRY_VERIFY(!combo->isVisible() || view->viewport()->findChildren<QComboBox *>().isEmpty());
}

void typeNumber(QTableView *view, int row, int column, const QString &text)
{
    QDoubleSpinBox *spin = openEditor<QDoubleSpinBox>(view, row, column);
    QVERIFY2(spin, "no spin box editor");
    auto *edit = spin->findChild<QLineEdit *>();
    edit->selectAll();
    edit->del();
    for (const QChar c : text)
        QTest::keyClick(spin, c.toLatin1());
    commit(spin);
}

void typeWithoutCommit(QTableView *view, int row, int column, const QString &text)
{
    QLineEdit *edit = openEditor<QLineEdit>(view, row, column);
    QVERIFY2(edit, "no line editor");
    edit->selectAll();
    for (const QChar c : text)
        edit->insert(QString(c));
}

QString cell(QTableView *view, int row, int column)
{
    return view->model()->data(view->model()->index(row, column), Qt::EditRole).toString();
}

} // namespace pricesteps
