/*
 * Plays a user's choice in a table cell: it opens the cell's combo box, picks an item by text,
 * commits with Return and waits for the editor to go. The checks are QtTest macros, which leave
 * only the function they stand in, so a calling test runs on after a failure here.
 */
#include "protosteps.h"

#include <QComboBox>
#include <QTableView>
#include <QtTest>

namespace protosteps {

namespace {
QComboBox *openCombo(QTableView *view)
{
    const auto combos = view->viewport()->findChildren<QComboBox *>();
    for (QComboBox *combo : combos) {
        // Hidden combo boxes, such as an editor about to be deleted, do not count.
        if (combo->isVisible())
            return combo;
    }
    return nullptr;
}
} // namespace

void chooseInCombo(QTableView *view, int row, int column, const QString &itemText)
{
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    QComboBox *combo = openCombo(view);
    if (!combo) {
        view->edit(index);
        combo = openCombo(view);
    }
    QVERIFY2(combo, qPrintable(QStringLiteral("no choice editor at %1,%2").arg(row).arg(column)));
    const int position = combo->findText(itemText);
    QVERIFY2(position >= 0, qPrintable(QStringLiteral("no item '%1'").arg(itemText)));
    combo->setCurrentIndex(position);
    // setCurrentIndex() alone does not emit this signal.
    emit combo->textActivated(itemText); // what a pick in the list reports
    QTest::keyClick(combo, Qt::Key_Return);
    QTRY_VERIFY(!openCombo(view));
}

QString cell(QTableView *view, int row, int column)
{
    return view->model()->data(view->model()->index(row, column), Qt::EditRole).toString();
}

} // namespace protosteps
