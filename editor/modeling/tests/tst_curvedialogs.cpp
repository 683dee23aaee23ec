// The small choice dialogs of the curve commands, driven by clicks.

#include <QtTest>

#include <QPointer>
#include <QPushButton>

#include "editor/modeling/circlecommand.h"
#include "editor/modeling/rectanglecommand.h"
#include "editor/modeling/splinecommand.h"

// Qt Test runs planeChoice and smoothingStyle once for each row that the function of the same name
// with _data adds.
class TestCurveDialogs : public QObject
{
    Q_OBJECT

private slots:
    void planeChoice_data();
    void planeChoice();
    void smoothingStyle_data();
    void smoothingStyle();
};

namespace {

// Shows the dialog, clicks the button with the text (or closes the window when the text
// is empty) and checks that the dialog deleted itself.
void clickAndClose(QDialog *dialog, const QString &button)
{
    // QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching the dialog again.
    QPointer<QDialog> guard(dialog);
    dialog->show();
    if (button.isEmpty()) {
        dialog->close();
    } else {
        QPushButton *target = nullptr;
        for (QPushButton *candidate : dialog->findChildren<QPushButton *>())
            if (candidate->text() == button)
                target = candidate;
        QVERIFY2(target, qPrintable(button));
        QTest::mouseClick(target, Qt::LeftButton);
    }
    // deleteLater only posts an event, and no event loop runs here to deliver it; without this
    // call the dialog would still exist at the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
}

} // namespace

void TestCurveDialogs::planeChoice_data()
{
    QTest::addColumn<bool>("circle");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    // Five rows for each of the two dialogs. A choice appends a space and the plane to the
    // command, so "cmd" becomes "cmd xy"; cancelling or closing must leave "cmd" as it was.
    for (const bool circle : {true, false}) {
        const char *kind = circle ? "circle " : "rectangle ";
        QTest::newRow(QByteArray(kind).append("xy")) << circle << "Вдоль осей X и Y" << "cmd xy";
        QTest::newRow(QByteArray(kind).append("yz")) << circle << "Вдоль осей Y и Z" << "cmd yz";
        QTest::newRow(QByteArray(kind).append("xz")) << circle << "Вдоль осей X и Z" << "cmd xz";
        QTest::newRow(QByteArray(kind).append("cancel")) << circle << "Отмена" << "cmd";
        QTest::newRow(QByteArray(kind).append("closed")) << circle << "" << "cmd";
    }
}

void TestCurveDialogs::planeChoice()
{
    QFETCH(bool, circle);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    QString command = "cmd";
    QDialog *dialog = circle ? static_cast<QDialog *>(new CircleDialog(&command))
                             : static_cast<QDialog *>(new RectDialog(&command));
    // The title has to be read before the click, since the dialog is gone once clickAndClose
    // returns.
    QCOMPARE(dialog->windowTitle(), circle ? QStringLiteral("В какой плоскости строим окружность?")
                                           : QStringLiteral("В какой плоскости строим прямоугольник?"));
    clickAndClose(dialog, button);
    QCOMPARE(command, expected);
}

void TestCurveDialogs::smoothingStyle_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");
    QTest::newRow("stretch") << "Плоская поверхность" << 1;
    QTest::newRow("coons") << "Метод Кунса" << 2;
    QTest::newRow("curved") << "Кривые линии" << 3;
    QTest::newRow("cancel") << "Отмена" << 0;
    QTest::newRow("closed") << "" << 0;
}

void TestCurveDialogs::smoothingStyle()
{
    QFETCH(QString, button);
    QFETCH(int, expected);
    // The rows for cancelling and closing expect this starting 0 back, while the three styles give
    // 1 to 3.
    uchar style = 0;
    auto *dialog = new TypeOfSplinedFace(&style);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Выберите тип сглаживания/скругления"));
    clickAndClose(dialog, button);
    QCOMPARE(int(style), expected);
}

QTEST_MAIN(TestCurveDialogs)
#include "tst_curvedialogs.moc"
