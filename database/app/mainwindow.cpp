#include "database/app/mainwindow.h"

#include "database/app/appresources.h"
#include "common/appfolder.h"
#include "database/app/foperators.h"
#include "database/app/formregistry.h"
#include "database/app/fpreferens.h"
#include "database/app/mousekeymoveandclick.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "database/data/settingsaccess.h"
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
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// The product's web site; the reserved .example domain stands until the site's address is known.
const char *const kProjectSite = "https://vorpel.example/";

const char *const kLinkCaptions[] = {
    "",
    "Новый проект",
    "Список проектов",
    "Выход",
    "Конструктору",
    "Каталоги",
    "Библиотеки прототипов",
    "Прайс-лист расходных материалов",
    "Длинномеры",
    "Прайс-лист техники и комплектующих",
    "Информация о фирме",
    "Параметры комнаты",
    "Виды",
    "Отчеты",
    "Программисту",
    "Пути",
    "Создать новую базу настроек",
    "Создать новый справочник",
    "Создать новую базу заказов",
    "Сжать базу данных",
    "Тестовая функция",
};

QString linkName(int number)
{
    return number == 20 ? QStringLiteral("label_test") : QStringLiteral("label_act%1").arg(number);
}

QString linkText(const QString &caption)
{
    return QStringLiteral("<table><tr><td><img src=\":/w_icons/Resurs/button.png\"></td>"
                          "<td style=\"vertical-align: middle\">%1</td></tr></table>")
        .arg(caption.toHtmlEscaped());
}

void makePath(const QString &folder)
{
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
    separator->setFlags(separator->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    model->insertRow(0, separator);
}

void removeNamedRows(QStandardItemModel *model)
{
    if (model->rowCount() > 2)
        model->removeRows(0, model->rowCount() - 2);
}

void insertNamedRow(QStandardItemModel *model, const QString &name)
{
    model->insertRow(model->rowCount() - 2, new QStandardItem(name));
}

// The stored index unless it points at the separator or beyond: then the last named row.
int namedIndex(int index, int count)
{
    return (index == -1 || index >= count - 2) ? count - 3 : index;
}

QString canonical(const QString &file)
{
    const QFileInfo info(file);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}

} // namespace

namespace brv {

void loadFirmLogo()
{
    QByteArray data = firmLogoData();
    if (data.isEmpty()) {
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
    QStringList inUse{settingsDbPath(), guideDbPath(), ordersDbPath()};
    inUse += openedConnections();
    inUse += attachedFiles().values();
    for (const QString &used : qAsConst(inUse)) {
        if (!used.isEmpty() && canonical(used) == wanted)
            return true;
    }
    return false;
}

} // namespace brv

MainWindow::MainWindow(const QString &settingsFile, bool newOrder, bool ordersList) : QMainWindow(nullptr)
{
    initBrvBaseResources();
    m_hiddenMode = newOrder || ordersList;
    m_compressOnExit = false;
    m_today = QDate::currentDate();

    const QString defaultFile = QFileInfo(brv::applicationDir()).absolutePath()
                                + QStringLiteral("/База%1.db").arg(m_today.year(), 4, 10, QLatin1Char('0'));
    brv::setSettingsDbPath(settingsFile.isEmpty() ? defaultFile : settingsFile);

    checkSettingsDatabase();
    if (!isEnabled())
        return;

    brv::loadWindowStates();
    brv::loadFirmLogo();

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
    delete saloonModel;
    delete operatorModel;
}

void MainWindow::checkSettingsDatabase()
{
    const QString path = brv::settingsDbPath();
    if (QFileInfo::exists(path)) {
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
    if (box.exec() != QMessageBox::Yes || !brv::createSettingsDatabase(path, false)) {
        setEnabled(false);
        return;
    }
    brv::setSettingsConnection(path);
    QMessageBox::information(this, QStringLiteral("Создали новую базу"),
                             QStringLiteral("Успешно создали новую базу данных:\n\n%1").arg(path));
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
    box.setEscapeButton(static_cast<QAbstractButton *>(nullptr));
    box.exec();
    if (box.clickedButton() == create)
        return 0;
    return box.clickedButton() == configure ? 1 : 2;
}

bool MainWindow::ensureDatabase(const QString &file, const QString &folder, const QString &question,
                                const std::function<bool(const QString &)> &create, const QString &createdText)
{
    if (QFileInfo::exists(file))
        return true;
    switch (askMissingDatabase(question)) {
    case 0:
        makePath(folder);
        if (!create(file)) {
            setEnabled(false);
            return false;
        }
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
    const QString connection = brv::settingsDbPath();
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (!query.exec(QStringLiteral("SELECT Name,Path FROM CurrentPath")))
        return;
    QHash<QString, QString> folders;
    while (query.next())
        folders.insert(query.value(0).toString(), query.value(1).toString()); // a later row wins
    query.finish();

    const auto derived = [&folders](const QString &name, const QString &file) {
        return folders.contains(name) ? folders.value(name) + file : QString();
    };
    brv::setModelsPath(folders.value(QStringLiteral("ModelsPath")));
    brv::setCustPrjPath(folders.value(QStringLiteral("CustPrjPath")));
    brv::setOrdersDbPath(derived(QStringLiteral("CustPrjPath"), QStringLiteral("customers.db")));
    brv::setProtoPath(folders.value(QStringLiteral("ProtoPath")));
    brv::setGuideDbPath(derived(QStringLiteral("ProtoPath"), QStringLiteral("prototypes.db")));
    brv::setEditorPath(folders.value(QStringLiteral("EditorPath")));

    brv::detachAllDatabases(connection, false);

    if (!ensureDatabase(brv::guideDbPath(), brv::protoPath(),
                        QStringLiteral("Некорректные настройки программы.\nВ указанном каталоге прототипов "
                                       "отсутствует База справочников."),
                        [](const QString &file) { return brv::createGuideDatabase(file, true); },
                        QStringLiteral("Успешно создали новую базу справочников:\n\n%1")))
        return;
    brv::attachDatabase(connection, brv::guideDbPath());
    brv::setGuideConnection(connection);

    QString module;
    QString moduleText = QString::fromUtf8(brv::loadUserModule(1));
    QTextStream lines(&moduleText, QIODevice::ReadOnly);
    while (!lines.atEnd())
        module += lines.readLine() + QLatin1Char('\n');
    brv::setUserModuleScript(module);

    if (!ensureDatabase(brv::ordersDbPath(), brv::custPrjPath(),
                        QStringLiteral("Некорректные настройки программы.\nВ указанной папке проектов "
                                       "отсутствует База заказов."),
                        [](const QString &file) { return brv::createOrdersDatabase(file, true); },
                        QStringLiteral("Успешно создали новую базу заказов:\n\n%1")))
        return;
    brv::attachDatabase(connection, brv::ordersDbPath());
    brv::setOrdersConnection(connection);

    brv::setConstantsScript(brv::buildConstantsScript());
    makePath(brv::modelsPath());
}

void MainWindow::showPathSettingDialog()
{
    auto *dialog = new FPreferens();
    dialog->exec();
    dialog->deleteLater();
    checkDatabases();
}

void MainWindow::saveState(const bool &withWindowStates)
{
    brv::SqlBatch batch;
    if (!m_hiddenMode && operatorCombo && saloonCombo) {
        const int salon = saloonCombo->currentIndex();
        const bool hasSalon = salon >= 0 && salon < saloonIds.size();
        batch += brv::saveCurrentStatus({QString::number(operatorCombo->currentIndex()),
                                         QString::number(m_curs->value(), 'f', 2),
                                         hasSalon ? QString::number(saloonIds.at(salon)) : QString(),
                                         hasSalon ? saloonCombo->currentText() : QString()});
    }
    if (withWindowStates) {
        batch.append(brv::SqlStatement(QStringLiteral("DELETE FROM CurrentWStates;")));
        const brv::WindowStates states = brv::windowStates();
        for (auto it = states.constBegin(); it != states.constEnd(); ++it) {
            if (it.value() != 0)
                batch.append(brv::SqlStatement(QStringLiteral("INSERT INTO CurrentWStates (Window, State) VALUES (?, ?);"),
                                               {int(it.key()), int(it.value())}));
        }
    }
    brv::execSqlBatch(batch, brv::settingsDbPath());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_exited) {
        m_exited = true;
        saveState(true);
        brv::detachAllDatabases(brv::settingsDbPath(), m_compressOnExit);
        brv::removeAllConnections();
        setEnabled(false);
    }
    event->accept();
}

// ---- the page ----

QLabel *MainWindow::link(int number) const
{
    return findChild<QLabel *>(linkName(number));
}

void MainWindow::buildWindow()
{
    setObjectName(QStringLiteral("MainWindow"));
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
    m_curs = new QDoubleSpinBox(central);
    m_curs->setObjectName(QStringLiteral("Curs"));
    m_curs->setMaximumWidth(120);
    m_curs->setLocale(QLocale::c());
    m_curs->setDecimals(2);
    m_curs->setMaximum(1000000000);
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

    // The three columns of links.
    const auto makeLink = [central](int number) {
        auto *label = new QLabel(linkText(QString::fromUtf8(kLinkCaptions[number])), central);
        label->setObjectName(linkName(number));
        label->setTextFormat(Qt::RichText);
        return label;
    };
    auto *columns = new QHBoxLayout();
    auto *first = new QVBoxLayout();
    first->addWidget(makeLink(1));
    first->addWidget(makeLink(2));
    first->addStretch();
    columns->addLayout(first);
    auto *second = new QGridLayout();
    second->setHorizontalSpacing(10);
    second->setVerticalSpacing(3);
    second->addWidget(makeLink(4), 0, 0);
    for (int n = 5; n <= 13; ++n)
        second->addWidget(makeLink(n), n - 3, 0);
    second->setRowStretch(11, 1);
    columns->addLayout(second);
    auto *third = new QGridLayout();
    third->setHorizontalSpacing(10);
    third->setVerticalSpacing(3);
    third->addWidget(makeLink(14), 0, 0);
    for (int n = 15; n <= 20; ++n)
        third->addWidget(makeLink(n), n - 13, 0);
    third->setRowStretch(8, 1);
    columns->addLayout(third);
    vertical->addLayout(columns);

    auto *bottom = new QHBoxLayout();
    bottom->addWidget(makeLink(3));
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
    m_selectLayout->insertWidget(1, saloonCombo);
    m_selectLayout->insertWidget(4, operatorCombo);

    // Step 3: centred on the available desktop area.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.width() / 2 - 400, area.height() / 2 - 300);
    }

    fillOperators();
    updateFirmInfo();
    restoreStatus();
    hideDesignerLinks();
    hideProgrammerLinks();

    connect(m_curs, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &MainWindow::setCursValue);
    connect(saloonCombo, QOverload<int>::of(&QComboBox::activated), this, &MainWindow::comboSelect);
    connect(operatorCombo, QOverload<int>::of(&QComboBox::activated), this, &MainWindow::comboSelect);

    auto *filter = new MouseKeyMoveAndClick(this);
    connect(filter, &MouseKeyMoveAndClick::KeyPressed, this, &MainWindow::someAction);
    for (int n = 1; n <= 20; ++n)
        link(n)->installEventFilter(filter);

    m_date->setText(m_today.toString(QStringLiteral("dd.MM.yyyy")));
}

void MainWindow::restoreStatus()
{
    const QStringList status = brv::currentStatus();
    operatorCombo->setCurrentIndex(namedIndex(status.value(0).toInt(), operatorModel->rowCount()));

    const double rate = status.value(1).toDouble();
    m_curs->setValue(rate);
    brv::setCurrencyRate(rate);

    const int salonPosition = saloonIds.indexOf(status.value(2).toInt());
    saloonCombo->setCurrentIndex(salonPosition >= 0 ? salonPosition : saloonModel->rowCount() - 3);
}

void MainWindow::fillOperators()
{
    removeNamedRows(operatorModel);
    for (const QString &name : brv::operatorNames())
        insertNamedRow(operatorModel, name);
}

void MainWindow::updateFirmInfo()
{
    m_firmName->setText(brv::firmName());

    removeNamedRows(saloonModel);
    saloonIds.clear();
    const QMap<int, QString> salons = brv::salonItems();
    for (auto it = salons.constBegin(); it != salons.constEnd(); ++it) {
        insertNamedRow(saloonModel, it.value());
        saloonIds.append(it.key());
    }

    QPixmap picture;
    if (picture.loadFromData(brv::firmLogo()))
        m_logo = picture.scaled(300, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else
        m_logo = QPixmap();
    update();
}

QPoint MainWindow::logoPosition() const
{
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

void MainWindow::hideDesignerLinks()
{
    if (link(5)->isHidden())
        return;
    for (int n = 5; n <= 13; ++n)
        link(n)->hide();
}

void MainWindow::hideProgrammerLinks()
{
    if (link(15)->isHidden())
        return;
    for (int n = 15; n <= 20; ++n)
        link(n)->hide();
}

void MainWindow::showConsButtons()
{
    if (!link(5)->isHidden()) {
        hideDesignerLinks();
        return;
    }
    hideProgrammerLinks();
    for (int n = 5; n <= 13; ++n)
        link(n)->show();
}

void MainWindow::showProgrammerButtons()
{
    if (!link(15)->isHidden()) {
        hideProgrammerLinks();
        return;
    }
    hideDesignerLinks();
    for (int n = 15; n <= 20; ++n)
        link(n)->show();
}

void MainWindow::someAction(const unsigned char &aNumb)
{
    switch (aNumb) {
    case 1: newCustom(); break;
    case 2: CustomsList(); break;
    case 3: close(); break;
    case 4: showConsButtons(); break;
    case 5: showCatalogsGuide(); break;
    case 6: showProtoLibDialog(); break;
    case 7: showPriceDialog(); break;
    case 8: showLongsProfDialog(); break;
    case 9: showTxPriceDialog(); break;
    case 10: showFirmsDialog(); break;
    case 11: showGeomInfoDialog(); break;
    case 12: showViewsDialog(); break;
    case 13: showReportsDialog(); break;
    case 14: showProgrammerButtons(); break;
    case 15: showPathSettingDialog(); break;
    case 16: selectFileForBase(); break;
    case 17: selectFileForGuides(); break;
    case 18: selectFileForCust(); break;
    case 19: compressDbOnExit(); break;
    default: break; // 0 and the test link
    }
}

void MainWindow::comboSelect(const int &index)
{
    auto *combo = qobject_cast<CComboBox *>(sender());
    if (!combo || index != combo->count() - 1)
        return;
    if (combo == operatorCombo) {
        auto *dialog = new FOperators();
        dialog->exec();
        dialog->deleteLater();
        fillOperators();
    } else {
        showFirmsDialog();
    }
    combo->setCurrentIndex(namedIndex(combo->previousIndex, combo->count()));
}

void MainWindow::showGeomInfoDialog() { brv::runForm(brv::ProgramForm::GeomInfo); }
void MainWindow::showViewsDialog() { brv::runForm(brv::ProgramForm::Views); }
void MainWindow::showReportsDialog() { brv::runForm(brv::ProgramForm::ReportsPref); }
void MainWindow::showPriceDialog() { brv::runForm(brv::ProgramForm::Price); }
void MainWindow::showTxPriceDialog() { brv::runForm(brv::ProgramForm::TxPrice); }
void MainWindow::showLongsProfDialog() { brv::runForm(brv::ProgramForm::LongsProf); }
void MainWindow::showCatalogsGuide() { brv::runForm(brv::ProgramForm::CatalogsGuide); }
void MainWindow::showProtoLibDialog() { brv::runForm(brv::ProgramForm::ProtoLibGuide); }
void MainWindow::testFunction() {}

void MainWindow::showFirmsDialog()
{
    brv::FormArguments arguments;
    arguments.page = 0;
    brv::runForm(brv::ProgramForm::Firms, arguments);
    brv::loadFirmLogo();
    if (m_firmName)
        updateFirmInfo();
}

void MainWindow::setCursValue(double value)
{
    brv::setCurrencyRate(value);
}

void MainWindow::newCustom()
{
    if (!m_hiddenMode)
        saveState(false);
    const QString id = brv::createOrder();
    if (!id.isEmpty()) {
        brv::FormArguments arguments;
        arguments.id = id;
        arguments.isNew = true;
        brv::runForm(brv::ProgramForm::Custom, arguments);
    }
    if (m_hiddenMode)
        close();
}

void MainWindow::CustomsList()
{
    brv::runForm(brv::ProgramForm::CustomsList);
    if (m_hiddenMode)
        close();
}

void MainWindow::compressDbOnExit()
{
    m_compressOnExit = true;
    QMessageBox::information(this, QStringLiteral("Сжатие БД"),
                             QStringLiteral("Все открытые базы данных буду сжаты при выходе из программы."));
}

void MainWindow::selectFileForBase() { selectFileForNewDatabase(SettingsFile); }
void MainWindow::selectFileForGuides() { selectFileForNewDatabase(GuideFile); }
void MainWindow::selectFileForCust() { selectFileForNewDatabase(OrdersFile); }

void MainWindow::selectFileForNewDatabase(NewFileKind kind)
{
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
    const QString file = dialog.selectedFiles().first() + QStringLiteral(".db");
    // A new database replaces the file of that name: never one the program is working on.
    if (brv::isDatabaseFileInUse(file)) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Файл используется программой:\n%1\n\nВыберите другое имя файла.").arg(file));
        return;
    }
    switch (kind) {
    case SettingsFile: brv::createSettingsDatabase(file, true); break;
    case GuideFile: brv::createGuideDatabase(file, true); break;
    case OrdersFile: brv::createOrdersDatabase(file, true); break;
    }
}
