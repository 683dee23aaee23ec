#pragma once
// Thumbnails of model files and texture images, made once and kept in the SQLite file
// imgcache.db (table FileCache, one row per file and size) until the file changes.

#include <QMap>
#include <QPixmap>
#include <QString>
#include <QVector>

struct ThumbnailRequest
{
    QString filename; // full path of the source file
    QString lastedit; // its modification time as text ("dd.MM.yyyy hh.mm.ss")
    int sizex = 0;    // wanted width
    int sizey = 0;    // wanted height
};

// The modification time of a file as the requests carry it.
QString thumbnailEditTime(const QString &fileName);

// Where the cache lives: imgcache.db in the user's own runtime folder, which nobody else
// can write into (a cache in the shared temporary folder could be planted by another user).
QString thumbnailCacheFile();

// The thumbnails of the requested files, keyed by path: served from the cache when the
// file's time is unchanged, otherwise made from the file (the preview inside an editor
// document, or the image scaled to fit the size keeping its aspect ratio) and stored. Runs
// on the connection "myCacheImageConnect", which the caller registers before and removes
// after; everything of one call is one transaction. A file named twice is made once, from
// its first request. It shows no wait cursor: a caller that holds the user shows its own.
// A cache that cannot be opened or written (read-only, full, another editor writing it, a
// folder in its place) keeps nothing of the call, and every thumbnail is made from its file
// all the same; what failed, and why, is said once until the cache takes a call again.
QMap<QString, QPixmap> cachedThumbnails(const QString &cacheFile, const QVector<ThumbnailRequest> &requests);
