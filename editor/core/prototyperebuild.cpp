/*
 * Brings a catalogue file into the active document, either by running its prototype's macro again
 * or by appending its objects. insertLibraryObject opens the file as a second document, lets
 * contourPrototype pick the object that qualifies and hands it to rebuildPrototype. That function
 * combines the object's prototype string, the registry's parameter table and values found in the
 * active document into macro variables. When it returns false, the file is appended instead,
 * inside the same command.
 */
#include "editor/core/prototyperebuild.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/macroparameters.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/protoregistry.h"

#include <QFileInfo>

#include <TDF_ChildIterator.hxx>
#include <TDataStd_AsciiString.hxx>

namespace {

// The string holds the library name, the ProtoID and then pairs of ParID and value: in "lib 12 3
// 450" parameter 3 of prototype 12 has the value 450.
QStringList prototypeItems(const TDF_Label &object)
{
    QString text;
    if (!textAt(object, {ObjectPath::Attributes, ObjectPath::PrototypeData, 0}, &text))
        return {};
    return text.split(QLatin1Char(' '));
}

// The ParName of the parameter with the ParID in the prototype's table; empty when none.
QString parameterName(int protoId, int parId)
{
    const ProtoParameter *table = protoParameters(protoId);
    for (int i = 0; table && i < protoParameterCount(protoId); ++i)
        if (table[i].ParID == parId)
            return table[i].ParName;
    return QString();
}

// The one prototype object of a contour kind in the catalogue file (a prototype marker
// whose real at 4/0/0 is not 0, and no other prototype object); a null label otherwise.
TDF_Label contourPrototype(const Handle(TDocStd_Document) &source)
{
    TDF_Label found;
    int count = 0;
    double mode = 0.0;
    for (TDF_ChildIterator it(source->Main(), Standard_False); it.More(); it.Next()) {
        double value = 0.0;
        if (isPrototypeObject(it.Value()) && prototypeMarkerValue(it.Value(), &value)) {
            ++count;
            mode = value;
            found = it.Value();
        }
    }
    return count == 1 && mode != 0.0 ? found : TDF_Label();
}

} // namespace

bool rebuildPrototype(const TDF_Label &object)
{
    MacroAnalizer *facade = macroAnalizer();
    if (facade->pathFromLast(true).isEmpty())
        return false;
    const QStringList old = prototypeItems(object);
    if (old.size() < 2)
        return false;
    const int protoId = old[1].toInt();
    // The library name and ProtoID are carried over and the object's own pairs are dropped, so its
    // old sizes do not override the defaults.
    QStringList items = old.mid(0, 2);
    const ProtoInfo info = protoInfos().value(protoId);
    const QString folder = QFileInfo(info.libraryFile).path() + QLatin1Char('/');
    const ProtoParameter *table = protoParameters(protoId);
    const int count = protoParameterCount(protoId);

    // Group parameters take the value of the same-named parameter of the first prototype
    // object of the active document that has one.
    const TDF_Label root = facade->rootLabel();
    for (int i = 0; table && i < count; ++i) {
        if (!groupParameterNames().contains(table[i].ParName))
            continue;
        bool found = false;
        for (int tag : facade->prototypeObjectTags()) {
            const QStringList other = prototypeItems(objectLabel(root, tag));
            if (other.size() < 2)
                continue;
            const int otherId = other[1].toInt();
            // Parameters are matched by name, because another prototype may number the same one
            // differently: if it is ParID 3 here and 8 there, the pair 8 600 is taken over as 3
            // 600.
            for (int k = 2; k + 1 < other.size(); k += 2)
                if (parameterName(otherId, other[k].toInt()) == table[i].ParName) {
                    items << QString::number(table[i].ParID) << other[k + 1];
                    found = true;
                    break;
                }
            if (found)
                break;
        }
    }

    QHash<QString, QVariant> variables;
    for (int i = 0; table && i < count; ++i) {
        int pair = -1;
        for (int k = 2; k + 1 < items.size(); k += 2)
            if (items[k] == QString::number(table[i].ParID)) {
                pair = k;
                break;
            }
        // A value taken from another object goes in as text, a default as the typed QVariant of
        // the table.
        variables.insert(table[i].ParName, pair >= 0 ? QVariant(items[pair + 1]) : table[i].value);
    }
    variables.insert(QStringLiteral("isProto"), true);
    variables.insert(QStringLiteral("ProtoPath"), folder);
    // This string lists just the pairs found in the active document; parameters left at their
    // defaults are not in it.
    variables.insert(QStringLiteral("CurrentProtoInfo"), items.join(QLatin1Char(' ')));
    setMacroVariables(variables);
    QString file = folder + info.protoOMacro + QStringLiteral(".smac");
    return facade->runMacroFile(file, true, false);
}

void insertLibraryObject(const QString &file)
{
    MacroAnalizer *facade = macroAnalizer();
    if (!facade->hasActiveDocument())
        return;
    facade->openCommand();
    Handle(TDocStd_Document) source;
    openDocumentFile(source, file);
    bool rebuilt = false;
    if (!source.IsNull()) {
        const TDF_Label prototype = contourPrototype(source);
        if (!prototype.IsNull())
            rebuilt = rebuildPrototype(prototype);
    }
    if (!rebuilt)
        facade->append(file, 1500, 1000, 0);
    // The prototype's label belongs to source, so the document has to stay open until
    // rebuildPrototype has returned.
    if (!source.IsNull())
        closeOcafDocument(source);
    facade->commitCommand();
    facade->redisplay();
}
