#include "editor/core/thumbnailcache.h"
#include "common/fileopen.h"
#include "common/picturefile.h"

#include "common/errortext.h"
#include "common/prompts.h"

#include "editor/core/documentpreview.h"
#include "editor/core/settingsstore.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPixmapCache>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

namespace {

void warn(const QString &text)
{
    brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка"), text);
}

// The thumbnail of a request, and its JPEG bytes for the cache.
QPixmap makeThumbnail(const ThumbnailRequest &r, QByteArray &bytes)
{
    QPixmap pixmap;
    // A file that holds no document preview may still be a picture (a texture saved as
    // "tex.XML").
    if (!loadDocumentPreview(r.filename, pixmap))
        pixmap = QPixmap::fromImage(brv::readPicture(r.filename));
    if (!pixmap.isNull() && (pixmap.width() != r.sizex || pixmap.height() != r.sizey))
        pixmap = pixmap.scaled(r.sizex, r.sizey, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "JPG", 100);
    return pixmap;
}

} // namespace

QString thumbnailEditTime(const QString &fileName)
{
    return QFileInfo(fileName).lastModified().toString(QStringLiteral("dd.MM.yyyy hh.mm.ss"));
}

QString thumbnailCacheFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("imgcache.db"));
}

namespace {

// The cache only saves making a thumbnail again: where it cannot be opened, read or written
// (a read-only or full disk, another editor writing it, a folder in its place), the
// thumbnails are made from their files all the same, and what failed, with why, is said once
// while the cache goes on refusing, not at every round of a listing.
// The cache whose refusal was said, until it takes a call again.
QString &refusalSaid()
{
    static QString cache;
    return cache;
}

void cacheRefused(const QString &cacheFile, const QString &what, const QString &reason)
{
    if (refusalSaid() == cacheFile)
        return;
    refusalSaid() = cacheFile;
    warn(what + QLatin1Char('\n') + (reason.isEmpty() ? QString() : reason + QStringLiteral(". "))
         + QStringLiteral("Эскизы строятся по файлам, без кэша."));
}

// The thumbnails of the requests not served yet, made from their files.
void makeTheRest(const QVector<ThumbnailRequest> &requests, QMap<QString, QPixmap> &result)
{
    QByteArray bytes;
    for (const ThumbnailRequest &r : requests) {
        if (!result.contains(r.filename))
            result.insert(r.filename, makeThumbnail(r, bytes));
    }
}

} // namespace

QMap<QString, QPixmap> cachedThumbnails(const QString &cacheFile, const QVector<ThumbnailRequest> &requests)
{
    QMap<QString, QPixmap> result;
    QSqlDatabase db = QSqlDatabase::database(connectionName(ConnectionKinds::CacheImage), false);
    // The cache lives in a folder the user may share: a pipe in its place is not opened.
    const QString notFile = brv::readFileProblem(cacheFile, brv::kMaxDocumentFileBytes);
    const QString connecting = QStringLiteral("Ошибка при подключении к базе данных %1.").arg(cacheFile);
    if (!notFile.isEmpty()) {
        cacheRefused(cacheFile, connecting, notFile);
        makeTheRest(requests, result);
        return result;
    }
    db.setDatabaseName(cacheFile);
    if (!db.open()) {
        cacheRefused(cacheFile, connecting, brv::russianErrorText(db.lastError()));
        makeTheRest(requests, result);
        return result;
    }
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS FileCache (cachefileid INTEGER PRIMARY KEY,filename "
                                       "TEXT, lastedit TEXT,sizex INTEGER,sizey INTEGER,Pixmap BLOB);"))) {
            cacheRefused(cacheFile, QStringLiteral("Не смогли создать таблицу кэша эскизов."), brv::russianErrorText(query.lastError()));
            db.close();
            makeTheRest(requests, result);
            return result;
        }
    }

    db.transaction();
    // Whether the cache still takes the thumbnails made: after its first refusal they are
    // made without it.
    bool storing = true;
    const auto refused = [&](const QString &what, const QSqlError &error) {
        cacheRefused(cacheFile, what, brv::russianErrorText(error));
        storing = false;
    };
    const QString updating = QStringLiteral("Не смогли обновить кэш изображения.");
    const QString inserting = QStringLiteral("Не смогли создать кэш изображения.");
    {
        QSqlQuery query(db);
        QByteArray bytes;
        // First the files the cache knows: unchanged ones from their rows, changed ones anew.
        for (const ThumbnailRequest &r : requests) {
            if (!storing)
                break;
            query.prepare(QStringLiteral("SELECT cachefileid,lastedit,Pixmap FROM FileCache WHERE sizex = ? AND sizey = ? "
                                         "AND filename = ?;"));
            query.addBindValue(r.sizex);
            query.addBindValue(r.sizey);
            query.addBindValue(r.filename);
            if (!query.exec()) {
                refused(updating, query.lastError());
                break;
            }
            if (!query.next())
                continue;
            const QVariant id = query.value(0);
            if (query.value(1).toString() == r.lastedit) {
                QPixmap pixmap;
                pixmap = QPixmap::fromImage(brv::readPictureData(query.value(2).toByteArray()));
                result.insert(r.filename, pixmap);
                continue;
            }
            result.insert(r.filename, makeThumbnail(r, bytes));
            query.prepare(QStringLiteral("UPDATE FileCache SET lastedit = ?, Pixmap = ? WHERE cachefileid = ?;"));
            query.addBindValue(r.lastedit);
            query.addBindValue(bytes);
            query.addBindValue(id);
            if (!query.exec())
                refused(updating, query.lastError());
        }
        // Then the files it does not know yet, each once.
        for (int i = 0; storing && i < requests.size(); ++i) {
            const ThumbnailRequest &r = requests.at(i);
            if (result.contains(r.filename))
                continue;
            result.insert(r.filename, makeThumbnail(r, bytes));
            query.prepare(QStringLiteral("INSERT INTO FileCache (filename,lastedit,sizex,sizey,Pixmap) VALUES (?,?,?,?,?);"));
            query.addBindValue(r.filename);
            query.addBindValue(r.lastedit);
            query.addBindValue(r.sizex);
            query.addBindValue(r.sizey);
            query.addBindValue(bytes);
            if (!query.exec())
                refused(inserting, query.lastError());
        }
    }
    if (storing && db.commit()) {
        QPixmapCache::clear();
        refusalSaid().clear();
    } else {
        if (storing)
            refused(inserting, db.lastError());
        db.rollback();
    }
    db.close();
    makeTheRest(requests, result);
    return result;
}
