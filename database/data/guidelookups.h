#pragma once
#include "common/idname.h"

#include <QByteArray>
#include <QStringList>

namespace brv {

// Lookups in the guide database on the connection set here. A failed or empty query gives
// the function's default (empty text, 0, false, empty list) and shows nothing.
void setGuideConnection(const QString &connection);
QString guideConnection();

// The constants script: "const Name = Value; " for every row of Constants that formulas can
// use, in the database's order. A row whose name is no identifier of the script language (or
// a reserved word, or a name taken by an earlier row) or whose value is no number is left out,
// so that one wrong row cannot stop the whole script.
QString buildConstantsScript();
// A name the script language takes for a constant.
bool isConstantName(const QString &name);
// A constant's stored value as formulas take it: a finite number, read through the
// stored-number gate; false for anything else (the constant is then unusable).
bool constantValue(const QVariant &stored, double *value);
QByteArray loadUserModule(const int &moduleId);
bool saveUserModule(const int &moduleId, const QByteArray &data);

QString protoSubPath(const QString &libName);
QString catalogLibraryName(const int &catalogId);
QString protoLibraryName(const int &protoId);
double unitsRoundingByMaterialName(const QString &name);
double unitsRounding(const int &unitsId);
QString priceUnitsId(const int &priceId);
QString priceMaterialName(const int &priceId);
int priceVeneerFlag(const int &priceId);
QString protoName(const int &protoId);
// True only when the query ran and no prototype carries the name; a failed query (no
// connection, no Proto table) answers false, so nothing is deleted on a guess.
bool isLibraryEmpty(const QString &libName);
bool isLibraryShared(const QString &libName);

void longPriceInfo(const int &lPriceId, QString &unitsName, QString &price, QString &coeff);
bool priceByMaterialName(const QString &name, QString &unitsId, QString &price);

QString protoLibraryFileName(const int &protoId);
QString protoMacroFile(const int &protoId, QString folder);
QString protoPicturePath(const int &protoId);
QStringList protoLibraryFiles(const int &protoId);
QStringList catalogLibraryFiles(const int &catalogId);

QStringList viewIds();

QList<IdName> unitsItems();
QList<IdName> materialsItems();
QList<IdName> texnicsItems();
QList<IdName> longsItems();
QList<IdName> processingTypeItems();
QList<IdName> processingBaseItems(const QString &typeId);
QList<IdName> processingPriceItems();
QList<IdName> partPriceItems();
QList<IdName> sizeTypePriceItems();
QList<IdName> fittingPriceItems();
QList<IdName> accessoryPriceItems();
QList<IdName> materialTypeItems(const QString &constrId);
QList<IdName> paramValueItems(const int &parId);
QList<IdName> libPartParamItems(const QString &libName);
QList<IdName> protoPartParamItems(const int &protoId);
QList<IdName> libSizeTypeParamItems(const QString &libName);
QList<IdName> protoSizeTypeParamItems(const int &protoId);
QList<IdName> libFittingParamItems(const QString &libName);
QList<IdName> protoFittingParamItems(const int &protoId);
QList<IdName> paramPriceItems(const int &libParamId);
QList<IdName> catalogModificationItems(const QString &modeId, const int &catalogId);
QList<IdName> catalogItems();
QList<IdName> catalogProtoItems(const int &catalogId);
QList<IdName> catalogProductItems(const int &catalogId);
QList<IdName> longPriceItems(const int &longId);
QList<IdName> protoLibraryItems();
QList<IdName> catalogModeItems();

} // namespace brv
