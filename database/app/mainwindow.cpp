/*
 * Runs the main window: it finds or creates the settings, guide and orders databases, shows the
 * page of links and stores the window's state on exit. The constructor goes through
 * checkSettingsDatabase() and checkDatabases() before buildWindow() makes the page. A disabled
 * window is the sign, read by main() and after each check, that the program is to end. The lists
 * operatorIds and saloonIds run parallel to the named rows of their combos. What was read at start
 * is kept beside the current values, so saveState() writes differences only.
 */
#include "database/app/mainwindow.h"

#include "database/app/appresources.h"
#include "common/appfolder.h"
#include "common/picturefile.h"
#include "common/sqlitecheck.h"
#include "database/app/foperators.h"
#include "database/app/formplacement.h"
#include "database/app/formregistry.h"
#include "database/app/fpreferens.h"
#include "database/app/fusermodule.h"
#include "database/app/mousekeymoveandclick.h"
#include "database/data/importfolder.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/reportregistry.h"
#include "database/data/schemas.h"
#include "database/data/settingsaccess.h"
#include "database/data/textutils.h"
#include "tablekit/numberfields.h"
#include "tablekit/smallwidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Said when another program (a BrvBase started at the same time) made the database first.
QString madeElsewhereText(const QString &file)
{
    return QStringLiteral("Базу данных тем временем создала другая программа:\n\n%1\n\nРабота продолжается с ней.").arg(file);
}

// The product's web site; the reserved .example domain stands until the site's address is known.
const char *const kProjectSite = "https://vorpel.example/";

QString linkName(int number)
{
    // Link 3 becomes "label_act3"; number 20 alone has a name of its own. buildWindow() picks the
    // clickable labels by these names, so a new pattern has to be added there as well.
    return number == 20 ? QStringLiteral("label_test") : QStringLiteral("label_act%1").arg(number);
}

QString linkText(const QString &caption)
{
    // The caption goes into rich text and is escaped first; otherwise a "<" or "&" in a form's
    // caption would be read as markup.
    return QStringLiteral("<table><tr><td><img src=\":/w_icons/Resurs/button.png\"></td>"
                          "<td style=\"vertical-align: middle\">%1</td></tr></table>")
        .arg(caption.toHtmlEscaped());
}

void makePath(const QString &folder)
{
    // An empty folder means the path is not set, and nothing is made. mkpath() also makes the
    // missing parent folders.
    if (!folder.isEmpty() && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
}

// The combo models end with a separator and the item that opens the list's dialog.
void addFixedRows(QStandardItemModel *model)
{
    auto *configure = new QStandardItem(QStringLiteral("Настроить список..."));
    QFont font = configure->font();
    font.setItalic(true);
    configure->setFont(font);
    configure->setForeground(QColor(Qt::darkGray));
    configure->setSizeHint(QSize(1, 30));
    model->appendRow(configure);
    auto *separator = new QStandardItem();
    separator->setData(QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
    // The separator can be neither selected nor enabled, so the user cannot land on it. It goes in
    // at row 0, which pushes the configure item to row 1: the two keep this order at the end of
    // the list.
    separator->setFlags(separator->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    model->insertRow(0, separator);
}

void removeNamedRows(QStandardItemModel *model)
{
    // The last two rows are the separator and the configure item and must survive. With 5 rows,
    // rows 0 to 2 are removed; with only 2 there is nothing to remove.
    if (model->rowCount() > 2)
        model->removeRows(0, model->rowCount() - 2);
}

void insertNamedRow(QStandardItemModel *model, const QString &name)
{
    // Two rows from the end is just before the separator, so names keep the order they are added
    // in. The row of a name therefore equals its place in the id list filled alongside.
    model->insertRow(model->rowCount() - 2, new QStandardItem(name));
}

// The stored index unless it points at the separator or beyond: then the last named row.
int namedIndex(int index, int count)
{
    // With 3 names there are 5 rows: indexes 0 to 2 pass through, while -1, 3 and 4 all give 2,
    // the last name. Without names count is 2 and the result is -1, which leaves the combo without
    // a choice.
    return (index == -1 || index >= count - 2) ? count - 3 : index;
}

QString canonical(const QString &file)
{
    const QFileInfo info(file);
    // canonicalFilePath() follows links but is empty for a file that does not exist; the absolute
    // path then stands in, so a file still to be created can be compared too.
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}

// What the start reads from each database: a file without these is no database of the
// program (or a damaged one), and is refused before anything reads or writes it.
const QList<brv::RequiredTable> &settingsTables()
{
    static const QList<brv::RequiredTable> tables{
        {QStringLiteral("CurrentPath"), {QStringLiteral("Name"), QStringLiteral("Path")}},
        {QStringLiteral("CurrentStatus"), {QStringLiteral("Operator"), QStringLiteral("Curs"), QStringLiteral("SaloonID"),
                                           QStringLiteral("Saloon")}},
        {QStringLiteral("CurrentWStates"), {QStringLiteral("Window"), QStringLiteral("State")}},
        {QStringLiteral("CurrentFirm"), {QStringLiteral("FName"), QStringLiteral("PictureData")}},
        {QStringLiteral("CurrentSaloons"), {QStringLiteral("SaloonID"), QStringLiteral("Name")}},
    };
    return tables;
}

const QList<brv::RequiredTable> &guideTables()
{
    static const QList<brv::RequiredTable> tables{
        {QStringLiteral("UserModule"), {QStringLiteral("UserModuleID"), QStringLiteral("MacroData")}},
        {QStringLiteral("Constants"), {QStringLiteral("Name"), QStringLiteral("Value")}},
    };
    return tables;
}

const QList<brv::RequiredTable> &ordersTables()
{
    static const QList<brv::RequiredTable> tables{
        {QStringLiteral("Operators"), {QStringLiteral("Nmb"), QStringLiteral("Operator")}},
        {QStringLiteral("Customers"), {QStringLiteral("CustomID")}},
    };
    return tables;
}

QString databaseProblem(const QString &file, const QList<brv::RequiredTable> &tables)
{
    // An empty result means the file can be used; otherwise the text is the reason put into the
    // message to the user. The table check runs on the database that sqliteFileProblem() hands to
    // the callback.
    return brv::sqliteFileProblem(file, [&tables](QSqlDatabase &db) { return brv::missingTableProblem(db, tables); });
}

} // namespace

namespace brv {

void loadFirmLogo()
{
    QByteArray data = firmLogoData();
    if (data.isEmpty()) {
        // A firm without a stored picture gets the built-in one. The result is set even when it is
        // empty, so a previous logo does not remain.
        QFile file(QStringLiteral(":/w_icons/Resurs/deflogo.jpg"));
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
    }
    setFirmLogo(data);
}

bool isDatabaseFileInUse(const QString &file)
{
    if (file.isEmpty())
        return false;
    const QString wanted = canonical(file);
    // Connections are named by the path of their database file, so their names can be compared as
    // files together with the three current paths and the attached files.
    QStringList inUse{settingsDbPath(), guideDbPath(), ordersDbPath()};
    inUse += openedConnections();
    inUse += attachedFiles().values();
    for (const QString &used : qAsConst(inUse)) {
        // Both sides are resolved, so a link to a database in use is recognised as that database.
        // Unset paths are skipped.
        if (!used.isEmpty() && canonical(used) == wanted)
            return true;
    }
    return false;
}

} // namespace brv

namespace {
// The fields read back from CurrentStatus; they match the names statusValues() gives, which lets
// saveState() compare the two.
const QStringList kStatusFields{QStringLiteral("Operator"), QStringLiteral("Curs"), QStringLiteral("SaloonID"),
                                QStringLiteral("Saloon")};
} // namespace

MainWindow::MainWindow(const QString &settingsFile, bool newOrder, bool ordersList) : QMainWindow(nullptr)
{
    initBrvBaseResources();
    m_hiddenMode = newOrder || ordersList;
    m_compressOnExit = false;
    m_today = brv::today();
    // Only a start without a named settings file follows the calendar: takeYearOfToday() leaves a
    // file chosen on the command line alone.
    m_yearlySettings = settingsFile.isEmpty();
    brv::setSettingsDbPath(settingsFile.isEmpty() ? yearSettingsFile(m_today.year()) : settingsFile);

    // The questions of the start-up open over the window: it takes its place first.
    resize(800, 600);
    brv::placeInScreenCentre(this);
    // The check reports failure by disabling the window. Nothing after this point may run then,
    // since the code below reads from databases that may not be open.
    checkSettingsDatabase();
    if (!isEnabled())
        return;

    brv::loadWindowStates();
    // The states as loaded are the base that saveState() compares with on exit.
    m_statesAtStart = brv::windowStates();
    brv::loadFirmLogo();

    // In hidden mode the form runs modally inside the constructor and the page is not built, so
    // the combos and labels do not exist. Methods that can also run in that mode test for this
    // before they touch them.
    if (newOrder)
        newCustom();
    else if (ordersList)
        CustomsList();
    if (m_hiddenMode)
        return;

    buildWindow();
}

MainWindow::~MainWindow()
{
    // The combo models are made in buildWindow() without a parent, and a combo does not take over
    // the model set on it, so they are deleted here.
    delete saloonModel;
    delete operatorModel;
}

void MainWindow::checkSettingsDatabase()
{
    // Three ways lead on from here: an existing file is checked and opened, a missing one is
    // created after a question, and a problem or refusal disables the window. Where the window
    // stays enabled, the guide and orders databases are checked next, directly or after the path
    // dialog.
    const QString path = brv::settingsDbPath();
    if (QFileInfo::exists(path)) {
        const QString problem = databaseProblem(path, settingsTables());
        if (!problem.isEmpty()) {
            QMessageBox::warning(this, QStringLiteral("Ошибка"),
                                 QStringLiteral("Файл с настройками %1 не открыт: %2.\n\nБаза данных Ворпель не может "
                                                "продолжать работу без файла с настройками.")
                                     .arg(path, problem));
            setEnabled(false);
            return;
        }
        // A read-only file does not stop the program. The flag keeps checkDatabases() from
        // completing the report list and closeEvent() from saving the state.
        m_settingsReadOnly = !brv::sqliteFileWritable(path);
        if (m_settingsReadOnly)
            QMessageBox::warning(this, QStringLiteral("Ошибка"),
                                 QStringLiteral("Файл с настройками %1 открыт только для чтения: изменения "
                                                "настроек и справочников не сохранятся.")
                                     .arg(path));
        // The path is used as the name of the connection; later lookups pass settingsDbPath() to
        // find it again.
        brv::openDatabase(path);
        brv::setSettingsConnection(path);
        checkDatabases();
        return;
    }

    QMessageBox box(QMessageBox::Question, QStringLiteral("Файл с настройками не найден"),
                    QStringLiteral("Файл с настройками, используемый по-умолчанию не найден."),
                    QMessageBox::Yes | QMessageBox::Cancel, this);
    box.setInformativeText(QStringLiteral("Создать новый файл настроек?"));
    box.setDetailedText(
        QStringLiteral("Возможно происходит первый запуск программы. Для задания конкретного файла настроек "
                       "используйте имя файла в ключе запуска:\n\nНапример:\n%1 \n\nБаза данных Ворпель не может "
                       "продолжать работу без файла с настройками, поэтому при отказе от создания файла настроек "
                       "произойдет выход из программы.")
            .arg(path));
    box.setDefaultButton(QMessageBox::Yes);
    // The file can appear between the exists() test above and the creation. IfMissing keeps such a
    // file instead of replacing it, and the flag reports that this happened.
    bool madeElsewhere = false;
    if (box.exec() != QMessageBox::Yes
        || !brv::createSettingsDatabase(path, false, brv::DatabasePlacing::IfMissing, &madeElsewhere)) {
        setEnabled(false);
        return;
    }
    brv::setSettingsConnection(path);
    if (madeElsewhere) {
        // Another BrvBase started at the same time made it first: both work in that one.
        QMessageBox::information(this, QStringLiteral("База уже создана"), madeElsewhereText(path));
        checkDatabases();
        return;
    }
    QMessageBox::information(this, QStringLiteral("Создали новую базу"),
                             QStringLiteral("Успешно создали новую базу данных:\n\n%1").arg(path));
    // A new settings database gets its folders confirmed first; the call then goes on to
    // checkDatabases() itself.
    showPathSettingDialog();
}

int MainWindow::askMissingDatabase(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ошибка"), text, QMessageBox::NoButton, this);
    // Action roles only: the box has no escape button and closes through a button alone.
    QPushButton *create = box.addButton(QStringLiteral("Создать новую базу"), QMessageBox::ActionRole);
    QPushButton *configure = box.addButton(QStringLiteral("Настроить"), QMessageBox::ActionRole);
    box.addButton(QStringLiteral("Завершить работу"), QMessageBox::ActionRole);
    box.setDefaultButton(create);
    // A null escape button means that Escape chooses nothing, so the answer comes from one of the
    // three buttons.
    box.setEscapeButton(static_cast<QAbstractButton *>(nullptr));
    box.exec();
    if (box.clickedButton() == create)
        return 0;
    // The results are 0 for create, 1 for configure and 2 for ending the program; the switch in
    // ensureDatabase() depends on these numbers.
    return box.clickedButton() == configure ? 1 : 2;
}

bool MainWindow::usableDatabase(const QString &file, const QString &name, const QList<brv::RequiredTable> &tables)
{
    // True means the caller may attach the file. False means it must stop: either the program
    // ends, or the path dialog has already run the whole check again from the beginning.
    const QString problem = databaseProblem(file, tables);
    if (problem.isEmpty())
        return true;
    // A new database in its place would cost the old file: only other folders or the end.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ошибка"),
                    QStringLiteral("%1 %2 не открыта: %3.\n\nУкажите в настройках другую папку или восстановите "
                                   "файл из резервной копии.")
                        .arg(name, file, problem),
                    QMessageBox::NoButton, this);
    QPushButton *configure = box.addButton(QStringLiteral("Настроить"), QMessageBox::ActionRole);
    box.addButton(QStringLiteral("Завершить работу"), QMessageBox::ActionRole);
    box.setDefaultButton(configure);
    box.setEscapeButton(static_cast<QAbstractButton *>(nullptr));
    box.exec();
    if (box.clickedButton() == configure)
        showPathSettingDialog(); // runs the whole check again
    else
        setEnabled(false);
    return false;
}

bool MainWindow::ensureDatabase(const QString &file, const QString &folder, const QString &question,
                                const std::function<bool(const QString &, bool *)> &create, const QString &createdText)
{
    // True means the file is there and the caller goes on, whether it existed, was created now or
    // was made by another program meanwhile. False means the caller must return at once, for the
    // same reasons as in usableDatabase().
    if (QFileInfo::exists(file))
        return true;
    bool madeElsewhere = false;
    switch (askMissingDatabase(question)) {
    case 0:
        // The folder comes first, because SQLite creates a database file but not the folder it
        // lies in.
        makePath(folder);
        if (!create(file, &madeElsewhere)) {
            setEnabled(false);
            return false;
        }
        if (madeElsewhere)
            QMessageBox::information(this, QStringLiteral("База уже создана"), madeElsewhereText(file));
        else
            QMessageBox::information(this, QStringLiteral("Создали новую базу"), createdText.arg(file));
        return true;
    case 1:
        showPathSettingDialog(); // runs the whole check again
        return false;
    default:
        setEnabled(false);
        return false;
    }
}

void MainWindow::checkDatabases()
{
    // Works in a fixed order: read the folders, set the paths, detach what was attached, then take
    // the guide and after it the orders database. It may run several times in one session, since
    // the path dialog ends in it. A nested run does all the work itself, which is why the outer
    // one returns as soon as a step gives false.
    const QString connection = brv::settingsDbPath();
    // Reports the program has gained since the settings database was made are offered too.
    if (!m_settingsReadOnly)
        brv::completeReportList(connection);
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (!query.exec(QStringLiteral("SELECT Name,Path FROM CurrentPath")))
        return;
    QHash<QString, QString> folders;
    while (query.next())
        folders.insert(query.value(0).toString(), query.value(1).toString()); // a later row wins
    // The SELECT is ended before databases are detached and attached on the same connection, which
    // SQLite can refuse while a statement is active.
    query.finish();

    const auto derived = [&folders](const QString &name, const QString &file) {
        // A folder "/data/orders/" gives "/data/orders/customers.db". Without its row the path
        // stays empty; otherwise the bare file name would point into the current folder.
        return folders.contains(name) ? folders.value(name) + file : QString();
    };
    // The folders are joined with file names: a folder typed without its final "/" still
    // holds its files.
    for (const char *name : {"ModelsPath", "CustPrjPath", "ProtoPath"}) {
        const QString key = QLatin1String(name);
        // The test keeps a name without a row absent from the hash, since derived() tells a
        // missing folder by that.
        if (folders.contains(key))
            folders.insert(key, brv::folderPath(folders.value(key)));
    }
    brv::setModelsPath(folders.value(QStringLiteral("ModelsPath")));
    brv::setCustPrjPath(folders.value(QStringLiteral("CustPrjPath")));
    brv::setOrdersDbPath(derived(QStringLiteral("CustPrjPath"), QStringLiteral("customers.db")));
    brv::setProtoPath(folders.value(QStringLiteral("ProtoPath")));
    brv::setGuideDbPath(derived(QStringLiteral("ProtoPath"), QStringLiteral("prototypes.db")));
    brv::setEditorPath(folders.value(QStringLiteral("EditorPath")));

    // A repeated check may come with other folders, so databases attached under the old paths are
    // released first; false means without compressing them.
    brv::detachAllDatabases(connection, false);

    // First the file has to exist, then its contents are checked. The || stops at the first
    // failure, so usableDatabase() is not asked about a file the user declined to create, and no
    // second question appears.
    if (!ensureDatabase(brv::guideDbPath(), brv::protoPath(),
                        QStringLiteral("Некорректные настройки программы.\nВ указанном каталоге прототипов "
                                       "отсутствует База справочников."),
                        [](const QString &file, bool *elsewhere) {
                            return brv::createGuideDatabase(file, true, brv::DatabasePlacing::IfMissing, elsewhere);
                        },
                        QStringLiteral("Успешно создали новую базу справочников:\n\n%1"))
        || !usableDatabase(brv::guideDbPath(), QStringLiteral("База справочников"), guideTables()))
        return;
    brv::attachDatabase(connection, brv::guideDbPath());
    // The guide has no connection of its own here: it is attached to the settings connection,
    // which then serves as the guide connection. The orders database is treated the same way
    // below.
    brv::setGuideConnection(connection);

    // Row 1 of the module is read from the guide, so this has to wait until the guide is attached.
    brv::setUserModuleScript(brv::userModuleScriptOf(brv::loadUserModule(1)));

    if (!ensureDatabase(brv::ordersDbPath(), brv::custPrjPath(),
                        QStringLiteral("Некорректные настройки программы.\nВ указанной папке проектов "
                                       "отсутствует База заказов."),
                        [](const QString &file, bool *elsewhere) {
                            return brv::createOrdersDatabase(file, true, brv::DatabasePlacing::IfMissing, elsewhere);
                        },
                        QStringLiteral("Успешно создали новую базу заказов:\n\n%1"))
        || !usableDatabase(brv::ordersDbPath(), QStringLiteral("База заказов"), ordersTables()))
        return;
    brv::attachDatabase(connection, brv::ordersDbPath());
    // An orders database made by an earlier build gains the tables added since.
    brv::completeOrdersDatabase(connection, brv::ordersDbPath());
    brv::setOrdersConnection(connection);
    // An archive import that was cut short leaves no order without its files behind it.
    brv::removeEndedImports();

    // Reached only when both databases are attached; the early returns above leave this to the
    // nested run or to no one when the program ends.
    brv::setConstantsScript(brv::buildConstantsScript());
    makePath(brv::modelsPath());
}

void MainWindow::showPathSettingDialog()
{
    auto *dialog = new FPreferens();
    dialog->exec();
    dialog->deleteLater();
    // The check runs whatever the dialog ended with, even if nothing was changed. If a database is
    // still missing it asks again and may open this dialog again, until the databases are usable
    // or the user ends the program.
    checkDatabases();
}

QList<QPair<QString, QVariant>> MainWindow::statusValues() const
{
    const int salon = saloonCombo->currentIndex();
    // The configure item and the separator lie beyond the ids, so they count as no salon. With 2
    // salons the rows 0 and 1 pass, 2 and 3 do not.
    const bool hasSalon = salon >= 0 && salon < saloonIds.size();
    // The operator is stored by its place in the list, the salon by its key. The rate is text with
    // two decimals, so 92.5 becomes "92.50" and compares equal each time it is formed.
    return {{QStringLiteral("Operator"), QString::number(operatorCombo->currentIndex())},
            {QStringLiteral("Curs"), QString::number(m_curs->value(), 'f', 2)},
            {QStringLiteral("SaloonID"), hasSalon ? QString::number(saloonIds.at(salon)) : QStringLiteral("")},
            {QStringLiteral("Saloon"), hasSalon ? saloonCombo->currentText() : QStringLiteral("")}};
}

void MainWindow::saveState(const bool &withWindowStates)
{
    // Another program may run on these settings too: only what was changed in this one is
    // written, the status's fields each where they still hold what this one read.
    brv::RowSave save;
    // The page's values exist only when the window was built. A hidden-mode run can still save
    // window states.
    const bool status = !m_hiddenMode && operatorCombo && saloonCombo;
    if (status) {
        const QList<QPair<QString, QVariant>> values = statusValues();
        // Without a stored status row there is nothing to compare with, so all four values are
        // written. Otherwise only the fields that differ from what the window showed at the last
        // read or save become part of the change.
        if (!m_status.isThere()) {
            QStringList texts;
            for (const auto &value : values)
                texts << value.second.toString();
            save.before += brv::saveCurrentStatus(texts);
        } else {
            brv::RowChange change = m_status.changeSince(
                m_statusShown, values,
                {{QStringLiteral("Operator"), QStringLiteral("Работает")}, {QStringLiteral("Curs"), QStringLiteral("Текущий курс")},
                 {QStringLiteral("SaloonID"), QStringLiteral("Салон")}, {QStringLiteral("Saloon"), QStringLiteral("Салон")}},
                QStringLiteral("Текущие настройки"));
            // A question shows the operator and the salon by name, the rate as its box does.
            for (brv::ChangedCell &cell : change.cells) {
                // These functions only turn values into text for a question to the user. A stored
                // place or key that is not in the current list is shown as the bare value, since
                // another program may have written it.
                if (cell.field == QLatin1String("Operator"))
                    cell.shown = [this](const QVariant &value) {
                        const int place = value.toInt();
                        return place >= 0 && place < operatorIds.size() ? operatorCombo->itemText(place) : value.toString();
                    };
                else if (cell.field == QLatin1String("SaloonID"))
                    cell.shown = [this](const QVariant &value) {
                        const int place = saloonIds.indexOf(value.toInt());
                        return place >= 0 ? saloonCombo->itemText(place) : value.toString();
                    };
                else if (cell.field == QLatin1String("Curs"))
                    cell.shown = [](const QVariant &value) { return brv::typedNumberText(value.toDouble(), 2); };
            }
            if (!change.cells.isEmpty())
                save.rows << change;
        }
    }
    const brv::WindowStates states = brv::windowStates();
    if (withWindowStates) {
        // Both sets of windows are needed. A window with state 1 at start that is absent now has
        // no key in states; it is found through m_statesAtStart and counts as state 0, so its row
        // is deleted.
        QSet<unsigned char> windows;
        for (auto it = states.constBegin(); it != states.constEnd(); ++it)
            windows.insert(it.key());
        for (auto it = m_statesAtStart.constBegin(); it != m_statesAtStart.constEnd(); ++it)
            windows.insert(it.key());
        for (unsigned char window : qAsConst(windows)) {
            const int state = states.value(window, 0);
            // Windows with an unchanged state are skipped, which leaves alone the rows another
            // program may have written for them.
            if (state == m_statesAtStart.value(window, 0))
                continue;
            // Deleting first makes the insert a replacement, so a window does not get two rows.
            // State 0 is not stored: a missing row means the same.
            save.after.append(brv::SqlStatement(QStringLiteral("DELETE FROM CurrentWStates WHERE \"Window\" = ?;"), {int(window)}));
            if (state != 0)
                save.after.append(brv::SqlStatement(QStringLiteral("INSERT INTO CurrentWStates (\"Window\", State) VALUES (?, ?);"),
                                                    {int(window), state}));
        }
    }
    // With nothing to write, or after a failed or cancelled save, the kept start values stay as
    // they are, and a later save finds the same differences again.
    if (save.isEmpty() || !brv::stored(brv::saveRows(brv::settingsDbPath(), save, this, QStringLiteral("текущие настройки"))))
        return;
    if (withWindowStates)
        m_statesAtStart = states;
    if (status) {
        // The row is read back and the shown values are taken anew, so the next save compares with
        // what is stored now and not with the start of the program.
        m_status.read(brv::settingsDbPath(), kStatusFields);
        m_statusShown = statusValues();
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The flag lets the shutdown run once, even if the window gets a second close event. The order
    // matters: the state is saved while the connections exist, then the attached databases are
    // released, then the connections are removed.
    if (!m_exited) {
        m_exited = true;
        if (!m_settingsReadOnly)
            saveState(true);
        brv::detachAllDatabases(brv::settingsDbPath(), m_compressOnExit);
        brv::removeAllConnections();
        // In hidden mode this happens inside the constructor; main() sees the disabled window and
        // ends without starting the event loop.
        setEnabled(false);
    }
    event->accept();
}

// ---- the page ----

void MainWindow::buildWindow()
{
    setObjectName(QStringLiteral("MainWindow"));
    // The size is fixed because logoPosition() places the logo by fixed coordinates, which fit
    // only an 800 by 600 window.
    setFixedSize(800, 600);
    QPalette palette = this->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Window, Qt::white);
    }
    setPalette(palette);
    setWindowIcon(QIcon(QStringLiteral(":/w_icons/Resurs/m_window.png")));
    setWindowTitle(QStringLiteral("Проект Ворпель: База данных"));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    setCentralWidget(central);
    auto *vertical = new QVBoxLayout(central);

    auto *head = new QLabel(central);
    head->setObjectName(QStringLiteral("label"));
    head->setText(QStringLiteral("<table><tr><td><img src=\":/w_icons/Resurs/m_head.png\"></td>"
                                 "<td style=\"vertical-align: middle\"><span style=\"font-size:18pt;\">"
                                 "Обработка данных для проекта Ворпель</span></td></tr></table>"));
    vertical->addWidget(head);

    auto *line = new QFrame(central);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    vertical->addWidget(line);

    // Firm name, date and currency rate.
    auto *firmRow = new QHBoxLayout();
    m_firmName = new QLabel(central);
    m_firmName->setObjectName(QStringLiteral("label_5"));
    QFont firmFont = m_firmName->font();
    firmFont.setPointSize(20);
    firmFont.setBold(true);
    firmFont.setItalic(true);
    m_firmName->setFont(firmFont);
    QPalette firmPalette = m_firmName->palette();
    firmPalette.setColor(QPalette::Active, QPalette::WindowText, QColor(118, 118, 118));
    firmPalette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(118, 118, 118));
    firmPalette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(113, 113, 113));
    m_firmName->setPalette(firmPalette);
    m_firmName->setTextInteractionFlags(Qt::NoTextInteraction);
    firmRow->addWidget(m_firmName);
    firmRow->addStretch();
    auto *dateGrid = new QGridLayout();
    auto *todayLabel = new QLabel(QStringLiteral("Сегодня:"), central);
    todayLabel->setObjectName(QStringLiteral("label_3"));
    m_date = new QLineEdit(central);
    m_date->setObjectName(QStringLiteral("Date"));
    m_date->setReadOnly(true);
    m_date->setMaximumWidth(120);
    auto *rateLabel = new QLabel(QStringLiteral("Текущий курс:"), central);
    rateLabel->setObjectName(QStringLiteral("label_4"));
    m_curs = new brv::NumberBox(QStringLiteral("Текущий курс"), brv::NumberRange::real(0, 1000000000, 2).butMinimum(), central);
    m_curs->setObjectName(QStringLiteral("Curs"));
    m_curs->setMaximumWidth(120);
    m_curs->setSingleStep(0.01);
    dateGrid->addWidget(todayLabel, 1, 0);
    dateGrid->addWidget(m_date, 1, 1);
    dateGrid->addWidget(rateLabel, 2, 0);
    dateGrid->addWidget(m_curs, 2, 1);
    firmRow->addLayout(dateGrid);
    vertical->addLayout(firmRow);
    setTabOrder(m_date, m_curs);

    // Salon and operator.
    m_selectLayout = new QHBoxLayout();
    m_selectLayout->setObjectName(QStringLiteral("selectLayout"));
    auto *salonLabel = new QLabel(QStringLiteral("Салон:"), central);
    salonLabel->setObjectName(QStringLiteral("label_6"));
    auto *operatorLabel = new QLabel(QStringLiteral("Работает:"), central);
    operatorLabel->setObjectName(QStringLiteral("label_7"));
    m_selectLayout->addWidget(salonLabel);
    m_selectLayout->addStretch();
    m_selectLayout->addWidget(operatorLabel);
    vertical->addLayout(m_selectLayout);

    // The three columns of links, built from the window's own links and the registered forms.
    auto *columns = new QHBoxLayout();
    auto *first = new QVBoxLayout();
    columns->addLayout(first);
    auto *second = new QGridLayout();
    auto *third = new QGridLayout();
    for (QGridLayout *grid : {second, third}) {
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(3);
        columns->addLayout(grid);
    }
    vertical->addLayout(columns);
    auto *bottom = new QHBoxLayout();

    const QList<WindowLink> links = windowLinks();
    const auto makeLink = [this, central](const WindowLink &entry) {
        auto *label = new QLabel(linkText(entry.caption), central);
        label->setObjectName(linkName(entry.number));
        label->setTextFormat(Qt::RichText);
        // A label carries only its number in its name; the action waits here until someAction()
        // looks it up by that number. Two links of one number would share the later action.
        m_linkActions.insert(entry.number, entry.action);
        return label;
    };
    bool hasDesignerLinks = false;
    for (const WindowLink &entry : links)
        hasDesignerLinks = hasDesignerLinks || entry.group == brv::FormGroup::Designer;
    // Rows count from 2 in both grids: the group's head takes row 0, and row 1 stays empty below
    // it.
    int secondRow = 2;
    int thirdRow = 2;
    for (const WindowLink &entry : links) {
        switch (entry.group) {
        case brv::FormGroup::Orders:
            first->addWidget(makeLink(entry));
            break;
        case brv::FormGroup::Designer:
            m_designerLinks.append(makeLink(entry));
            second->addWidget(m_designerLinks.last(), secondRow++, 0);
            break;
        case brv::FormGroup::Programmer:
            m_programmerLinks.append(makeLink(entry));
            third->addWidget(m_programmerLinks.last(), thirdRow++, 0);
            break;
        case brv::FormGroup::None:
            break;
        }
    }
    first->addStretch();
    // A group head is shown only when it has links to unfold.
    if (hasDesignerLinks)
        second->addWidget(makeLink({4, QStringLiteral("Конструктору"), brv::FormGroup::None, [this] { showConsButtons(); }}), 0, 0);
    third->addWidget(makeLink({14, QStringLiteral("Программисту"), brv::FormGroup::None, [this] { showProgrammerButtons(); }}), 0, 0);
    // After the loop the counter names the next free row. With three links in rows 2 to 4 it is 5,
    // and row 6 takes the spare height, so the links stay together at the top.
    second->setRowStretch(secondRow + 1, 1);
    third->setRowStretch(thirdRow + 1, 1);

    bottom->addWidget(makeLink({3, QStringLiteral("Выход"), brv::FormGroup::None, [this] { close(); }}));
    bottom->addStretch();
    auto *site = new QLabel(central);
    site->setObjectName(QStringLiteral("label_act3_2"));
    site->setTextFormat(Qt::RichText);
    site->setText(QStringLiteral("Сайт проекта: <a href=\"%1\">"
                                 "<span style=\"text-decoration: underline; color:#0000ff;\">%1</span></a>")
                      .arg(QLatin1String(kProjectSite)));
    site->setOpenExternalLinks(true);
    bottom->addWidget(site);
    vertical->addLayout(bottom);

    // Step 2: the combos on their models.
    saloonModel = new QStandardItemModel();
    operatorModel = new QStandardItemModel();
    addFixedRows(saloonModel);
    addFixedRows(operatorModel);
    saloonCombo = new CComboBox(central);
    saloonCombo->setObjectName(QStringLiteral("saloonCombo"));
    saloonCombo->setModel(saloonModel);
    operatorCombo = new CComboBox(central);
    operatorCombo->setObjectName(QStringLiteral("operatorCombo"));
    operatorCombo->setModel(operatorModel);
    // The layout holds label, stretch, label. Inserting at 1 puts the salon combo after its label,
    // which moves the operator label to 3, so the operator combo goes in at 4. In the other order
    // the numbers would differ.
    m_selectLayout->insertWidget(1, saloonCombo);
    m_selectLayout->insertWidget(4, operatorCombo);

    // Step 3: centred on the available desktop area.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.width() / 2 - 400, area.height() / 2 - 300);
    }

    // The lists are filled before restoreStatus(), which chooses rows in them and then records the
    // shown values. The signals are connected after that, so restoring does not run the slots.
    fillOperators();
    updateFirmInfo();
    restoreStatus();
    hideDesignerLinks();
    hideProgrammerLinks();

    connect(m_curs, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &MainWindow::setCursValue);
    // activated() is sent for a choice by the user, not for setCurrentIndex(), so the code may
    // move the combos without entering comboSelect().
    connect(saloonCombo, QOverload<int>::of(&QComboBox::activated), this, &MainWindow::comboSelect);
    connect(operatorCombo, QOverload<int>::of(&QComboBox::activated), this, &MainWindow::comboSelect);

    auto *filter = new MouseKeyMoveAndClick(this);
    connect(filter, &MouseKeyMoveAndClick::KeyPressed, this, &MainWindow::someAction);
    // The labels are found by object name, so this loop has to come after all links are made. One
    // filter serves them all.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->objectName().startsWith(QLatin1String("label_act")) || label->objectName() == linkName(20))
            label->installEventFilter(filter);
    }

    m_date->setText(m_today.toString(QStringLiteral("dd.MM.yyyy")));
}

void MainWindow::restoreStatus()
{
    const brv::CurrentStatus status = brv::currentStatusValues();
    // The stored place may lie beyond a list that has become shorter; namedIndex() then gives the
    // last operator.
    operatorCombo->setCurrentIndex(namedIndex(status.operatorPlace, operatorModel->rowCount()));

    const double rate = status.rate;
    m_curs->setValue(rate);
    brv::setCurrencyRate(rate);

    const int salonPosition = saloonIds.indexOf(status.salonId);
    // A salon is looked up by key. If it is gone, the last named row is chosen: the separator and
    // the configure item come after it, hence 3 from the count.
    saloonCombo->setCurrentIndex(salonPosition >= 0 ? salonPosition : saloonModel->rowCount() - 3);
    m_status.read(brv::settingsDbPath(), kStatusFields);
    // Taken from the widgets after they are set, not from the database. Where a stored value was
    // replaced by a fallback row, the fallback counts as what was shown, so it is not saved as if
    // the user had chosen it.
    m_statusShown = statusValues();
}

void MainWindow::fillOperators()
{
    // The choice stays with its operator, wherever the list puts it now; the status's place
    // of the operator at work moved with its row when the list was saved, and what the
    // window showed at start moves with it, so that a choice is told from what is stored.
    const int chosen = operatorCombo ? operatorCombo->currentIndex() : -1;
    const int chosenKey = chosen >= 0 && chosen < operatorIds.size() ? operatorIds.at(chosen) : -1;
    // The old order is needed further down to learn which operator a place stood for before the
    // list changed.
    const QVector<int> before = operatorIds;
    removeNamedRows(operatorModel);
    operatorIds.clear();
    for (const auto &item : brv::operatorItems()) {
        insertNamedRow(operatorModel, item.second);
        operatorIds.append(item.first);
    }
    if (!operatorCombo)
        return;
    const int place = operatorIds.indexOf(chosenKey);
    // An operator deleted from the list hands the choice to the last one; with an empty list
    // nothing is chosen.
    operatorCombo->setCurrentIndex(place >= 0 ? place : namedIndex(-1, operatorModel->rowCount()));
    // On the first fill there were no operators before, and restoreStatus() sets the choice and
    // the base values itself.
    if (before.isEmpty() || !m_status.isThere())
        return;
    m_status.read(brv::settingsDbPath(), kStatusFields);
    for (auto &value : m_statusShown) {
        if (value.first != QLatin1String("Operator"))
            continue;
        const int shown = value.second.toInt();
        // With before as 4, 7, 9 and the new list as 7, 4, 9, a shown place 1 stood for key 7,
        // which is now at 0, so "0" is kept. A deleted operator falls to the last named row, just
        // as the combo did above.
        const int moved = shown >= 0 && shown < before.size() ? operatorIds.indexOf(before.at(shown)) : -1;
        value.second = QString::number(moved >= 0 ? moved : namedIndex(-1, operatorModel->rowCount()));
    }
}

void MainWindow::updateFirmInfo()
{
    m_firmName->setText(brv::firmName());

    // The salon chosen stays chosen by its key when the firm's salons change.
    const int chosen = saloonCombo ? saloonCombo->currentIndex() : -1;
    const int chosenKey = chosen >= 0 && chosen < saloonIds.size() ? saloonIds.at(chosen) : -1;
    removeNamedRows(saloonModel);
    saloonIds.clear();
    const QMap<int, QString> salons = brv::salonItems();
    for (auto it = salons.constBegin(); it != salons.constEnd(); ++it) {
        insertNamedRow(saloonModel, it.value());
        saloonIds.append(it.key());
    }
    // On the first fill no salon is chosen yet and the key is -1; restoreStatus() makes the choice
    // then. A chosen salon that has vanished is replaced by the last one.
    if (saloonCombo && chosenKey >= 0) {
        const int place = saloonIds.indexOf(chosenKey);
        saloonCombo->setCurrentIndex(place >= 0 ? place : namedIndex(-1, saloonModel->rowCount()));
    }

    const QImage picture = brv::readPictureData(brv::firmLogo());
    // The logo is fitted into 300 by 200 with its proportions kept. Data that is no readable
    // picture gives an empty pixmap, which paintEvent() leaves out.
    if (!picture.isNull())
        m_logo = QPixmap::fromImage(picture).scaled(300, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else
        m_logo = QPixmap();
    // The logo is painted on the window itself and not held by a widget, so a repaint has to be
    // asked for.
    update();
}

QPoint MainWindow::logoPosition() const
{
    // Centres the logo in a box of 300 by 200 whose corner is at 470, 350. A logo of 300 by 150
    // leaves 50 spare in height and is drawn at 470, 375.
    return QPoint((300 - m_logo.width()) / 2 + 470, (200 - m_logo.height()) / 2 + 350);
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (m_logo.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(logoPosition(), m_logo);
}

namespace {
bool groupShown(const QList<QLabel *> &labels)
{
    // The labels of a group are switched together, so the first one speaks for all. isHidden()
    // asks for the label's own state; isVisible() would also be false while the window itself is
    // not shown yet.
    return !labels.isEmpty() && !labels.first()->isHidden();
}

void setGroupVisible(const QList<QLabel *> &labels, bool visible)
{
    for (QLabel *label : labels)
        label->setVisible(visible);
}
} // namespace

void MainWindow::hideDesignerLinks()
{
    setGroupVisible(m_designerLinks, false);
}

void MainWindow::hideProgrammerLinks()
{
    setGroupVisible(m_programmerLinks, false);
}

void MainWindow::showConsButtons()
{
    // The head works as a switch: a click on an open group folds it, a click on a closed one opens
    // it and folds the other. At most one group is therefore open at a time.
    if (groupShown(m_designerLinks)) {
        hideDesignerLinks();
        return;
    }
    hideProgrammerLinks();
    setGroupVisible(m_designerLinks, true);
}

void MainWindow::showProgrammerButtons()
{
    if (groupShown(m_programmerLinks)) {
        hideProgrammerLinks();
        return;
    }
    hideDesignerLinks();
    setGroupVisible(m_programmerLinks, true);
}

void MainWindow::someAction(const unsigned char &aNumb)
{
    // value() gives an empty function for a number without an entry, and that is what the test
    // below catches.
    const std::function<void()> action = m_linkActions.value(aNumb);
    if (action)
        action(); // the test link and unknown numbers do nothing
}

QList<MainWindow::WindowLink> MainWindow::windowLinks()
{
    using brv::FormGroup;
    // Turns a member function into an action without arguments that is bound to this window, so
    // own links and form links fit the same list.
    const auto slot = [this](void (MainWindow::*member)()) { return [this, member] { (this->*member)(); }; };
    QList<WindowLink> links;
    if (brv::isFormRegistered(brv::formCustom()))
        links.append({1, QStringLiteral("Новый проект"), FormGroup::Orders, slot(&MainWindow::newCustom)});
    for (const brv::FormEntry &form : brv::registeredForms()) {
        // Forms without a link number or group are opened by other code only and get no label.
        if (form.link <= 0 || form.group == FormGroup::None)
            continue;
        // The id is copied because the action runs long after this loop; a reference to the loop's
        // entry would be dead by then.
        const QString id = form.id;
        // After the firm's data the window shows the firm's name, salons and logo again.
        links.append({form.link, form.caption, form.group,
                      id == brv::formFirms() ? slot(&MainWindow::showFirmsDialog)
                                             : std::function<void()>([id] { brv::runForm(id); })});
    }
    links.append({15, QStringLiteral("Пути"), FormGroup::Programmer, slot(&MainWindow::showPathSettingDialog)});
    links.append({16, QStringLiteral("Создать новую базу настроек"), FormGroup::Programmer, slot(&MainWindow::selectFileForBase)});
    links.append({17, QStringLiteral("Создать новый справочник"), FormGroup::Programmer, slot(&MainWindow::selectFileForGuides)});
    links.append({18, QStringLiteral("Создать новую базу заказов"), FormGroup::Programmer, slot(&MainWindow::selectFileForCust)});
    links.append({19, QStringLiteral("Сжать базу данных"), FormGroup::Programmer, slot(&MainWindow::compressDbOnExit)});
    links.append({20, QStringLiteral("Тестовая функция"), FormGroup::Programmer, {}});
    // Registered forms and the window's own links were added separately; sorting by number puts
    // them in their order on the page. Equal numbers keep the order they were added in.
    std::stable_sort(links.begin(), links.end(), [](const WindowLink &a, const WindowLink &b) { return a.number < b.number; });
    return links;
}

void MainWindow::comboSelect(const int &index)
{
    auto *combo = qobject_cast<CComboBox *>(sender());
    // Only the last item, the configure row, opens a dialog. In a list of 6 items that is index 5;
    // a choice of a name ends here and is read from the combo when the state is saved.
    if (!combo || index != combo->count() - 1)
        return;
    // The list may change in the dialog: the choice before it stays with its row, by key.
    combo->setCurrentIndex(namedIndex(combo->previousIndex, combo->count()));
    if (combo == operatorCombo) {
        auto *dialog = new FOperators();
        dialog->exec();
        dialog->deleteLater();
        // Refills the list after the dialog, whatever was done in it, and brings the place of the
        // operator at work into line with the new order.
        fillOperators();
    } else {
        showFirmsDialog();
    }
}

void MainWindow::showFirmsDialog()
{
    brv::FormArguments arguments;
    arguments.page = 0;
    brv::runForm(brv::formFirms(), arguments);
    // The logo is loaded before updateFirmInfo(), which draws from the loaded one. In hidden mode
    // there is no label and only the logo is renewed.
    brv::loadFirmLogo();
    if (m_firmName)
        updateFirmInfo();
}

void MainWindow::setCursValue(double value)
{
    brv::setCurrencyRate(value);
}

QString MainWindow::yearSettingsFile(int year)
{
    // The year is padded to four digits, so 2025 gives "База2025.db".
    return QFileInfo(brv::applicationDir()).absolutePath() + QStringLiteral("/База%1.db").arg(year, 4, 10, QLatin1Char('0'));
}

bool MainWindow::takeYearOfToday()
{
    // An order is stored under the year of its date: a program started last year on that
    // year's databases goes over to this year's first (made now when they are missing).
    const QDate today = brv::today();
    // True lets the caller create its order. This is the usual way out: the year is the same, or
    // the settings file was named at the start and is not tied to a year.
    if (!m_yearlySettings || today.year() == m_today.year())
        return true;
    const QString file = yearSettingsFile(today.year());
    QMessageBox box(QMessageBox::Question, QStringLiteral("Новый год"),
                    QStringLiteral("Наступил %1 год. Заказ с сегодняшней датой %2 хранится в базах %1 года, а программа "
                                   "работает с базами %3 года.")
                        .arg(today.year())
                        .arg(today.toString(QStringLiteral("dd.MM.yyyy")))
                        .arg(m_today.year()),
                    QMessageBox::NoButton, this);
    box.setInformativeText(QFileInfo::exists(file)
                               ? QStringLiteral("Перейти на базы %1 года (файл настроек %2)?").arg(today.year()).arg(file)
                               : QStringLiteral("Баз %1 года ещё нет: программа создаст их, начиная с файла настроек %2.")
                                     .arg(today.year())
                                     .arg(file));
    QPushButton *go = box.addButton(QStringLiteral("Перейти на базы %1 года").arg(today.year()), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(go);
    box.exec();
    if (box.clickedButton() != go)
        return false;
    // The old path is kept for the way back, because setSettingsDbPath() below overwrites it.
    const QString old = brv::settingsDbPath();
    // The state belongs to the old year's settings, so it is saved while settingsDbPath() still
    // names them and their connection is open.
    saveState(true);
    for (const QString &connection : brv::openedConnections())
        brv::detachAllDatabases(connection, false);
    brv::removeAllConnections();
    const QDate before = m_today;
    m_today = today;
    brv::setSettingsDbPath(file);
    checkSettingsDatabase();
    if (!isEnabled() || brv::ordersDbPath().isEmpty()) {
        // The new year's databases could not be made or opened: back to those of before.
        setEnabled(true);
        for (const QString &connection : brv::openedConnections())
            brv::detachAllDatabases(connection, false);
        brv::removeAllConnections();
        m_today = before;
        brv::setSettingsDbPath(old);
        // Opens the old year's databases through the same check as at the start. m_today was set
        // back too, so the next new order asks about the year again; this one is not created, as
        // false is returned.
        checkSettingsDatabase();
        loadYearState();
        return false;
    }
    loadYearState();
    return true;
}

void MainWindow::loadYearState()
{
    // Repeats for another settings file what the constructor loads at the start, so states and
    // logo of the other year do not linger.
    brv::loadWindowStates();
    m_statesAtStart = brv::windowStates();
    brv::loadFirmLogo();
    if (m_hiddenMode || !operatorCombo)
        return;
    // The lists come from the new year's databases. restoreStatus() must be last: it replaces the
    // choices and base values that fillOperators() carried over from the lists of the year before.
    fillOperators();
    updateFirmInfo();
    restoreStatus();
    m_date->setText(m_today.toString(QStringLiteral("dd.MM.yyyy")));
}

void MainWindow::newCustom()
{
    if (!takeYearOfToday())
        return;
    // The operator, salon and rate now on the page are stored before the order is made. Window
    // states are left for the exit.
    if (!m_hiddenMode)
        saveState(false);
    const QString id = brv::createOrder();
    // An empty id means that no order was made, and the form is not opened.
    if (!id.isEmpty()) {
        brv::FormArguments arguments;
        arguments.id = id;
        arguments.isNew = true;
        brv::runForm(brv::formCustom(), arguments);
    }
    // In hidden mode the form was all there was to show; closing here saves the state and releases
    // the databases through closeEvent().
    if (m_hiddenMode)
        close();
}

void MainWindow::CustomsList()
{
    brv::runForm(brv::formCustomsList());
    if (m_hiddenMode)
        close();
}

void MainWindow::compressDbOnExit()
{
    // Only a mark is set: closeEvent() passes it on when it detaches the databases. It cannot be
    // taken back during the session.
    m_compressOnExit = true;
    QMessageBox::information(this, QStringLiteral("Сжатие БД"),
                             QStringLiteral("Все открытые базы данных буду сжаты при выходе из программы."));
}

void MainWindow::selectFileForBase() { selectFileForNewDatabase(SettingsFile); }
void MainWindow::selectFileForGuides() { selectFileForNewDatabase(GuideFile); }
void MainWindow::selectFileForCust() { selectFileForNewDatabase(OrdersFile); }

void MainWindow::selectFileForNewDatabase(NewFileKind kind)
{
    // The captions are picked by the value of kind, so their order must follow that of
    // NewFileKind: settings, guide, orders.
    static const char *const captions[] = {
        "Выберите файл для создания новой базы настроек",
        "Выберите файл для создания новых справочников",
        "Выберите файл для создания новой базы заказов",
    };
    QFileDialog dialog(this, QString::fromUtf8(captions[kind]), QDir::homePath(),
                       QStringLiteral("База данных SQLite3 (*.db)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString chosen = dialog.selectedFiles().first();
    // The dialog reads a name in double quotes as a list of names and keeps one part of it:
    // the name is taken as typed instead.
    if (const auto *typed = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
        // The name field is found by its object name in Qt's own dialog. A dialog of the desktop
        // has no such child, and the name it returned is kept.
        if (typed->text().contains(QLatin1Char('"')))
            chosen = dialog.directory().absoluteFilePath(typed->text());
    }
    const QString file = chosen + QStringLiteral(".db");
    // A new database replaces the file of that name: never one the program is working on.
    if (brv::isDatabaseFileInUse(file)) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Файл используется программой:\n%1\n\nВыберите другое имя файла.").arg(file));
        // Leaves without creating anything; the user has to start again from the link to give
        // another name.
        return;
    }
    // Only a file is made here. The current paths and connections are not switched, so the program
    // goes on working with the databases it has open.
    switch (kind) {
    case SettingsFile: brv::createSettingsDatabase(file, true); break;
    case GuideFile: brv::createGuideDatabase(file, true); break;
    case OrdersFile: brv::createOrdersDatabase(file, true); break;
    }
}
