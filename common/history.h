#pragma once
#include <QLoggingCategory>

// Every line the editor writes to its command history also goes to this category
// (off by default), so a batch run can be watched from outside with
// QT_LOGGING_RULES="brelvik.history=true".
Q_DECLARE_LOGGING_CATEGORY(lcHistory)

namespace brv {
void logHistory(const QString &line);
}
