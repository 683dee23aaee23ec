/*
 * Turns calls and colon-separated script steps into editor input, key presses, clicks and
 * selection changes on a table view, while reads go straight to its model. The writing helpers get
 * an editor from cellEditor, fill it, press Enter and wait until openEditor finds none, so the
 * next step meets no leftover editor. runStep parses one step and passes it to these helpers or
 * acts on the dialog itself. A check that fails in typeInto or chooseInCell ends only that helper:
 * the test records the failure, but runStep still returns true.
 */
#include "tests/support/tablesteps.h"
#include "tests/support/patience.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace brvtest {

void typeInto(QTableView *view, int row, int column, const QString &text)
{
    QLineEdit *editor = cellEditor<QLineEdit>(view, row, column);
    QVERIFY2(editor, qPrintable(QStringLiteral("no editor at %1,%2").arg(row).arg(column)));
    editor->selectAll();
    // The old text is selected, so the first inserted character replaces it. An empty text would
    // insert nothing and leave the old value, so Backspace deletes the selection instead.
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else {
        for (const QChar c : text) // one change per character, as typing gives
            editor->insert(QString(c));
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!openEditor<QLineEdit>(view), brvtest::kPatienceMs); // the delegate commits and closes on a queued call
}

QString cellText(QTableView *view, int row, int column)
{
    return view->model()->data(view->model()->index(row, column), Qt::EditRole).toString();
}

QStringList columnTexts(QTableView *view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << cellText(view, row, column);
    return texts;
}

void chooseInCell(QTableView *view, int row, int column, const QString &itemText)
{
    QComboBox *combo = cellEditor<QComboBox>(view, row, column);
    QVERIFY2(combo, qPrintable(QStringLiteral("no choice editor at %1,%2").arg(row).arg(column)));
    const int position = combo->findText(itemText);
    QVERIFY2(position >= 0, qPrintable(QStringLiteral("no item '%1'").arg(itemText)));
    // Setting the index from code does not emit textActivated, so a delegate that listens for a
    // user's pick needs the explicit signal as well.
    combo->setCurrentIndex(position);
    emit combo->textActivated(itemText); // what a pick in the list reports
    QTest::keyClick(combo, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!openEditor<QComboBox>(view), brvtest::kPatienceMs);
}

void selectRows(QTableView *view, const QList<int> &rows)
{
    // Each select() below adds its row, so the old selection has to go first; an empty list leaves
    // nothing selected.
    view->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void selectCell(QTableView *view, int row, int column)
{
    view->clearSelection();
    view->selectionModel()->select(view->model()->index(row, column), QItemSelectionModel::Select);
}

bool runStep(QDialog *dialog, QTableView *view, const QString &step, QString *error)
{
    const QStringList parts = step.split(QLatin1Char(':'));
    const QString verb = parts.value(0);
    if (verb == QLatin1String("type")) {
        // The text may hold colons itself: "type:1:2:a:b" splits into five parts, and joining
        // those from the fourth on gives back "a:b".
        typeInto(view, parts.value(1).toInt(), parts.value(2).toInt(), parts.mid(3).join(QLatin1Char(':')));
    } else if (verb == QLatin1String("clear")) {
        typeInto(view, parts.value(1).toInt(), parts.value(2).toInt(), QString());
    } else if (verb == QLatin1String("rows")) {
        QList<int> rows;
        // "rows:2,0" selects rows 2 and 0. An empty list still splits into one empty part, which
        // toInt reads as 0, so "rows:" selects the first row.
        for (const QString &r : parts.value(1).split(QLatin1Char(',')))
            rows << r.toInt();
        selectRows(view, rows);
    } else if (verb == QLatin1String("cell")) {
        selectCell(view, parts.value(1).toInt(), parts.value(2).toInt());
    } else if (verb == QLatin1String("delete")) {
        const auto actions = view->verticalHeader()->actions();
        if (actions.isEmpty()) {
            *error = QStringLiteral("the row header has no delete action");
            return false;
        }
        actions.first()->trigger();
    } else if (verb == QLatin1String("button")) {
        auto *button = dialog->findChild<QPushButton *>(parts.value(1));
        if (!button) {
            *error = QStringLiteral("no button ") + parts.value(1);
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (verb == QLatin1String("close")) {
        dialog->close();
    } else if (verb == QLatin1String("escape")) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
        *error = QStringLiteral("unknown step ") + step;
        return false;
    }
    return true;
}

QWidget *doubleClickAt(QTableView *view, const QPoint &at)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The first click may have put an editor here, so the target is looked up only now, and the
    // point is mapped into that widget's own coordinates.
    QWidget *under = view->viewport()->childAt(at);
    if (!under)
        under = view->viewport();
    QTest::mouseDClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(view->viewport(), at));
    return QApplication::focusWidget();
}

} // namespace brvtest
