// The document file dialogs of the main window: the preview pane, save-as with the
// filter's suffix and the save of the selected objects.
#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/settingsstore.h"
#include "editor/modeling/modelingregistry.h"
#include "objectfixture.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QtTest>

#include <AIS_InteractiveContext.hxx>
#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <TDF_ChildIterator.hxx>

using brvtest::DialogAnswerer;
using brvtest::TestEnv;

namespace {

// Runs the check on the file dialog as soon as it is open; the check ends it.
void onFileDialog(const std::function<void(QFileDialog *)> &check)
{
    // Triggering the action blocks in the dialog's own event loop, so the check has to be queued
    // beforehand. The timer fires inside that loop and looks for a modal file dialog at 20 ms
    // intervals. It is stopped before the check runs, so the check is made once even if it
    // processes further events itself.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            check(dialog);
        }
    });
    timer->start();
}

// Types the name, chooses the filter and accepts.
void answerSave(QFileDialog *dialog, const QString &path, const QString &filter)
{
    // The name is typed last, so that neither the change of folder nor that of the filter can
    // alter it afterwards. "fileNameEdit" is the line edit of Qt's own dialog; a native dialog
    // would have no such child.
    dialog->setDirectory(QFileInfo(path).absolutePath());
    dialog->selectNameFilter(filter);
    dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(path).fileName());
    // accept() is protected in QFileDialog but public in QDialog. The cast only makes the call
    // legal: the function is virtual, so QFileDialog's version still runs and completes the
    // choice.
    static_cast<QDialog *>(dialog)->accept();
}

// Reads the file back on its own, apart from the window that wrote it. A file that cannot be
// opened gives -1, which a test cannot mistake for a document with 0 objects.
int objectCount(const QString &file)
{
    Handle(TDocStd_Document) document;
    openOcafDocument(document, file, formatTypeForFile(file));
    if (document.IsNull())
        return -1;
    int count = 0;
    // Standard_False keeps the iterator on the direct children of the main label; the bool from
    // isObjectLabel() adds 1 or 0.
    for (TDF_ChildIterator it(document->Main(), Standard_False); it.More(); it.Next())
        count += isObjectLabel(it.Value());
    closeOcafDocument(document);
    return count;
}

} // namespace

// Drives the file actions of a real main window. A test queues its answer to the dialog, triggers
// the action and, once that returns, looks at the file, the document or the history. init() and
// cleanup() run around each test function and each data row, so no window or folder is carried
// over to the next one.
class TestDocDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The hooks are global and outlive a test. Those set in importPicture() and exportImage()
        // capture local variables by reference, so they have to be gone before the next window can
        // call them.
        frameHooks() = FrameHooks();
        m_env.reset(new TestEnv);
        setModelsFolder(QString());
        openSettingsConnection(ConnectionKinds::Settings);
        SettingsCreator().createEditorSettingsDatabase(m_env->path(QStringLiteral("Settings.db")));
        closeSettingsConnection(ConnectionKinds::Settings);
        m_window.reset(new MainWindow);
        m_window->show();
        // A known starting value: saveSelectedObjects() expects the last folder to move to the
        // models folder, while importPicture() and exportImage() expect to find this one.
        setLastFolder(m_env->tempDir());
    }
    void cleanup()
    {
        // With the modified flag cleared there is nothing unsaved to ask about when the main
        // window closes.
        for (QMdiSubWindow *sub : m_window->mdiArea()->subWindowList()) {
            if (auto *document = qobject_cast<DocumentCommon *>(sub))
                document->setModified(false);
        }
        m_window->close();
        // The window goes first, while the environment it was built in still exists.
        m_window.reset();
        m_env.reset();
    }

    void saveAsTakesTheFiltersSuffix_data();
    void saveAsTakesTheFiltersSuffix();
    void saveSelectedObjects();
    void savedMembersKeepTheirGroup();
    void previewPane();
    void importPicture();
    void exportImage_data();
    void exportImage();

private:
    QString tempPath(const QString &name) const { return QDir(m_env->tempDir()).filePath(name); }
    // Declared before the window and therefore destroyed after it, the same order as in cleanup().
    QScopedPointer<TestEnv> m_env;
    QScopedPointer<MainWindow> m_window;
};

void TestDocDialogs::saveAsTakesTheFiltersSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::newRow("binary filter") << "x" << "Двоичный документ 1.0 (*.bin)" << "x.bin";
    QTest::newRow("XML filter") << "y" << "Документ XML 1.0 (*.xml)" << "y.xml";
    QTest::newRow("own suffix kept") << "z.bin" << "Документ XML 1.0 (*.xml)" << "z.bin";
}

void TestDocDialogs::saveAsTakesTheFiltersSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    m_window->newDocument(true);
    DocumentCommon *window = m_window->activeDocument();
    QVERIFY(window);
    // One object, so that the count read back from the file shows that the content was written and
    // not just an empty document.
    addShownBox(window->document());
    QString caption;
    // The lambda may hold locals by reference because trigger() below does not return before the
    // dialog has closed.
    onFileDialog([&](QFileDialog *dialog) {
        caption = dialog->windowTitle();
        answerSave(dialog, tempPath(typed), filter);
    });
    m_window->action("saveAs")->trigger();
    QCOMPARE(caption, QStringLiteral("Сохранить чертеж как..."));
    // On failure the message lists the folder, which shows the name the file was really given.
    QVERIFY2(QFile::exists(tempPath(written)), qPrintable(QDir(m_env->tempDir()).entryList().join(',')));
    QCOMPARE(objectCount(tempPath(written)), 1);
    // After save-as the window goes by the name with the suffix added, not by the typed one.
    QCOMPARE(window->fileName(), tempPath(written));
}

void TestDocDialogs::saveSelectedObjects()
{
    m_window->newDocument(true);
    DocumentCommon *window = m_window->activeDocument();
    QVERIFY(window);
    addShownBox(window->document());
    // The middle one of three boxes is chosen, so a file holding all the objects would count 3 and
    // not 1.
    const TDF_Label chosen = addShownBox(window->document());
    addShownBox(window->document());

    // Nothing selected: the box, no dialog.
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        m_window->action("saveSelected")->trigger();
        // The title and the class together show that a message box came up and no file dialog.
        QCOMPARE(answers.titles(), QStringList{"Выделите объекты"});
        QCOMPARE(answers.seen().first().className, QStringLiteral("QMessageBox"));
    }

    // One selected: a document with that object alone; the window keeps its own name.
    const QString models = tempPath("models");
    // A folder other than the last one used, so the comparison below proves that the dialog starts
    // in the models folder.
    QVERIFY(QDir().mkpath(models));
    setModelsFolder(models);
    window->context()->AddOrRemoveSelected(presentationOf(chosen)->GetAIS(), Standard_True);
    QVERIFY(window->hasSelection());
    QString caption, folder;
    onFileDialog([&](QFileDialog *dialog) {
        caption = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        answerSave(dialog, models + "/shelf", QStringLiteral("Документ XML 1.0 (*.xml)"));
    });
    m_window->action("saveSelected")->trigger();
    QCOMPARE(caption, QStringLiteral("Сохранить выделенные объекты"));
    QCOMPARE(folder, QDir(models).absolutePath());
    // "shelf" was typed without a suffix; the XML filter supplied it, as in save-as.
    QCOMPARE(objectCount(models + "/shelf.xml"), 1);
    QVERIFY(window->fileName().isEmpty());
    // Saving the selection moves the last folder to where the file went, although the window's own
    // name stays empty.
    QCOMPARE(lastFolder(), models);
}

// The objects of a document file: driver names with their tags, owner tags and member tags.
static QStringList objectTree(const Handle(TDocStd_Document) &document)
{
    // Gives one text for an object, in the order of the labels, such as "Group 4 owner 0 members
    // 1,2". Owner 0 means that the object is in no group. An object without members ends in
    // "members " with the blank, which an expected text has to include.
    QStringList tree;
    for (TDF_ChildIterator it(document->Main(), Standard_False); it.More(); it.Next()) {
        if (!isObjectLabel(it.Value()))
            continue;
        QVector<int> members;
        groupMemberTags(it.Value(), members);
        QStringList memberTags;
        for (int tag : qAsConst(members))
            memberTags << QString::number(tag);
        tree << QStringLiteral("%1 %2 owner %3 members %4")
                    .arg(driverName(it.Value()))
                    .arg(it.Value().Tag())
                    .arg(ownerGroupTag(it.Value()))
                    .arg(memberTags.join(QLatin1Char(',')));
    }
    return tree;
}

// Members of a group saved as selected objects take their group along, holding the saved
// members only; the file appends whole, and the history counts what was inserted.
void TestDocDialogs::savedMembersKeepTheirGroup()
{
    // The builders are registered for the whole process, so the flag keeps a repeated run of this
    // test from registering them again.
    static bool registered = false;
    if (!registered)
        registerModelingBuilders();
    registered = true;
    m_window->newDocument(true);
    DocumentCommon *window = m_window->activeDocument();
    QVERIFY(window);
    const Handle(TDocStd_Document) document = window->document();
    const TDF_Label first = addShownBox(document), second = addShownBox(document), left = addShownBox(document);
    const TDF_Label group = newObjectLabel(document->Main(), QStringLiteral("Group"));
    // Membership is recorded on both sides: the group lists the tags of its members, and each
    // member names the tag of its group. Both have to be written for the test to start from a
    // complete group.
    writeGroupMemberTags(group, {first.Tag(), second.Tag(), left.Tag()});
    for (const TDF_Label &member : {first, second, left})
        setOwnerGroupTag(member, group.Tag());
    // Only two of the three members are selected and the group itself is not, so the save has to
    // add the group by itself and drop the third tag from its list.
    for (const TDF_Label &member : {first, second})
        window->context()->AddOrRemoveSelected(presentationOf(member)->GetAIS(), Standard_False);
    const QString saved = tempPath("pair.bin");
    onFileDialog([&](QFileDialog *dialog) { answerSave(dialog, saved, QStringLiteral("Двоичный документ 1.0 (*.bin)")); });
    m_window->action("saveSelected")->trigger();
    Handle(TDocStd_Document) written;
    openOcafDocument(written, saved, BinaryFormatType);
    QVERIFY(!written.IsNull());
    const QString owner = QString::number(group.Tag());
    // The tags in the file are those of the open document. The boxes come before the group because
    // they were created first and have the lower tags.
    QCOMPARE(objectTree(written),
             (QStringList{QStringLiteral("Box %1 owner %2 members ").arg(first.Tag()).arg(owner),
                          QStringLiteral("Box %1 owner %2 members ").arg(second.Tag()).arg(owner),
                          QStringLiteral("Group %1 owner 0 members %2,%3").arg(owner).arg(first.Tag()).arg(second.Tag())}));
    closeOcafDocument(written);

    // Appended, as the menu's placement ends: the group and its two boxes, as copies.
    const auto lastHistory = [this] {
        // The result of a command is expected as the last line of the history, so this is read
        // anew after each command.
        return m_window->historyText()->toPlainText().split(QLatin1Char('\n')).last();
    };
    const int before = objectTree(document).size();
    macroAnalizer()->executeLine(QStringLiteral("append ") + MacroAnalizer::fileArgument(saved) + " 100 0 0");
    QCOMPARE(lastHistory(), QStringLiteral("Результат: Добавили 3 объекта(ов) из файла ") + saved);
    const QStringList after = objectTree(document);
    // Two boxes and their group make the three.
    QCOMPARE(after.size(), before + 3);
    QVERIFY2(after.last().startsWith(QStringLiteral("Group ")), qPrintable(after.join('\n')));
    // The text after " members " is cut at the commas. An empty list would still count as 1, so 2
    // does mean two tags.
    QCOMPARE(after.last().section(QStringLiteral(" members "), 1).split(QLatin1Char(',')).size(), 2);

    // A file saved so by an earlier version: members naming a group that is not there are
    // inserted as objects of their own; a file with nothing to insert is a failure.
    Handle(TDocStd_Document) orphans;
    newOcafDocument(orphans, XmlFormatType);
    prepareObjectRoot(orphans->Main());
    for (int i = 0; i < 2; ++i) {
        const TDF_Label box = newObjectLabel(orphans->Main(), QStringLiteral("Box"));
        setObjectShape(box, BRepPrimAPI_MakeBox(5, 5, 5).Shape());
        // No object in this small document has the tag 77, so the owner named here cannot be
        // found.
        setOwnerGroupTag(box, 77);
    }
    QVERIFY(saveOcafDocument(orphans, tempPath("orphans.xml")));
    // Nothing in it can be inserted: an object without a shape.
    Handle(TDocStd_Document) hollow;
    newOcafDocument(hollow, XmlFormatType);
    prepareObjectRoot(hollow->Main());
    newObjectLabel(hollow->Main(), QStringLiteral("Box"));
    QVERIFY(saveOcafDocument(hollow, tempPath("hollow.xml")));
    closeOcafDocument(hollow);
    closeOcafDocument(orphans);
    macroAnalizer()->executeLine(QStringLiteral("append ") + MacroAnalizer::fileArgument(tempPath("orphans.xml")) + " 0 0 0");
    QCOMPARE(lastHistory(), QStringLiteral("Результат: Добавили 2 объекта(ов) из файла ") + tempPath("orphans.xml"));
    // Three objects from the first file and two from this one. Owner 0 in the next check shows
    // that the unknown group was dropped.
    QCOMPARE(objectTree(document).size(), before + 5);
    QVERIFY(objectTree(document).last().contains(QStringLiteral(" owner 0 ")));
    macroAnalizer()->executeLine(QStringLiteral("append ") + MacroAnalizer::fileArgument(tempPath("hollow.xml")) + " 0 0 0");
    QCOMPARE(lastHistory(), QStringLiteral("Результат: Не добавили ни одного объекта из файла ") + tempPath("hollow.xml"));
    // The count stays where it was: the refused file has left no half-made object behind.
    QCOMPARE(objectTree(document).size(), before + 5);
}

void TestDocDialogs::previewPane()
{
    // A document file with its picture: an XML text with the byte array on line 10.
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 100);
    QByteArray text;
    // Eleven filler lines and the hex digits of the picture do not make a full document, so a
    // preview that appears can only come from those digits.
    for (int i = 1; i <= 12; ++i)
        text += i == 10 ? "<TDataStd_ByteArray>" + jpeg.toHex() + "</TDataStd_ByteArray>\n" : QByteArray("<x/>\n");
    QFile file(tempPath("kitchen.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    // The findings are kept in flags and verified after trigger(). A failing QVERIFY inside the
    // lambda would return from the lambda alone and leave the dialog open.
    bool shown = false, clearedWhenOff = false, uncheckedNextTime = false;
    onFileDialog([&](QFileDialog *dialog) {
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("previewLabel"));
        auto *box = dialog->findChild<QGroupBox *>();
        dialog->selectFile(tempPath("kitchen.xml"));
        // The signal is sent by hand, so the preview does not depend on the dialog's file list
        // having loaded and selected the file.
        emit dialog->currentChanged(tempPath("kitchen.xml"));
        // The 60 x 30 picture is scaled to a width of 145, which gives a height of 145 * 30 / 60 =
        // 72.5; hence the tolerance of one pixel around 72.
        shown = label && label->pixmap() && label->pixmap()->width() == 145 && qAbs(label->pixmap()->height() - 72) <= 1;
        // Switched off: grey and empty.
        box->setChecked(false);
        // setChecked() does not send clicked(), which only a user's click does, so it is sent here
        // as well.
        emit box->clicked(false);
        clearedWhenOff = (!label->pixmap() || label->pixmap()->isNull())
                         && label->palette().color(QPalette::Window) == QColor(232, 232, 232);
        dialog->reject();
    });
    m_window->action("open")->trigger();
    QVERIFY(shown);
    QVERIFY(clearedWhenOff);
    // This is a second dialog; finding its box unchecked shows that the choice outlived the first
    // one.
    onFileDialog([&](QFileDialog *dialog) {
        uncheckedNextTime = !dialog->findChild<QGroupBox *>()->isChecked();
        dialog->reject();
    });
    m_window->action("open")->trigger();
    QVERIFY(uncheckedNextTime);
}

void TestDocDialogs::importPicture()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::gray);
    const QString picture = tempPath("plan.png");
    QVERIFY(image.save(picture));
    QString asked;
    // Answers in place of the dialog that asks for the plate: placement 1, 1200 long and 800 wide.
    // Returning true accepts it.
    frameHooks().askPicturePlate = [&](const QString &file, int &placement, int &x, int &y) {
        asked = file;
        placement = 1;
        x = 1200;
        y = 800;
        return true;
    };
    // The window is made again so that it is built with the hook already in place.
    m_window->close();
    m_window.reset();
    m_window.reset(new MainWindow);
    m_window->show();
    m_window->newDocument(true);
    DocumentCommon *window = m_window->activeDocument();
    QVERIFY(window);
    // The :: is needed: inside this class a plain objectName() would find QObject's member and not
    // the free function.
    auto objects = [&] {
        QStringList names;
        for (TDF_ChildIterator it(window->document()->Main(), Standard_False); it.More(); it.Next())
            if (isObjectLabel(it.Value()))
                names << ::objectName(it.Value());
        return names;
    };
    const QStringList before = objects();
    {
        DialogAnswerer answers;
        answers.file(picture);
        m_window->action(5)->trigger();
    }
    QCOMPARE(asked, picture);
    const QStringList after = objects();
    QCOMPARE(after.size(), before.size() + 1);
    QVERIFY2(after.last().startsWith(QStringLiteral("Пол")), qPrintable(after.join(',')));
    QVERIFY(window->isModified());
    QCOMPARE(lastFolder(), m_env->tempDir());

    // The plate's extent: x 0..1200, y 1200..2000, z 0..1.
    TDF_Label plate;
    // The loop has no break, so the last object wins, which is the plate just added.
    for (TDF_ChildIterator it(window->document()->Main(), Standard_False); it.More(); it.Next())
        if (isObjectLabel(it.Value()))
            plate = it.Value();
    // The spans are the hook's numbers: 1200 along x and 2000 - 1200 = 800 along y. The tolerance
    // of 1e-3 leaves room for the small gap that a bounding box adds around a shape.
    Bnd_Box box;
    BRepBndLib::Add(objectShape(plate), box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    QVERIFY2(qAbs(x0) < 1e-3 && qAbs(x1 - 1200) < 1e-3 && qAbs(y0 - 1200) < 1e-3 && qAbs(y1 - 2000) < 1e-3
                 && qAbs(z0) < 1e-3 && qAbs(z1 - 1) < 1e-3,
             qPrintable(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(x0).arg(y0).arg(z0).arg(x1).arg(y1).arg(z1)));

    // Undo takes it away again.
    m_window->action(15)->trigger();
    // The names are compared as a whole, so undo must also leave the other objects and their order
    // alone.
    QCOMPARE(objects(), before);

    // A missing file is refused.
    DialogAnswerer refusal;
    // Two answers are queued, the file first and then the button of the message. The message is
    // therefore text number 1, and value() gives an empty string, not a crash, if it never came.
    refusal.file(tempPath("gone.png")).always(QMessageBox::Close);
    m_window->action(5)->trigger();
    QCOMPARE(refusal.texts().value(1), QStringLiteral("Указанный файл не существует\n%1.").arg(tempPath("gone.png")));
}

// The last column is the number the export hook should receive: -1 for a picture and, in these
// rows, 0 for SVG, 1 for PDF and 4 for EPS. A typed suffix decides in capitals too and beats the
// filter; only a name without one takes the filter's.
void TestDocDialogs::exportImage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("format");
    QTest::newRow("no suffix, PNG filter: a picture") << "plan" << "Рисунок PNG (*.png)" << "plan.png" << -1;
    QTest::newRow("no suffix, TIFF filter: a picture") << "plan" << "Рисунок TIFF (*.tiff)" << "plan.tiff" << -1;
    QTest::newRow("no suffix, SVG filter: a drawing") << "plan" << "Векторная графика (*.svg)" << "plan.svg" << 0;
    QTest::newRow("eps: a drawing") << "plan.eps" << "Рисунок PNG (*.png)" << "plan.eps" << 4;
    QTest::newRow("SVG in capitals: a drawing") << "plan.SVG" << "Векторная графика (*.svg)" << "plan.SVG" << 0;
    QTest::newRow("PDF in capitals: a drawing") << "plan.PDF" << "Рисунок PNG (*.png)" << "plan.PDF" << 1;
    QTest::newRow("two dots: by the last suffix") << "plan.v2.pdf" << "Рисунок JPEG (*.jpg)"
                                                  << "plan.v2.pdf" << 1;
}

void TestDocDialogs::exportImage()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(int, format);
    QStringList calls;
    // The hook only notes the call, as in "plan.svg|0", and writes no file, so the test judges the
    // name and format passed on and not the picture.
    frameHooks().exportView = [&](DocumentCommon *, const QString &file, int vectorFormat) {
        calls << QStringLiteral("%1|%2").arg(QFileInfo(file).fileName()).arg(vectorFormat);
    };
    // The action is offered with the export service only: a window made after it is set.
    m_window->close();
    m_window.reset();
    m_window.reset(new MainWindow);
    m_window->show();
    QVERIFY(m_window->action(12)->isVisible());
    m_window->newDocument(true);
    QString caption;
    QStringList filters;
    onFileDialog([&](QFileDialog *dialog) {
        caption = dialog->windowTitle();
        filters = dialog->nameFilters();
        answerSave(dialog, tempPath(typed), filter);
    });
    m_window->action(12)->trigger();
    QCOMPARE(caption, QStringLiteral("Сохранить изображение как..."));
    // Every format offered in Russian, TIFF among them: it has a writer here.
    QVERIFY(filters.contains(filter));
    QCOMPARE(filters.size(), 13);
    // A line has to be Russian words, at most one of the listed Latin names and a single
    // lower-case pattern, as in "Рисунок PNG (*.png)". A filter left in English fails.
    for (const QString &line : qAsConst(filters))
        QVERIFY2(line.contains(QRegularExpression(QStringLiteral("^[А-Яа-яЁё -]+( (JPEG|PNG|TIFF|X11|Windows))? \\(\\*\\.[a-z]+\\)$"))),
                 qPrintable(line));
    // Comparing the whole list also proves that the hook was called exactly once.
    QCOMPARE(calls, QStringList{QStringLiteral("%1|%2").arg(written).arg(format)});
    QCOMPARE(lastFolder(), m_env->tempDir());
}

QTEST_MAIN(TestDocDialogs)
#include "tst_docdialogs.moc"
