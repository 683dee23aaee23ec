// The examples the program ships, run as a user runs them: from the "Примеры" menu of the
// real main window into a new document, through the script engine; the document they make
// is saved and read back with its objects.
#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/settingsstore.h"
#include "editor/script/scriptstartup.h"

#include "objectfixture.h"
#include "tests/support/testenv.h"

#include <QDirIterator>
#include <QMdiArea>
#include <QMenu>
#include <QTextEdit>
#include <QtTest>

#include <TDF_ChildIterator.hxx>

namespace {

// Looks only at the direct children of the main label, in label order: a child that is not an
// object label is skipped, and objects nested deeper are not listed.
QStringList objectNames(const Handle(TDocStd_Document) &document)
{
    QStringList names;
    for (TDF_ChildIterator it(document->Main()); it.More(); it.Next())
        if (isObjectLabel(it.Value()))
            names.append(objectName(it.Value()));
    return names;
}

} // namespace

class TestExamples : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs once, before the first data row, so every row uses the same prepared script engine.
        prepareEditorScripts(0, nullptr);
    }

    void examplesMakeDocuments_data()
    {
        QTest::addColumn<QString>("menu"); // submenu title, or empty for the menu itself
        QTest::addColumn<QString>("example");
        QTest::addColumn<int>("objects");
        QTest::addColumn<QString>("named"); // one object the example names in Russian
        // The counts are exact and checked twice, on the live document and on the reread one, so
        // adding or removing an object in a shipped example means changing its number here.
        QTest::newRow("kitchen run") << "Кухни" << "Кухня прямая" << 21 << "Тумба1";
        QTest::newRow("wardrobe") << "Шкафы" << "Шкаф распашной" << 13 << "Боковина левая";
        QTest::newRow("furnished room") << "" << "Гостиная" << 22 << "Пол";
    }
    void examplesMakeDocuments()
    {
        QFETCH(QString, menu);
        QFETCH(QString, example);
        QFETCH(int, objects);
        QFETCH(QString, named);
        // Declared before the window, so it is destroyed after it.
        brvtest::TestEnv env;
        QDirIterator files(brvtest::TestEnv::sourceDir() + QStringLiteral("/resources/app/Examples"), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            // With a source folder /src, the file /src/resources/app/Examples/a.smac gives
            // resources/app/Examples/a.smac here, the + 1 dropping the slash; the copy then goes
            // to Examples/a.smac.
            const QString relative = file.mid(brvtest::TestEnv::sourceDir().size() + 1);
            QVERIFY(env.copyFromSource(relative, relative.mid(QStringLiteral("resources/app/").size())));
        }
        // The settings database is created and its connection closed again before the window is
        // constructed.
        openSettingsConnection(ConnectionKinds::Settings);
        SettingsCreator().createEditorSettingsDatabase(env.path(QStringLiteral("Settings.db")));
        closeSettingsConnection(ConnectionKinds::Settings);

        MainWindow window;
        QMenu *examples = window.menu(QStringLiteral("Примеры"));
        if (!menu.isEmpty())
            examples = window.menu(QStringLiteral("Примеры/") + menu);
        QVERIFY2(examples, qPrintable(menu));
        // The text must match exactly; if no action has it, the pointer stays null and the check
        // below fails with the example's name.
        QAction *entry = nullptr;
        for (QAction *a : examples->actions())
            if (a->text() == example)
                entry = a;
        QVERIFY2(entry, qPrintable(example));
        window.newDocument(true);
        entry->trigger();
        // A script error is looked for as text in the history, which is printed whole on failure.
        // The checks follow trigger() directly, so the example has to finish within that call.
        QVERIFY2(!window.historyText()->toPlainText().contains(QStringLiteral("Ошибка")),
                 qPrintable(window.historyText()->toPlainText()));
        QCOMPARE(objectCount(macroAnalizer()->activeDocument()), objects);

        const QString saved = env.path(example + QStringLiteral(".xml"));
        macroAnalizer()->saveDocument(saved);
        Handle(TDocStd_Document) reread;
        openOcafDocument(reread, saved, 0);
        QVERIFY(!reread.IsNull());
        QCOMPARE(objectCount(reread), objects);
        // A matching count would not show a name damaged in the file, so one Russian name is
        // looked up too.
        QVERIFY2(objectNames(reread).contains(named), qPrintable(objectNames(reread).join(QLatin1Char(' '))));
        closeOcafDocument(reread);
        // No document is left marked as changed when the window closes; subwindows of other types
        // are passed over.
        for (QMdiSubWindow *sub : window.mdiArea()->subWindowList())
            if (auto *document = qobject_cast<DocumentCommon *>(sub))
                document->setModified(false);
        window.close();
    }
};

QTEST_MAIN(TestExamples)
#include "tst_examples.moc"
