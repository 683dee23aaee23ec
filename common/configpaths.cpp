/*
 * Answers with the first obstacle found, character by character and then by a UTF-8 round trip,
 * and makes such paths printable for messages.
 */
#include "common/configpaths.h"

namespace brv {

QString configPathProblem(const QString &path)
{
    for (const QChar c : path) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return QStringLiteral("путь содержит перевод строки");
        if (c.unicode() == 0)
            return QStringLiteral("путь содержит нулевой символ");
    }
    // An unpaired surrogate comes back from UTF-8 as a different character, so the comparison
    // catches it.
    if (QString::fromUtf8(path.toUtf8()) != path)
        return QStringLiteral("путь содержит символы, которые нельзя записать в кодировке UTF-8");
    return QString();
}

QString shownConfigPath(const QString &path)
{
    QString shown = path;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QChar(0), QStringLiteral("\\0"));
    return shown;
}

} // namespace brv
