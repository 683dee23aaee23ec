#include "database/orders/fcustomslist.h"
#include "database/orders/fcustom.h"

#include "database/app/formwidgets.h"
#include "database/data/globals.h"
#include "database/data/ordersaccess.h"
#include "database/data/guidelookups.h"
#include "database/data/textutils.h"
#include "database/prototypes/formplacement.h"
#include "database/reports/pictures.h"
#include "tablekit/ffinddialog.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char *const kListColumns =
    "SELECT CustomID,0 AS Ch,CustNum,CustDate,Customer,CustName, (PServis+PDidid+PLongs+PAccess+PTexnics) AS PCustom,"
    "PServis,Discount,((PServis+PDidid+PLongs+PAccess+PTexnics)*(1-Discount/100)) AS PDiscount,PredDate,PredSum,"
    "Saloon,Operator FROM Customers";

QString listSql()
{
    return QString::fromLatin1(kListColumns)
           + QStringLiteral(" ORDER BY substr(CustDate,7,4) DESC, substr(CustDate,4,2) DESC, substr(CustDate,1,2) DESC, "
                            "CustNum DESC;");
}

QSqlDatabase mainConnection()
{
    return QSqlDatabase::database(brv::settingsDbPath(), false);
}

// The picture of a view of an order: the first of .jpg, .svg and .png that exists.
QString viewPicture(const QString &view, const QString &customId)
{
    const QString base = brv::custPrjPath() + view + QLatin1Char('_') + customId;
    for (const char *suffix : {".jpg", ".svg", ".png"}) {
        if (QFile::exists(base + QLatin1String(suffix)))
            return base + QLatin1String(suffix);
    }
    return QString();
}

// The columns the list writes back, with the order's fields they hold.
const QList<QPair<int, const char *>> &storedColumns()
{
    static const QList<QPair<int, const char *>> columns{
        {2, "CustNum"}, {3, "CustDate"}, {4, "Customer"}, {5, "CustName"},
        {10, "PredDate"}, {11, "PredSum"}, {12, "Saloon"}, {13, "Operator"}};
    return columns;
}

} // namespace

QStringList orderFiles(const QString &customId)
{
    const QString folder = brv::custPrjPath();
    QStringList files;
    if (QFile::exists(folder + customId + QStringLiteral(".xml")))
        files << customId + QStringLiteral(".xml");
    for (const QString &view : brv::viewIds()) {
        const QString picture = viewPicture(view, customId);
        if (!picture.isEmpty())
            files << picture.mid(folder.size());
    }
    for (const QString &drawing : brv::orderDrawingFiles(customId)) {
        if (QFile::exists(folder + drawing))
            files << drawing;
    }
    return files;
}

FCustomsList::FCustomsList() : QDialog(nullptr)
{
    buildForm();
    setWindowFlags(Qt::Window);
    brv::placeInScreenCentre(this);
    if (brv::windowState(brv::WindowCustomsList) == Qt::WindowMaximized)
        setWindowState(Qt::WindowMaximized);

    m_model = new MyModel;
    for (int c = 0; c <= 13; ++c)
        m_model->editableColumns.insert(c);
    m_model->columnAlignment.insert(1, 2);
    loadList();
    const QStringList headers{QString(), QStringLiteral("Выб."), QStringLiteral("№"), QStringLiteral("Дата"),
                              QStringLiteral("Покупатель"), QStringLiteral("Проект"), QStringLiteral("Стоим. (у.е.)"),
                              QStringLiteral("В т.ч. ст. услуг (у.е.)"), QStringLiteral("Скидка(%)"),
                              QStringLiteral("Ст.со скидкой (у.е.)"), QStringLiteral("Дата предоплаты"),
                              QStringLiteral("Предоплата (по курсу)"), QStringLiteral("Место приема"),
                              QStringLiteral("Принимал")};
    for (int c = 1; c < headers.size(); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, headers.at(c), Qt::EditRole);
    tableView->setModel(m_model);
    m_delegate = new UniversalDelegate(m_model);
    tableView->setItemDelegate(m_delegate);
    m_delegate->columnKinds = {{1, 1}, {3, 13}, {10, 13}, {6, 11}, {7, 11}, {9, 11}, {11, 11}};
    tableView->hideColumn(0);
    tableView->resizeColumnsToContents();
    tableView->verticalHeader()->addAction(deleteAct);
    tableView->verticalHeader()->addAction(findAct);
    tableView->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(Open, &QPushButton::clicked, this, &FCustomsList::openCustom);
    connect(BAll, &QPushButton::clicked, this, &FCustomsList::SelectAll);
    connect(BClear, &QPushButton::clicked, this, &FCustomsList::HideAll);
    connect(Remove, &QPushButton::clicked, this, &FCustomsList::removeCustom);
    connect(deleteAct, &QAction::triggered, this, &FCustomsList::removeCustom);
    connect(Find, &QPushButton::clicked, this, &FCustomsList::findCustom);
    connect(findAct, &QAction::triggered, this, &FCustomsList::findCustom);
    connect(Copy, &QPushButton::clicked, this, &FCustomsList::copyCustoms);
    connect(Close, &QPushButton::clicked, this, &QWidget::close);
    connect(tableView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FCustomsList::updateImages);
    for (QLabel *label : {labPIC1, labPIC2, labPIC3})
        label->installEventFilter(this);
}

FCustomsList::~FCustomsList()
{
    QPixmapCache::clear();
    m_model->clear();
    delete m_model; // the delegate goes with it
}

void FCustomsList::buildForm()
{
    brv::setFormLook(this, QStringLiteral("FCustomsList"), QStringLiteral("Список проектов"), QSize(812, 600));
    deleteAct = brv::namedAction(QStringLiteral("deleteAct"), QStringLiteral("Удалить заказ"), this,
                                 QKeySequence(QStringLiteral("Del")));
    findAct = brv::namedAction(QStringLiteral("findAct"), QStringLiteral("Найти заказ"), this,
                               QKeySequence(QStringLiteral("Ctrl+F")));

    auto *top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *pictures = new QHBoxLayout;
    pictures->setObjectName(QStringLiteral("horizontalLayout_3"));
    QPalette white = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        white.setColor(group, QPalette::Base, Qt::white);
        white.setColor(group, QPalette::Window, Qt::white);
    }
    for (QLabel **label : {&labPIC1, &labPIC2, &labPIC3}) {
        const QString name = label == &labPIC1 ? QStringLiteral("labPIC1")
                             : label == &labPIC2 ? QStringLiteral("labPIC2") : QStringLiteral("labPIC3");
        *label = brv::namedLabel(name, QString(), this);
        (*label)->setFixedSize(170, 115);
        (*label)->setPalette(white);
        (*label)->setAutoFillBackground(true);
        (*label)->setFrameShape(QFrame::StyledPanel);
        (*label)->setAlignment(Qt::AlignCenter);
        pictures->addWidget(*label);
    }
    auto *side = new QVBoxLayout;
    side->setObjectName(QStringLiteral("verticalLayout"));
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    Open = brv::namedButton(QStringLiteral("Open"), QStringLiteral("Открыть"), this);
    Copy = brv::namedButton(QStringLiteral("Copy"), QStringLiteral("Копия"), this);
    Find = brv::namedButton(QStringLiteral("Find"), QStringLiteral("Поиск"), this);
    Remove = brv::namedButton(QStringLiteral("Remove"), QStringLiteral("Удалить"), this);
    grid->addWidget(Open, 0, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid->addWidget(Copy, 0, 3);
    grid->addWidget(Find, 1, 0);
    grid->addWidget(Remove, 1, 3);
    side->addLayout(grid);
    side->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    BAll = brv::namedButton(QStringLiteral("BAll"), QStringLiteral("Все"), this);
    BClear = brv::namedButton(QStringLiteral("BClear"), QStringLiteral("Сброс"), this);
    for (QPushButton *b : {BAll, BClear}) {
        b->setMaximumWidth(40);
        bottom->addWidget(b);
    }
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this);
    bottom->addWidget(Close);
    side->addLayout(bottom);
    pictures->addLayout(side);
    top->addLayout(pictures);

    tableView = new QTableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    applyTableLook(tableView);
    tableView->setAlternatingRowColors(true);
    QPalette rows = tableView->palette();
    rows.setColor(QPalette::AlternateBase, QColor(232, 232, 232));
    tableView->setPalette(rows);
    tableView->verticalHeader()->setDefaultSectionSize(20);
    top->addWidget(tableView, 1);
}

void FCustomsList::loadList()
{
    m_model->setQuery(listSql(), mainConnection());
    m_model->loadNextId(QStringLiteral("SELECT MAX(CustomID)+1 FROM Customers;"), mainConnection());
}

void FCustomsList::reloadOrdersList()
{
    tableView->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    m_model->clear();
    loadList();
}

QString FCustomsList::cellText(int row, int column) const
{
    return m_model->data(m_model->index(row, column), Qt::EditRole).toString();
}

void FCustomsList::commitCurrentCell()
{
    const QModelIndex current = tableView->currentIndex();
    if (current.isValid())
        tableView->setCurrentIndex(m_model->index(current.row(), 0));
}

QStringList FCustomsList::checkedOrderIds() const
{
    QStringList ids;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->data(m_model->index(row, 1), Qt::EditRole).toInt() != 0)
            ids << cellText(row, 0);
    }
    return ids;
}

brv::SqlStatement FCustomsList::rowUpdate(int row) const
{
    QStringList assignments;
    QVariantList values;
    for (const auto &column : storedColumns()) {
        assignments << QLatin1String(column.second) + QStringLiteral(" = ?");
        values << cellText(row, column.first);
    }
    values << cellText(row, 0);
    return brv::SqlStatement(
        QStringLiteral("UPDATE Customers SET %1 WHERE CustomID = ?;").arg(assignments.join(QStringLiteral(", "))), values);
}

bool FCustomsList::saveListEdits()
{
    if (!m_model->hasChanges(true))
        return true;
    brv::SqlBatch batch;
    for (int row : m_model->changedRows(true))
        batch << rowUpdate(row);
    if (!brv::execSqlBatch(batch, brv::settingsDbPath()))
        return false;
    m_model->editCache.clear();
    m_model->changed = false;
    reloadOrdersList();
    return true;
}

void FCustomsList::checkAll(int value)
{
    // Every order, also those the list has not fetched yet.
    while (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex cell = m_model->index(row, 1);
        if (m_model->data(cell, Qt::EditRole).toInt() != value)
            m_model->setData(cell, value, Qt::EditRole);
    }
    tableView->viewport()->update();
}

void FCustomsList::SelectAll()
{
    checkAll(1);
}

void FCustomsList::HideAll()
{
    checkAll(0);
}

void FCustomsList::openCustom()
{
    const QModelIndex current = tableView->currentIndex();
    if (!current.isValid()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Ошибка при открытии проекта:\nНет выбранного проекта.\n\nВыберите "
                                            "необходимый проект из списка и повторите попытку."),
                             QMessageBox::Ok);
        return;
    }
    const int row = current.row();
    const QString key = cellText(row, 0);
    commitCurrentCell();
    if (m_model->changedRows(true).contains(row))
        brv::execSqlBatch(brv::SqlBatch{rowUpdate(row)}, brv::settingsDbPath());

    auto *form = new FCustom(key, false);
    form->exec();
    form->deleteLater();

    // The row as the form left it.
    QSqlQuery query(mainConnection());
    query.prepare(QString::fromLatin1(kListColumns) + QStringLiteral(" WHERE CustomID = ?;"));
    query.addBindValue(key);
    if (query.exec() && query.next()) {
        for (int c = 2; c <= 13; ++c)
            m_model->setData(m_model->index(row, c), query.value(c).toString(), Qt::EditRole);
    }
    tableView->viewport()->update();
    updateImages();
}

void FCustomsList::updateImages()
{
    QLabel *labels[3] = {labPIC1, labPIC2, labPIC3};
    for (QLabel *label : labels)
        label->clear();
    const QModelIndex current = tableView->currentIndex();
    if (!current.isValid())
        return;
    const QString key = cellText(current.row(), 0);
    int shown = 0;
    for (const QString &view : brv::viewIds()) {
        if (shown == 3)
            break;
        const QString picture = viewPicture(view, key);
        if (!picture.isEmpty())
            brv::showPictureFile(labels[shown++], picture);
    }
}

void FCustomsList::findCustom()
{
    const QModelIndex current = tableView->currentIndex();
    auto *dialog = new FFindDialog(m_model, 4, current.isValid() ? current.row() : 0);
    connect(dialog, &FFindDialog::selectIndex, tableView, &QTableView::setCurrentIndex);
    dialog->exec();
    dialog->deleteLater();
}

void FCustomsList::removeCustom()
{
    const QModelIndex current = tableView->currentIndex();
    if (!current.isValid()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Нет выбранных проектов.\n\nВыберите необходимый проект из списка и "
                                            "повторите попытку."),
                             QMessageBox::Ok);
        return;
    }
    const int row = current.row();
    const QString key = cellText(row, 0);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Удалить проект"),
                    QStringLiteral("Будет удален выбранный проект а также все чертежи этого проекта!\nПродолжить ?"),
                    QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() != yes)
        return;

    // The rows go first: when that fails (reported), the order keeps its files and its row.
    const QStringList files = orderFiles(key);
    if (!brv::execSqlBatch(brv::orderDeleteSql(key), brv::settingsDbPath()))
        return;
    for (const QString &file : files)
        QFile::remove(brv::custPrjPath() + file);
    m_model->removeRow(row);
    updateImages();
}

void FCustomsList::copyCustoms()
{
    commitCurrentCell();
    const QStringList orders = checkedOrderIds();
    if (orders.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка копирования"),
                             QStringLiteral("Нет ни одного выбранного проекта для создания копии\n\nВыберите "
                                            "необходимые проекты и повторите попытку"),
                             QMessageBox::Ok);
        return;
    }
    if (!saveListEdits())
        return;

    QSqlQuery query(mainConnection());
    auto largest = [&query](const QString &sql) {
        return query.exec(sql) && query.next() ? query.value(0).toLongLong() : 0;
    };
    qint64 orderKey = largest(QStringLiteral("SELECT MAX(CustomID) FROM Customers;"));
    qint64 itemKey = largest(QStringLiteral("SELECT MAX(CustomNSItemID) FROM CustomerNSItems;"));

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList batch;
    QList<QPair<QString, QString>> copies; // file copies, made once the rows are in
    const QString folder = brv::custPrjPath();
    auto fill = [](const char *sql, qint64 a, qint64 b, qint64 c = 0) {
        return brv::fillTemplate(QString::fromLatin1(sql),
                                 {QString::number(a), QString::number(b), QString::number(c)});
    };
    for (const QString &oldText : orders) {
        const qint64 old = oldText.toLongLong();
        const qint64 order = ++orderKey;
        const QString oldName = QString::number(old), newName = QString::number(order);
        if (QFile::exists(folder + oldName + QStringLiteral(".xml")))
            copies << qMakePair(oldName + QStringLiteral(".xml"), newName + QStringLiteral(".xml"));
        for (const QString &view : brv::viewIds()) {
            const QString picture = viewPicture(view, oldName);
            if (!picture.isEmpty()) {
                const QString suffix = picture.mid(picture.lastIndexOf(QLatin1Char('.')));
                copies << qMakePair(picture.mid(folder.size()), view + QLatin1Char('_') + newName + suffix);
            }
        }
        batch << fill("INSERT INTO Customers(CustomID,CustNum,CustDate,Customer,CustName,PServis,Discount,PredDate,"
                      "PredSum,Saloon,Operator,CatalogID,Adress,Telephone,FinalDate,Floor,Curs,PDidid,PLongs,PAccess,"
                      "PTexnics,Sborka,Kod,Dost,Obl) SELECT '%1' AS CustomID, CustNum,CustDate,Customer,CustName,PServis,"
                      "Discount,PredDate,PredSum,Saloon,Operator,CatalogID,Adress,Telephone,FinalDate,Floor,Curs,PDidid,"
                      "PLongs,PAccess,PTexnics,Sborka,Kod,Dost,Obl FROM Customers WHERE CustomID = '%2';",
                      order, old)
              << fill("INSERT INTO CustomerAccess(CustomID,MName,UnitsID,Count,Price) SELECT '%1' AS CustomID,MName,"
                      "UnitsID,Count,Price FROM CustomerAccess WHERE CustomID = '%2';",
                      order, old)
              << fill("INSERT INTO CustomerItems(CustomID,CatalogItemID,SymID,ItemSort,Cnt,Price,ToSheme) SELECT '%1' "
                      "AS CustomID,CatalogItemID,SymID,ItemSort,Cnt,Price,ToSheme FROM CustomerItems WHERE CustomID = "
                      "'%2';",
                      order, old)
              << fill("INSERT INTO CustomerLongs(CustomID,LongID,LPriceID,Price,N1,N2,N3,N4,N5,N6,N7,N8,N9,N10,N11,N12,"
                      "N13,N14,N15) SELECT '%1' AS CustomID,LongID,LPriceID,Price,N1,N2,N3,N4,N5,N6,N7,N8,N9,N10,N11,N12,"
                      "N13,N14,N15 FROM CustomerLongs WHERE CustomID = '%2';",
                      order, old)
              << fill("INSERT INTO CustomerModGr(CustomID,CatalogID,ModGrID,ModVarID) SELECT '%1' AS CustomID,"
                      "CatalogID,ModGrID,ModVarID FROM CustomerModGr WHERE CustomID = '%2';",
                      order, old)
              << fill("INSERT INTO CustomerNsPars(CustomID,PLParID,PriceID,CB1,CB2,CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10) "
                      "SELECT '%1' AS CustomID,PLParID,PriceID,CB1,CB2,CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10 FROM "
                      "CustomerNsPars WHERE CustomID = '%2';",
                      order, old)
              << fill("INSERT INTO CustomerTexnics(CustomID,PriceID,TexName,Article,WPrice,Cnt,CntBrv) SELECT '%1' "
                      "AS CustomID,PriceID,TexName,Article,WPrice,Cnt,CntBrv FROM CustomerTexnics WHERE CustomID = "
                      "'%2';",
                      order, old)
              << fill("INSERT INTO CustomerSpec(CustomID,ConstrID,PriceID,PriceTrID,MName,UnitsID,Cnt,Price) SELECT "
                      "'%1' AS CustomID,ConstrID,PriceID,PriceTrID,MName,UnitsID,Cnt,Price FROM CustomerSpec WHERE "
                      "CustomID = '%2';",
                      order, old);
        QSqlQuery items(mainConnection());
        items.prepare(QStringLiteral("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = ?;"));
        items.addBindValue(old);
        items.exec();
        while (items.next()) {
            const qint64 oldItem = items.value(0).toLongLong();
            const qint64 item = ++itemKey;
            batch << fill("INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName, Top,ToSheme,"
                          "Cnt,Price) SELECT '%1' AS CustomNSItemID,'%2' AS CustomID,ItemSort,ProtoID,ItemName,Top,"
                          "ToSheme,Cnt,Price FROM CustomerNSItems WHERE CustomNSItemID = '%3';",
                          item, order, oldItem);
            const char *const itemTables[] = {
                "INSERT INTO CustomerNSItemCalc(CustomID,CustomNSItemID,CalcID,CalcName,Sm) SELECT '%1' AS CustomID,"
                "'%2' AS CustomNSItemID,CalcID,CalcName,Sm FROM CustomerNSItemCalc WHERE CustomNSItemID = '%3';",
                "INSERT INTO CustomerNSItemUserAttrib(CustomID,CustomNSItemID,AtrName,AtrValue) SELECT '%1' AS "
                "CustomID,'%2' AS CustomNSItemID,AtrName,AtrValue FROM CustomerNSItemUserAttrib WHERE CustomNSItemID = "
                "'%3';",
                "INSERT INTO CustomerNSItemDet(CustomID,CustomNSItemID,SortD,DCh,PMatID,PriceID,DetName,XD,YD,ZD,SpD,"
                "KrCode,LKr,LBk,DCnt,XZ,YZ,ZZ,SpZ,ZCnt,CB1,CB2,CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10,CoverText,ShpFlag) "
                "SELECT '%1' AS CustomID,'%2' AS CustomNSItemID,SortD,DCh,PMatID,PriceID,DetName,XD,YD,ZD,SpD,KrCode,"
                "LKr,LBk,DCnt,XZ,YZ,ZZ,SpZ,ZCnt,CB1,CB2,CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10,CoverText,ShpFlag FROM "
                "CustomerNSItemDet WHERE CustomNSItemID = '%3';",
                "INSERT INTO CustomerNSItemDrw(CustomID,CustomNSItemID,DrwNum,DrwName) SELECT '%1' AS CustomID,'%2' AS "
                "CustomNSItemID,DrwNum,DrwName FROM CustomerNSItemDrw WHERE CustomNSItemID = '%3';",
                "INSERT INTO CustomerNSItemFurn(CustomID,CustomNSItemID,SortD,FCh,PMatID,PriceID,UnID,FCount) SELECT "
                "'%1' AS CustomID,'%2' AS CustomNSItemID,SortD,FCh,PMatID,PriceID,UnID,FCount FROM CustomerNSItemFurn "
                "WHERE CustomNSItemID = '%3';",
                "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) SELECT '%1' AS CustomID,"
                "'%2' AS CustomNSItemID,ParID,ProtoID,Value FROM CustomerNSItemPars WHERE CustomNSItemID = '%3';",
                "INSERT INTO CustomerNSItemSpec(CustomID,CustomNSItemID,ConstrID,PriceID,PriceTrID,UnitsID,MatName,"
                "Articul,Cnt,Price) SELECT '%1' AS CustomID,'%2' AS CustomNSItemID,ConstrID,PriceID,PriceTrID,UnitsID,"
                "MatName,Articul,Cnt,Price FROM CustomerNSItemSpec WHERE CustomNSItemID = '%3';",
                "INSERT INTO CustomerNSItemTDet(CustomID,CustomNSItemID,SortD,DCh,PMatID,PriceID,DetName,XD,YD,ZD,DCnt,"
                "DCalcType) SELECT '%1' AS CustomID,'%2' AS CustomNSItemID,SortD,DCh,PMatID,PriceID,DetName,XD,YD,ZD,"
                "DCnt,DCalcType FROM CustomerNSItemTDet WHERE CustomNSItemID = '%3';",
            };
            for (const char *sql : itemTables)
                batch << fill(sql, order, item, oldItem);
            QSqlQuery drawings(mainConnection());
            drawings.prepare(QStringLiteral("SELECT DrwNum FROM CustomerNSItemDrw WHERE CustomNSItemID = ?;"));
            drawings.addBindValue(oldItem);
            drawings.exec();
            while (drawings.next()) {
                const QString number = drawings.value(0).toString();
                const QString source = QStringLiteral("P%1_%2.svg").arg(oldItem).arg(number);
                if (QFile::exists(folder + source))
                    copies << qMakePair(source, QStringLiteral("P%1_%2.svg").arg(item).arg(number));
            }
        }
    }
    // The files are copied only when the rows are in, so a failed copy leaves no files behind.
    const bool written = brv::execSqlBatch(batch, brv::settingsDbPath());
    if (written) {
        for (const auto &copy : qAsConst(copies))
            QFile::copy(folder + copy.first, folder + copy.second);
    }
    reloadOrdersList();
    QApplication::restoreOverrideCursor();
    if (written) {
        QMessageBox::information(this, QStringLiteral("Копирование завершено"),
                                 QStringLiteral("Успешно скопировали %1 проект%2.")
                                     .arg(orders.size())
                                     .arg(brv::pluralForm(orders.size(),
                                                          {QString(), QStringLiteral("а"), QStringLiteral("ов")})));
    }
}

void FCustomsList::closeEvent(QCloseEvent *event)
{
    brv::setWindowState(brv::WindowCustomsList, windowState());
    saveListEdits();
    QDialog::closeEvent(event);
}

bool FCustomsList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && (watched == labPIC1 || watched == labPIC2 || watched == labPIC3)) {
        openCustom();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
