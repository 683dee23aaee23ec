/*
 * Fills contract templates through brv::RCustomDogovor50 from a doubled order form and a firm row
 * in the settings database, then checks the text, the messages shown and the printed PDF. The work
 * is done in the report's constructor: it loads and judges the template, shows a message if
 * something is refused or left out, and puts in the values. The firm row, the template file and
 * the dialog answerer must therefore be ready before the report is created. Tests of single values
 * use a marker template that makes each placeholder readable by number; others use templates built
 * for one limit or the four shipped ones.
 */
#include "reportsupport.h"

#include "database/reports/dogovor.h"
#include "database/data/globals.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/plainpicture.h"
#include "tests/support/testenv.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <QAbstractTextDocumentLayout>

#include <sys/stat.h>

using namespace reporttest;

namespace {

// A template that shows every placeholder as "[N:value]" on a line of its own.
QByteArray markerTemplate()
{
    // Each number is followed by a bracket, so %1 and %10 cannot run into neighbouring text. The
    // numbers 1 to 29 are the range the report fills in.
    QByteArray html("<html><body>");
    for (int n = 1; n <= 29; ++n)
        html += "<p>[" + QByteArray::number(n) + ":%" + QByteArray::number(n) + "]</p>";
    html += "</body></html>";
    return html;
}

// Turns the filled marker template back into a map from placeholder number to value. An empty
// value still gives an entry, while a line broken by markup gives none. QMap::value returns an
// empty string in both cases, which is why tests also compare the size of the map with 29.
QMap<int, QString> markers(const QString &plain)
{
    QMap<int, QString> values;
    // The value is matched greedily up to the last bracket of the line, so a value may itself
    // contain brackets.
    static const QRegularExpression marker(QStringLiteral("^\\[(\\d+):(.*)\\]$"));
    for (const QString &line : plain.split('\n')) {
        const QRegularExpressionMatch m = marker.match(line);
        if (m.hasMatch())
            values.insert(m.captured(1).toInt(), m.captured(2));
    }
    return values;
}

// The sums are chosen to be followed by hand: 400 + 100 + 100 + 100 for the goods and 3 x 100 for
// the services make 1000, the discount of 10 percent leaves 900, and the prepayment of 300 leaves
// a remainder of 600.
OrderFormDouble sampleForm()
{
    OrderFormDouble form;
    brv::OrderFormData &d = form.data;
    d.custNum = "12";
    d.custDate = "17.12.2026";
    d.customer = "Иванов Иван Иванович";
    d.adress = "г. Самара, ул. Ленина, 1, кв. 2";
    d.telephone = "8-927-000-00-00";
    d.custName = "Кухня угловая";
    d.finalDate = "30";
    d.curs = 1;
    d.discount = 10;
    d.predSum = 300;
    d.pDidid = 400;
    d.pLongs = 100;
    d.pAccess = 100;
    d.pTexnics = 100;
    d.deliveryCost = 100;
    d.liftingCost = 100;
    d.installationCost = 100;
    return form;
}

QString underscores(int n)
{
    return QString(n, QLatin1Char('_'));
}

} // namespace

// Each test and data row gets its own environment and databases. A test calls openFirm itself,
// because the firm row is part of what some tests vary.
class TestDogovor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinFonts(); }
    void init() { m_env = new brvtest::TestEnv; }
    void cleanup()
    {
        // The databases are files in the environment's temporary folder and are closed before it
        // goes away.
        closeProgramDatabases();
        delete m_env;
    }

    void placeholders();
    void sums_data();
    void sums();
    void city_data();
    void city();
    void blanks();
    void placeholderNumbers();
    void valuesAreText();
    void readsUpToNul();
    void noFirm();
    void missingTemplate();
    void templatePicturesAreCheckedFiles();
    void deepTemplateIsRefused();
    void templateIsJudgedAsItIs_data();
    void templateIsJudgedAsItIs();
    void shippedTemplates_data();
    void shippedTemplates();
    void longTextsAndTheRequisitesHeading_data();
    void longTextsAndTheRequisitesHeading();

private:
    // The first argument is the legal address, from which the contract's city is taken; false as
    // the second leaves the CurrentFirm table empty.
    void openFirm(const QString &adressUr = QStringLiteral("г. Самара, ул. Мира, 5"), bool withRow = true);
    QString fill(OrderFormDouble &form, const QByteArray &templateText);

    // Owned by the class, from init to cleanup.
    brvtest::TestEnv *m_env = nullptr;
};

// Has to run before the report is created. All fields except the legal address are fixed, and the
// literals in placeholders and shippedTemplates repeat them.
void TestDogovor::openFirm(const QString &adressUr, bool withRow)
{
    QStringList settings;
    if (withRow)
        settings << QStringLiteral("INSERT INTO CurrentFirm (FName,Director,ADD1,Osnovanie,AdressUr,AdressFis,INN,KPP,OGRN,"
                                   "Vidano,DataVid,Telephon,RCount,Bank,BIK) VALUES ('ООО \"Мебель\"','Петрова А.А.',"
                                   "'ОКПО 123','Устава','%1','г. Самара, ул. Садовая, 7','6312000000','631201001',"
                                   "'1026300000000','ИФНС','01.02.2003','(846) 200-00-00','40702810000000000001',"
                                   "'ПАО Банк','043601000')")
                            .arg(adressUr);
    QVERIFY(!openProgramDatabases(m_env->tempDir(), settings, {}, {}).isEmpty());
}

// Writes the template, creates the report and returns its plain text. If the template is refused,
// the returned words hold no markers, so markers gives an empty map and the comparison in the
// calling test fails.
QString TestDogovor::fill(OrderFormDouble &form, const QByteArray &templateText)
{
    m_env->writeFile(QStringLiteral("Reports/test.html"), templateText);
    brv::RCustomDogovor50 report(&form, QStringLiteral("test.html"));
    return report.isLoaded() ? report.document().toPlainText() : QStringLiteral("not loaded");
}

// Fixes the meaning of all 29 numbers, on which the templates depend: moving a value to another
// number would put it in the wrong place of a contract.
void TestDogovor::placeholders()
{
    openFirm();
    OrderFormDouble form = sampleForm();
    const QMap<int, QString> v = markers(fill(form, markerTemplate()));
    // Comes first, so that a lost marker is not mistaken for an empty value.
    QCOMPARE(v.size(), 29);
    QCOMPARE(v.value(1), QStringLiteral("12"));
    QCOMPARE(v.value(2), QStringLiteral("г. Самара"));
    QCOMPARE(v.value(3), QStringLiteral("17 декабря 2026"));
    QCOMPARE(v.value(4), QStringLiteral("Иванов Иван Иванович"));
    QCOMPARE(v.value(5), QStringLiteral("ООО \"Мебель\""));
    QCOMPARE(v.value(6), QStringLiteral("Петрова А.А."));
    QCOMPARE(v.value(7), QStringLiteral("Устава"));
    // The prepayment in figures and words, then the total after the discount in figures and words.
    // The remainder follows separately under 24 and 25.
    QCOMPARE(v.value(8), QStringLiteral("300.00"));
    QCOMPARE(v.value(9), QStringLiteral("Триста рублей 0 коп."));
    QCOMPARE(v.value(10), QStringLiteral("900.00"));
    QCOMPARE(v.value(11), QStringLiteral("Девятьсот рублей 0 коп."));
    QCOMPARE(v.value(12), QStringLiteral("30"));
    QCOMPARE(v.value(13), QStringLiteral("г. Самара, ул. Мира, 5"));
    QCOMPARE(v.value(14), QStringLiteral("г. Самара, ул. Садовая, 7"));
    QCOMPARE(v.value(15), QStringLiteral("6312000000"));
    QCOMPARE(v.value(16), QStringLiteral("631201001"));
    QCOMPARE(v.value(17), QStringLiteral("1026300000000"));
    QCOMPARE(v.value(18), QStringLiteral("ИФНС"));
    QCOMPARE(v.value(19), QStringLiteral("01.02.2003"));
    QCOMPARE(v.value(20), QStringLiteral("(846) 200-00-00"));
    QCOMPARE(v.value(21), QStringLiteral("г. Самара, ул. Ленина, 1, кв. 2"));
    QCOMPARE(v.value(22), QStringLiteral("8-927-000-00-00"));
    QCOMPARE(v.value(23), QStringLiteral("Кухня угловая"));
    QCOMPARE(v.value(24), QStringLiteral("600.00"));
    QCOMPARE(v.value(25), QStringLiteral("Шестьсот рублей 0 коп."));
    QCOMPARE(v.value(26), QStringLiteral("40702810000000000001"));
    QCOMPARE(v.value(27), QStringLiteral("ПАО Банк"));
    QCOMPARE(v.value(28), QStringLiteral("043601000"));
    QCOMPARE(v.value(29), QStringLiteral("ОКПО 123"));
}

void TestDogovor::sums_data()
{
    QTest::addColumn<double>("goods");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("prepayment");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("remainder");
    QTest::addColumn<QString>("remainderWords");
    QTest::newRow("discount 10, prepayment 300") << 1000.0 << 1.0 << 10.0 << 300.0 << "900.00" << "600.00"
                                                << "Шестьсот рублей 0 коп.";
    // 1000 less 10 percent is 900, and 900 less 1000 is -100: the remainder is printed as
    // negative, in words too, and is not cut off at zero.
    QTest::newRow("prepayment above the total") << 1000.0 << 1.0 << 10.0 << 1000.0 << "900.00" << "-100.00"
                                               << "Минус сто рублей 0 коп.";
    // The goods are multiplied by the rate: 500 x 2 = 1000.
    QTest::newRow("rate 2") << 500.0 << 2.0 << 0.0 << 0.0 << "1000.00" << "1000.00" << "Одна тысяча рублей 0 коп.";
    // 250000.35 has eight significant digits, so a default number format of six would lose the
    // kopecks. Less 0.1 the remainder is 250000.25.
    QTest::newRow("kopecks above 100 000") << 250000.35 << 1.0 << 0.0 << 0.1 << "250000.35" << "250000.25"
                                          << "Двести пятьдесят тысяч рублей 25 коп.";
}

void TestDogovor::sums()
{
    QFETCH(double, goods);
    QFETCH(double, rate);
    QFETCH(double, discount);
    QFETCH(double, prepayment);
    QFETCH(QString, total);
    QFETCH(QString, remainder);
    QFETCH(QString, remainderWords);
    openFirm();
    OrderFormDouble form = sampleForm();
    brv::OrderFormData &d = form.data;
    d.pDidid = goods;
    // With the other six amounts at zero, the total depends on the goods, the rate and the
    // discount alone.
    d.pLongs = d.pAccess = d.pTexnics = d.deliveryCost = d.liftingCost = d.installationCost = 0;
    d.curs = rate;
    d.discount = discount;
    d.predSum = prepayment;
    const QMap<int, QString> v = markers(fill(form, markerTemplate()));
    QCOMPARE(v.value(10), total);
    QCOMPARE(v.value(24), remainder);
    QCOMPARE(v.value(25), remainderWords);
    QCOMPARE(v.value(8), QStringLiteral("%1").arg(prepayment, 0, 'f', 2));
}

// The city is the part of the legal address before its first comma. Without a comma a line to fill
// in by hand is printed; with a comma at the very start the part before it is empty, and so is the
// city.
void TestDogovor::city_data()
{
    QTest::addColumn<QString>("adressUr");
    QTest::addColumn<QString>("city");
    QTest::newRow("city before the comma") << "г. Самара, ул. Мира, 5" << "г. Самара";
    QTest::newRow("no comma") << "г. Самара ул. Мира 5" << "г. _____________________";
    QTest::newRow("leading comma") << ", ул. Мира, 5" << "";
}

void TestDogovor::city()
{
    QFETCH(QString, adressUr);
    QFETCH(QString, city);
    openFirm(adressUr);
    OrderFormDouble form = sampleForm();
    QCOMPARE(markers(fill(form, markerTemplate())).value(2), city);
}

// Shows which missing values leave a line to write on and which leave nothing. The order number,
// customer, product name and term get underscores of a set length; the address and telephone stay
// empty, and so does a date that cannot be read as one.
void TestDogovor::blanks()
{
    openFirm();
    OrderFormDouble form = sampleForm();
    brv::OrderFormData &d = form.data;
    d.custNum.clear();
    d.customer.clear();
    d.custName.clear();
    d.finalDate.clear();
    d.adress.clear();
    d.telephone.clear();
    d.custDate = "не дата";
    const QMap<int, QString> v = markers(fill(form, markerTemplate()));
    QCOMPARE(v.value(1), underscores(10));
    QCOMPARE(v.value(3), QString());
    QCOMPARE(v.value(4), underscores(56));
    QCOMPARE(v.value(12), underscores(11));
    QCOMPARE(v.value(21), QString());
    QCOMPARE(v.value(22), QString());
    QCOMPARE(v.value(23), underscores(56));
}

// Numbers outside 1 to 29, here %30 and %0, are replaced by nothing. A percent sign without a
// digit after it stays, doubled ones included. Two digits are read together, so %10 is the total
// 900.00 and not the order number 12 followed by a 0, while %1x gives 12x.
void TestDogovor::placeholderNumbers()
{
    openFirm();
    OrderFormDouble form = sampleForm();
    QCOMPARE(fill(form, "<p>a%30b%0c 100% d %10 %1x %%</p>"), QStringLiteral("abc 100% d 900.00 12x %%"));
    QCOMPARE(fill(form, "<p>Без подстановок: 50% и 50%.</p>"), QStringLiteral("Без подстановок: 50% и 50%."));
}

void TestDogovor::valuesAreText()
{
    // Markup or entities in a value must print as typed, not change the contract.
    openFirm();
    OrderFormDouble form = sampleForm();
    form.data.customer = "ООО <b>Рога</b> & Копыта &amp; \"К\"";
    form.data.custName = "Шкаф</p><h1>Лишнее";
    const QMap<int, QString> v = markers(fill(form, markerTemplate()));
    // The closing tag in the product name would split its marker line if it were taken as markup,
    // and the count would drop below 29.
    QCOMPARE(v.size(), 29);
    QCOMPARE(v.value(4), form.data.customer);
    QCOMPARE(v.value(23), form.data.custName);
}

void TestDogovor::readsUpToNul()
{
    openFirm();
    OrderFormDouble form = sampleForm();
    // The explicit length carries the array past the NUL; without it the constructor would stop
    // there itself and the tail would not reach the file. The first paragraph takes 24 bytes in
    // UTF-8, so the NUL is the 25th and the tail's word lies within the 40.
    QCOMPARE(fill(form, QByteArray("<p>Договор %1</p>\0<p>хвост</p>", 40)), QStringLiteral("Договор 12"));
}

// With no firm row the firm's values are empty and the city becomes a line to fill in, but the
// order's sums are still worked out.
void TestDogovor::noFirm()
{
    openFirm(QString(), false);
    OrderFormDouble form = sampleForm();
    const QMap<int, QString> v = markers(fill(form, markerTemplate()));
    QCOMPARE(v.value(2), QStringLiteral("г. _____________________"));
    QCOMPARE(v.value(5), QString());
    QCOMPARE(v.value(13), QString());
    QCOMPARE(v.value(10), QStringLiteral("900.00"));
}

void TestDogovor::missingTemplate()
{
    openFirm();
    OrderFormDouble form = sampleForm();
    brvtest::DialogAnswerer answerer;
    // Set before the report is created, as the message box opens inside the constructor and waits
    // for an answer.
    answerer.button(QMessageBox::Ok);
    PdfOutput out(m_env->tempDir());
    brv::RCustomDogovor50 report(&form, QStringLiteral("contract9.html"));
    QVERIFY(!report.isLoaded());
    QVERIFY(report.document().isEmpty());
    // A missing template is found before the form is asked for its data.
    QCOMPARE(form.dataCalls, 0);
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Ошибка загрузки отчета")});
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Необходимый файл для подготовки отчета не найден:\n\n%1\n\n"
                                                          "Разместите данный файл и повторите попытку.")
                                               .arg(m_env->path(QStringLiteral("Reports/contract9.html")))});
    QVERIFY(out.files.isEmpty());
}

// A template's pictures are outside files: one that is a named pipe is not opened (its
// reading would never end), one whose header claims a giant picture is not decoded; the
// contract is filled all the same, and says which pictures it leaves out and why.
void TestDogovor::templatePicturesAreCheckedFiles()
{
    openFirm();
    OrderFormDouble form = sampleForm();
    const QString pipe = m_env->path(QStringLiteral("Reports/logo.png"));
    const QString huge = m_env->path(QStringLiteral("Reports/huge.png"));
    QVERIFY(m_env->writeFile(QStringLiteral("Reports/huge.png"), QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAW5sAAFubCAIAAACATpn2AAAAC0lEQVR4nGNggAEAAAoAAX+AdF4AAAAASUVORK5CYII=")));
    // The name is encoded as the file system expects it, both for this call and for the addresses
    // in the template.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    const QByteArray text = "<p>Договор %1</p><img src=\"" + QFile::encodeName(pipe) + "\"><img src=\""
                            + QFile::encodeName(huge) + "\">";
    m_env->writeFile(QStringLiteral("Reports/test.html"), text);
    brvtest::DialogAnswerer answerer;
    answerer.always(QMessageBox::Ok);
    brv::RCustomDogovor50 report(&form, QStringLiteral("test.html"));
    QVERIFY(report.isLoaded());
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Рисунки шаблона договора")});
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Договор будет напечатан без рисунков и таблиц стилей, которые "
                                                          "нельзя показать:\n\n%1: это не файл\n%2: изображение слишком "
                                                          "велико: 23451 × 23451 точек")
                                               .arg(pipe, huge)});
    // Asking for the document's size forces its layout, the step that needs the pictures; it must
    // come to an end although one of them is a pipe.
    QVERIFY(report.document().documentLayout()->documentSize().height() > 0);
    // "Договор 12" is 10 characters long. Cutting there leaves out the characters that stand for
    // the pictures.
    QCOMPARE(report.document().toPlainText().trimmed().left(10), QStringLiteral("Договор 12"));
}

// A template nested deeper than a text document can lay out in reasonable time is refused
// before it is parsed, as a missing one is.
void TestDogovor::deepTemplateIsRefused()
{
    openFirm();
    OrderFormDouble form = sampleForm();
    // The tables are never closed, so each one opens inside the cell of the one before: 3000
    // levels against the 12 that the message allows.
    QVERIFY(m_env->writeFile(QStringLiteral("Reports/contract9.html"),
                             "<html><body>" + QByteArray("<table><tr><td>").repeated(3000) + "%1</body></html>"));
    brvtest::DialogAnswerer answerer;
    answerer.button(QMessageBox::Ok);
    PdfOutput out(m_env->tempDir());
    brv::RCustomDogovor50 report(&form, QStringLiteral("contract9.html"));
    QVERIFY(!report.isLoaded());
    QVERIFY(report.document().isEmpty());
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Ошибка загрузки отчета")});
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Шаблон договора нельзя показать:\n\n%1\n\nПричина: таблицы "
                                                          "страницы вложены одна в другую глубже 12 уровней.")
                                               .arg(m_env->path(QStringLiteral("Reports/contract9.html")))});
    QVERIFY(out.files.isEmpty());
}

// Each row pairs a template with the one message it must cause. The large templates are given as a
// short mark such as <20 MB> and built when their row runs, so the table does not hold them all at
// once.
void TestDogovor::templateIsJudgedAsItIs_data()
{
    QTest::addColumn<QByteArray>("html");        // the template; "<N MB>" for one of N MB of words
    QTest::addColumn<QStringList>("pictures");    // files beside it: "name WxH" for a plain picture
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("said");           // the one message, "" for none; %1 the template, %2 its folder
    // Both arguments are given in one call. The first puts "%1" back in its place for the test to
    // replace with the file's path; chained calls would take that fresh "%1" as the place for the
    // reason.
    const QString cannotRead = QStringLiteral("Шаблон договора нельзя прочитать:\n\n%1\n\nПричина: %2.");
    const QString cannotShow = QStringLiteral("Шаблон договора нельзя показать:\n\n%1\n\nПричина: %2.");
    const QString leftOut = QStringLiteral("Договор будет напечатан без рисунков и таблиц стилей, которые нельзя показать:\n\n");
    // Makes a run of numbered style rules. The 600 rules of the first row over about 2,200
    // paragraphs and spans come to some 1.3 million comparisons, well under the bound of 8 million
    // that the last row exceeds.
    auto styles = [](int count, const QByteArray &selector) {
        QByteArray css;
        for (int i = 0; i < count; ++i)
            css += selector + QByteArray::number(i) + " {margin-top:0cm;margin-bottom:8.0pt;line-height:107%;"
                   "font-size:11.0pt;font-family:\"Calibri\",sans-serif;}\n";
        return css;
    };
    const QByteArray paragraph = "<p class=MsoNormal style='text-align:justify'><span style='font-size:12.0pt'>"
                                 + QByteArray("Покупатель обязуется принять и оплатить мебель ").repeated(8) + "</span></p>\n";
    const QByteArray wordProcessor = "<html><head><style>" + styles(300, "p.MsoStyle") + styles(300, "li.MsoStyle")
                                     + "</style></head><body><p>Договор %1</p>" + paragraph.repeated(1100) + "</body></html>";
    QTest::newRow("a word processor's template of 640 KB with its styles")
        << wordProcessor << QStringList() << true << QString();
    // Above 16 MB the file is not read at all. The 9 MB of the next row are within that bound but
    // above the 8 MB a page may have, so the message there says that the template cannot be shown.
    QTest::newRow("a template of 20 MB") << QByteArray("<20 MB>") << QStringList() << false
                                         << cannotRead.arg(QStringLiteral("%1"), QStringLiteral("файл больше 16 МБ"));
    QTest::newRow("a template of 9 MB") << QByteArray("<9 MB>") << QStringList() << false
                                        << cannotShow.arg(QStringLiteral("%1"), QStringLiteral("страница больше 8 МБ"));
    QTest::newRow("a word of 100,000 letters")
        << "<p>Договор %1</p><p>" + QByteArray(100000, 'x') + "</p>" << QStringList() << false
        << cannotShow.arg(QStringLiteral("%1"),
                          QStringLiteral("текст страницы идет больше 65536 знаков подряд без места для переноса строки"));
    // Every picture within its bound, five of them past the bound of a document's together.
    QByteArray fivePictures = "<p>Договор %1</p>";
    QStringList five;
    for (int i = 1; i <= 5; ++i) {
        five << QStringLiteral("p%1.png 4096x4096").arg(i);
        fivePictures += "<p><img src=\"%2/p" + QByteArray::number(i) + ".png\" width=\"100\"></p>";
    }
    // One picture has 16,777,216 pixels. Four make 67,108,864, which is 64 x 1024 x 1024 and still
    // accepted, so the fifth alone is left out. The width of 100 in the tag does not help: the
    // picture's own size is counted.
    QTest::newRow("five pictures of 4096 x 4096") << fivePictures << five << true
                                                 << leftOut + QStringLiteral("%2/p5.png: вместе с другими рисунками "
                                                                            "страницы больше 64 млн точек");
    const QByteArray claiming = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAW5sAAFubCAIAAACATpn2AAAAC0lEQVR4nGNggAEAAAoAAX+AdF4AAAAASUVORK5CYII=");
    // A picture inside the template's text has no path, so the message describes it in words
    // instead.
    QTest::newRow("a picture in a data address, claiming 23451 x 23451")
        << "<p>Договор %1</p><img src=\"data:image/png;base64," + claiming.toBase64() + "\">" << QStringList() << true
        << leftOut + QStringLiteral("рисунок в тексте шаблона: изображение слишком велико: 23451 × 23451 точек");
    // 5,000 rules times 2,000 paragraphs are 10 million comparisons, past the bound of 8 million.
    // The sheet is left out and the contract is still loaded.
    QTest::newRow("a style sheet of 5,000 rules over 2,000 paragraphs")
        << "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%2/big.css\"></head><body><p>Договор %1</p>"
               + QByteArray("<p>Пункт</p>").repeated(2000) + "</body></html>"
        << QStringList{QStringLiteral("big.css")} << true
        << leftOut + QStringLiteral("%2/big.css: правил стилей страницы слишком много для ее элементов (сверок правил с "
                                    "элементами больше 8 млн)");
}

// A template is read as it is: a large one a word processor saves, with its styles, is shown;
// one that cannot be read or shown is refused with the true reason; its pictures and style
// sheets are judged with the page, and what is left out is said.
void TestDogovor::templateIsJudgedAsItIs()
{
    QFETCH(QByteArray, html);
    QFETCH(QStringList, pictures);
    QFETCH(bool, loaded);
    QFETCH(QString, said);
    openFirm();
    OrderFormDouble form = sampleForm();
    const QString folder = m_env->path(QStringLiteral("Reports"));
    const QString file = folder + QStringLiteral("/contract9.html");
    if (html.startsWith('<') && html.endsWith(" MB>")) {
        // In "<20 MB>" the space is at index 3, so two characters from index 1 give 20.
        const int megabytes = html.mid(1, html.indexOf(' ') - 1).toInt();
        // The repeated word with its space is 21 bytes in UTF-8. For 20 MB the division gives
        // 998643, and one more repeat brings the text to 20,971,524 bytes, just over the
        // 20,971,520 asked for.
        html = "<p>Договор %1</p>" + QByteArray("Покупатель ").repeated(megabytes * 1024 * 1024 / 21 + 1);
    }
    // Here "%2" stands for the folder and is replaced before the report sees the template. It
    // would match the start of %20 to %29 as well, so the templates of this table keep to %1.
    QVERIFY(m_env->writeFile(QStringLiteral("Reports/contract9.html"), html.replace("%2", QFile::encodeName(folder))));
    for (const QString &picture : pictures) {
        const QString name = picture.section(QLatin1Char(' '), 0, 0);
        // A name ending in .css becomes a sheet of 5,000 rules; other entries are split at the
        // space into a name and a size such as 4096x4096.
        if (name.endsWith(QLatin1String(".css"))) {
            QByteArray css;
            for (int i = 0; i < 5000; ++i)
                css += "p.s" + QByteArray::number(i) + " { color: red; }\n";
            QVERIFY(m_env->writeFile(QStringLiteral("Reports/") + name, css));
            continue;
        }
        const QStringList size = picture.section(QLatin1Char(' '), 1).split(QLatin1Char('x'));
        QVERIFY(m_env->writeFile(QStringLiteral("Reports/") + name, brvtest::plainPng(size.at(0).toInt(), size.at(1).toInt())));
    }
    brvtest::DialogAnswerer answerer;
    answerer.always(QMessageBox::Ok);
    brv::RCustomDogovor50 report(&form, QStringLiteral("contract9.html"));
    QCOMPARE(report.isLoaded(), loaded);
    // The paths are put into the expected message here, as the folder is not known when the table
    // is built. An empty text means that no message at all may appear.
    QCOMPARE(answerer.texts(), said.isEmpty() ? QStringList() : QStringList{said.replace(QStringLiteral("%1"), file)
                                                                               .replace(QStringLiteral("%2"), folder)});
    // A refused template has no document to print, so its row ends here.
    if (!loaded)
        return;
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Договор"));
    QCOMPARE(out.files.size(), 1);
    QVERIFY2(report.document().toPlainText().trimmed().startsWith(QStringLiteral("Договор 12")),
             qPrintable(report.document().toPlainText().left(100)));
}

void TestDogovor::shippedTemplates_data()
{
    QTest::addColumn<QString>("file");
    for (int i = 1; i <= 4; ++i)
        QTest::newRow(qPrintable(QStringLiteral("contract%1").arg(i))) << QStringLiteral("contract%1.html").arg(i);
}

// Fills each shipped contract with the sample order, then prints it. The expected sums are those
// of sampleForm: 300 prepaid, 900 in all and 600 left.
void TestDogovor::shippedTemplates()
{
    QFETCH(QString, file);
    QVERIFY(m_env->copyFromSource(QStringLiteral("resources/app/Reports/") + file, QStringLiteral("Reports/") + file));
    openFirm();
    OrderFormDouble form = sampleForm();
    // The ampersand would vanish or change if the name were put into the template as markup.
    form.data.customer = "Иванов & сыновья";
    brv::RCustomDogovor50 report(&form, file);
    QVERIFY(report.isLoaded());
    const QString plain = report.document().toPlainText();
    // A percent sign followed by a digit would be a placeholder left unfilled.
    QVERIFY(!plain.contains(QRegularExpression(QStringLiteral("%\\d"))));
    for (const char *expected : {"Иванов & сыновья", "ООО \"Мебель\"", "900.00", "Девятьсот рублей 0 коп.", "300.00",
                                    "600.00", "Кухня угловая", "17 декабря 2026", "40702810000000000001", "ОКПО 123"})
        QVERIFY2(plain.contains(expected), qPrintable(expected));

    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Договор 50.50 (вариант 1)"));
    QCOMPARE(out.titles, QStringList{QStringLiteral("Договор 50.50 (вариант 1)")});
    QCOMPARE(out.orientations.first(), QPrinter::Portrait);
    const QString text = squeezed(out.lastText());
    QVERIFY2(text.contains(QStringLiteral("Иванов & сыновья")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("900.00")));
    // Worded so that the firm's data reads right in any case: the responsible person named as
    // typed, the city as a place whether written with "г." or without.
    QVERIFY2(plain.contains(QStringLiteral("представляет Петрова А.А. на основании Устава")), qPrintable(plain));
    // These wordings would need the firm's data in another grammatical case than the one it is
    // typed in.
    for (const char *wrong : {"в лице", "в городе", "выдан ИФНС", "в ПАО Банк"})
        QVERIFY2(!plain.contains(QString::fromUtf8(wrong)), wrong);
}

// Long texts of the order and the firm are printed whole within the page, a word longer than
// a line going on between its letters; the requisites table keeps its heading on every page
// it takes.
void TestDogovor::longTextsAndTheRequisitesHeading_data()
{
    // Uses the same four rows, one for each shipped template.
    shippedTemplates_data();
}

void TestDogovor::longTextsAndTheRequisitesHeading()
{
    QFETCH(QString, file);
    QVERIFY(m_env->copyFromSource(QStringLiteral("resources/app/Reports/") + file, QStringLiteral("Reports/") + file));
    openFirm();
    const QString firmAddress = manyWords(2500, QStringLiteral("Улица"));
    {
        QSqlQuery update(QSqlDatabase::database(brv::settingsDbPath(), false));
        QVERIFY(update.prepare(QStringLiteral("UPDATE CurrentFirm SET AdressFis = ?")));
        update.addBindValue(firmAddress);
        QVERIFY(update.exec());
    }
    OrderFormDouble form = sampleForm();
    const QString word = oneLongWord(500);
    form.data.adress = manyWords(2500, QStringLiteral("Квартира"));
    form.data.custName = word;
    brv::RCustomDogovor50 report(&form, file);
    QVERIFY(report.isLoaded());
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Договор"));
    const QList<PdfWord> words = pdfWordBoxes(out.files.last());
    const QSizeF page = QSizeF(out.pageSize) * pointsPerUnit();
    QString all;
    QSet<int> headed;
    int lastPage = 1;
    for (const PdfWord &w : words) {
        // The sheet is the printable size plus the margin given by origin on both sides. One point
        // is allowed for rounding.
        QVERIFY2(w.box.left() >= 0 && w.box.right() <= out.origin.x() * 2 + page.width() + 1
                     && w.box.bottom() <= out.origin.y() * 2 + page.height() + 1,
                 qPrintable(w.text));
        // Joined without spaces, so a long word that was broken over several lines becomes whole
        // again.
        all += w.text;
        lastPage = std::max(lastPage, w.page);
        if (w.text == QStringLiteral("(Исполнитель)"))
            headed.insert(w.page);
    }
    QVERIFY2(all.contains(word), qPrintable(word.left(60)));
    // The two addresses stand side by side in the table: each is read back by its own words,
    // in their order.
    for (const QString &text : {firmAddress, form.data.adress}) {
        // Its words, with the template's punctuation after the last one left off.
        const QRegularExpression own(QStringLiteral("^(%1\\d*)[.,;:]?$").arg(text.section(QLatin1Char(' '), 0, 0).remove(QRegularExpression(QStringLiteral("\\d+$")))));
        QString read;
        for (const PdfWord &w : words) {
            const QRegularExpressionMatch match = own.match(w.text);
            if (match.hasMatch())
                read += match.captured(1);
        }
        // Whole wherever the template puts it, once or more.
        const QString whole = QString(text).remove(QLatin1Char(' '));
        QVERIFY(!read.isEmpty());
        // The whole-number division tells how many complete copies were read. If words are missing
        // from a single copy it gives 0 and the expected text is empty; if they are missing from a
        // second copy it gives 1 and the text read is too long. Either way the comparison fails.
        const QString expected = whole.repeated(read.size() / whole.size());
        QVERIFY2(read == expected, qPrintable(QStringLiteral("%1: %2 of %3").arg(text.left(10)).arg(read.size()).arg(whole.size())));
    }
    // The table starts on a page of its own rows and goes on to the last: a heading on each.
    const int first = *std::min_element(headed.cbegin(), headed.cend());
    // Makes sure that the table does run over more than one page, as the check of repeated
    // headings would otherwise prove nothing.
    QVERIFY2(lastPage > first, qPrintable(QString::number(lastPage)));
    for (int p = first; p <= lastPage; ++p)
        QVERIFY2(headed.contains(p), qPrintable(QStringLiteral("page %1 of %2").arg(p).arg(lastPage)));
}

QTEST_MAIN(TestDogovor)
#include "tst_dogovor.moc"
