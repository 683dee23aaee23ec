/*
 * Turns the command line into StartOptions in a single pass, where the exact switches set flags
 * and the remaining arguments are sorted into an unknown option or a settings file. A separate
 * check on the raw argv answers the question about help without building StartOptions, and both
 * follow the same rule that "--" ends the options.
 */
#include "database/app/commandline.h"

#include <QByteArray>

namespace brv {

namespace {

bool isHelp(const QString &argument)
{
    return argument == QLatin1String("-h") || argument == QLatin1String("--help");
}

} // namespace

StartOptions parseCommandLine(const QStringList &arguments)
{
    StartOptions options;
    // "-- -a.db" therefore gives the settings file "-a.db", and a second "--" is itself taken as a
    // file name.
    bool names = false; // after "--" every argument is a file name
    for (const QString &argument : arguments) {
        if (!names && argument == QLatin1String("--"))
            names = true;
        else if (!names && argument == QLatin1String("-n"))
            options.newOrder = true;
        else if (!names && argument == QLatin1String("-l"))
            options.ordersList = true;
        else if (!names && isHelp(argument))
            options.help = true;
        else if (!names && argument.startsWith(QLatin1Char('-'))) {
            // Only the first unknown option is kept, and reading goes on; a lone "-" counts as one
            // too.
            if (options.unknown.isEmpty())
                options.unknown = argument;
        } else
            options.settingsFile = argument;
    }
    return options;
}

bool asksForHelp(int argc, char *argv[])
{
    // Starts at 1 because argv[0] is the program itself.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // A "--help" after this point is a file name, as in parseCommandLine.
        if (argument == "--")
            return false;
        if (isHelp(QString::fromLocal8Bit(argument)))
            return true;
    }
    return false;
}

QString usageText()
{
    return QStringLiteral("Использование: BrvBase [-n | -l] [файл настроек]\n"
                          "\n"
                          "Программа заказов, справочников, прототипов и цен.\n"
                          "\n"
                          "  -n             открыть только форму нового заказа\n"
                          "  -l             открыть только список заказов\n"
                          "  -h, --help     показать эту справку и выйти\n"
                          "  --             дальше только имена файлов (для имени, начинающегося с «-»)\n"
                          "  файл настроек  база данных настроек программы; без него берётся база\n"
                          "                 настроек из папки программы\n");
}

} // namespace brv
