// The nesting walk that HTML from files passes before Qt's text document parses it: what a
// person writes passes (the shipped help pages and contract templates among it), what would
// hold the text document for minutes is refused with the bound it passes.
#include "common/htmlcheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

class TestHtmlCheck : public QObject
{
    Q_OBJECT
private slots:
    void walk_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("problem"); // "" for none
        const QString elements = QStringLiteral("элементы страницы вложены один в другой глубже 100 уровней");
        const QString tables = QStringLiteral("таблицы страницы вложены одна в другую глубже 8 уровней");
        QTest::newRow("100 div") << QByteArray("<div>").repeated(100) + QByteArray("</div>").repeated(100) << QString();
        QTest::newRow("101 div") << QByteArray("<div>").repeated(101) << elements;
        QTest::newRow("closed one by one") << QByteArray("<div>x</div>").repeated(5000) << QString();
        QTest::newRow("paragraphs, items and cells left open")
            << QByteArray("<table>") + QByteArray("<tr><td>a<td>b<th>c").repeated(500) + "</table><ul>"
                   + QByteArray("<li>x").repeated(500) + "</ul>" + QByteArray("<p>y").repeated(500)
            << QString();
        QTest::newRow("void and self-closed elements")
            << QByteArray("<br><img src=\"a.png\"><hr/><span/><meta charset=\"utf-8\">").repeated(500) << QString();
        QTest::newRow("tags inside a comment") << "<!--" + QByteArray("<div>").repeated(500) + "-->" << QString();
        QTest::newRow("tags inside a script") << "<script>" + QByteArray("<div>").repeated(500) + "</script>" << QString();
        QTest::newRow("a quoted \">\" in an attribute")
            << QByteArray("<div title=\"a > b\"></div>").repeated(500) << QString();
        QTest::newRow("a closing tag that matches none") << QByteArray("</b></i>").repeated(500) << QString();
        QTest::newRow("8 tables") << QByteArray("<table><tr><td>").repeated(8) << QString();
        QTest::newRow("9 tables") << QByteArray("<table><tr><td>").repeated(9) << tables;
        QTest::newRow("9 tables in upper case") << QByteArray("<TABLE><TR><TD>").repeated(9) << tables;
        QTest::newRow("9 tables side by side")
            << QByteArray("<table><tr><td>x</td></tr></table>").repeated(9) << QString();
        QTest::newRow("a page of 129 KB") << QByteArray(129 * 1024, 'x') << QStringLiteral("страница больше 128 КБ");
        QTest::newRow("an unended tag") << QByteArray("<div class=\"") + QByteArray(1000, 'x') << QString();
    }
    void walk()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, problem);
        QCOMPARE(brv::htmlProblem(html), problem);
    }

    void shippedPagesPass()
    {
        const QString source = QString::fromLocal8Bit(qgetenv("BRV_SOURCE_DIR"));
        int pages = 0;
        for (const QString &folder : {QStringLiteral("/resources/help/HTML"), QStringLiteral("/resources/app/Reports")}) {
            const QDir dir(source + folder);
            for (const QString &name : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
                QFile file(dir.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(brv::htmlProblem(file.readAll()), QString());
                ++pages;
            }
        }
        QVERIFY(pages > 20);
    }

    // The walk is short whatever the text: it stops at the first bound passed.
    void walkIsShort()
    {
        const QByteArray deep = QByteArray("<div>").repeated(26000);
        const QByteArray wide = QByteArray("<p title=\"a>b\">x<!-- y --></p>").repeated(4000);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 20; ++i) {
            QVERIFY(!brv::htmlProblem(deep).isEmpty());
            QVERIFY(brv::htmlProblem(wide).isEmpty());
        }
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_MAIN(TestHtmlCheck)
#include "tst_htmlcheck.moc"
