// The small choice dialogs of the curve commands, reached by their registered names as the
// commands reach them, and answered by clicks.

#include <QtTest>

#include <QDialog>

#include "editor/core/builderregistry.h"
#include "editor/dialogs/dialogsregistry.h"
#include "tests/support/dialoganswerer.h"

// Drives each registered choice dialog through a DialogCall and checks what it writes back into
// that call: a plane suffix in the text or a number in the style. The data slots list the button
// to press and the expected result, and runAnswered shows the dialog and returns its title.
// initTestCase has to register the dialogs before a test asks for one by name. Each test ends by
// checking that no dialog object is left alive.
class TestCurveDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void planeChoice_data();
    void planeChoice();
    void smoothingStyle_data();
    void smoothingStyle();
};

namespace {

// Runs the registered dialog, answered with the button of the text (or closed when the text
// is empty); its title.
QString runAnswered(const QString &id, DialogCall &call, const QString &button)
{
    // The answer is chosen before runDialog, because the titles and the changed call are read as
    // soon as it returns.
    brvtest::DialogAnswerer answerer;
    if (button.isEmpty())
        answerer.reject();
    else
        answerer.buttonText(button);
    builders::runDialog(id, call);
    // With no dialog shown, value(0) gives an empty string, so the title check fails instead of
    // reading past the list.
    return answerer.titles().value(0);
}

// Dialogs still alive: the choice dialogs delete themselves when closed.
int dialogsLeft()
{
    // deleteLater waits for an event loop, which a test function does not return to in between, so
    // the pending deletions are carried out here before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int left = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        left += qobject_cast<QDialog *>(window) ? 1 : 0;
    return left;
}

} // namespace

void TestCurveDialogs::initTestCase()
{
    registerEditDialogs();
    for (const char *id : {"CircleDialog", "RectDialog", "TypeOfSplinedFace"})
        QVERIFY2(builders::hasDialog(id), id);
}

void TestCurveDialogs::planeChoice_data()
{
    QTest::addColumn<bool>("circle");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    // Both kinds share the five answers, which makes ten rows.
    for (const bool circle : {true, false}) {
        const char *kind = circle ? "circle " : "rectangle ";
        QTest::newRow(QByteArray(kind).append("xy")) << circle << "Вдоль осей X и Y" << "cmd xy";
        QTest::newRow(QByteArray(kind).append("yz")) << circle << "Вдоль осей Y и Z" << "cmd yz";
        QTest::newRow(QByteArray(kind).append("xz")) << circle << "Вдоль осей X и Z" << "cmd xz";
        QTest::newRow(QByteArray(kind).append("cancel")) << circle << "Отмена" << "cmd";
        // An empty button text makes runAnswered close the dialog, which has to end like the
        // cancel button: the text stays as it was.
        QTest::newRow(QByteArray(kind).append("closed")) << circle << "" << "cmd";
    }
}

void TestCurveDialogs::planeChoice()
{
    QFETCH(bool, circle);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    DialogCall call;
    call.text = QStringLiteral("cmd");
    const QString title = runAnswered(circle ? QStringLiteral("CircleDialog") : QStringLiteral("RectDialog"),
                                      call, button);
    QCOMPARE(title, circle ? QStringLiteral("В какой плоскости строим окружность?")
                           : QStringLiteral("В какой плоскости строим прямоугольник?"));
    // The plane is appended to the caller's text: "cmd" answered with the X and Y button becomes
    // "cmd xy".
    QCOMPARE(call.text, expected);
    QCOMPARE(dialogsLeft(), 0);
}

void TestCurveDialogs::smoothingStyle_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");
    QTest::newRow("stretch") << "Плоская поверхность" << 1;
    QTest::newRow("coons") << "Метод Кунса" << 2;
    QTest::newRow("curved") << "Кривые линии" << 3;
    // Cancelling and closing both give 0, so 0 stands for no choice and the real styles start at
    // 1.
    QTest::newRow("cancel") << "Отмена" << 0;
    QTest::newRow("closed") << "" << 0;
}

void TestCurveDialogs::smoothingStyle()
{
    QFETCH(QString, button);
    QFETCH(int, expected);
    DialogCall call;
    call.style = 7; // the dialog starts from no style, whatever the caller held
    QCOMPARE(runAnswered(QStringLiteral("TypeOfSplinedFace"), call, button),
             QStringLiteral("Выберите тип сглаживания/скругления"));
    QCOMPARE(int(call.style), expected);
    QCOMPARE(dialogsLeft(), 0);
}

QTEST_MAIN(TestCurveDialogs)
#include "tst_curvedialogs.moc"
