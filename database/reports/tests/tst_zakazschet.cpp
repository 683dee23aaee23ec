/*
 * Prints the appendix to a sales contract from a made-up order into PDF and compares the text read
 * back with the expected lines. init() gives each run a fresh environment; a test then opens the
 * program databases in its temporary directory, with or without a row for the firm, and previews a
 * report built on an OrderFormDouble. Most tests go through paint(), which previews, gathers the
 * words and the page text, and returns an empty string when the title or the page count is off.
 * The logo is state outside the test object, so init() resets it. The databases are opened before
 * each preview and closed before the environment is deleted.
 */
#include "reportsupport.h"

#include "database/data/globals.h"
#include "database/reports/zakazschet.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include <QBuffer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QFile>
#include <QImage>
#include <QtTest>

using namespace reporttest;

namespace {

// Lines compared without blanks: pdftotext's layout mode may swallow a narrow one (before
// "%"); the word list shows those.
QStringList withoutBlanks(QStringList lines)
{
    // The list came by value, so the caller's lines keep their blanks. Both sides of a comparison
    // have to pass through here, or equal lines would differ.
    for (QString &line : lines)
        line.remove(' ');
    return lines;
}

// The four goods amounts add up to 600 + 100 + 200 + 100 = 1000, the sum pageTexts and noFirm
// expect. Rate, service charges and discount are not set here; pageTexts relies on their initial
// values printing the goods unchanged, the services as 0.00 and the discount as 0 %.
OrderFormDouble sampleForm()
{
    OrderFormDouble form;
    brv::OrderFormData &d = form.data;
    d.customId = "5";
    d.custNum = "12";
    d.custDate = "17.12.2026";
    d.customer = "Иванов И.И.";
    d.adress = "ул. Мира, 5";
    d.telephone = "555-12-34";
    d.kod = "K7";
    d.custName = "Кухня угловая";
    d.salon = "Центральный";
    d.operatorName = "Сидорова";
    d.floor = "3";
    d.delivery = "По городу";
    d.installation = "Стандарт";
    d.pDidid = 600;
    d.pLongs = 100;
    d.pAccess = 200;
    d.pTexnics = 100;
    return form;
}

} // namespace

// A slot ending in _data supplies the rows for the test of the same name. Qt Test runs init() and
// cleanup() around each data row, not just each test, so one row cannot see the databases of
// another.
class TestZakazSchet : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test. Text widths depend on the fonts, and with them the line
    // breaks and the page count that the tests check.
    void initTestCase() { pinFonts(); }
    void init();
    void cleanup();

    void pageTexts();
    void typedTextsPrintedWhole_data();
    void typedTextsPrintedWhole();
    void amounts_data();
    void amounts();
    void readsTheFormWhenPainting();
    void emptyCodeAndFloor();
    void noFirm();
    void logo_data();
    void logo();

private:
    void openFirm(bool withRow);
    QString paint(OrderFormDouble &form, QString *pdfFile = nullptr, QStringList *words = nullptr);

    brvtest::TestEnv *m_env = nullptr;
};

void TestZakazSchet::init()
{
    m_env = new brvtest::TestEnv;
    // The logo set by an earlier row of logo() would otherwise carry over into the next test,
    // since it is not kept in m_env.
    brv::setFirmLogo(QByteArray());
}

void TestZakazSchet::cleanup()
{
    // The databases were opened in the environment's temporary directory, so they are closed while
    // that directory still belongs to a living environment.
    closeProgramDatabases();
    delete m_env;
}

// With withRow false no statement is passed and CurrentFirm gets no row from here, which is what
// noFirm() prints against. A failing QVERIFY leaves this helper, not the test that called it; the
// test is then already marked as failed.
void TestZakazSchet::openFirm(bool withRow)
{
    QStringList settings;
    if (withRow)
        settings << QStringLiteral("INSERT INTO CurrentFirm (FName,IndexF,AdressUr,INN,OGRN,Vidano,DataVid) VALUES "
                                   "('ООО \"Мебель\"',443001,'г. Самара, ул. Мира, 5','6312000000','1026300000000',"
                                   "'ИФНС по Ленинскому району','01.02.2003')");
    QVERIFY(!openProgramDatabases(m_env->tempDir(), settings, {}, {}).isEmpty());
}

// Previews the form and returns the squeezed text of its single page. pdfFile and words are
// optional outputs, skipped when null. An empty result means a wrong title or page count, and it
// makes the callers' comparisons fail rather than needing a check of its own.
QString TestZakazSchet::paint(OrderFormDouble &form, QString *pdfFile, QStringList *words)
{
    brv::RCustomZakazSchet report(&form);
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Приложение к договору"));
    // The list must hold exactly this one title, so a preview that printed nothing or printed
    // twice stops here, before files.last() is reached. In that case the two outputs keep the
    // values the caller gave them.
    if (out.titles != QStringList{QStringLiteral("Приложение к договору")})
        return QString();
    if (pdfFile)
        *pdfFile = out.files.last();
    if (words)
        *words = pdfWords(out.files.last());
    // The outputs are already filled at this point, so a paper of two pages still delivers its
    // words and file name while its text comes back empty. A test whose text may run on to another
    // page has to preview for itself, as typedTextsPrintedWhole() does.
    const QStringList pages = out.lastPages();
    return pages.size() == 1 ? squeezed(pages.first()) : QString();
}

void TestZakazSchet::pageTexts()
{
    openFirm(true);
    OrderFormDouble form = sampleForm();
    const QString text = paint(form);
    // The whole page in printing order: a line that is added, lost or moved fails the comparison.
    // Cells standing side by side come out as one line, such as the seller's and the buyer's
    // signatures.
    const QStringList expected{
        "Приложение №1",
        "к договору купли-продажи мебели № 12 от 17.12.2026",
        "ООО \"Мебель\"",
        "443001 г. Самара, ул. Мира, 5 ИНН 6312000000",
        "Свидетельство о регистрации № 1026300000000 от 01.02.2003",
        "Выдано ИФНС по Ленинскому району",
        "Спецификация № 12 от 17.12.2026",
        "Место приема: Центральный Заказ принял: Сидорова",
        "Заказчик: Иванов И.И.",
        "Адрес: ул. Мира, 5 код: K7",
        "Телефон: 555-12-34 этаж: 3",
        "№ Наименование Ед. Кол. Цена Сумма",
        "1 Кухня угловая шт 1 1000.00 1000.00",
        "Итого по мебели 1000.00",
        "Дополнительные услуги:",
        "Доставка: По городу 0.00",
        "Подъём на этаж 0.00",
        "Сборка и установка: Стандарт 0.00",
        "Итого 1000.00",
        "Скидка, % 0 % 0.00",
        "Сумма к оплате 1000.00",
        "Одна тысяча рублей 0 коп.",
        "НДС не облагается",
        "Продавец ______________________ Сидорова Покупатель ______________________ Иванов И.И.",
        "м.п.",
    };
    // The layout mode may swallow the narrow blank before "%"; the words show it.
    QCOMPARE(withoutBlanks(text.split('\n', Qt::SkipEmptyParts)), withoutBlanks(expected));
}

void TestZakazSchet::amounts_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("goods");
    QTest::addColumn<double>("delivery");
    QTest::addColumn<double>("lifting");
    QTest::addColumn<double>("installation");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("discountWords");

    // At rate 2 the goods and each service double: 200 + 20 + 10 + 40 = 270. The discount is taken
    // from that sum, services included: 5 % of 270 is 13.50, which leaves 256.50.
    QTest::newRow("rate 2 doubles every amount")
        << 2.0 << 100.0 << 10.0 << 5.0 << 20.0 << 5.0
        << QStringList{"Итого по мебели 200.00", "Доставка: По городу 20.00", "Подъём на этаж 10.00",
                       "Сборка и установка: Стандарт 40.00", "Итого 270.00", "Скидка, % 5 % 13.50",
                       "Сумма к оплате 256.50", "Двести пятьдесят шесть рублей 50 коп."}
        << QStringList{"Скидка,", "%", "5", "%"};
    // The rate keeps its decimal, 7.5 and not 8: 7.5 % of 1000 is 75.00, leaving 925.00.
    QTest::newRow("fractional discount")
        << 1.0 << 1000.0 << 0.0 << 0.0 << 0.0 << 7.5
        << QStringList{"Скидка, % 7.5 % 75.00", "Сумма к оплате 925.00"} << QStringList{"Скидка,", "%", "7.5", "%"};
    QTest::newRow("1234.50 in words")
        << 1.0 << 1234.5 << 0.0 << 0.0 << 0.0 << 0.0
        << QStringList{"Сумма к оплате 1234.50", "Одна тысяча двести тридцать четыре рубля 50 коп."}
        << QStringList{"Скидка,", "%", "0", "%"};
    // The line for the sum in words holds figures here. The entry "25000000.00" stands alone
    // because a line must match as a whole, so the total's own line cannot satisfy it.
    QTest::newRow("above 20 million in figures")
        << 1.0 << 25000000.0 << 0.0 << 0.0 << 0.0 << 0.0
        << QStringList{"Сумма к оплате 25000000.00", "25000000.00"} << QStringList{"Скидка,", "%", "0", "%"};
    // The kopecks must survive a six-digit sum in the item row, the totals and the words; .07 is
    // spelt as "7 коп.", without a leading zero.
    QTest::newRow("kopecks above 100 000")
        << 1.0 << 150000.07 << 0.0 << 0.0 << 0.0 << 0.0
        << QStringList{"1 Кухня угловая шт 1 150000.07 150000.07", "Итого 150000.07", "Сумма к оплате 150000.07",
                       "Сто пятьдесят тысяч рублей 7 коп."}
        << QStringList{"Скидка,", "%", "0", "%"};
    QTest::newRow("millions spelt right")
        << 1.0 << 1234567.05 << 0.0 << 0.0 << 0.0 << 0.0
        << QStringList{"Сумма к оплате 1234567.05",
                       "Один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 5 коп."}
        << QStringList{"Скидка,", "%", "0", "%"};
}

void TestZakazSchet::amounts()
{
    QFETCH(double, rate);
    QFETCH(double, goods);
    QFETCH(double, delivery);
    QFETCH(double, lifting);
    QFETCH(double, installation);
    QFETCH(double, discount);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, discountWords);
    openFirm(true);
    OrderFormDouble form = sampleForm();
    form.data.curs = rate;
    form.data.pDidid = goods;
    // The sample's other three parts come to 400 and would be added to the goods; zeroed, they let
    // the row's goods value stand for the whole furniture sum.
    form.data.pLongs = form.data.pAccess = form.data.pTexnics = 0;
    form.data.deliveryCost = delivery;
    form.data.liftingCost = lifting;
    form.data.installationCost = installation;
    form.data.discount = discount;
    QStringList words;
    // paint() fills words during this call, so they can be checked only after it. The text has
    // lost its blanks here, which is why the spacing around "%" is checked on the words instead.
    const QStringList printed = withoutBlanks(paint(form, nullptr, &words).split('\n'));
    QVERIFY2(containsWords(words, discountWords), qPrintable(words.join(' ')));
    // QStringList::contains compares whole lines, so "Итого 270.00" is not satisfied by a longer
    // line that contains it. The rows list just the lines that matter to them, in no required
    // order.
    for (const QString &line : withoutBlanks(lines))
        QVERIFY2(printed.contains(line), qPrintable(line + "\n---\n" + printed.join('\n')));
}

void TestZakazSchet::readsTheFormWhenPainting()
{
    openFirm(true);
    OrderFormDouble form = sampleForm();
    // The report is built before the form changes, so a report that copied the order in its
    // constructor would print the old buyer and 1000.00. With pDidid at 1600 the sum is 1600 + 100
    // + 200 + 100 = 2000.
    brv::RCustomZakazSchet report(&form);
    form.data.customer = "Петров П.П.";
    form.data.pDidid = 1600;
    PdfOutput out(m_env->tempDir());
    report.preview(QStringLiteral("Приложение"));
    const QString text = squeezed(out.lastText());
    QVERIFY(text.contains("Заказчик: Петров П.П."));
    QVERIFY(text.contains("Сумма к оплате 2000.00"));
}

void TestZakazSchet::emptyCodeAndFloor()
{
    openFirm(true);
    OrderFormDouble form = sampleForm();
    form.data.kod.clear();
    form.data.floor.clear();
    // The lines must end right after the label: an empty code or floor leaves "код:" and "этаж:"
    // in place with nothing behind them.
    const QStringList lines = paint(form).split('\n');
    QVERIFY(lines.contains("Адрес: ул. Мира, 5 код:"));
    QVERIFY(lines.contains("Телефон: 555-12-34 этаж:"));
}

void TestZakazSchet::noFirm()
{
    openFirm(false);
    OrderFormDouble form = sampleForm();
    const QStringList lines = paint(form).split('\n', Qt::SkipEmptyParts);
    // Without a firm the labels stay and their values are empty. "ИНН" stands alone because the
    // index and address printed before it are missing too, and "№ от" lacks both the number and
    // the date.
    QVERIFY(lines.contains("ИНН"));
    QVERIFY(lines.contains("Свидетельство о регистрации № от"));
    QVERIFY(lines.contains("Выдано"));
    QVERIFY(lines.contains("Сумма к оплате 1000.00"));
}

void TestZakazSchet::logo_data()
{
    QTest::addColumn<bool>("valid");
    QTest::newRow("readable image") << true;
    QTest::newRow("no image") << false;
}

void TestZakazSchet::logo()
{
    QFETCH(bool, valid);
    QByteArray bytes("not an image");
    if (valid) {
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        // The buffer writes into bytes itself, so the placeholder text is cleared first, while the
        // buffer is still closed, and the PNG takes its place.
        QBuffer buffer(&bytes);
        bytes.clear();
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    brv::setFirmLogo(bytes);
    openFirm(true);
    OrderFormDouble form = sampleForm();
    QString pdf;
    // A logo the picture check refuses is said, and the paper printed without it.
    brvtest::DialogAnswerer answers;
    // The refusal is shown in a message box; with a standing answer the preview goes on instead of
    // waiting for a click. The texts are compared below, so a readable logo must raise no message
    // and a bad one exactly one.
    answers.always(QMessageBox::Ok);
    const QString text = paint(form, &pdf);
    QCOMPARE(answers.texts(), valid ? QStringList()
                                    : QStringList{QStringLiteral("Документ будет напечатан без логотипа фирмы: файл не "
                                                                 "является изображением или поврежден.")});
    QVERIFY(text.contains("ООО \"Мебель\""));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF keeps the dictionary of an image stream as plain text even when the pixels are
    // compressed, so a search of the raw bytes tells whether a picture was embedded.
    QCOMPARE(file.readAll().contains("/Subtype /Image"), valid);
}

// Every text of the order and of the firm is printed whole within its cell, never over
// another label ("код:" over the flat's number) nor off the page; a paper too long for one
// page goes on over the next.
void TestZakazSchet::typedTextsPrintedWhole_data()
{
    QTest::addColumn<int>("length"); // of the texts that are not real ones
    QTest::newRow("real texts") << 0;
    QTest::newRow("long texts") << 600;
}

void TestZakazSchet::typedTextsPrintedWhole()
{
    QFETCH(int, length);
    // Length 0 selects the real text, any other length a generated one built on the stem. Each
    // field has its own stem, so the printed texts can be told apart.
    auto typed = [length](const QString &real, const QString &stem) { return length == 0 ? real : manyWords(length, stem); };
    QStringList settings{QStringLiteral("INSERT INTO CurrentFirm (FName,IndexF,AdressUr,INN,OGRN,Vidano,DataVid) VALUES "
                                        "(?,?,?,?,?,?,?)")};
    const QStringList firm{typed(QStringLiteral("Общество с ограниченной ответственностью «Мебельная мастерская Ёлка»"),
                                 QStringLiteral("Фирма")),
                           QStringLiteral("443001"), typed(realAddress(), QStringLiteral("Юрадрес")),
                           QStringLiteral("631200000000"), oneLongWord(length == 0 ? 13 : 200),
                           typed(QStringLiteral("Межрайонная инспекция Федеральной налоговой службы № 46 по г. Москве"),
                                 QStringLiteral("Выдано")),
                           QStringLiteral("01.02.2003")};
    QVERIFY(!openProgramDatabases(m_env->tempDir(), {}, {}, {}).isEmpty());
    {
        QSqlQuery insert(QSqlDatabase::database(brv::settingsDbPath(), false));
        // Clears whatever row may be there, so the inserted firm is the single one the report can
        // read.
        QVERIFY(insert.exec(QStringLiteral("DELETE FROM CurrentFirm")));
        QVERIFY(insert.prepare(settings.first()));
        for (const QString &value : firm)
            insert.addBindValue(value);
        QVERIFY(insert.exec());
    }
    OrderFormDouble form = sampleForm();
    brv::OrderFormData &d = form.data;
    d.custNum = typed(QStringLiteral("2026-12-17/145"), QStringLiteral("номер"));
    d.customer = typed(QStringLiteral("Константинопольский-Задунайский Вольдемар Аполлинариевич"), QStringLiteral("Иванов"));
    d.adress = realAddress();
    d.telephone = typed(QStringLiteral("+7 (495) 123-45-67, +7 (916) 765-43-21 (жена)"), QStringLiteral("тел"));
    d.kod = typed(QStringLiteral("145К#2580"), QStringLiteral("код"));
    d.custName = typed(realItemName(), QStringLiteral("Шкаф"));
    d.salon = typed(QStringLiteral("Салон на Большой Садовой (второй этаж торгового центра)"), QStringLiteral("Салон"));
    d.operatorName = typed(QStringLiteral("Сидорова-Петровская Анастасия Викторовна"), QStringLiteral("Сидорова"));
    d.floor = QStringLiteral("5");
    d.delivery = typed(QStringLiteral("По городу в пределах МКАД с подъёмом на грузовом лифте"), QStringLiteral("Доставка"));
    d.installation = typed(QStringLiteral("Стандарт с навеской фасадов и регулировкой"), QStringLiteral("Сборка"));
    brv::RCustomZakazSchet report(&form);
    PdfOutput out(m_env->tempDir());
    PrintedCells printed;
    report.preview(QStringLiteral("Приложение к договору"));
    // The cells come from the recorder created before the preview, and their places are compared
    // with the PDF output. An empty list means that nothing is misplaced; otherwise the first ten
    // problems are reported.
    const QStringList problems = misplacedCells(out, printed.cells);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(QLatin1Char('\n'))));
    for (const QString &text : QStringList{d.custNum, d.customer, d.adress, d.telephone, d.kod, d.custName, d.salon,
                                           d.operatorName, d.delivery, d.installation}
                                   + firm)
        QVERIFY2(printsWhole(printed.cells, text), qPrintable(text.left(80)));
    // Real texts must fit one page. The generated ones may run on to further pages, so their page
    // count is left open.
    if (length == 0)
        QCOMPARE(out.lastPages().size(), 1);
}

QTEST_MAIN(TestZakazSchet)
#include "tst_zakazschet.moc"
