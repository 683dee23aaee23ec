#include "tools/launcher/launcherwindow.h"

#include "common/appfolder.h"
#include "common/childprograms.h"
#include "cutting/core/workdatabase.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

static void initLauncherResources()
{
    Q_INIT_RESOURCE(launcher);
}

namespace launcher {

namespace {

const char *const BaseProgram = "BrvBase";

QString tileText(const QString &icon, const QString &title, const QString &line1, const QString &line2)
{
    return QStringLiteral("<table><tr><td><img src=\"%1\"/></td><td style=\"padding-left:8px\">"
                          "<span style=\"font-size:12pt; font-weight:600;\">%2</span><br/>%3<br/>%4</td></tr></table>")
        .arg(icon, title, line1, line2);
}

QLabel *tile(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::RichText);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

bool startComponent(const QString &programName, const QStringList &arguments, QWidget *boxParent,
                    const QString &failureHead, QObject *context)
{
    // On its own: a program started from here outlives the start window, which the user may
    // close at once. Watched for its first seconds, so that one that ends there in failure is
    // not left unsaid.
    const QPointer<QWidget> parent(boxParent);
    return brv::startOwnProgram(brv::siblingProgram(programName), arguments, context, failureHead, [parent, boxParent](const QString &text) {
        if (!boxParent || parent)
            QMessageBox::warning(parent, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
    });
}

MouseKeyMoveAndClick::MouseKeyMoveAndClick(QObject *parent) : QObject(parent) {}

bool MouseKeyMoveAndClick::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        emit setActive(qobject_cast<QWidget *>(watched));
        return true;
    case QEvent::Leave:
        emit setActive(nullptr);
        return true;
    case QEvent::MouseButtonPress: {
        const QString name = watched->objectName();
        if (name == QLatin1String("labbrelvik")) {
            emit baseNewPressed();
        } else if (name == QLatin1String("labbase")) {
            emit baseListPressed();
        } else {
            const bool cutting = name == QLatin1String("labcut");
            // One cutting program at a time on the working database: the open one is said,
            // and no second one is started on it.
            const QString open = cutting ? cutting::WorkDatabase::inUseText() : QString();
            if (!open.isEmpty())
                QMessageBox::information(nullptr, QStringLiteral("Раскрой"),
                                         open + QStringLiteral("\nПерейдите в её окно: вторую программу раскроя "
                                                               "на той же базе открыть нельзя."));
            else
                startComponent(cutting ? QStringLiteral("BrvCutting") : QStringLiteral("BrvHelp"), QStringList(),
                               nullptr, QStringLiteral("Не удалось запустить компонент."), this);
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    initLauncherResources();
    buildForm();

    auto *filter = new MouseKeyMoveAndClick(this);
    connect(filter, &MouseKeyMoveAndClick::baseNewPressed, this, &MainWindow::runbasenew);
    connect(filter, &MouseKeyMoveAndClick::baseListPressed, this, &MainWindow::runbaselist);
    connect(filter, &MouseKeyMoveAndClick::setActive, this, &MainWindow::setWidget);
    connect(findChild<QPushButton *>(QStringLiteral("baseOpen")), &QPushButton::clicked, this, &MainWindow::runbase);
    connect(m_baseList, &QListWidget::doubleClicked, this, &MainWindow::runbase);
    for (const char *name : {"labbase", "labbrelvik", "labcut", "labhelp"})
        findChild<QLabel *>(QLatin1String(name))->installEventFilter(filter);

    updateList();
}

void MainWindow::buildForm()
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Проект Ворпель: начало работы"));
    setWindowIcon(QIcon(QStringLiteral(":/main/Resurs/m_window.png")));
    setFixedSize(550, 500);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto *outer = new QVBoxLayout(central);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);

    auto *welcome = new QLabel(central);
    welcome->setObjectName(QStringLiteral("welcome"));
    welcome->setTextFormat(Qt::RichText);
    welcome->setAlignment(Qt::AlignCenter);
    welcome->setText(QStringLiteral("<p align=\"center\"><img src=\":/main/Resurs/head.png\"/></p>"
                                    "<p align=\"center\"><span style=\"font-size:18pt;\">Добро пожаловать!</span></p>"
                                    "<p align=\"center\">Проект Ворпель. Версия 3.6.</p>"));
    outer->addWidget(welcome);

    auto *line = new QFrame(central);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    outer->addItem(new QSpacerItem(20, 36, QSizePolicy::Minimum, QSizePolicy::Fixed));

    auto *row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    auto *tiles = new QVBoxLayout();
    tiles->setObjectName(QStringLiteral("labLayout"));
    tiles->setSpacing(6);
    tiles->addWidget(tile(central, "labbrelvik",
                          tileText(QStringLiteral(":/main/Resurs/brelvik.png"), QStringLiteral("Новый проект"),
                                   QStringLiteral("создать новый проект"),
                                   QStringLiteral("в выбранной базе пользователя"))));
    tiles->addWidget(tile(central, "labbase",
                          tileText(QStringLiteral(":/main/Resurs/base.png"), QStringLiteral("Список проектов"),
                                   QStringLiteral("отредактировать существующие проекты,"),
                                   QStringLiteral("Загрузить или Выгрузить проекты"))));
    tiles->addWidget(tile(central, "labcut",
                          tileText(QStringLiteral(":/main/Resurs/cutting.png"), QStringLiteral("Модуль раскроя"),
                                   QStringLiteral("предназначен для оптимального раскроя"),
                                   QStringLiteral("листовых материалов"))));
    tiles->addWidget(tile(central, "labhelp",
                          tileText(QStringLiteral(":/main/Resurs/help.png"), QStringLiteral("Справочная система"),
                                   QStringLiteral("по всем модулям комплекса,"),
                                   QStringLiteral("с возможностью поиска по ключевым словам"))));
    row->addLayout(tiles, 1);

    auto *bases = new QVBoxLayout();
    bases->setObjectName(QStringLiteral("baseLayout"));
    bases->setSpacing(6);
    auto *describe = new QLabel(QStringLiteral("Доступные базы пользователя:"), central);
    describe->setObjectName(QStringLiteral("basedescr"));
    describe->setWordWrap(true);
    bases->addWidget(describe);
    m_baseList = new QListWidget(central);
    m_baseList->setObjectName(QStringLiteral("baselist"));
    m_baseList->setToolTip(QStringLiteral("Щелкните 2 раза для запуска выбранной базы данных"));
    m_baseList->addItem(QStringLiteral("База текущего года"));
    m_baseList->setCurrentRow(0);
    bases->addWidget(m_baseList);
    auto *open = new QPushButton(QStringLiteral("Открыть"), central);
    open->setObjectName(QStringLiteral("baseOpen"));
    bases->addWidget(open);
    // The tiles' descriptions take the rest of the fixed-width window.
    for (QWidget *widget : {static_cast<QWidget *>(describe), static_cast<QWidget *>(m_baseList),
                            static_cast<QWidget *>(open)})
        widget->setFixedWidth(150);
    row->addLayout(bases);
    outer->addLayout(row);

    setCentralWidget(central);
}

void MainWindow::updateList()
{
    const QDir parent(QFileInfo(brv::applicationDir()).absolutePath());
    const QStringList files = parent.entryList({QStringLiteral("*.db")}, QDir::Files);
    for (const QString &file : files)
        m_baseList->addItem(file.left(file.size() - 3));
}

QString MainWindow::selectedDatabase() const
{
    const int row = m_baseList->currentRow();
    if (row <= 0)
        return QString();
    return QFileInfo(brv::applicationDir()).absolutePath() + QLatin1Char('/') + m_baseList->item(row)->text()
           + QStringLiteral(".db");
}

void MainWindow::startBase(const QString &switchArgument)
{
    QStringList arguments;
    const QString database = selectedDatabase();
    if (!database.isEmpty())
        arguments << database;
    if (!switchArgument.isEmpty())
        arguments << switchArgument;
    startComponent(QLatin1String(BaseProgram), arguments, this,
                   QStringLiteral("Не удалось запустить Базу данных проекта Ворпель."), this);
}

void MainWindow::runbase() { startBase(QString()); }

void MainWindow::runbasenew() { startBase(QStringLiteral("-n")); }

void MainWindow::runbaselist() { startBase(QStringLiteral("-l")); }

void MainWindow::setWidget(QWidget *tileWidget)
{
    m_activeTile = tileWidget;
    if (tileWidget) {
        const int width = tileWidget->width();
        const int height = tileWidget->height();
        m_highlight = QPixmap(width, height);
        m_highlight.fill(Qt::transparent);
        QPainter painter(&m_highlight);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(164, 164, 164));
        painter.setBrush(QColor(105, 163, 255, 70));
        painter.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), 5, 5, Qt::AbsoluteSize);
        painter.drawPixmap(QRect(width - 22, height / 2 - 10, 20, 20), QPixmap(QStringLiteral(":/main/Resurs/mask.png")));
    }
    update();
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (!m_activeTile)
        return;
    QPainter painter(this);
    painter.drawPixmap(m_activeTile->mapTo(this, QPoint(0, 0)), m_highlight);
}

} // namespace launcher
