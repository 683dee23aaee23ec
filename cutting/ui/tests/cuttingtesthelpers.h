#pragma once
// Shared set-up of the cutting program's widget tests: a temporary application folder with
// a prepared Cutting.db, the main window on it, and helpers that drive its tables.
#include "cutting/core/cuttingsettings.h"
#include "cutting/core/workdatabase.h"
#include "cutting/ui/mainwindow.h"
#include "cutting/ui/margindialog.h"
#include "database/data/connections.h"
#include "database/data/program.h"
#include "tablekit/mymodel.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace cuttingtest {

inline QString workDb(const brvtest::TestEnv &env)
{
    return env.path(QStringLiteral("Cutting.db"));
}

// The window on a Cutting.db made of the five tables plus the given statements.
inline std::unique_ptr<MainWindow> openWindow(const brvtest::TestEnv &env, const QStringList &statements = {})
{
    brv::setCurrentProgram(brv::Program::Cutting);
    if (!statements.isEmpty())
        brvtest::SqliteFixture::create(workDb(env), cutting::workTableStatements() + statements);
    auto window = std::make_unique<MainWindow>();
    window->show();
    return window;
}

// After a test: the window goes, then the connections of the open specification file and
// of the working database, then the application folder.
inline void closeAll(std::unique_ptr<MainWindow> &window, std::unique_ptr<brvtest::TestEnv> &env)
{
    window.reset();
    if (!cutting::specFileName().isNull())
        brv::removeConnection(cutting::specFileName());
    cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
    cutting::setSpecFileName(QString());
    env.reset();
}

// Before a test: a fresh application folder, no specification file open, and the file
// dialogs starting in the temporary folder. False when the folder could not be made.
inline bool freshFolder(std::unique_ptr<brvtest::TestEnv> &env)
{
    env = std::make_unique<brvtest::TestEnv>();
    if (!env->isValid())
        return false;
    cutting::setSpecFileName(QString());
    cutting::setLastSpecPath(env->tempDir());
    return true;
}

// Opens the cell's editor, types the keys and leaves the editor open.
inline QLineEdit *typeInto(QTableView *view, int row, int column, const QString &keys)
{
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    view->edit(index);
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(index));
    if (editor && !keys.isEmpty())
        QTest::keyClicks(editor, keys);
    return editor;
}

// Return in a cell editor commits through the event loop.
inline void commit(QWidget *editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Types a value into a cell over its whole old text and commits it with Return.
inline void enterValue(QTableView *view, int row, int column, const QString &text)
{
    QLineEdit *editor = typeInto(view, row, column, QString());
    QVERIFY(editor);
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    commit(editor);
}

inline QString cell(const QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column).data(Qt::EditRole).toString();
}

inline void selectRows(QTableView *view, const QList<int> &rows)
{
    view->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The trim dialog is a pop-up, not a modal window: find it while it runs and act on it.
inline void onMarginDialog(const std::function<void(MarginDialog *)> &act)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<MarginDialog *>(w);
            if (dialog && dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(dialog);
                return;
            }
        }
    });
    timer->start();
}

} // namespace cuttingtest
