/*
 * Turns the process Russian in two steps: dates through the LC_TIME variable, set before the
 * application object exists, then message texts through translators installed on that object.
 */
#include "common/translations.h"

#include "common/appfolder.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <locale.h>

namespace brv {

namespace {

void install(QCoreApplication &application, const QString &file)
{
    auto *translator = new QTranslator(&application);
    if (translator->load(file))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

bool russian(const QByteArray &name)
{
    return name.startsWith("ru");
}

} // namespace

void preferRussianDates()
{
    if (!qEnvironmentVariableIsEmpty("LC_ALL"))
        return;
    const QByteArray time = qgetenv("LC_TIME");
    // An empty LC_TIME counts as unset, so LANG decides; a filled one wins, so en_US.UTF-8 is
    // replaced below even when LANG is ru_RU.UTF-8.
    if (russian(time.isEmpty() ? qgetenv("LANG") : time))
        return;
    static const char *const wanted = "ru_RU.UTF-8";
    // Only probes whether the C library can load the locale; the process's current locale stays
    // unchanged.
    const locale_t available = newlocale(LC_TIME_MASK, wanted, locale_t(0));
    if (available == locale_t(0))
        return;
    freelocale(available);
    qputenv("LC_TIME", wanted);
}

void installTranslations(QCoreApplication &application)
{
    // A default that is already Russian but of another country, such as ru_BY, keeps its regional
    // formats.
    if (QLocale().language() != QLocale::Russian)
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    install(application, QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm"));
    // Installed last, so that it is asked first.
    install(application, applicationFile(QStringLiteral("src/messages/Ru_ru.qm")));
}

} // namespace brv
