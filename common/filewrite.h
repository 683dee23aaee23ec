#pragma once
#include "common/filestamp.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace brv {

// The one way a program writes a file of the user's (documents, configuration, exported
// drawings and pictures, archives, cutting lists, library exports, macros handed to the
// editor). The bytes go into a temporary file in the target's folder; every write is
// checked, the file is flushed to the disk (fsync) and closed with their results checked,
// and only then renamed over the target in one step. On any failure the temporary is
// removed, the old file stays as it was, and reason() says why in Russian ("на диске нет
// места"). Buffered writers hide exactly these errors: a small file sits in a buffer until
// the close, whose failure nobody reads, and a file system that reserves its space late
// reports a full disk only at the flush.
//
// A writer that needs a file name of its own (a database built by SQLite, a copy) writes
// into temporaryPath() after open() and then calls commit(), which flushes what it wrote
// as above.
//
// A symbolic link as the target is followed, so that the file it names is replaced and the
// link stays. A target that is a folder or no regular file (a device, a pipe), or a file the
// user may not write, is refused before anything is written; the new file gets the old
// file's permissions, or those of any new file of the user.
//
// The temporary is ".<name>.<pid>.XXXXXX", locked by its writer; a write removes what killed
// writes of its target left (name of that form, regular file of the user's, pid gone, lock
// free), listing each folder once per run.
class FileWrite
{
public:
    // Kept: the user's file, flushed to the disk before it takes the old one's place.
    // Scratch: a file of a temporary folder that the program reads or copies on at once
    // (the entries an import unpacks): every write and the close are checked, the flush is
    // left to the copy that is kept.
    enum Kind { Kept, Scratch };
    explicit FileWrite(const QString &target, Kind kind = Kept);
    ~FileWrite(); // a write not committed is taken back
    FileWrite(const FileWrite &) = delete;
    FileWrite &operator=(const FileWrite &) = delete;

    bool open();
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    bool commit();
    void cancel();

    QString target() const { return m_target; }
    QString temporaryPath() const { return m_temporary; }
    // After a commit: the file placed, as the file system describes it (no digest), so that
    // a later look at the target tells whether somebody wrote over it since.
    FileStamp placed() const { return m_placed; }
    // Why the write failed, in Russian: a reason alone, without the file's name.
    QString reason() const { return m_reason; }
    int errorCode() const { return m_code; }

private:
    bool fail(int code, const QString &reason = QString());

    QString m_target;    // as given
    QString m_resolved;  // the file actually replaced (a link followed)
    QString m_temporary;
    Kind m_kind = Kept;
    int m_fd = -1;
    int m_code = 0;
    QString m_reason;
    bool m_committed = false;
    FileStamp m_placed;
};

// The same write as a device, for writers that stream into a QIODevice: open(WriteOnly)
// opens the temporary (unbuffered, so that every write meets the file at once), commit()
// puts it in place; a device never committed is taken back.
class FileWriteDevice : public QIODevice
{
public:
    explicit FileWriteDevice(const QString &target, FileWrite::Kind kind = FileWrite::Kept) : m_file(target, kind) {}
    bool open(OpenMode mode) override;
    bool commit();
    void cancel();
    QString reason() const { return m_file.reason(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    FileWrite m_file;
};

// Writes bytes whole over target through FileWrite; false with the Russian reason. placed,
// when given, gets the stamp of the file written, with the digest of the bytes.
bool writeFileAtomically(const QString &target, const char *data, qint64 size, QString *reason = nullptr,
                         FileStamp *placed = nullptr);
inline bool writeFileAtomically(const QString &target, const QByteArray &bytes, QString *reason = nullptr,
                                FileStamp *placed = nullptr)
{
    return writeFileAtomically(target, bytes.constData(), bytes.size(), reason, placed);
}

// Copies a file through FileWrite: the copy is complete or the target stays as it was.
bool copyFileAtomically(const QString &from, const QString &to, QString *reason = nullptr);

// Puts a file another writer has finished (a database SQLite built beside the target) over
// target: flushed to the disk, then renamed in one step, with the mode of the file it
// replaces. The built file is removed on failure.
bool replaceWithBuiltFile(const QString &built, const QString &target, QString *reason = nullptr);

// The same for a file meant to be new (a database made at a first start): placed only while
// nothing stands at target, in one step, with the mode of any new file. When another
// program placed a file there first, that file stays, the built one is removed, *existed is
// set and the result is false.
bool placeBuiltFileIfMissing(const QString &built, const QString &target, bool *existed, QString *reason = nullptr);

// Moves a finished file of the program's own (an entry an import unpacked) over target in
// one step, with the mode it has; where the rename cannot be made (another file system) it
// is copied through FileWrite, which leaves the file moved where it was. The target is
// complete or stays as it was. Kept flushes the file to the disk first; Scratch leaves that
// to the file system, for the many entries of an import placed at once, whose flush one by
// one would cost more than the import itself (66,000 drawings: 80 s instead of 20).
bool moveFileAtomically(const QString &from, const QString &to, FileWrite::Kind kind = FileWrite::Kept,
                        QString *reason = nullptr);

// The words for a system error number met while writing a file ("на диске нет места",
// "папка не найдена", ...); `otherwise` for a number without words of its own.
QString writeFailureText(int code, const QString &otherwise = QString());

// A reason as the sentence that follows a message: its first letter capital, a full stop.
QString reasonSentence(const QString &reason);
// The message whole, as its window has always said it, and the reason's sentence after it
// (the message alone without one), on one line as a run without windows prints it.
QString withReasonSentence(const QString &message, const QString &reason);

} // namespace brv
