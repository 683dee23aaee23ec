// The translations every program installs at start: Qt's standard buttons speak Russian,
// and the suite's own messages stay in charge of what they translate.
#include "common/translations.h"
#include "tests/support/testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <locale.h>

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void standardButtonsInRussian();
    void datesInRussianOnASystemInC();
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

// The program runs on a system left in the C locale (main below starts it so, as a program
// starts: the dates preferred before the application object is made).
void TestTranslations::datesInRussianOnASystemInC()
{
    brvtest::TestEnv env;
    brv::installTranslations(*QCoreApplication::instance());
    QCalendarWidget calendar;
    QCOMPARE(calendar.locale().language(), QLocale::Russian);
    QCOMPARE(calendar.locale().standaloneMonthName(12), QStringLiteral("декабрь"));

    const locale_t russian = newlocale(LC_TIME_MASK, "ru_RU.UTF-8", locale_t(0));
    if (russian == locale_t(0))
        QSKIP("the system has no Russian locale: the file dialogs keep the system's dates");
    freelocale(russian);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("шкаф.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 19), QTime(20, 51)), QFileDevice::FileModificationTime));
    file.close();
    QFileSystemModel model;
    const QModelIndex index = model.index(file.fileName());
    QCOMPARE(model.data(index.siblingAtColumn(3)).toString(), QStringLiteral("19.12.2026 20:51"));
}

int main(int argc, char *argv[])
{
    qunsetenv("LC_ALL");
    qunsetenv("LC_TIME");
    qputenv("LANG", "C");
    brv::preferRussianDates();
    QApplication application(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translations.moc"
