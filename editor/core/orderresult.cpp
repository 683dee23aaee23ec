// The order result database: what the designer placed in an order's project, handed to the
// database program, which turns it into the order's items, their parameters and user
// attributes after the editor has closed.

#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/settingsstore.h"

#include <QFileInfo>
#include <QLocale>
#include <QMap>

#include <TDF_ChildIterator.hxx>

namespace {

// The value of a user attribute as the database stores it: a real in as many digits as
// it takes to give the same number back, a text unchanged, an integer in decimal.
bool userAttributeText(const TDF_Label &object, int position, QString *value)
{
    double real = 0;
    int integer = 0;
    if (realAt(object, {ObjectPath::Attributes, position, 0}, &real)) {
        *value = QString::number(real, 'g', QLocale::FloatingPointShortest);
        return true;
    }
    if (textAt(object, {ObjectPath::Attributes, position, 0}, value))
        return true;
    if (integerAt(object, {ObjectPath::Attributes, position, 0}, &integer)) {
        *value = QString::number(integer);
        return true;
    }
    return false;
}

// ExpProto rows of one object: a row per parameter pair of its prototype string, or one
// row without a parameter. A last ParID without its value is left out, so that the
// database gives that parameter its default.
void addPrototypeRows(ExportRows &rows, int item, const QStringList &elements, int position, const QString &top)
{
    const QStringList head{elements.at(0), elements.at(1), QString::number(position), top};
    bool any = false;
    for (int i = 2; i + 1 < elements.size(); i += 2) {
        rows.append({item, head + QStringList{elements.at(i), elements.at(i + 1)}});
        any = true;
    }
    if (!any)
        rows.append({item, head + QStringList{QStringLiteral("0"), QStringLiteral("0")}});
}

} // namespace

bool MacroAnalizer::exportPrototypes(const QString &dbFile)
{
    if (!hasActiveDocument())
        return false;
    ExportRows prototypes, data, userAttributes;
    QMap<int, QStringList> items; // item number to the prototype string's elements
    int position = 1;
    for (TDF_ChildIterator it(rootLabel(), Standard_False); it.More(); it.Next()) {
        const TDF_Label object = it.Value();
        if (driverName(object) != QLatin1String("Group"))
            continue;
        QString topFlag, protoString;
        const QString top = textAt(object, {ObjectPath::Attributes, ObjectPath::TopFlag, 0}, &topFlag)
                                    && topFlag != QLatin1String("F")
                                ? QStringLiteral("1")
                                : QStringLiteral("0");
        if (!textAt(object, {ObjectPath::Attributes, ObjectPath::PrototypeData, 0}, &protoString))
            continue;
        const QStringList elements = protoString.split(QLatin1Char(' '), Qt::KeepEmptyParts);
        if (elements.size() < 2)
            continue;
        int item = items.key(elements, -1); // the lowest item number with an equal string
        if (item < 0) {
            item = items.isEmpty() ? 0 : items.lastKey() + 1;
            items.insert(item, elements);
        }
        addPrototypeRows(prototypes, item, elements, position, top);

        const TDF_Label attributes = objectChild(object, {ObjectPath::Attributes}, false);
        for (TDF_ChildIterator child(attributes, Standard_False); !attributes.IsNull() && child.More(); child.Next()) {
            const int p = child.Value().Tag();
            QString name, value;
            if (p < ObjectPath::FirstUserAttribute || p == ObjectPath::ContactEdges
                || !textAt(object, {ObjectPath::Attributes, p}, &name) || !userAttributeText(object, p, &value))
                continue;
            userAttributes.append({item, {name, value}});
        }

        const QString running = QString::number(position);
        data.append({position, {"0", "0", "0", "0", "0", "0", "0.0", "0.0", "0.0", running, "0"}});
        ++position;
    }

    // Each group of the store is made for this one access and dropped after it.
    openSettingsConnection(ConnectionKinds::ExpProto);
    bool written = true;
    {
        auto *creator = new SettingsCreator;
        auto *writer = new SettingsWriter;
        if (!QFileInfo::exists(dbFile))
            creator->createExportDatabase(dbFile);
        // A file the creation could not make was said by it.
        written = QFileInfo::exists(dbFile) && writer->writePrototypeExport(dbFile, prototypes, data, userAttributes);
        delete writer;
        delete creator;
    }
    closeSettingsConnection(ConnectionKinds::ExpProto);
    return written;
}
