// The order table (modifications and parameters) and the page switch of the item area.
#include "database/orders/fcustom.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/queryhelpers.h"
#include "database/data/textutils.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>

namespace {

QString cellText(MyModel *model, int row, int column)
{
    return model->data(model->index(row, column), Qt::EditRole).toString();
}

bool hasId(const QList<IdName> &items, int id)
{
    for (const IdName &item : items) {
        if (item.id == id)
            return true;
    }
    return false;
}

} // namespace

void FCustom::groupChangeModeUpdate()
{
    QPushButton *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    button->setChecked(true);
    const int mode = button->objectName() == QLatin1String("Swp1") ? 1 : 2;
    if (mode == paramMode)
        return;
    const int old = paramMode;
    paramMode = mode;
    (old == 1 ? Swp1 : Swp2)->setChecked(false);
    loadParamTable(old);
}

void FCustom::loadParamTable(const int &previousMode)
{
    if (!m_tablesReady)
        return;
    if (previousMode != 0) {
        saveParamTable(previousMode);
        paramModel->columnWidths.clear();
    }
    int catalog = 0;
    m_paramCatalogValid = currentCatalog(catalog);
    m_paramCatalogId = catalog;
    const QString k = m_paramCatalogValid ? QString::number(catalog) : QString();
    const QSqlDatabase db = QSqlDatabase::database(brv::settingsDbPath());

    if (paramMode == 1) {
        paramModel->setQuery(
            QStringLiteral("SELECT DISTINCT CatalogModifications.CatalogItemsModeID,CatalogItemsMode.Name FROM "
                           "CatalogModifications INNER JOIN CatalogItemsMode ON CatalogModifications.CatalogItemsModeID = "
                           "CatalogItemsMode.CatalogItemsModeID WHERE CatalogID= '%1' ORDER BY CatalogItemsMode.SortMode;")
                .arg(k),
            db);
        paramModel->insertColumns(2, 1);
        paramModel->editableColumns.insert(2);
        paramModel->setHeaderData(1, Qt::Horizontal, QStringLiteral("Модификации"));
        paramModel->setHeaderData(2, Qt::Horizontal, QStringLiteral("Конкретно"));
        tableSf2->hideColumn(0);
        for (int row = 0; row < paramModel->rowCount(); ++row) {
            const QString group = cellText(paramModel, row, 0);
            const QList<IdName> variants = brv::catalogModificationItems(group, catalog);
            const QModelIndex cell = paramModel->index(row, 2);
            paramDelegate->cellKinds.insert(cell, 3);
            paramModel->expandColumnWidth(2, paramDelegate->setCellValueList(cell, variants));
            // The stored choice of this catalogue only: another catalogue may share the group.
            const int stored = brv::detail::firstValue(brv::settingsDbPath(),
                                                       QStringLiteral("SELECT ModVarID FROM CustomerModGr WHERE CustomID = ? "
                                                                      "AND CatalogID = ? AND ModGrID = ?;"),
                                                       {customId, k, group})
                                   .toInt();
            if (!variants.isEmpty())
                paramModel->setData(cell, hasId(variants, stored) ? stored : variants.first().id);
        }
    } else {
        paramModel->setQuery(QStringLiteral("SELECT ProtoLibParamID,Name FROM ProtoLibParam WHERE ProtoLibID = (SELECT "
                                            "PrototypeLibraryID FROM Catalogs WHERE CatalogID = '%1') ORDER BY Sort")
                                 .arg(k),
                             db);
        paramModel->insertColumns(2, 1);
        paramModel->editableColumns.insert(2);
        paramModel->setHeaderData(1, Qt::Horizontal, QStringLiteral("Параметр"));
        paramModel->setHeaderData(2, Qt::Horizontal, QStringLiteral("Значение"));
        for (int row = 0; row < paramModel->rowCount(); ++row) {
            const int parameter = cellText(paramModel, row, 0).toInt();
            const QList<IdName> materials = brv::paramPriceItems(parameter);
            const QModelIndex cell = paramModel->index(row, 2);
            paramDelegate->cellKinds.insert(cell, 3);
            paramModel->expandColumnWidth(2, paramDelegate->setCellValueList(cell, materials));
            const QString stored = brv::orderParamPriceId(customId, parameter);
            if (!stored.isEmpty())
                paramModel->setData(cell, stored);
            else if (!materials.isEmpty())
                paramModel->setData(cell, materials.first().id);
        }
        const QList<IdName> types = brv::processingTypeItems();
        for (int k = 1; k <= types.size(); ++k) {
            const int c = k + 2;
            const IdName &type = types.at(k - 1);
            paramModel->insertColumns(c, 1);
            paramDelegate->columnKinds.insert(c, 3);
            paramModel->columnWidths.insert(
                c, paramDelegate->setColumnItems(c, brv::processingBaseItems(QString::number(type.id))));
            paramModel->editableColumns.insert(c);
            paramModel->setHeaderData(c, Qt::Horizontal, type.name);
            for (int row = 0; row < paramModel->rowCount(); ++row) {
                const QString stored = brv::orderParamField(customId, cellText(paramModel, row, 0).toInt(),
                                                            QStringLiteral("CB%1").arg(k));
                if (!stored.isEmpty())
                    paramModel->setData(paramModel->index(row, c), stored);
            }
        }
        tableSf2->hideColumn(0);
    }
    // What loading put into the cells is no edit of the user's.
    paramModel->changed = false;
    m_paramLoaded = paramModel->editCache;
    tableSf2->resizeColumnsToContents();
}

void FCustom::saveParamTable(const int &mode)
{
    if (!m_tablesReady)
        return;
    if (paramModel->changed || paramModel->editCache != m_paramLoaded) {
        QStringList batch;
        if (mode == 1) {
            // The rows belong to the catalogue the table was loaded for, whatever is chosen now.
            const QString k = m_paramCatalogValid ? QString::number(m_paramCatalogId) : QString();
            batch << QStringLiteral("DELETE FROM CustomerModGr WHERE CustomID = '%1' AND CatalogID = '%2'").arg(customId, k);
            for (int row = 0; row < paramModel->rowCount(); ++row) {
                batch << QStringLiteral("INSERT INTO CustomerModGr (CustomID,CatalogID,ModGrID,ModVarID) "
                                        "VALUES('%1','%2','%3','%4')")
                             .arg(customId, k, cellText(paramModel, row, 0), cellText(paramModel, row, 2));
            }
        } else {
            batch << QStringLiteral("DELETE FROM CustomerNsPars WHERE CustomID = '%1'").arg(customId);
            for (int row = 0; row < paramModel->rowCount(); ++row) {
                QStringList values = {customId, cellText(paramModel, row, 0), cellText(paramModel, row, 2)};
                for (int c = 3; c <= 12; ++c)
                    values << (c < paramModel->columnCount() ? cellText(paramModel, row, c) : QString());
                batch << brv::fillTemplate(
                    QStringLiteral("INSERT INTO CustomerNsPars (CustomID,PLParID,PriceID,CB1,CB2,CB3,CB4,CB5,CB6,CB7,"
                                   "CB8,CB9,CB10) VALUES('%1','%2','%3','%4','%5','%6','%7','%8','%9','%10','%11',"
                                   "'%12','%13')"),
                    values);
            }
        }
        brv::execSqlBatch(batch, brv::settingsDbPath());
    }
    paramModel->editCache.clear();
    paramModel->changed = false;
    paramModel->clear();
    paramDelegate->clearSettings();
    m_paramLoaded.clear();
}

void FCustom::groupSwUpdate()
{
    QPushButton *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    button->setChecked(true);
    const int page = pageButtons.indexOf(button) + 1;
    if (page == itemPage)
        return;
    const int old = itemPage;
    itemPage = page;
    pageButtons.at(old - 1)->setChecked(false);
    loadItemTable(old);
}

void FCustom::loadItemTable(const int &previousPage)
{
    if (!m_tablesReady)
        return;
    if (previousPage != 0)
        saveItemTable(previousPage);
    const bool sums = itemPage == 6;
    if (sums) {
        recalcAll();
        showSums();
    }
    tableSf1->setVisible(!sums);
    for (int i = 0; i < grl1->count(); ++i) {
        if (QWidget *w = grl1->itemAt(i)->widget())
            w->setVisible(sums);
    }
}

void FCustom::saveItemTable(const int &page)
{
    Q_UNUSED(page)
    if (!m_tablesReady)
        return;
    if (!pendingRowStatements.isEmpty()) {
        brv::execSqlBatch(pendingRowStatements, brv::settingsDbPath());
        pendingRowStatements.clear();
    }
    itemModel->editCache.clear();
    itemModel->changed = false;
}

void FCustom::FunctionElemClicked()
{
}

void FCustom::nowEditing(const QString &text)
{
    Q_UNUSED(text)
}

void FCustom::cellChangedOfSomeTable(QWidget *editor)
{
    Q_UNUSED(editor)
}
