#include "editor/core/objectnameindex.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <QSet>
#include <QVector>

#include <algorithm>
#include <utility>

#include <TDF_AttributeDelta.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Data.hxx>
#include <TDF_TagSource.hxx>

namespace {

QSet<ObjectNameIndex *> &indices()
{
    static QSet<ObjectNameIndex *> all;
    return all;
}

} // namespace

ObjectNameIndex::ObjectNameIndex()
{
    indices().insert(this);
}

ObjectNameIndex::~ObjectNameIndex()
{
    indices().remove(this);
}

void ObjectNameIndex::objectNamed(const TDF_Label &object)
{
    for (ObjectNameIndex *index : indices()) {
        // An index to be rebuilt reads every name anew; a tag beyond the ones seen is read
        // when the new tags are.
        if (index->m_valid && !object.IsNull() && object.Father() == index->root() && object.Tag() <= index->m_scannedTag)
            index->reindex(object.Tag(), object);
    }
}

TDF_Label ObjectNameIndex::root() const
{
    return m_document.IsNull() ? TDF_Label() : m_document->Main();
}

void ObjectNameIndex::invalidate()
{
    m_valid = false;
    forgetListing();
}

// The name may have become free: a hint of free names says base, base1 .. base(k-1) are
// taken, so only the hints of the bases the name is made of (the name itself, or it with
// some of its last digits taken for the number) can be wrong now. Forgetting every hint
// made each copy of many same-named objects look through all their numbers again.
void ObjectNameIndex::forgetHintsFreedBy(const QString &name)
{
    if (m_hints.isEmpty())
        return;
    m_hints.remove(name);
    for (int end = name.size(); end > 0 && name.at(end - 1).isDigit(); --end)
        m_hints.remove(name.left(end - 1));
}

void ObjectNameIndex::forgetEntries()
{
    forgetListing();
    m_byName.clear();
    m_byTag.clear();
    m_hints.clear();
}

void ObjectNameIndex::forgetListing()
{
    m_listedNames.clear();
    m_listedTags.clear();
    m_listedUpTo = 0;
    m_listingStale = true;
}

ObjectNameIndex::Entry *ObjectNameIndex::entry(int tag)
{
    return tag > 0 && std::size_t(tag) < m_byTag.size() ? &m_byTag[std::size_t(tag)] : nullptr;
}

bool ObjectNameIndex::holds(const Entry &entry)
{
    return !entry.driver.IsNull() && !entry.driver->IsForgotten() && !entry.text.IsNull() && !entry.text->IsForgotten()
           && qstrcmp(entry.text->Get().ToCString(), entry.stored.constData()) == 0;
}

void ObjectNameIndex::rebuild()
{
    ++m_rebuilds;
    forgetEntries();
    m_pending.clear();
    m_scannedTag = 0;
    const TDF_Label main = root();
    if (!main.IsNull()) {
        for (TDF_ChildIterator it(main, Standard_False); it.More(); it.Next()) {
            m_scannedTag = qMax(m_scannedTag, it.Value().Tag());
            reindex(it.Value().Tag(), it.Value());
        }
        // New objects come from the tag source; the labels seen here are indexed already.
        const int issued = issuedObjectTag(main);
        if (issued >= 0)
            m_scannedTag = issued;
        m_redoCount = m_document->GetRedos().Extent();
        m_dataTime = m_document->GetData()->Time();
        remember(m_document->GetUndos().IsEmpty() ? Handle(TDF_Delta)() : m_document->GetUndos().Last());
    }
    m_valid = true;
}

void ObjectNameIndex::remember(const Handle(TDF_Delta) &last)
{
    m_lastDelta = last;
}

void ObjectNameIndex::reindex(int tag)
{
    reindex(tag, objectLabel(root(), tag));
}

void ObjectNameIndex::reindex(int tag, const TDF_Label &object)
{
    if (tag <= 0)
        return;
    Entry read;
    if (!object.IsNull() && object.FindAttribute(TDataStd_AsciiString::GetID(), read.driver)) {
        const TDF_Label nameLabel = objectChild(object, {ObjectPath::Properties, ObjectPath::Name}, false);
        if (!nameLabel.IsNull() && nameLabel.FindAttribute(TDataStd_AsciiString::GetID(), read.text)) {
            read.stored = QByteArray(read.text->Get().ToCString());
            read.name = QString::fromUtf8(read.stored);
        }
    }
    if (std::size_t(tag) >= m_byTag.size())
        m_byTag.resize(std::max(std::size_t(tag) + 1, m_byTag.size() * 2));
    Entry &old = m_byTag[std::size_t(tag)];
    if (old.name != read.name) {
        // A listed object that lost or changed its name, or one named among the listed
        // ones, is not an addition at the end.
        if (std::size_t(tag) < m_listedUpTo || (std::size_t(tag) == m_listedUpTo && !old.name.isEmpty()))
            m_listingStale = true;
        if (!old.name.isEmpty()) {
            // While another object bears the name (as read, and still so), every hint of
            // free names stays true: a copy first bears its source's name, then its own.
            bool stillBorne = false;
            auto named = m_byName.find(old.name);
            if (named != m_byName.end()) {
                named->remove(tag);
                for (const int other : qAsConst(*named)) {
                    const Entry *bearer = entry(other);
                    if (bearer && bearer->name == old.name && holds(*bearer)) {
                        stillBorne = true;
                        break;
                    }
                }
                if (named->isEmpty())
                    m_byName.erase(named);
            }
            if (!stillBorne)
                forgetHintsFreedBy(old.name);
        }
        if (!read.name.isEmpty())
            m_byName[read.name].insert(tag);
    }
    old = read;
}

void ObjectNameIndex::scanNewTags()
{
    const int issued = issuedObjectTag(root());
    // A label seen before it became an object may have been filled since (a label made
    // first and copied into): it is read once more. One still empty then is a number used up.
    const QSet<int> pending = std::exchange(m_pending, {});
    for (int tag : pending)
        reindex(tag);
    for (int tag = m_scannedTag + 1; tag <= issued; ++tag) {
        const TDF_Label object = objectLabel(root(), tag);
        reindex(tag, object);
        if (!isObjectLabel(object))
            m_pending.insert(tag);
    }
    m_scannedTag = qMax(m_scannedTag, issued);
}

// Re-reads the objects touched by the transactions committed since the last look.
// False when the record of them is incomplete and the index must be rebuilt.
bool ObjectNameIndex::applyCommittedDeltas()
{
    const TDF_DeltaList &undos = m_document->GetUndos();
    QVector<Handle(TDF_Delta)> deltas;
    deltas.reserve(undos.Extent());
    for (TDF_DeltaList::Iterator it(undos); it.More(); it.Next())
        deltas.append(it.Value());
    int first = 0;
    if (!m_lastDelta.IsNull()) {
        const int at = deltas.lastIndexOf(m_lastDelta);
        if (at < 0)
            return false; // dropped by the undo limit: more happened than is recorded
        first = at + 1;
    } else if (m_document->GetUndoLimit() > 0 && deltas.size() >= m_document->GetUndoLimit()) {
        return false;
    }
    const TDF_Label main = root();
    const int depth = main.Depth() + 1;
    // The labels come from the deltas themselves: looking an older tag up again would walk
    // the main label's children from the start, once per commit.
    QHash<int, TDF_Label> touched;
    for (int i = first; i < deltas.size(); ++i) {
        for (TDF_AttributeDeltaList::Iterator it(deltas[i]->AttributeDeltas()); it.More(); it.Next()) {
            TDF_Label label = it.Value()->Label();
            while (!label.IsNull() && label.Depth() > depth)
                label = label.Father();
            if (!label.IsNull() && label.Depth() == depth && label.Father() == main)
                touched.insert(label.Tag(), label);
        }
    }
    for (auto it = touched.constBegin(); it != touched.constEnd(); ++it)
        reindex(it.key(), it.value());
    remember(deltas.isEmpty() ? Handle(TDF_Delta)() : deltas.last());
    return true;
}

void ObjectNameIndex::follow(const Handle(TDocStd_Document) &document)
{
    if (document == m_document)
        return;
    m_document = document;
    m_valid = false;
    forgetEntries();
}

ObjectNameIndex *ObjectNameIndex::of(const TDF_Label &root)
{
    if (root.IsNull())
        return nullptr;
    for (ObjectNameIndex *index : indices()) {
        if (!index->m_document.IsNull() && index->root() == root) {
            index->refresh(index->m_document);
            return index;
        }
    }
    return nullptr;
}

void ObjectNameIndex::refresh(const Handle(TDocStd_Document) &document)
{
    if (document != m_document) {
        m_document = document;
        m_valid = false;
    }
    if (m_document.IsNull()) {
        forgetEntries();
        return;
    }
    if (!m_valid) {
        rebuild();
        return;
    }
    const int issued = issuedObjectTag(root());
    const int time = m_document->GetData()->Time();
    // Undo and redo change the redo list; an aborted transaction takes tags back; a
    // document without undo records keeps no deltas to follow.
    if (issued < 0 || issued < m_scannedTag || m_document->GetRedos().Extent() != m_redoCount
        || (m_document->GetUndoLimit() == 0 && time != m_dataTime)) {
        rebuild();
        return;
    }
    if (!applyCommittedDeltas()) {
        rebuild();
        return;
    }
    m_dataTime = time;
    scanNewTags();
}

bool ObjectNameIndex::isTaken(const QString &name)
{
    return newestTag(name) != 0;
}

int ObjectNameIndex::newestTag(const QString &name)
{
    const QVector<int> tags = tagsBearing(name);
    return tags.isEmpty() ? 0 : tags.last();
}

QVector<int> ObjectNameIndex::tagsBearing(const QString &name)
{
    QVector<int> tags;
    const auto named = m_byName.constFind(name);
    if (named == m_byName.constEnd())
        return tags;
    const QList<int> candidates = named->values();
    for (int tag : candidates) {
        const Entry *read = entry(tag);
        if (read && holds(*read)) {
            tags.append(tag);
            continue;
        }
        reindex(tag); // changed inside a transaction still open
        read = entry(tag);
        if (read && read->name == name)
            tags.append(tag);
    }
    std::sort(tags.begin(), tags.end());
    return tags;
}

void ObjectNameIndex::namedObjects(QStringList &names, QVector<int> &tags)
{
    // Every entry is checked first: one changed inside the open transaction is read again
    // (which marks the listing stale when it was listed).
    for (std::size_t tag = 1; tag < m_byTag.size(); ++tag) {
        if (!m_byTag[tag].name.isEmpty() && !holds(m_byTag[tag]))
            reindex(int(tag));
    }
    if (m_listingStale)
        forgetListing();
    for (std::size_t tag = m_listedUpTo + 1; tag < m_byTag.size(); ++tag) {
        if (m_byTag[tag].name.isEmpty())
            continue;
        m_listedNames.append(m_byTag[tag].name);
        m_listedTags.append(int(tag));
        m_listedUpTo = tag;
    }
    m_listingStale = false;
    if (names.isEmpty() && tags.isEmpty()) {
        names = m_listedNames;
        tags = m_listedTags;
    } else {
        names += m_listedNames;
        tags += m_listedTags;
    }
}

QString ObjectNameIndex::freeName(const QString &base)
{
    int counter = m_hints.value(base, 0);
    QString name = counter == 0 ? base : base + QString::number(counter);
    while (isTaken(name))
        name = base + QString::number(++counter);
    m_hints.insert(base, counter);
    return name;
}
