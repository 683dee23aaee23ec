/*
 * Answers read-only questions about the guide database by running short SQL statements on one
 * shared connection, and also loads and saves user macro modules. Nearly all functions pass a
 * statement and its bound values to a few local helpers, which return a single text, an id and
 * name list or a list of library files. The connection name must be set before any lookup, since
 * it is fetched anew for each one. Results are not cached, so an edit to the database shows in the
 * next call.
 */
#include "database/data/guidelookups.h"
#include "common/storednumber.h"
#include "database/data/settingsaccess.h"

#include "common/prompts.h"

#include "database/data/globals.h"
#include "database/data/queryhelpers.h"
#include "database/data/textutils.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>

namespace brv {

using namespace detail;

namespace {
// Returns a reference to the slot kept for guide lookups. setGuideConnection assigns through that
// same slot, so a new name takes effect with the next query.
const QString &conn() { return lookupConnection(LookupFamily::Guides); }

// For lookups of one text: no row and a NULL column both come out as empty text, so callers cannot
// tell them apart.
QString text(const QString &sql, const QVariantList &values)
{
    return firstValue(conn(), sql, values).toString();
}

// Statements passed here select the id first and the label second.
QList<IdName> list(const QString &sql, const QVariantList &values = {})
{
    return idNames(conn(), sql, values);
}

// Library parameters of one purpose, for a library named directly or through a prototype.
const char *const kLibParams =
    "SELECT ProtoLibParamID, Name FROM ProtoLibParam WHERE ProtoLibParam.ProtoLibID=(SELECT ProtoLib.ProtoLibID FROM "
    "ProtoLib WHERE ProtoLib.ProtoLibName=?) and ProtoLibParam.ConstrID=? ORDER BY ProtoLibParam.Sort;";
// Differs from the list above only in the innermost SELECT, which turns a ProtoID into its library
// name. Both take the ConstrID as second value, so the bound lists have the same shape.
const char *const kProtoParams =
    "SELECT ProtoLibParamID, Name FROM ProtoLibParam WHERE ProtoLibParam.ProtoLibID=(SELECT ProtoLib.ProtoLibID FROM "
    "ProtoLib WHERE ProtoLib.ProtoLibName=(SELECT Proto.ProtoLibName FROM Proto WHERE Proto.ProtoID=?)) and "
    "ProtoLibParam.ConstrID=? ORDER BY ProtoLibParam.Sort;";

// The number is bound as text, as the parameter lists further down do with their ConstrID.
QList<IdName> pricesOfPurpose(int constrId)
{
    return list(QStringLiteral("SELECT PriceID,MName FROM Price WHERE ConstrID = ? ORDER BY MName;"), {QString::number(constrId)});
}

// The column order matters: libraryFiles and protoLibraryFileName read the sub-path at position 0
// and the library name at position 1. A prototype whose library name is not in ProtoLib yields no
// row because of the inner join.
const char *const kLibraryFileQuery =
    "SELECT ProtoLib.ProtoSubPath,Proto.ProtoLibName FROM Proto INNER JOIN ProtoLib ON ProtoLib.ProtoLibName = "
    "Proto.ProtoLibName WHERE Proto.ProtoID= ?;";

// The statement must return the sub-path first and the library name second, whatever its
// conditions are.
QStringList libraryFiles(const QString &sql, const QVariantList &values)
{
    QStringList files;
    QSqlQuery q = query(conn());
    if (!run(q, sql, values))
        return files;
    // The editor is told where the libraries are now, not where they were at start.
    const QString folder = currentFolder(QStringLiteral("ProtoPath"), protoPath());
    // The parts are joined with no separator added here, so the folder and the sub-path have to
    // bring their own. A library named Doors ends up as Doors.db.
    while (q.next())
        files << folder + folderPath(q.value(0).toString()) + q.value(1).toString() + QStringLiteral(".db");
    return files;
}
} // namespace

void setGuideConnection(const QString &connection) { lookupConnection(LookupFamily::Guides) = connection; }
QString guideConnection() { return conn(); }

bool isConstantName(const QString &name)
{
    // Both objects are built once and reused for each row of the script. K_1 and $x pass, 1K fails
    // on its first character, and class has a valid form but is refused as reserved. The reserved
    // check is case-sensitive, so Class is accepted.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    static const QStringList reserved = QStringLiteral(
        "break case catch class const continue debugger default delete do else enum export extends false finally for "
        "function if implements import in instanceof interface let new null package private protected public return "
        "static super switch this throw true try typeof var void while with yield").split(QLatin1Char(' '));
    return identifier.match(name).hasMatch() && !reserved.contains(name);
}

bool constantValue(const QVariant &stored, double *value)
{
    // Stored as typed: the text of the number, blanks around it aside.
    return storedReal(stored.toString(), -kMostReal, kMostReal, value) == StoredNumber::Read;
}

QString buildConstantsScript()
{
    QString script;
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT Name,Value FROM Constants;")))
        return script;
    // Declaring the same const twice is a syntax error that would stop the whole script, hence the
    // set of names already written.
    QSet<QString> names;
    while (q.next()) {
        const QString name = q.value(0).toString();
        double value = 0;
        if (!isConstantName(name) || !constantValue(q.value(1), &value) || names.contains(name))
            continue;
        // A name is taken only once its row has passed all checks. With rows A = "x" and A = "2",
        // the first is skipped without claiming A, and the script gets "const A = 2; ".
        names.insert(name);
        // The shortest form that reads back as the same double keeps full precision, where the
        // default six digits would round: 1234.5678 stays 1234.5678 instead of becoming 1234.57.
        script += QStringLiteral("const ") + name + QStringLiteral(" = ")
                  + QString::number(value, 'g', QLocale::FloatingPointShortest) + QStringLiteral("; ");
    }
    return script;
}

// Reading a module that has no row yet also inserts an empty one, because saveUserModule only
// updates and counts a missing row as failure. A load therefore comes before the first save of a
// module.
QByteArray loadUserModule(const int &moduleId)
{
    bool found = false;
    const QVariant data = firstValue(conn(), QStringLiteral("SELECT MacroData FROM UserModule WHERE UserModuleID = ?;"),
                                     {moduleId}, &found);
    if (found)
        return data.toByteArray();
    // Reached when no row was found; a row whose MacroData is NULL has already returned as an
    // empty array above.
    QSqlQuery q = query(conn());
    run(q, QStringLiteral("INSERT INTO UserModule(UserModuleID) VALUES(?);"), {moduleId});
    return QByteArray();
}

bool saveUserModule(const int &moduleId, const QByteArray &data)
{
    // The false argument fetches the connection without opening it when it is closed.
    QSqlDatabase db = QSqlDatabase::database(conn(), false);
    db.transaction();
    // The result outlives the inner block, whose end destroys the query. No statement of this
    // function is then still active on the connection when the commit or rollback runs.
    bool ok;
    {
        QSqlQuery q(db);
        ok = q.prepare(QStringLiteral("UPDATE UserModule SET MacroData = :aData WHERE UserModuleID = :aId;"));
        if (ok) {
            q.bindValue(QStringLiteral(":aData"), data);
            q.bindValue(QStringLiteral(":aId"), moduleId);
            // A module without its row is not stored: that is a failure too.
            ok = q.exec() && q.numRowsAffected() > 0;
        }
    }
    // A failed commit falls through to the same rollback and warning as a failed update, so true
    // means the data was committed.
    if (ok && db.commit())
        return true;
    db.rollback();
    brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка"), QStringLiteral("Не смогли записать пользовательские макросы."));
    return false;
}

QString protoSubPath(const QString &libName)
{
    return folderPath(text(QStringLiteral("SELECT ProtoSubPath FROM ProtoLib WHERE ProtoLibName = ?"), {libName}));
}

QString catalogLibraryName(const int &catalogId)
{
    return text(QStringLiteral("SELECT ProtoLib.ProtoLibName FROM Catalogs INNER JOIN ProtoLib ON ProtoLib.ProtoLibID = "
                               "Catalogs.PrototypeLibraryID WHERE Catalogs.CatalogID= ?;"),
                {catalogId});
}

QString protoLibraryName(const int &protoId)
{
    return text(QStringLiteral("SELECT Proto.ProtoLibName FROM Proto WHERE ProtoID= ?;"), {protoId});
}

// Goes from the material name to its price row, then to that row's unit. The result is 0 when a
// step finds nothing or the stored text is not a number; if several prices share the name, the
// inner SELECT supplies just one of them.
double unitsRoundingByMaterialName(const QString &name)
{
    return brv::storedRealOr(firstValue(conn(), QStringLiteral("SELECT Units.UnitsOkr FROM Units WHERE Units.UnitsID = "
                                                               "(SELECT Price.UnitsID FROM Price WHERE Price.MName = ?);"),
                                        {name}),
                             -brv::kMostReal, brv::kMostReal, 0);
}

double unitsRounding(const int &unitsId)
{
    return brv::storedRealOr(firstValue(conn(), QStringLiteral("SELECT UnitsOkr FROM Units WHERE UnitsID = ?;"), {unitsId}),
                             -brv::kMostReal, brv::kMostReal, 0);
}

QString priceUnitsId(const int &priceId)
{
    // The value of the last row returned.
    const QStringList all = texts(conn(), QStringLiteral("SELECT UnitsID FROM Price WHERE PriceID= ?;"), {priceId});
    // last() must not be called on an empty list, so an unknown price is answered first.
    return all.isEmpty() ? QString() : all.last();
}

QString priceMaterialName(const int &priceId)
{
    return text(QStringLiteral("SELECT MName FROM Price WHERE PriceID= ?;"), {priceId});
}

// Any int is accepted as stored; 0 stands for a missing price as well as for a value that cannot
// be read.
int priceVeneerFlag(const int &priceId)
{
    return brv::storedIntOr(firstValue(conn(), QStringLiteral("SELECT ShpFlag FROM Price WHERE PriceID= ?;"), {priceId}),
                            brv::kLeastInt, brv::kMostInt, 0);
}

QString protoName(const int &protoId)
{
    return text(QStringLiteral("SELECT ProtoName FROM Proto WHERE ProtoID= ?;"), {protoId});
}

bool isLibraryEmpty(const QString &libName)
{
    // Libraries are deleted on this answer: only a query that ran and found no prototype
    // makes a library empty, a failed one keeps it.
    QSqlQuery q = query(conn());
    // next() returns false both at the end of the rows and when stepping fails, so lastError() is
    // needed to tell an empty result from a broken read.
    return run(q, QStringLiteral("SELECT ProtoID FROM Proto WHERE ProtoLibName = ?;"), {libName}) && !q.next()
           && !q.lastError().isValid();
}

// An unknown library, a NULL and any number other than 1 all count as not shared. The catalogue
// queries below test the same column against '1', so the marker has to stay the same in both
// places.
bool isLibraryShared(const QString &libName)
{
    const QVariant share = firstValue(conn(), QStringLiteral("SELECT Share FROM ProtoLib WHERE ProtoLibName = ?;"), {libName});
    return !share.isNull() && share.toInt() == 1;
}

// Fills the three outputs in order and stops at the first lookup without a row. That output and
// the ones after it keep what the caller put in them, so they should be given starting values. If
// the unit is not found, for example, price and coeff are not looked up either.
void longPriceInfo(const int &lPriceId, QString &unitsName, QString &price, QString &coeff)
{
    const QString statements[3] = {
        QStringLiteral("SELECT Units.UnitsName FROM Units WHERE Units.UnitsID = (SELECT Price.UnitsID FROM Price WHERE "
                       "Price.PriceID = (SELECT LongsPrice.PriceID FROM LongsPrice WHERE LongsPrice.LPriceID = ?));"),
        QStringLiteral("SELECT Price FROM Price WHERE PriceID = (SELECT PriceID FROM LongsPrice WHERE LPriceID = ?);"),
        QStringLiteral("SELECT PMCoeff FROM LongsPrice WHERE LPriceID = ?;")};
    QString *outputs[3] = {&unitsName, &price, &coeff};
    for (int i = 0; i < 3; ++i) {
        bool found = false;
        const QVariant value = firstValue(conn(), statements[i], {lPriceId}, &found);
        if (!found)
            return;
        *outputs[i] = value.toString();
    }
}

// The outputs are written only when true is returned. Of several prices with the same name, the
// first row returned is used.
bool priceByMaterialName(const QString &name, QString &unitsId, QString &price)
{
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT Price,UnitsID FROM Price WHERE MName = ?;"), {name}) || !q.next())
        return false;
    price = q.value(0).toString();
    unitsId = q.value(1).toString();
    return true;
}

// The path is relative to the library folder; protoLibraryFiles runs the same query but puts the
// current folder in front.
QString protoLibraryFileName(const int &protoId)
{
    QSqlQuery q = query(conn());
    if (!run(q, QLatin1String(kLibraryFileQuery), {protoId}) || !q.next())
        return QString();
    return folderPath(q.value(0).toString()) + q.value(1).toString() + QStringLiteral(".db");
}

// The folder is put in front unchanged, so it must already end with a separator.
QString protoMacroFile(const int &protoId, QString folder)
{
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT Proto.ProtoDMacro,ProtoLib.ProtoSubPath FROM Proto INNER JOIN ProtoLib ON "
                               "ProtoLib.ProtoLibName = Proto.ProtoLibName WHERE Proto.ProtoID= ?;"),
             {protoId})
        || !q.next())
        return QString();
    const QString macro = q.value(0).toString();
    // Without this test a prototype that has no macro would get a path ending in a bare ".smac".
    if (macro.isEmpty())
        return QString();
    return folder + folderPath(q.value(1).toString()) + macro + QStringLiteral(".smac");
}

// Relative like protoLibraryFileName, but with the picture's name taken as stored, its extension
// included. An empty ProtoPic leaves just the sub-path.
QString protoPicturePath(const int &protoId)
{
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT ProtoLib.ProtoSubPath,Proto.ProtoPic FROM Proto INNER JOIN ProtoLib ON "
                               "ProtoLib.ProtoLibName = Proto.ProtoLibName WHERE ProtoID= ?;"),
             {protoId})
        || !q.next())
        return QString();
    return folderPath(q.value(0).toString()) + q.value(1).toString();
}

QStringList protoLibraryFiles(const int &protoId)
{
    return libraryFiles(QLatin1String(kLibraryFileQuery), {protoId});
}

// A library that is both the catalogue's own and shared meets the OR as a single row, so it is not
// repeated. For an unknown catalogue the inner SELECT is NULL and only the shared libraries
// remain.
QStringList catalogLibraryFiles(const int &catalogId)
{
    // Each library once, in library order: the catalogue's own and every shared one.
    return libraryFiles(QStringLiteral("SELECT ProtoSubPath,ProtoLibName FROM ProtoLib WHERE ProtoLibID = (SELECT "
                                       "PrototypeLibraryID FROM Catalogs WHERE CatalogID = ?) OR Share = '1' ORDER BY "
                                       "ProtoLibSort;"),
                        {catalogId});
}

QStringList viewIds()
{
    return texts(conn(), QStringLiteral("SELECT ViewID FROM Views ORDER BY Srt;"));
}

// This list has no ORDER BY, so its order is whatever the database returns.
QList<IdName> unitsItems() { return list(QStringLiteral("SELECT UnitsID,UnitsName FROM Units")); }
QList<IdName> materialsItems() { return list(QStringLiteral("SELECT MaterialID,Name FROM Materials ORDER BY Name")); }
QList<IdName> texnicsItems() { return list(QStringLiteral("SELECT TexID,TexType FROM Texnics ORDER BY TSort")); }
QList<IdName> longsItems() { return list(QStringLiteral("SELECT LongID,LongsName FROM Longs ORDER BY SortLong")); }
QList<IdName> processingTypeItems()
{
    return list(QStringLiteral("SELECT ProcessingTypeID,Name FROM ProcessingTypes ORDER BY Sort;"));
}
QList<IdName> processingBaseItems(const QString &typeId)
{
    return list(QStringLiteral("SELECT ProcessingBaseID, Name FROM ProcessingBase WHERE ProcessingTypeID=?;"), {typeId});
}
// These lists differ only in the ConstrID they ask for. The parameter lists below use the same
// numbers as text, 1 for parts, 4 for size types and 2 for fittings, so a change to one set must
// be made in the other.
QList<IdName> processingPriceItems() { return pricesOfPurpose(3); }
QList<IdName> partPriceItems() { return pricesOfPurpose(1); }
QList<IdName> sizeTypePriceItems() { return pricesOfPurpose(4); }
QList<IdName> fittingPriceItems() { return pricesOfPurpose(2); }
QList<IdName> accessoryPriceItems() { return pricesOfPurpose(5); }

// Starts from the prices, so only materials with at least one price of this purpose appear.
// Grouping reduces three prices of one material to one entry, and the inner join drops prices
// whose material does not exist.
QList<IdName> materialTypeItems(const QString &constrId)
{
    return list(QStringLiteral("SELECT Price.MatID, Materials.Name FROM Price INNER JOIN Materials ON Price.MatID = "
                               "Materials.MaterialID WHERE Price.ConstrID=? GROUP BY Price.MatID, Materials.Name;"),
                {constrId});
}

// The id of each entry is the parameter value itself and not a row key; TValue is the text that
// goes with it.
QList<IdName> paramValueItems(const int &parId)
{
    return list(QStringLiteral("SELECT Value, TValue FROM ProtoParSubst WHERE ParID=? ORDER BY SubstSort;"), {parId});
}

QList<IdName> libPartParamItems(const QString &libName) { return list(QLatin1String(kLibParams), {libName, QStringLiteral("1")}); }
QList<IdName> protoPartParamItems(const int &protoId) { return list(QLatin1String(kProtoParams), {protoId, QStringLiteral("1")}); }
QList<IdName> libSizeTypeParamItems(const QString &libName) { return list(QLatin1String(kLibParams), {libName, QStringLiteral("4")}); }
QList<IdName> protoSizeTypeParamItems(const int &protoId) { return list(QLatin1String(kProtoParams), {protoId, QStringLiteral("4")}); }
QList<IdName> libFittingParamItems(const QString &libName) { return list(QLatin1String(kLibParams), {libName, QStringLiteral("2")}); }
QList<IdName> protoFittingParamItems(const int &protoId) { return list(QLatin1String(kProtoParams), {protoId, QStringLiteral("2")}); }

// Runs one price query per material connected to the parameter and appends the results, so names
// are sorted within a material but not across the list. If the first material has Oak and Pine and
// the second has Ash, the result is Oak, Pine, Ash. A parameter with no connected material gives
// an empty list.
QList<IdName> paramPriceItems(const int &libParamId)
{
    QList<IdName> result;
    const QStringList materials =
        texts(conn(), QStringLiteral("SELECT MaterialID FROM ProtoLibParamMatConnect WHERE ProtoLibParamID = ?"), {libParamId});
    for (const QString &material : materials)
        result += list(QStringLiteral("SELECT PriceID,MName FROM Price WHERE MatID=? ORDER BY MName;"), {material});
    return result;
}

QList<IdName> catalogModificationItems(const QString &modeId, const int &catalogId)
{
    return list(QStringLiteral("SELECT CatalogModificationsID, Name FROM CatalogModifications WHERE CatalogItemsModeID=? AND "
                               "CatalogID=? ORDER BY Sort;"),
                {modeId, catalogId});
}

QList<IdName> catalogItems() { return list(QStringLiteral("SELECT CatalogID,Name FROM Catalogs ORDER BY Sort;")); }

// Takes prototypes whose library belongs to the catalogue, or whose library is shared. The join to
// ProtoLib is there for ProtoLibSort, which keeps prototypes of one library together before
// ProtoSort orders them within it.
QList<IdName> catalogProtoItems(const int &catalogId)
{
    return list(QStringLiteral("SELECT ProtoID,ProtoName FROM Proto INNER JOIN ProtoLib ON ProtoLib.ProtoLibName = "
                               "Proto.ProtoLibName WHERE (SELECT Catalogs.PrototypeLibraryID FROM Catalogs WHERE "
                               "Catalogs.CatalogID=?) = (SELECT ProtoLib.ProtoLibID FROM ProtoLib WHERE ProtoLib.ProtoLibName = "
                               "Proto.ProtoLibName) OR ProtoID IN (SELECT ProtoID FROM Proto WHERE ProtoLibName IN (SELECT "
                               "ProtoLibName FROM ProtoLib WHERE Share = '1')) ORDER BY ProtoLibSort,ProtoSort;"),
                {catalogId});
}

// Top is compared first, so SortItem only orders products with an equal Top.
QList<IdName> catalogProductItems(const int &catalogId)
{
    return list(QStringLiteral("SELECT CatalogItemsID, ItemName FROM CatalogItems WHERE CatalogID = ? ORDER BY Top, SortItem;"),
                {catalogId});
}

// The name comes from an inner SELECT instead of a join, so a row whose price is gone is still
// listed, with a NULL name. The "=" before the LongsProf SELECT means that the prices of a single
// profile are returned, even if several rows there carry the LongID.
QList<IdName> longPriceItems(const int &longId)
{
    return list(QStringLiteral("SELECT LPriceID, (SELECT MName FROM Price WHERE Price.PriceID = LongsPrice.PriceID) AS MName "
                               "FROM LongsPrice WHERE LongsPrice.LongsProfID = (SELECT LongsProf.LongsProfID FROM LongsProf "
                               "WHERE LongsProf.LongID = ?)"),
                {longId});
}

// The id is ProtoLibID, while lookups such as isLibraryEmpty and protoSubPath take ProtoLibName,
// which is the label here.
QList<IdName> protoLibraryItems() { return list(QStringLiteral("SELECT ProtoLibID,ProtoLibName FROM ProtoLib ORDER BY ProtoLibSort;")); }
// The id matches the CatalogItemsModeID that catalogModificationItems filters by.
QList<IdName> catalogModeItems() { return list(QStringLiteral("SELECT CatalogItemsModeID,Name FROM CatalogItemsMode ORDER BY SortMode;")); }

} // namespace brv
