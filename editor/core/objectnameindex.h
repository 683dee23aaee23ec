#pragma once
// An index of the object names of one document, so that finding a free name or an object
// by its name does not walk every object. It follows the document through what the
// framework records: objects with tags above the ones seen (new objects, also inside an
// open transaction, and tags whose label was not yet an object when seen), the names given
// through setObjectName, the deltas of committed transactions (renamed and deleted
// objects), and undo or redo (the index is rebuilt). Every answer is checked against the
// document, so a stale entry never names an object that no longer bears the name: the
// attributes an entry was read from are kept, and an entry whose attributes were forgotten
// or hold another name since is read again.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

#include <TDF_Delta.hxx>
#include <TDataStd_AsciiString.hxx>
#include <TDocStd_Document.hxx>

class ObjectNameIndex
{
public:
    ObjectNameIndex();
    ~ObjectNameIndex();
    ObjectNameIndex(const ObjectNameIndex &) = delete;
    ObjectNameIndex &operator=(const ObjectNameIndex &) = delete;

    // An object was given a name (setObjectName tells every index): inside an open
    // transaction no committed record says so yet.
    static void objectNamed(const TDF_Label &object);

    // Brings the index up to date with the document (a different document rebuilds it).
    void refresh(const Handle(TDocStd_Document) &document);
    // Follows the document from now on (a null one: none), read when first asked.
    void follow(const Handle(TDocStd_Document) &document);
    // The index following the document whose main label root is, brought up to date; null
    // when no index follows it.
    static ObjectNameIndex *of(const TDF_Label &root);
    // Forgets everything; the next refresh rebuilds.
    void invalidate();

    // Some object of the document bears exactly this name.
    bool isTaken(const QString &name);
    // Tag of the newest object bearing the name; 0 when none.
    int newestTag(const QString &name);
    // Tags of the objects bearing exactly the name, oldest first.
    QVector<int> tagsBearing(const QString &name);
    // Every object that bears a name, in the order of the tags (the order of the main
    // label's children). The lists share the ones given last when the objects listed then
    // still bear their names and only new ones follow: each macro run is handed them, and
    // copying every name of a large document made each placed piece dearer.
    void namedObjects(QStringList &names, QVector<int> &tags);
    // base when no object bears it, otherwise base followed by the first of 1, 2, ...
    // that no object bears.
    QString freeName(const QString &base);

    // Number of full rebuilds so far (tests watch that ordinary work stays incremental).
    int rebuildCount() const { return m_rebuilds; }

private:
    // What the index read of one object.
    struct Entry
    {
        QString name; // empty: no object bearing a name
        QByteArray stored;
        Handle(TDataStd_AsciiString) driver;
        Handle(TDataStd_AsciiString) text;
    };

    Entry *entry(int tag);
    // The entry as read still holds: its attributes are there and hold the name read.
    static bool holds(const Entry &entry);
    void rebuild();
    void reindex(int tag);
    void reindex(int tag, const TDF_Label &object);
    void scanNewTags();
    bool applyCommittedDeltas();
    void remember(const Handle(TDF_Delta) &last);
    void forgetListing();
    // Forgets every entry, hint and the listing.
    void forgetEntries();
    void forgetHintsFreedBy(const QString &name);
    TDF_Label root() const;

    Handle(TDocStd_Document) m_document;
    QHash<QString, QSet<int>> m_byName;
    std::vector<Entry> m_byTag;
    // New tags whose label was not an object yet when seen (a label made first and filled
    // by a copy), read once more at the next look.
    QSet<int> m_pending;
    // For a base name: base, base1 .. base(k-1) were all taken when last asked.
    QHash<QString, int> m_hints;
    int m_scannedTag = 0;
    Handle(TDF_Delta) m_lastDelta;
    int m_redoCount = 0;
    int m_dataTime = 0;
    int m_rebuilds = 0;
    bool m_valid = false;
    // What namedObjects gave last, and the highest tag it listed: an entry below it (or
    // that one) changing its name makes the listing stale; names above it are additions.
    QStringList m_listedNames;
    QVector<int> m_listedTags;
    std::size_t m_listedUpTo = 0;
    bool m_listingStale = true;
};
