/*
 * Edits two linked tables in one window, the lower one listing the rows that belong to the current
 * row of the upper one. The constructor creates the widgets and actions, describes both tables as
 * specs for setupTables, and then adjusts the delegate, model and connections which that call sets
 * up. Two base connections give way to slots that first ask usersOfPricesOf whether a profile's
 * price rows are in use, and pass the work on to the base when they find no users.
 */
#include "database/prices/flongsprof.h"
#include "tablekit/windowfit.h"

#include "database/app/formplacement.h"
#include "database/app/formwidgets.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/keyreferences.h"
#include "database/prices/guideeditors.h"
#include "database/app/tablerows.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace brv {

namespace {

// Both numbers are positions in the SELECT of LongsProf, counted from 0: ProfFile is 7, Mark1 is
// 8, NstFile is 11 and Mark2 is 12. Moving a field in that SELECT shifts them, together with the
// column numbers used throughout the spec.
const int kFirstMarker = 8;
const int kSecondMarker = 12;
const QString kMarker = QStringLiteral("...");

} // namespace

FLongsProf::FLongsProf()
{
    buildForm();
    setWindowFlag(Qt::Window);
    placeInScreenCentre(this);

    // The two marker columns carry no data: the SELECT gives them, and the UPDATE never names them.
    ReferenceTableSpec profiles;
    profiles.table = QStringLiteral("LongsProf");
    profiles.keyField = QStringLiteral("LongsProfID");
    profiles.selectSql = QStringLiteral("SELECT LongsProfID,LongID,ProfName,MaxLen,Vrez,LLen,DLen,ProfFile,NULL AS Mark1,"
                                        "ProfX,ProfY,NstFile,NULL AS Mark2 FROM LongsProf ORDER BY LongsProfID;");
    profiles.updateFields = QStringList{QStringLiteral("LongID"),  QStringLiteral("ProfName"), QStringLiteral("MaxLen"),
                                        QStringLiteral("Vrez"),    QStringLiteral("LLen"),     QStringLiteral("DLen"),
                                        QStringLiteral("ProfFile"), QStringLiteral("ProfX"),   QStringLiteral("ProfY"),
                                        QStringLiteral("NstFile")};
    profiles.headers = {{1, QStringLiteral("Используется для")}, {2, QStringLiteral("Тип профиля")},
                        {3, QStringLiteral("Макс.дл.")},         {4, QStringLiteral("Врезка")},
                        {5, QStringLiteral("Если >")},           {6, QStringLiteral("Удлинять")},
                        {7, QStringLiteral("Файл профиля")},     {kFirstMarker, QString()},
                        {9, QStringLiteral("X профиля")},        {10, QStringLiteral("Y профиля")},
                        {11, QStringLiteral("Угловое покрытие")}, {kSecondMarker, QString()}};
    // The key in column 0 and the two markers are left out, so the columns that can be typed match
    // the ten fields of updateFields.
    profiles.editableColumns = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};
    profiles.editorKinds = {{1, EditorKind::Choice}, {3, EditorKind::Integer}, {4, EditorKind::Integer}, {5, EditorKind::Integer}, {6, EditorKind::Integer}, {kFirstMarker, EditorKind::Caption}, {9, EditorKind::Real}, {10, EditorKind::Real}, {kSecondMarker, EditorKind::Caption}};
    profiles.alignment = {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {9, 1}, {10, 1}, {kFirstMarker, 2}, {kSecondMarker, 2}};
    profiles.emptySkipColumns = {kFirstMarker, kSecondMarker};
    profiles.nameColumn = 2;

    ReferenceTableSpec prices;
    prices.table = QStringLiteral("LongsPrice");
    prices.keyField = QStringLiteral("LPriceID");
    prices.linkField = QStringLiteral("LongsProfID");
    prices.selectSql = QStringLiteral("SELECT LPriceID,LongsProfID,PriceID,UnitsID,LPrice,PMCoeff FROM LongsPrice WHERE LongsProfID='%1' ORDER BY LPriceID;");
    // UnitsID is written although column 3 is not editable, so the unit is stored with the row
    // without being typed.
    prices.updateFields = QStringList{QStringLiteral("PriceID"), QStringLiteral("UnitsID"), QStringLiteral("LPrice"),
                                      QStringLiteral("PMCoeff")};
    prices.headers = {{0, QStringLiteral("ID")},      {2, QStringLiteral("Конкретный материал")},
                      {3, QStringLiteral("Ед.изм.")}, {4, QStringLiteral("Цена (у.е.)")},
                      {5, QStringLiteral("Перевод из п.м.")}};
    prices.editableColumns = {2, 4, 5};
    prices.editorKinds = {{2, EditorKind::Choice}, {4, EditorKind::Money}, {5, EditorKind::Real}};
    // A conversion of 0 would make every length of the material, and its sum, 0.
    prices.numberRanges = {{5, brv::NumberRange::real(0, brv::kMostTypedValue, brv::kAnyDecimals).orEmpty().butMinimum()}};
    prices.alignment = {{4, 1}, {5, 1}};
    prices.keyVisible = true;
    prices.hiddenColumns = {1};
    // The owner's key and the unit, which is never typed here, do not make a row.
    prices.emptySkipColumns = {1, 3};
    prices.nameColumn = 2;

    // The lines below depend on this call: they use the delegate and model of the master table,
    // and the disconnects need the base's connections to be in place.
    setupTables(profiles, prices, QStringLiteral("Были внесены изменения в Справочник длинномеров.\nСохранить их?"),
                LongsProf, LongsPrice, Close, deleteProfAction, deletePriceAction);
    UniversalDelegate *delegate = masterTable()->delegate();
    // Mark1 and Mark2 come from the database as NULL, so their text is set on the delegate and not
    // in the data.
    delegate->columnTexts.insert(kFirstMarker, kMarker);
    delegate->columnTexts.insert(kSecondMarker, kMarker);
    fillLongsTypes();
    LongsProf->horizontalHeader()->setStretchLastSection(true);
    brv::fitColumnsToContents(LongsProf);

    // Emptying a profile whose prices orders use, and deleting it, are refused here first.
    disconnect(delegate, &UniversalDelegate::valueChanged, this, &MasterDetailDialog::nowEditedMaster);
    // Were the base slot left connected as well, it would act on the edit regardless of the check
    // here. The same goes for the delete action below.
    connect(delegate, &UniversalDelegate::valueChanged, this, &FLongsProf::nowEditingOfProf);
    disconnect(deleteProfAction, &QAction::triggered, this, &MasterDetailDialog::deleteMasterRow);
    connect(deleteProfAction, &QAction::triggered, this, &FLongsProf::deleteProfRow);

    for (QAction *action : {copyProfAction, pasteProfAction})
        LongsProf->verticalHeader()->addAction(action);
    connect(copyProfAction, &QAction::triggered, this, &FLongsProf::copyProfRow);
    connect(pasteProfAction, &QAction::triggered, this, &FLongsProf::pasteProfRow);
    connect(LongsType, &QPushButton::clicked, this, &FLongsProf::setLongsType);
}

FLongsProf::~FLongsProf() = default;

void FLongsProf::buildForm()
{
    setFormLook(this, QStringLiteral("FLongsProf"), QStringLiteral("Длинномеры"), QSize(752, 481));
    LongsType = namedButton(QStringLiteral("LongsType"), QStringLiteral("Перечень длинномеров"), this);
    Close = namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    Close->setDefault(true);
    LongsProf = new QTableView(this);
    LongsProf->setObjectName(QStringLiteral("LongsProf"));
    LongsPrice = new QTableView(this);
    LongsPrice->setObjectName(QStringLiteral("LongsPrice"));
    for (QTableView *view : {LongsProf, LongsPrice})
        ReferenceTableDialog::styleTableView(view);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(LongsType);
    buttons->addWidget(Close);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(LongsPrice, 2);
    bottom->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(LongsProf);
    layout->addLayout(bottom);

    deleteProfAction = namedAction(QStringLiteral("deleteProfAction"), QStringLiteral("&Удалить запись"), this);
    copyProfAction = namedAction(QStringLiteral("copyProfAction"), QStringLiteral("&Копировать запись"), this,
                                 QKeySequence(QStringLiteral("Ctrl+C")));
    pasteProfAction = namedAction(QStringLiteral("pasteProfAction"), QStringLiteral("&Вставить запись"), this,
                                  QKeySequence(QStringLiteral("Ctrl+V")));
    deletePriceAction = namedAction(QStringLiteral("deletePriceAction"), QStringLiteral("&Удалить запись"), this);
    for (QAction *action : {deleteProfAction, copyProfAction, pasteProfAction, deletePriceAction})
        action->setStatusTip(QStringLiteral("Deletes the current Row"));
}

// Works on the table passed in. The materials are asked for again on each call, and the number
// that setColumnItems returns is kept as the width of column 2.
void FLongsProf::detailLoaded(ReferenceTable *table)
{
    MyModel *model = table->model();
    model->columnWidths.insert(2, table->delegate()->setColumnItems(2, partPriceItems()));
    model->columnWidths.insert(4, 70);
}

// The stored LongID values stay as they are and only the names offered for them are renewed, so
// the viewport is told to repaint.
void FLongsProf::fillLongsTypes()
{
    masterTable()->model()->columnWidths.insert(1, masterTable()->delegate()->setColumnItems(1, longsItems()));
    LongsProf->viewport()->update();
}

void FLongsProf::setLongsType()
{
    // exec returns once the editor is closed, so the kinds are read again after the user has
    // finished with them. The dialog has no parent to free it, hence deleteLater.
    auto *kinds = new FLongs;
    kinds->exec();
    kinds->deleteLater();
    fillLongsTypes();
}

// Reads the keys of the profile's price rows and gathers what keyUsers reports for each. A name is
// kept once, where it is first met: if one price row gives A and B and the next gives B and C, the
// result is A, B, C.
QStringList FLongsProf::usersOfPricesOf(const QString &profileKey) const
{
    QStringList users;
    // A profile not yet saved has no stored price rows to look up, so the database is not asked.
    if (profileKey.isEmpty() || masterTable()->isUnsaved(profileKey))
        return users;
    QSqlQuery query(QSqlDatabase::database(settingsDbPath(), false));
    query.prepare(QStringLiteral("SELECT LPriceID FROM LongsPrice WHERE LongsProfID = ?;"));
    query.addBindValue(profileKey);
    if (!query.exec())
        return users;
    while (query.next()) {
        for (const QString &user : keyUsers(settingsDbPath(), QStringLiteral("LongsPrice"), query.value(0).toString())) {
            if (!users.contains(user))
                users << user;
        }
    }
    return users;
}

// Stands between the delegate's valueChanged and the base's nowEditedMaster. The cheap tests come
// first, so the database is queried only when a cell of the last stored row has been emptied, not
// at ordinary edits.
void FLongsProf::nowEditingOfProf(const QString &text)
{
    const QModelIndex current = LongsProf->currentIndex();
    // The model's last row is not a stored one: with 6 rows, numbered 0 to 5, the last stored row
    // is 4.
    const int lastStored = masterTable()->model()->rowCount() - 2;
    // The row stays, with the cell emptied, while orders use its prices.
    if (text.isEmpty() && current.row() == lastStored
        && !usersOfPricesOf(masterTable()->keyOfRow(current.row())).isEmpty())
        return;
    nowEditedMaster(text);
}

// Goes through the whole selection before anything is deleted, so the outcome is all or nothing:
// with three profiles selected and one found in use, none is deleted and the message names that
// one.
void FLongsProf::deleteProfRow()
{
    QStringList used;
    for (int row : wholeSelectedRows(LongsProf)) {
        if (row >= masterTable()->model()->rowCount() - 1)
            continue;
        const QStringList users = usersOfPricesOf(masterTable()->keyOfRow(row));
        if (!users.isEmpty()) {
            // Column 2 is the profile name. Both texts go into one arg call, so a %2 inside a name
            // is not taken for a placeholder.
            used << QStringLiteral("«%1» (%2)")
                        .arg(masterTable()->model()->data(masterTable()->model()->index(row, 2), Qt::DisplayRole).toString(),
                             users.join(QStringLiteral(", ")));
        }
    }
    if (!used.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Удаление невозможно"),
                             QStringLiteral("Эти записи используются и не могут быть удалены:\n%1")
                                 .arg(used.join(QLatin1Char('\n'))),
                             QMessageBox::Ok);
        return;
    }
    deleteMasterRow();
}

void FLongsProf::copyProfRow()
{
    copySelectedRows(LongsProf);
}

void FLongsProf::pasteProfRow()
{
    pasteRows(masterTable(), LongsProf);
}

} // namespace brv
