#include "common/translations.h"

#include "common/appfolder.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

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

} // namespace

void installTranslations(QCoreApplication &application)
{
    install(application, QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm"));
    // Installed last, so that it is asked first.
    install(application, applicationFile(QStringLiteral("src/messages/Ru_ru.qm")));
}

} // namespace brv
