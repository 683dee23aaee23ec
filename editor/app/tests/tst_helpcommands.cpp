// The command lines the help pages give as examples of the editor's command line (marked
// <code class="cmd">), typed into the console of the real main window: each is a command the
// editor knows, a line with its arguments builds an object, a command word alone asks for them.
#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/settingsstore.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/core/documentcommon.h"
#include "tablekit/lineedit.h"

#include "objectfixture.h"
#include "tests/support/testenv.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QtTest>

namespace {

// Every command-line example of the help pages, with the page it stands on.
QList<QPair<QString, QString>> helpExamples()
{
    QList<QPair<QString, QString>> examples;
    const QDir pages(brvtest::TestEnv::sourceDir() + QStringLiteral("/resources/help/HTML"));
    static const QRegularExpression marked(QStringLiteral("<code class=\"cmd\">(.*?)</code>"));
    for (const QString &name : pages.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile page(pages.filePath(name));
        if (!page.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(page.readAll());
        for (auto match = marked.globalMatch(html); match.hasNext();)
            examples << qMakePair(name, QTextDocumentFragment::fromHtml(match.next().captured(1)).toPlainText());
    }
    return examples;
}

} // namespace

class TestHelpCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerModelingBuilders(); }

    void examplesRunInTheConsole_data()
    {
        QTest::addColumn<QString>("line");
        const auto examples = helpExamples();
        // The editor's page explains the command line with several examples.
        int onEditorPage = 0;
        for (const auto &example : examples)
            onEditorPage += example.first == QLatin1String("editor.html") ? 1 : 0;
        QVERIFY2(onEditorPage >= 3, "editor.html gives fewer than three command-line examples");
        for (const auto &example : examples)
            QTest::addRow("%s: %s", qPrintable(example.first), qPrintable(example.second)) << example.second;
    }
    void examplesRunInTheConsole()
    {
        QFETCH(QString, line);
        brvtest::TestEnv env;
        openSettingsConnection(ConnectionKinds::Settings);
        SettingsCreator().createEditorSettingsDatabase(env.path(QStringLiteral("Settings.db")));
        closeSettingsConnection(ConnectionKinds::Settings);
        MainWindow window;
        window.show();
        window.newDocument(false);
        const Handle(TDocStd_Document) document = macroAnalizer()->activeDocument();
        QVERIFY(!document.IsNull());
        const int before = objectCount(document);
        const QString prompt = window.promptLabel()->text();

        window.setCommandLine(line);
        window.executeButton()->click();
        const QString history = window.historyText()->toPlainText();
        QVERIFY2(!history.contains(QStringLiteral("Нет такой команды")), qPrintable(history));
        QVERIFY2(!history.contains(QStringLiteral("не строим")), qPrintable(history));
        if (line.contains(QLatin1Char(' '))) {
            QCOMPARE(objectCount(document), before + 1);
            QCOMPARE(window.promptLabel()->text(), prompt);
        } else {
            // The word alone asks for the first point; Enter on the empty line ends the command.
            QVERIFY2(window.promptLabel()->text() != prompt, qPrintable(window.promptLabel()->text()));
            QCOMPARE(objectCount(document), before);
            QTest::keyClick(window.consoleLine(), Qt::Key_Return);
            QCOMPARE(window.promptLabel()->text(), prompt);
        }
        for (QMdiSubWindow *sub : window.mdiArea()->subWindowList())
            if (auto *view = qobject_cast<DocumentCommon *>(sub))
                view->setModified(false);
        window.close();
    }

    // What the page used to promise: a statement of the macro language is no command line.
    void macroStatementIsNoCommand()
    {
        brvtest::TestEnv env;
        openSettingsConnection(ConnectionKinds::Settings);
        SettingsCreator().createEditorSettingsDatabase(env.path(QStringLiteral("Settings.db")));
        closeSettingsConnection(ConnectionKinds::Settings);
        MainWindow window;
        window.newDocument(false);
        window.setCommandLine(QStringLiteral("box(0,0,0,100,100,100)"));
        window.executeButton()->click();
        QVERIFY(window.historyText()->toPlainText().contains(QStringLiteral("Нет такой команды")));
        QFile page(brvtest::TestEnv::sourceDir() + QStringLiteral("/resources/help/HTML/editor.html"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QTextDocumentFragment::fromHtml(QString::fromUtf8(page.readAll())).toPlainText();
        QVERIFY(text.contains(QStringLiteral("в строке команд не выполняются")));
        for (QMdiSubWindow *sub : window.mdiArea()->subWindowList())
            if (auto *view = qobject_cast<DocumentCommon *>(sub))
                view->setModified(false);
        window.close();
    }
};

QTEST_MAIN(TestHelpCommands)
#include "tst_helpcommands.moc"
