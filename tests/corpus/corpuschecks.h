#pragma once
// What every corpus test checks after a bad input: which files changed, and whether the
// message the user saw speaks Russian without the English of a library underneath.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

namespace corpus {

inline QByteArray fileHash(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                          : QByteArray();
}

// Every file of a folder with the hash of its contents, but for the files named in `skipped`
// (relative paths), which the program writes by right.
inline QMap<QString, QByteArray> folderHashes(const QString &dir, const QStringList &skipped = {})
{
    QMap<QString, QByteArray> hashes;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(dir.size() + 1);
        if (!skipped.contains(relative))
            hashes.insert(relative, fileHash(path));
    }
    return hashes;
}

inline QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray bytes;
    QRandomGenerator random(seed);
    for (int i = 0; i < size; ++i)
        bytes.append(char(random.bounded(256)));
    return bytes;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A message in Russian: Cyrillic text, and no English word of four letters or more once the
// paths it names are taken out (file names are the user's own).
inline bool speaksRussian(QString text, const QStringList &paths = {})
{
    for (const QString &path : paths)
        text.remove(path);
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{4,}"));
    return text.contains(cyrillic) && !text.contains(english);
}

} // namespace corpus
