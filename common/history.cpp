/*
 * Logs lines at info level, below the category's default warning threshold.
 */
#include "common/history.h"

Q_LOGGING_CATEGORY(lcHistory, "brelvik.history", QtWarningMsg)

namespace brv {
void logHistory(const QString &line)
{
    qCInfo(lcHistory).noquote() << line;
}
} // namespace brv
