#pragma once
#include <QString>

class QFile;

namespace brv {

// Every file a program reads is looked at here before it is opened. Reading a named pipe, a
// device or a socket may never end (a pipe nobody writes blocks the opening itself, and no
// signal gets the program out of it), and a file far larger than what its kind ever holds
// would be read for minutes into gigabytes. So a file is read only when it is a regular
// file (links followed) no larger than the bound of its kind.

// Bounds of the kinds of files, in bytes.
constexpr qint64 kMaxTextFileBytes = 16LL * 1024 * 1024;        // macros, configuration, layouts, help pages, shaders
constexpr qint64 kMaxPictureFileBytes = 256LL * 1024 * 1024;    // textures, logos, plates
constexpr qint64 kMaxDocumentFileBytes = 2LL * 1024 * 1024 * 1024; // documents, archives, databases

// "это не файл" for an existing name that is no regular file, "файл больше N МБ" for one
// over the bound, else an empty text. A name that does not exist gives an empty text: the
// caller's own opening says so, or creates the file where that is what it does (a database
// made on the first start).
QString readFileProblem(const QString &file, qint64 most);

// Opens the file read-only after those checks, without ever waiting on a pipe: the name is
// opened without blocking and what was opened is judged, so a file swapped for a pipe
// between a look and the opening is found too. False with the Russian reason in *problem
// (a missing file included) when it cannot be read.
bool openForReading(QFile &file, qint64 most, QString *problem = nullptr);

// "это ссылка, а не сам файл": a name that is a symbolic link where only a file itself may be
// (an order's design and drawings: a link would carry a file from outside the orders folder
// into an archive or a copy, or have a copy write over one).
QString linkText();
// That text when the name (its last part) is a link, else empty.
QString linkProblem(const QString &file);
// openForReading that refuses a link in the file's place with linkText(), as it refuses a pipe.
bool openFileItselfForReading(QFile &file, qint64 most, QString *problem = nullptr);

// The refusal of a file: "Файл <name> не прочитан: <reason>."
QString readRefusal(const QString &file, const QString &problem);

} // namespace brv
