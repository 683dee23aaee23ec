#pragma once
// The benchmarks that run the real programs run them from a copy of the build's
// application folder, so that nothing they write reaches the build.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace bench {

inline bool copyFolder(const QString &from, const QString &to)
{
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

} // namespace bench
