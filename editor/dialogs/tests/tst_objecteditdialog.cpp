// The object edit dialog: which dialog an object opens, the window it makes, and what OK
// and Cancel write into the document.

#include <QtTest>
#include "tests/support/patience.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include "dialogsfixture.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/builderregistry.h"
#include "editor/dialogs/colordialog.h"
#include "editor/dialogs/dialogsregistry.h"
#include "editor/dialogs/groupeditdialog.h"
#include "editor/dialogs/materialwidget.h"
#include "editor/dialogs/objecteditdialog.h"
#include "editor/dialogs/propertywidgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <TPrsStd_AISPresentation.hxx>

using brvtest::DialogAnswerer;
using namespace dialogstest;

// Checks which edit window an object opens, how that window is laid out and sized, and what
// closing it leaves in the document. Each test works on a fresh document, opens the window through
// open and drives its widgets by object name. The window is modal but does not block the caller,
// so a test carries on beside it and waits for it to disappear after OK or Cancel. Several tests
// save the document before and after and compare the two texts, which catches even a stray write.
// cleanup deletes leftover windows before it closes the document they edit.
class TestObjectEditDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void objectWithoutDriverWarns();
    void kindWithoutOwnDialog_data();
    void kindWithoutOwnDialog();
    void groupMemberOpensOutermostGroup();
    void splineAndBezierOpenNothing();
    void openedThroughRegistry();
    void okWithoutEditsLeavesDocumentIdentical();
    void okWritesEverythingInOneUndoStep();
    void cancelWritesNothing();
    void unstorableNameIsRefused();
    void windowSize_data();
    void windowSize();
    void windowOnSmallScreen();

private:
    QScrollArea *open(const TDF_Label &object);
    void pressOk(QScrollArea *dialog);

    // Supplies the paths for the files that savedText writes.
    brvtest::TestEnv m_env;
    // Replaced by init before every test and data row, and closed in cleanup.
    Handle(TDocStd_Document) m_document;
};

void TestObjectEditDialog::initTestCase()
{
    initGlobals(m_env);
}

void TestObjectEditDialog::init()
{
    // The size tests override the screen area, and the setting outlives them. It is reset here so
    // that a test does not depend on which one ran before it.
    setEditDialogScreenArea(QRect());
    m_document = newActiveDocument();
}

void TestObjectEditDialog::cleanup()
{
    // Windows are deleted directly, not closed: with WA_DeleteOnClose the deletion would wait for
    // the event loop, and the window would still hold a label of the document closed below.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<EditWDialogBase *>(w) || qobject_cast<GroupEditDialog *>(w))
            delete w;
    closeActiveDocument(m_document);
}

// Returns null when the object opens no window, a result some tests expect. Otherwise the window
// is already showing, and it is activated so that its fields can take keyboard input.
QScrollArea *TestObjectEditDialog::open(const TDF_Label &object)
{
    QScrollArea *dialog = openObjectEditDialog(object);
    if (dialog)
        dialog->activateWindow();
    return dialog;
}

// Only delivers the click. Deletion of the window follows later in the event loop, so callers that
// expect it to go wait with QTRY_VERIFY_WITH_TIMEOUT.
void TestObjectEditDialog::pressOk(QScrollArea *dialog)
{
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void TestObjectEditDialog::objectWithoutDriverWarns()
{
    m_document->NewCommand();
    // The second argument creates the label if it is absent. It carries no attributes, hence no
    // driver, which is the case being tested.
    const TDF_Label bare = m_document->Main().FindChild(500, true);
    m_document->CommitCommand();
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    // The answerer is in place before this call, as the warning box is modal and has to be
    // answered while open is still running.
    QVERIFY(!open(bare));
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Свойства")});
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Для данного объекта не существует драйвера.")});
}

void TestObjectEditDialog::kindWithoutOwnDialog_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("title");
    QTest::newRow("prism") << "Prism" << QStringLiteral("Объект (призма)");
    QTest::newRow("floor slab") << "Floor" << QStringLiteral("Объект (перекрытие)");
    // A Latin driver name without a known translation is left out of the title, while the Cyrillic
    // one in the next row is shown as it stands.
    QTest::newRow("kind unknown to the editor") << "Gizmo" << QStringLiteral("Объект");
    QTest::newRow("russian") << QStringLiteral("Стена") << QStringLiteral("Объект (Стена)");
}

void TestObjectEditDialog::kindWithoutOwnDialog()
{
    QFETCH(QString, driver);
    QFETCH(QString, title);
    // The driver name is only a label on the object here; its shape is a box in every row.
    const TDF_Label object = addBox(m_document, driver, QStringLiteral("Тело"));
    // The guarded pointer becomes null once the window is deleted, which is how the end of the
    // test sees that Cancel destroyed it.
    QPointer<QScrollArea> dialog = open(object);
    QVERIFY(dialog);
    QVERIFY(qobject_cast<ObjectEditWDialog *>(dialog));
    QCOMPARE(dialog->windowTitle(), title);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(dialog->isWindow());
    // Name, line colour, material and the buttons, stacked in this order.
    QWidget *content = dialog->widget();
    // Only direct children are listed, in the order they were added to the content widget, so
    // widgets nested inside the four parts do not disturb the comparison.
    const QList<QWidget *> stacked = content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QStringList names;
    for (QWidget *w : stacked)
        names << w->objectName();
    QCOMPARE(names, (QStringList{"NameWidget", "ColorWidget", "MaterialWidget", "buttonBox"}));
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("NameEdit"))->text(), QStringLiteral("Тело"));

    // Cancel closes and deletes the window.
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
}

void TestObjectEditDialog::groupMemberOpensOutermostGroup()
{
    const TDF_Label member = addBox(m_document, QStringLiteral("Box"), QStringLiteral("Деталь"));
    m_document->NewCommand();
    const TDF_Label inner = newObjectLabel(m_document->Main(), QStringLiteral("Group"));
    ::setObjectName(inner, QStringLiteral("Внутренняя"));
    const TDF_Label outer = newObjectLabel(m_document->Main(), QStringLiteral("Group"));
    ::setObjectName(outer, QStringLiteral("Шкаф"));
    // Membership is stored at both ends: the group lists the tags of its members, and each member
    // holds the tag of its owner. The chain built here is Деталь in Внутренняя in Шкаф.
    writeGroupMemberTags(inner, {member.Tag()});
    setOwnerGroupTag(member, inner.Tag());
    writeGroupMemberTags(outer, {inner.Tag()});
    setOwnerGroupTag(inner, outer.Tag());
    m_document->CommitCommand();

    QScrollArea *dialog = open(member);
    QVERIFY(qobject_cast<GroupEditDialog *>(dialog));
    // Climbing a single level would show Внутренняя. The name Шкаф proves that the search goes on
    // until a group has no owner.
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("groupName"))->text(), QStringLiteral("Шкаф"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Группа (Group)"));
}

void TestObjectEditDialog::splineAndBezierOpenNothing()
{
    for (const QString &driver : {QStringLiteral("Spline"), QStringLiteral("Bezier")}) {
        // A new answerer for each driver, so the count starts at zero. The kinds are turned down
        // silently: no window and no message box either.
        DialogAnswerer answers;
        QVERIFY(!open(addBox(m_document, driver, driver)));
        QCOMPARE(answers.count(), 0);
    }
}

void TestObjectEditDialog::openedThroughRegistry()
{
    registerEditDialogs();
    DialogCall call;
    call.root = addBox(m_document, QStringLiteral("Prism"), QStringLiteral("box"));
    // The registry reports only a number, 1 when a window was opened and 0 when not. The window
    // itself is therefore fetched as the active modal widget.
    QCOMPARE(builders::runDialog(QStringLiteral("ObjectEditWDialog"), call), 1);
    auto *dialog = qobject_cast<ObjectEditWDialog *>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QCOMPARE(dialog->object(), call.root);
    // The first window is still open during this second call; cleanup removes it.
    call.root = addBox(m_document, QStringLiteral("Spline"), QStringLiteral("curve"));
    QCOMPARE(builders::runDialog(QStringLiteral("ObjectEditWDialog"), call), 0);
}

void TestObjectEditDialog::okWithoutEditsLeavesDocumentIdentical()
{
    const TDF_Label object = addBox(m_document, QStringLiteral("Prism"), QStringLiteral("name with blanks"));
    // The whole saved document is compared, so attributes written with unchanged or default values
    // would show up as well.
    const QByteArray before = savedText(m_document, m_env.path(QStringLiteral("before.xml")));
    QPointer<QScrollArea> dialog = open(object);
    pressOk(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    const QByteArray after = savedText(m_document, m_env.path(QStringLiteral("after.xml")));
    // Two empty texts would compare equal, so this makes sure that the save produced something.
    QVERIFY(!before.isEmpty());
    QCOMPARE(after, before);
    // Blanks already in a stored name survive an OK without edits, unlike typed ones, which
    // okWritesEverythingInOneUndoStep expects to become underscores.
    QCOMPARE(::objectName(object), QStringLiteral("name with blanks"));
}

void TestObjectEditDialog::okWritesEverythingInOneUndoStep()
{
    const TDF_Label object = addBox(m_document, QStringLiteral("Prism"), QStringLiteral("box"));
    const QByteArray before = savedText(m_document, m_env.path(QStringLiteral("before.xml")));
    // Counted after addBox, so that only the step made by OK is added to it.
    const int undosBefore = m_document->GetAvailableUndos();

    QPointer<QScrollArea> dialog = open(object);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("NameEdit"));
    name->clear();
    typeText(name, QStringLiteral("my box"));

    // Line colour through the colour dialog.
    onNextModal("Color_Dialog", [](QWidget *w) {
        w->findChild<QSpinBox *>(QStringLiteral("spin_red"))->setValue(10);
        w->findChild<QSpinBox *>(QStringLiteral("spin_green"))->setValue(20);
        w->findChild<QSpinBox *>(QStringLiteral("spin_blue"))->setValue(30);
        static_cast<QDialog *>(w)->accept();
    });
    // The click does not return until the colour dialog has closed, so the callback that fills it
    // in had to be installed first.
    QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("changeColor")), Qt::LeftButton);

    // Material number 5 and a rotation.
    auto *material = dialog->findChild<QComboBox *>(QStringLiteral("matCombo"));
    material->setCurrentIndex(5);
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the test
    // sends the signal itself to stand in for the choice.
    emit material->activated(5);
    dialog->findChild<QComboBox *>(QStringLiteral("rotate"))->setCurrentIndex(3);

    pressOk(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);

    // The blank typed in "my box" is stored as an underscore.
    QCOMPARE(::objectName(object), QStringLiteral("my_box"));
    int red = -1, green = -1, blue = -1;
    QVERIFY(edgeColour(object, &red, &green, &blue));
    QCOMPARE(QVector<int>({red, green, blue}), QVector<int>({10, 20, 30}));
    int number = -1;
    QVERIFY(materialNumber(object, &number));
    QCOMPARE(number, 5);
    QCOMPARE(readAppearance(object).rotation, 3);
    // Name, colour, material and rotation together add exactly one step.
    QCOMPARE(m_document->GetAvailableUndos(), undosBefore + 1);

    QVERIFY(m_document->Undo());
    QCOMPARE(::objectName(object), QStringLiteral("box"));
    // The object had no colour or material of its own before, so after the undo both lookups must
    // find nothing, not a default value.
    QVERIFY(!edgeColour(object, &red, &green, &blue));
    QVERIFY(!materialNumber(object, &number));
    QCOMPARE(savedText(m_document, m_env.path(QStringLiteral("undone.xml"))), before);
}

void TestObjectEditDialog::cancelWritesNothing()
{
    const TDF_Label object = addBox(m_document, QStringLiteral("Prism"), QStringLiteral("box"));
    const QByteArray before = savedText(m_document, m_env.path(QStringLiteral("before.xml")));
    QPointer<QScrollArea> dialog = open(object);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("NameEdit"));
    name->clear();
    typeText(name, QStringLiteral("other"));
    dialog->findChild<QComboBox *>(QStringLiteral("rotate"))->setCurrentIndex(1);
    // Several kinds of edit are left pending, name, rotation and scale, to show that none of them
    // reaches the document before OK.
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("scalex")), QStringLiteral("5"));
    // Closes the window itself instead of pressing Cancel, so this way out must discard the edits
    // too.
    dialog->close();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    QCOMPARE(savedText(m_document, m_env.path(QStringLiteral("after.xml"))), before);
}

// A name the document could not read back (pasted with a control character) is refused
// when OK is pressed: a Russian box says why, the dialog stays, nothing is written.
void TestObjectEditDialog::unstorableNameIsRefused()
{
    const TDF_Label object = addBox(m_document, QStringLiteral("Prism"), QStringLiteral("box"));
    const QByteArray before = savedText(m_document, m_env.path(QStringLiteral("before.xml")));
    QPointer<QScrollArea> dialog = open(object);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("NameEdit"));
    // Set directly, as a paste would do, not typed. The escape ends at "l", which is no hex digit.
    // Five letters precede the control character, so the message counts it as the 6th and shows a
    // question mark in its place.
    name->setText(QStringLiteral("shelf\x0bleft"));
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    pressOk(dialog);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Текст «shelf?left» нельзя сохранить в документе: управляющий "
                                                         "символ U+000B (знак 6) в документе не хранится.\nИсправьте имя.")});
    // The window survives the refused OK, so the user can correct the name.
    QVERIFY(dialog);
    QCOMPARE(savedText(m_document, m_env.path(QStringLiteral("after.xml"))), before);
    dialog->close();
}

void TestObjectEditDialog::windowSize_data()
{
    QTest::addColumn<int>("contentHeight");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("extraWidth");
    // On the 768 px screen the limit is 768 - 100 = 668. Taller content gets a window of exactly
    // 668 that is 20 px wider than the content. Content up to the limit gets 5 px more in both
    // directions, so 668 gives 673, which is higher than a scrolling window.
    QTest::newRow("700 scrolls") << 700 << 668 << 20;
    QTest::newRow("669 scrolls") << 669 << 668 << 20;
    QTest::newRow("668 fits") << 668 << 673 << 5;
    QTest::newRow("600 fits") << 600 << 605 << 5;
}

void TestObjectEditDialog::windowSize()
{
    QFETCH(int, contentHeight);
    QFETCH(int, height);
    QFETCH(int, extraWidth);
    setEditDialogScreenArea(QRect(0, 0, 1024, 768));
    QScrollArea *dialog = open(addBox(m_document, QStringLiteral("Prism"), QStringLiteral("box")));
    // The content is resized first because placeEditWindow works out the window from the content's
    // current size.
    dialog->widget()->resize(300, contentHeight);
    placeEditWindow(dialog);
    QCOMPARE(dialog->height(), height);
    QCOMPARE(dialog->width(), 300 + extraWidth);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    // Centred, then moved 5 px left and 20 px up. With content 668 high the window is 305 by 673,
    // so it stands at x = 719/2 - 5 = 354 and y = 95/2 - 20 = 27 in integer division.
    QCOMPARE(dialog->pos(), QPoint((1024 - dialog->width()) / 2 - 5, (768 - height) / 2 - 20));
}

void TestObjectEditDialog::windowOnSmallScreen()
{
    // The dialog itself is sized from the screen it opens on: on a 768 px screen its
    // content fits and the window is 5 px larger; on a low one it scrolls.
    setEditDialogScreenArea(QRect(0, 0, 1024, 768));
    QScrollArea *fits = open(addBox(m_document, QStringLiteral("Prism"), QStringLiteral("a")));
    const QSize content = fits->widget()->size();
    // Precondition for the check below: content above the limit would scroll and not get the 5 px
    // margin.
    QVERIFY(content.height() < 668);
    QCOMPARE(fits->size(), content + QSize(5, 5));

    // Chosen relative to the content so that it must scroll whatever its height is. For content
    // 400 high the screen is 450 and the limit 450 - 100 = 350, which is the expected content
    // height minus 50. The area has to be set before open, which sizes the window.
    setEditDialogScreenArea(QRect(0, 0, 1024, content.height() + 50));
    QScrollArea *scrolls = open(addBox(m_document, QStringLiteral("Prism"), QStringLiteral("b")));
    QCOMPARE(scrolls->size(), QSize(content.width() + 20, content.height() - 50));
}

// Supplies main with an application object that the widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestObjectEditDialog)
#include "tst_objecteditdialog.moc"
