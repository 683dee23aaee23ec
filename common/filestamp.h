#pragma once
// What a program knew of a file when it read it or last wrote it, so that before it writes
// over the file again it learns whether somebody else wrote it meanwhile (another editor on
// the same project, another program on the same installation), and so that one file is one
// file whatever path reaches it (a symbolic link to its folder, a hard link).
//
// A change is told by the file's identity (device and inode: a writer that replaces the
// file, as every program of the suite does, gives it a new one), its size and its time of
// change, and where those cannot tell (a file system whose times have a resolution of
// seconds, a change within the moment the stamp was taken, a file touched but not changed)
// by a digest of its contents kept with the stamp.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace brv {

struct FileStamp
{
    bool known = false;   // a stamp was taken at all
    bool exists = false;  // the file was there then
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0; // time of the last change of the contents, ns since the epoch
    qint64 takenNs = 0;    // when the stamp was taken, ns since the epoch
    uint owner = 0;
    QByteArray digest;     // of the contents; empty when they were not read

    // The same file in the same state as far as the file system tells (no digest).
    bool sameState(const FileStamp &other) const;
};

// The file as the file system describes it now, without reading it.
FileStamp statFile(const QString &path);
// The file as it is now, its contents read for the digest. A file that changed while it
// was read gets no digest.
FileStamp stampFile(const QString &path);
// The digest the stamps keep, of bytes in memory (what a program has just written).
QByteArray contentDigest(const char *data, qint64 size);
inline QByteArray contentDigest(const QByteArray &bytes)
{
    return contentDigest(bytes.constData(), bytes.size());
}

struct FileChange
{
    enum Kind { None, Changed, Removed, Appeared };
    Kind kind = None;
    FileStamp now;   // the file as it is now
    QDateTime when;  // its time of change, when it is there
    QString who;     // the user whose file it is now, when known
};

// Whether the file at path is no longer what the stamp knew: written over, replaced,
// removed, or made where there was none. A stamp never taken knows nothing and tells no
// change. The contents are read only where the file system cannot tell.
FileChange fileChangeSince(const QString &path, const FileStamp &stamp);
// The change in words for a message: "изменён 19.12.2026 в 14:03:11 (пользователь ivan)",
// "удалён", "создан 19.12.2026 в 14:03:11 (пользователь ivan)".
QString fileChangeText(const FileChange &change);

// The path of a file with every symbolic link of it and its folders resolved; a file that
// does not exist yet has its folder resolved. Two paths naming one file give one text.
QString canonicalFilePath(const QString &path);
// Whether the two paths name one file: the same resolved path, or, for files that exist,
// the same device and inode (hard links, one folder mounted twice).
bool sameFile(const QString &a, const QString &b);

} // namespace brv
