/*
 * Drives MarginDialog through its child widgets, found by object name, and checks the four ints
 * whose addresses the constructor takes in the order left, right, top, bottom. Accepting the
 * dialog writes the margins back through those pointers, while Escape leaves them alone. The
 * dialog deletes itself after closing, so tests that look at it afterwards hold it in a QPointer
 * and flush the deferred deletion themselves.
 */
#include "cutting/ui/margindialog.h"
#include "tests/support/patience.h"
#include "tests/support/dialoganswerer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>

#include <QtTest>

namespace {

// Finds a spin box by its object name; a name the dialog does not use gives null.
QSpinBox *box(MarginDialog *d, const char *name)
{
    return d->findChild<QSpinBox *>(QLatin1String(name));
}

} // namespace

class TestMarginDialog : public QObject
{
    Q_OBJECT

private slots:
    void opensFromValues_data();
    void opensFromValues();
    void fullTrimAndBack();
    void cancelWritesNothing();
    void rangeOfBoxes();
};

// Four zeros are equal too, yet must open with the full trim off; only the row of equal non-zero
// margins expects it on.
void TestMarginDialog::opensFromValues_data()
{
    QTest::addColumn<QVector<int>>("values");
    QTest::addColumn<bool>("full");
    QTest::newRow("all ten") << QVector<int>{10, 10, 10, 10} << true;
    QTest::newRow("all zero") << QVector<int>{0, 0, 0, 0} << false;
    QTest::newRow("mixed") << QVector<int>{5, 0, 5, 0} << false;
}

void TestMarginDialog::opensFromValues()
{
    QFETCH(QVector<int>, values);
    QFETCH(bool, full);
    // The dialog keeps working on these ints until it closes, so they have to outlive it.
    int v[4] = {values[0], values[1], values[2], values[3]};
    QPointer<MarginDialog> d = new MarginDialog(&v[0], &v[1], &v[2], &v[3]);
    QVERIFY(d->windowFlags() & Qt::Popup);
    QCOMPARE(d->findChild<QCheckBox *>("checkFull")->isChecked(), full);
    QCOMPARE(box(d, "fullM")->isEnabled(), full);
    QCOMPARE(box(d, "leftM")->isEnabled(), !full);
    QCOMPARE(box(d, "fullM")->value(), full ? values[0] : 0);
    // With the full trim on, the single boxes are disabled and their contents are not checked.
    if (!full)
        QCOMPARE(QVector<int>({box(d, "leftM")->value(), box(d, "rightM")->value(), box(d, "topM")->value(),
                               box(d, "bottomM")->value()}),
                 values);
    d->show();
    // Accepting without an edit must give back the values the dialog was opened with, in both
    // modes.
    d->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(QVector<int>({v[0], v[1], v[2], v[3]}), values);
    // Without a running event loop a deferred deletion stays queued; sending it by hand makes the
    // next check meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(d.isNull());   // deletes itself on close
}

void TestMarginDialog::fullTrimAndBack()
{
    int v[4] = {5, 0, 5, 0};
    auto *d = new MarginDialog(&v[0], &v[1], &v[2], &v[3]);
    d->show();
    auto *check = d->findChild<QCheckBox *>("checkFull");
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(box(d, "fullM")->isEnabled());
    QVERIFY(!box(d, "topM")->isEnabled());
    box(d, "fullM")->setValue(7);
    d->accept();
    QCOMPARE(QVector<int>({v[0], v[1], v[2], v[3]}), QVector<int>({7, 7, 7, 7}));

    // Switching the full trim on and off again must drop the 7 typed meanwhile and bring back 5,
    // 0, 5, 0.
    int w[4] = {5, 0, 5, 0};
    d = new MarginDialog(&w[0], &w[1], &w[2], &w[3]);
    d->show();
    check = d->findChild<QCheckBox *>("checkFull");
    QTest::mouseClick(check, Qt::LeftButton);
    box(d, "fullM")->setValue(7);
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(box(d, "leftM")->isEnabled());
    d->accept();
    QCOMPARE(QVector<int>({w[0], w[1], w[2], w[3]}), QVector<int>({5, 0, 5, 0}));
}

void TestMarginDialog::cancelWritesNothing()
{
    int v[4] = {1, 2, 3, 4};
    auto *d = new MarginDialog(&v[0], &v[1], &v[2], &v[3]);
    d->show();
    // The 50 reaches the box only; v[0] must still be 1 after Escape.
    box(d, "leftM")->setValue(50);
    QTest::keyClick(d, Qt::Key_Escape);
    QCOMPARE(QVector<int>({v[0], v[1], v[2], v[3]}), QVector<int>({1, 2, 3, 4}));
}

void TestMarginDialog::rangeOfBoxes()
{
    int v[4] = {0, 0, 0, 0};
    QPointer<MarginDialog> d = new MarginDialog(&v[0], &v[1], &v[2], &v[3]);
    d->show();
    QSpinBox *left = box(d, "leftM");
    QCOMPARE(left->maximum(), 99999);
    left->setFocus();
    left->selectAll();
    // No digit is dropped at the bound: the end of the edit says it and keeps the old value
    // (the message closes the pop-up, which takes nothing).
    QTest::keyClicks(left, "100000");
    QCOMPARE(left->text(), QStringLiteral("100000"));
    {
        // The answerer has to exist before Return is pressed, because the message box would
        // otherwise wait for a user.
        brvtest::DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        QTest::keyClick(left, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QCOMPARE(answers.texts().first(),
                 QString("«Подрез слева»: «100000» вне допустимых пределов. Допустимо целое число от 0 до 99" + QString(QChar(0xA0))
                         + "999.\nОставлено прежнее значение: 0."));
    }
    QCOMPARE(v[0], 0);
    // The pop-up may already be gone together with the message, so it is rejected only if the
    // QPointer still holds it.
    if (d)
        d->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Written with a blank between thousands, taken by Enter, which then accepts the dialog.
    d = new MarginDialog(&v[0], &v[1], &v[2], &v[3]);
    d->show();
    left = box(d, "leftM");
    left->setFocus();
    left->selectAll();
    QTest::keyClicks(left, "1 200");
    QTest::keyClick(left, Qt::Key_Return);
    QCOMPARE(v[0], 1200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(d.isNull());
}

QTEST_MAIN(TestMarginDialog)
#include "tst_margindialog.moc"
