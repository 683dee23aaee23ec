// The macro viewer on real macro files: decoding, the text shown as plain text, copying,
// and the window the main window's Examples menu opens after running an example.
#include "editor/app/mainwindow.h"
#include "editor/script/showmacrosdialog.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTextCodec>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

// Widgets are found by type and buttons by their Russian caption. A changed caption makes the
// click loops pass over every button, so the later checks fail, or the modal window of the last
// test stays open.
class TestMacroViewer : public QObject
{
    Q_OBJECT
private slots:
    // Gives each row the raw bytes of a macro file and the text its window must show.
    void decodesAndShowsPlainText_data();
    void decodesAndShowsPlainText();
    void copyTakesTheWholeText();
    void unreadableFileGivesEmptyWindow();
    void exampleViewerIsModalAndDeletedOnClose();

private:
    brvtest::TestEnv m_env;
};

void TestMacroViewer::decodesAndShowsPlainText_data()
{
    // Cyrillic letters give different bytes in the two encodings, and the tag and the bare < would
    // be lost or changed if the text were set as markup.
    const QString text = QStringLiteral("// Полка <b>не жирная</b>\nif (a < b && c > d) box(0, 0, 0, 1, 1, 1);");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << text;
    QTest::newRow("Windows-1251") << QTextCodec::codecForName("Windows-1251")->fromUnicode(text) << text;
    // The NUL is added as a one-byte array, because inside a plain literal it would end the string
    // and drop the tail after it.
    QTest::newRow("NUL ends the text") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() + QByteArray(1, '\0') + "хвост"
                                       << text;
}

void TestMacroViewer::decodesAndShowsPlainText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    m_env.writeFile(QStringLiteral("Полка.smac"), bytes);
    const QString file = m_env.path(QStringLiteral("Полка.smac"));
    // The QPointer turns null when the dialog is destroyed, which the last check relies on.
    QPointer<ShowMacrosDialog> viewer = new ShowMacrosDialog(file);
    QCOMPARE(viewer->size(), QSize(800, 600));
    QCOMPARE(viewer->windowTitle(), file);
    QVERIFY(!viewer->parent());
    auto *edit = viewer->findChild<QTextEdit *>();
    QCOMPARE(edit->toPlainText(), shown);
    QVERIFY(!edit->isReadOnly());
    // Closing deletes it.
    viewer->show();
    viewer->close();
    // No event loop runs here, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!viewer);
}

void TestMacroViewer::copyTakesTheWholeText()
{
    m_env.writeFile(QStringLiteral("copy.smac"), "\xEF\xBB\xBFline(0,0,0, 1,0,0);\nline(1,0,0, 1,1,0);");
    ShowMacrosDialog *viewer = new ShowMacrosDialog(m_env.path(QStringLiteral("copy.smac")));
    auto *edit = viewer->findChild<QTextEdit *>();
    // Selects characters 3 to 6 first, so a copy of the selection alone would give a different
    // clipboard text.
    QTextCursor part = edit->textCursor();
    part.setPosition(3);
    part.setPosition(6, QTextCursor::KeepAnchor);
    edit->setTextCursor(part);
    for (QPushButton *button : viewer->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Копировать в буфер обмена"))
            button->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("line(0,0,0, 1,0,0);\nline(1,0,0, 1,1,0);"));
    delete viewer;
}

void TestMacroViewer::unreadableFileGivesEmptyWindow()
{
    // The file was never written. The dialog is neither shown nor closed, so it can live on the
    // stack.
    ShowMacrosDialog viewer(m_env.path(QStringLiteral("нет.smac")));
    QVERIFY(!viewer.findChild<QTextEdit *>());
    QVERIFY(viewer.findChildren<QPushButton *>().isEmpty());
    QVERIFY(viewer.windowTitle().isEmpty());
}

void TestMacroViewer::exampleViewerIsModalAndDeletedOnClose()
{
    registerMacroViewer();
    QVERIFY(frameHooks().showMacro);
    m_env.writeFile(QStringLiteral("Кухня.smac"), QByteArray("\xEF\xBB\xBF") + "box(0, 0, 0, 600, 500, 700);");
    const QString file = m_env.path(QStringLiteral("Кухня.smac"));
    QString title, shown;
    QPointer<QWidget> seen;
    QTimer answer;
    // showMacro() does not return while its modal window is open, so the timer inspects and closes
    // it from inside that loop. The title and text are saved before the click, and seen stops
    // later ticks from clicking again.
    connect(&answer, &QTimer::timeout, [&]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || seen)
            return;
        seen = modal;
        title = modal->windowTitle();
        shown = modal->findChild<QTextEdit *>()->toPlainText();
        for (QPushButton *button : modal->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Закрыть"))
                button->click();
    });
    answer.start(10);
    frameHooks().showMacro(file);
    QCOMPARE(title, file);
    QCOMPARE(shown, QStringLiteral("box(0, 0, 0, 600, 500, 700);"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!seen);
}

QTEST_MAIN(TestMacroViewer)
#include "tst_macroviewer.moc"
