#include "database/app/commandline.h"

namespace brv {

StartOptions parseCommandLine(const QStringList &arguments)
{
    StartOptions options;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("-n"))
            options.newOrder = true;
        else if (argument == QLatin1String("-l"))
            options.ordersList = true;
        else
            options.settingsFile = argument;
    }
    return options;
}

} // namespace brv
