// The translations every program installs at start: Qt's standard buttons speak Russian,
// and the suite's own messages stay in charge of what they translate.
#include "common/translations.h"
#include "tests/support/testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void standardButtonsInRussian();
};

void TestTranslations::standardButtonsInRussian()
{
    brvtest::TestEnv env; // an application folder without the suite's own messages
    brv::installTranslations(*QCoreApplication::instance());

    QMessageBox box(QMessageBox::Question, QStringLiteral("Текущий раскрой"), QStringLiteral("Сохранить изменения?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Save
                        | QMessageBox::Discard);
    box.setDetailedText(QStringLiteral("Описание"));
    box.show();
    auto text = [&box](QMessageBox::StandardButton which) {
        QString t = box.button(which)->text();
        return t.remove(QLatin1Char('&'));
    };
    QCOMPARE(text(QMessageBox::Yes), QStringLiteral("Да"));
    QCOMPARE(text(QMessageBox::No), QStringLiteral("Нет"));
    QCOMPARE(text(QMessageBox::Ok), QStringLiteral("OK"));
    QCOMPARE(text(QMessageBox::Cancel), QStringLiteral("Отмена"));
    QCOMPARE(text(QMessageBox::Save), QStringLiteral("Сохранить"));
    QCOMPARE(text(QMessageBox::Discard), QStringLiteral("Отклонить"));

    // The details button is the one without a standard role.
    QString details;
    for (QAbstractButton *b : box.buttons())
        if (box.standardButton(b) == QMessageBox::NoButton)
            details = b->text();
    QVERIFY2(details.startsWith(QStringLiteral("Показать")), qPrintable(details));
    box.close();
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
