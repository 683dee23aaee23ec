#include "database/reports/dogovor.h"
#include "common/fileopen.h"
#include "common/picturefile.h"

#include "common/appfolder.h"
#include "common/htmlcheck.h"
#include "database/data/globals.h"
#include "database/data/textutils.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QUrl>
#include <QLocale>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextOption>

namespace brv {

namespace {

// The bytes of a "data:" address ("data:image/png;base64,..."), empty when it is none.
QByteArray dataAddressBytes(const QUrl &url)
{
    const QByteArray address = url.toEncoded();
    const int comma = address.indexOf(',');
    if (comma < 0)
        return QByteArray();
    const QByteArray head = address.mid(5, comma - 5).toLower();
    const QByteArray payload = QByteArray::fromPercentEncoding(address.mid(comma + 1));
    return head.endsWith(";base64") ? QByteArray::fromBase64(payload) : payload;
}

QImage emptyPicture()
{
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QVariant TemplateDocument::loadResource(int type, const QUrl &name)
{
    QUrl url = name;
    if (url.isRelative())
        url = baseUrl().resolved(name);
    // Refused, a picture is an empty one: given nothing, Qt would read the file itself.
    if (url.scheme() == QLatin1String("data")) {
        if (type != QTextDocument::ImageResource)
            return QVariant();
        const QImage picture = m_pictures.readData(dataAddressBytes(url), QStringLiteral("рисунок в тексте шаблона"));
        return picture.isNull() ? emptyPicture() : picture;
    }
    if (url.scheme().isEmpty() || url.isLocalFile()) {
        const QString file = url.isLocalFile() ? url.toLocalFile() : url.path();
        if (type == QTextDocument::ImageResource) {
            const QImage picture = m_pictures.readFile(file);
            return picture.isNull() ? emptyPicture() : picture;
        }
        QFile input(file);
        if (!openForReading(input, kMaxTextFileBytes))
            return QByteArray("");
        const QByteArray bytes = input.readAll();
        // A style sheet is judged with the page it styles; one refused leaves the page plain.
        if (type == QTextDocument::StyleSheetResource) {
            const QString problem = m_page.addStyleSheet(bytes);
            if (!problem.isEmpty()) {
                m_refusedSheets << QDir::toNativeSeparators(file) + QStringLiteral(": ") + problem;
                return QByteArray("");
            }
        }
        return bytes;
    }
    return type == QTextDocument::ImageResource ? QVariant(emptyPicture()) : QVariant(QByteArray(""));
}

QStringList TemplateDocument::loadPictures()
{
    for (QTextBlock block = begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
        }
    return m_refusedSheets + m_pictures.refusals();
}

namespace {

// Firm columns in the order of the query below.
enum FirmColumn { FName, Director, ADD1, Osnovanie, AdressUr, AdressFis, INN, KPP, OGRN, Vidano, DataVid, Telephon,
                  RCount, Bank, BIK, FirmColumnCount };

QStringList firmValues()
{
    QStringList values;
    QSqlQuery query(QSqlDatabase::database(settingsDbPath(), false));
    const bool found = query.exec(QStringLiteral("SELECT FName,Director,ADD1,Osnovanie,AdressUr,AdressFis, INN,KPP,OGRN,"
                                                 "Vidano,DataVid,Telephon,RCount,Bank,BIK FROM CurrentFirm;"))
                       && query.next();
    for (int i = 0; i < FirmColumnCount; ++i)
        values.append(found ? query.value(i).toString() : QString());
    return values;
}

QString orBlank(const QString &text, int underscores)
{
    return text.isEmpty() ? QString(underscores, QLatin1Char('_')) : text;
}

} // namespace

RCustomDogovor50::RCustomDogovor50(OrderForm *order, const QString &templateFile)
{
    const QString path = applicationDir() + QStringLiteral("/Reports/") + templateFile;
    QFile file(path);
    // A pipe or a device in place of the template would never end its reading; one that is
    // there but cannot be read is said with its reason, not as missing.
    QString reason;
    if (!brv::openForReading(file, brv::kMaxTextFileBytes, &reason)) {
        m_loaded = false;
        if (!QFileInfo::exists(path))
            QMessageBox::warning(this, QStringLiteral("Ошибка загрузки отчета"),
                                 QStringLiteral("Необходимый файл для подготовки отчета не найден:\n\n%1\n\n"
                                                "Разместите данный файл и повторите попытку.")
                                     .arg(path),
                                 QMessageBox::Ok);
        else
            QMessageBox::warning(this, QStringLiteral("Ошибка загрузки отчета"),
                                 QStringLiteral("Шаблон договора нельзя прочитать:\n\n%1\n\nПричина: %2.").arg(path, reason),
                                 QMessageBox::Ok);
        return;
    }

    QStringList values = placeholderValues(order->orderFormData(), firmValues());
    // The values are plain text: a "<" or "&" in a customer's name must stay a character.
    for (QString &value : values)
        value = value.toHtmlEscaped();

    QByteArray bytes = file.readAll();
    file.close();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // The template is a file the workshop edits: one Qt's text document would take minutes
    // to lay out is refused before it is parsed, as it stands filled with the order's values.
    const QString filled = fillTemplate(QString::fromUtf8(bytes), values);
    const QString problem = m_document.pageProblem(filled.toUtf8());
    if (!problem.isEmpty()) {
        m_loaded = false;
        QMessageBox::warning(this, QStringLiteral("Ошибка загрузки отчета"),
                             QStringLiteral("Шаблон договора нельзя показать:\n\n%1\n\nПричина: %2.").arg(path, problem),
                             QMessageBox::Ok);
        return;
    }
    // A word wider than the page or a table cell goes on between its letters rather than
    // past the edge.
    QTextOption option = m_document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);
    m_document.setHtml(filled);
    // The contract is printed without the pictures refused, and says which and why.
    const QStringList refused = m_document.loadPictures();
    if (!refused.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Рисунки шаблона договора"),
                             QStringLiteral("Договор будет напечатан без рисунков и таблиц стилей, которые нельзя "
                                            "показать:\n\n%1")
                                 .arg(refused.join(QLatin1Char('\n'))),
                             QMessageBox::Ok);
}

RCustomDogovor50::~RCustomDogovor50() = default;

QStringList RCustomDogovor50::placeholderValues(const OrderFormData &order, const QStringList &firm)
{
    const QString &adressUr = firm.at(AdressUr);
    QString city = QStringLiteral("г. _____________________");
    const int comma = adressUr.indexOf(QLatin1Char(','));
    if (comma >= 0)
        city = adressUr.left(comma);

    // The amount payable of the order's appendix, to the kopeck, in figures and in words.
    const double total = OrderAmounts::of(order, order.curs).payable;
    const double remainder = roundToKopecks(total - roundToKopecks(order.predSum));

    const QDate date = QDate::fromString(order.custDate, QStringLiteral("dd.MM.yyyy"));
    const QString dateText = date.isValid() ? QLocale(QLocale::Russian).toString(date, QStringLiteral("dd MMMM yyyy"))
                                            : QString();
    const int longBlank = 56;

    return {
        orBlank(order.custNum, 10),          // %1
        city,                                // %2
        dateText,                            // %3
        orBlank(order.customer, longBlank),  // %4
        firm.at(FName),                      // %5
        firm.at(Director),                   // %6
        firm.at(Osnovanie),                  // %7
        moneyText(order.predSum),            // %8
        amountInWords(order.predSum),        // %9
        moneyText(total),                    // %10
        amountInWords(total),                // %11
        orBlank(order.finalDate, 11),        // %12
        adressUr,                            // %13
        firm.at(AdressFis),                  // %14
        firm.at(INN),                        // %15
        firm.at(KPP),                        // %16
        firm.at(OGRN),                       // %17
        firm.at(Vidano),                     // %18
        firm.at(DataVid),                    // %19
        firm.at(Telephon),                   // %20
        order.adress,                        // %21
        order.telephone,                     // %22
        orBlank(order.custName, longBlank),  // %23
        moneyText(remainder),                // %24
        amountInWords(remainder),            // %25
        firm.at(RCount),                     // %26
        firm.at(Bank),                       // %27
        firm.at(BIK),                        // %28
        firm.at(ADD1),                       // %29
    };
}

void RCustomDogovor50::preview(const QString &title)
{
    showReport(QPrinter::Portrait, title, [this](QPrinter *p) { paintDogovor(p); });
}

void RCustomDogovor50::paintDogovor(QPrinter *printer)
{
    m_document.print(printer);
}

} // namespace brv
