/*
 * Builds a two-page settings dialog that applies panel visibility at once but holds folder edits
 * until they are applied. A folder edit travels as a signal from a path tab through the settings
 * page into settingsMap, and append() writes the entries that differ from readMap, the values last
 * read or written. Panel clicks go straight to the main window and into the panels bit array,
 * which the dialog and its panel page share through a pointer. savedPanels holds the state that
 * reject() goes back to, so append() must refresh it once the changes are kept.
 */
#include "editor/app/configdialog.h"

#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/settingsstore.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Reading and writing both take the path from here, so the rows remembered in storedRows belong to
// the same file that append() later writes.
QString settingsFile()
{
    return appFolder() + QStringLiteral("/Settings.db");
}

// Names of dynamic properties: one ties a check box to its panel id, the other keeps the last
// accepted text of a path field. Setting and reading must use the same name, since an unknown
// property reads as an invalid value, which turns into 0 or an empty string.
const char *const PanelIdProperty = "0";
const char *const DefValueProperty = "DefValue";

// Keys of the texture folders in settingsMap. Each path tab hands its own to PathTab, which sends
// it back with every accepted folder.
enum SettingId { WindowsTextures = 1, LinuxTextures = 11, MacTextures = 21 };

} // namespace

// ---- the dialog --------------------------------------------------------------------------

ConfigDialog::ConfigDialog()
    : QDialog(nullptr)
{
    contentsWidget = new QListWidget;
    contentsWidget->setUniformItemSizes(true);
    contentsWidget->setViewMode(QListView::IconMode);
    contentsWidget->setIconSize(QSize(48, 48));
    contentsWidget->setMovement(QListView::Static);
    contentsWidget->setFixedWidth(100);
    contentsWidget->setFixedHeight(570);
    contentsWidget->setSpacing(12);
    contentsWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contentsWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The map has to be loaded first, because its keys choose the rows that storedSettings()
    // fetches, and both reads need the connection open.
    SettingsStore store;
    openSettingsConnection(ConnectionKinds::Settings);
    store.loadSettingsMap(settingsFile(), settingsMap);
    storedRows = SettingsWriter::storedSettings(settingsFile(), settingsMap.keys());
    closeSettingsConnection(ConnectionKinds::Settings);
    // The baseline for append(): an entry counts as changed when it differs from this copy.
    readMap = settingsMap;

    // Bits are indexed by panel id, as testBit(id) and setPanelVisible(i) use them, not by the
    // order of the check boxes.
    savedPanels = mainWindow() ? mainWindow()->panelVisibility() : QBitArray(MainWindow::PanelCount + 1, true);
    panels = savedPanels;

    pagesWidget = new QStackedWidget;
    pagesWidget->setMinimumWidth(600);
    // The page writes into the dialog's own bit array, so panels is already up to date when
    // PanelsChanged arrives.
    auto *menuPage = new ConfigMenu(&panels);
    connect(menuPage, &ConfigMenu::PanelsChanged, this, &ConfigDialog::PanelStateChanged);
    pagesWidget->addWidget(menuPage);
    auto *settingsPage = new ConfigSettings(settingsMap);
    connect(settingsPage, &ConfigSettings::SettingsChangedFromConfig, this, &ConfigDialog::changeSettingMAP);
    pagesWidget->addWidget(settingsPage);
    // The sections of colours, sizes, keys, fonts and formats have no settings behind them
    // yet and are not offered.

    auto *cancelButton = new QPushButton(QStringLiteral("Отмена"));
    // Closing a visible QDialog calls reject(), so this button also puts unapplied panel changes
    // back.
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    applyButton = new QPushButton(QStringLiteral("Применить"));
    applyButton->setEnabled(false);
    // Enter ends the typing of a folder; it must not press a button of the dialog too.
    cancelButton->setAutoDefault(false);
    applyButton->setAutoDefault(false);
    connect(applyButton, &QPushButton::clicked, this, &ConfigDialog::append);

    // The order must match the order in which the pages were added above, because changePage()
    // uses the row as the page index: row 1 opens the settings page.
    const struct {
        const char *text;
        const char *icon;
    } sections[] = {
        {"Панели", ":/Brelvik/ConfigD/Resurs/Settings/menus.png"},
        {"Система", ":/Brelvik/ConfigD/Resurs/Settings/settings.png"},
    };
    for (const auto &section : sections) {
        auto *item = new QListWidgetItem(QIcon(QString::fromUtf8(section.icon)), QString::fromUtf8(section.text),
                                         contentsWidget);
        item->setTextAlignment(Qt::AlignHCenter);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    connect(contentsWidget, &QListWidget::currentItemChanged, this, &ConfigDialog::changePage);
    // Selecting the row after the connection and after both pages exist lets changePage() run for
    // the first section too.
    contentsWidget->setCurrentRow(0);

    auto *horizontal = new QHBoxLayout;
    horizontal->addWidget(contentsWidget);
    horizontal->addWidget(pagesWidget, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(applyButton);
    buttons->addWidget(cancelButton);
    auto *column = new QVBoxLayout(this);
    column->addLayout(horizontal);
    column->addStretch(1);
    column->addSpacing(12);
    column->addLayout(buttons);

    setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/MainWindow.png")));
    setWindowTitle(QStringLiteral("Установки"));
}

void ConfigDialog::changePage(QListWidgetItem *current, QListWidgetItem *previous)
{
    // The list reports a null current item when nothing is current any more; the page of the
    // previous item then stays in view.
    QListWidgetItem *item = current ? current : previous;
    if (item)
        pagesWidget->setCurrentIndex(contentsWidget->row(item));
}

void ConfigDialog::PanelStateChanged()
{
    panelsChanged = true;
    applyButton->setEnabled(true);
}

void ConfigDialog::changeSettingMAP(int id, QString value)
{
    // An unchanged value leaves the apply button as it is. An id missing from the map reads as an
    // empty string, so an empty value for it is not inserted either.
    if (settingsMap.value(id) == value)
        return;
    settingsMap.insert(id, value);
    applyButton->setEnabled(true);
}

void ConfigDialog::append()
{
    static const QMap<int, const char *> names = {{WindowsTextures, "папка текстур (Windows)"},
                                                  {LinuxTextures, "папка текстур (Linux)"},
                                                  {MacTextures, "папка текстур (Mac)"}};
    // Gathers only real differences. If id 1 was read as "C:/a/", changed to "D:/b/" and then
    // typed back, it equals readMap again and is left out, although the button was enabled in
    // between.
    QVector<OwnSetting> changed;
    for (auto it = settingsMap.cbegin(); it != settingsMap.cend(); ++it) {
        if (readMap.contains(it.key()) && readMap.value(it.key()) == it.value())
            continue;
        OwnSetting setting;
        setting.key = it.key();
        // The rows as last seen go along with the new value, so that the writer has something to
        // compare the file's present content with.
        setting.stored = storedRows.value(it.key());
        setting.value = QStringList{it.value()};
        setting.what = names.contains(it.key()) ? QString::fromUtf8(names.value(it.key()))
                                                : QStringLiteral("настройка %1").arg(it.key());
        changed << setting;
    }
    openSettingsConnection(ConnectionKinds::Settings);
    const bool written = SettingsWriter().writeOwnChanges(settingsFile(), changed);
    closeSettingsConnection(ConnectionKinds::Settings);
    // What is stored now, the user's value or the one kept from another program, is what
    // the dialog and the program go on with.
    if (written) {
        // Moves the baseline to what is now stored, so the next apply compares against it. After a
        // failed write readMap and storedRows stay as they were, and the same entries are gathered
        // again next time.
        for (const OwnSetting &setting : qAsConst(changed)) {
            const int id = setting.key.toInt();
            storedRows.insert(id, setting.stored);
            if (!setting.stored.isEmpty())
                settingsMap.insert(id, setting.stored.last());
            readMap.insert(id, settingsMap.value(id));
        }
    }
    applyButton->setEnabled(false);
    if (panelsChanged) {
        if (mainWindow())
            mainWindow()->setPanelVisible(255, 1);
        panelsChanged = false;
        // From here on closing the dialog returns to the applied state, not to the one found when
        // it was opened.
        savedPanels = panels;
    }
    // The program resolves texture names against the folder of id 1 on every system.
    setTexturesFolder(settingsMap.value(WindowsTextures));
}

void ConfigDialog::reject()
{
    if (panelsChanged && mainWindow()) {
        // Only panels that differ are touched. With saved bits 1,1,0 and current bits 1,0,0, just
        // panel 1 is shown again.
        for (int i = 0; i < panels.size() && i < savedPanels.size(); ++i) {
            if (panels.testBit(i) != savedPanels.testBit(i))
                mainWindow()->setPanelVisible(uchar(i), savedPanels.testBit(i));
        }
        panels = savedPanels;
        panelsChanged = false;
    }
    QDialog::reject();
}

// ---- "Панели" ----------------------------------------------------------------------------

ConfigMenu::ConfigMenu(QBitArray *panels, QWidget *parent)
    : QWidget(parent)
    , m_panels(panels)
{
    auto *group = new QGroupBox(QStringLiteral("Панели для отображения"));
    auto *boxes = new QVBoxLayout(group);
    // The catalogue panel last; it is offered only when the window has it.
    const int order[] = {MainWindow::SoftPanel, MainWindow::ToolPanel, MainWindow::LinesPanel,
                         MainWindow::PrimitivPanel, MainWindow::HistoryPanel, MainWindow::PanelMac,
                         MainWindow::GeomUtilityPanel, MainWindow::FilterPanel, MainWindow::HelperPan};
    for (int id : order) {
        // A panel the window does not have gets no check box, so its bit stays as it was read.
        QToolBar *panel = mainWindow() ? mainWindow()->panel(id) : nullptr;
        if (!panel)
            continue;
        auto *box = new QCheckBox(panel->windowTitle());
        box->setChecked(m_panels->testBit(id));
        box->setProperty(PanelIdProperty, id);
        // clicked is sent for the user's clicks only, whereas toggled would also follow a
        // setChecked() made by code.
        connect(box, &QCheckBox::clicked, this, &ConfigMenu::ChangePanelSt);
        boxes->addWidget(box);
    }
    auto *column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addStretch(1);
}

void ConfigMenu::ChangePanelSt()
{
    // One slot serves all the boxes: the sender tells which was clicked and its property gives the
    // panel id. Called directly, without a sender, it does nothing.
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    const int id = box->property(PanelIdProperty).toInt();
    const bool shown = box->isChecked();
    if (mainWindow())
        mainWindow()->setPanelVisible(uchar(id), shown);
    m_panels->setBit(id, shown);
    emit PanelsChanged();
}

// ---- "Система" ---------------------------------------------------------------------------

ConfigSettings::ConfigSettings(QMap<int, QString> settings, QWidget *parent)
    : QWidget(parent)
{
    auto *tabs = new QTabWidget;
    // Each tab's signal is connected to the relay slot here, so a further tab added through this
    // helper reaches the dialog without more wiring.
    const auto add = [this, tabs](PathTab *tab, const char *icon, const char *text) {
        connect(tab, &PathTab::SettingsChanged, this, &ConfigSettings::changeSettingMAP);
        tabs->addTab(tab, QIcon(QString::fromUtf8(icon)), QString::fromUtf8(text));
    };
    add(new WindowsPathTab(settings), ":/OS/Resurs/OS/win_small.png", "Windows");
    add(new LinuxPathTab(settings), ":/OS/Resurs/OS/lin_small.png", "Linux");
    add(new MacPathTab(settings), ":/OS/Resurs/OS/apple_small.png", "MacOS");
    tabs->setCurrentIndex(0);
    auto *column = new QVBoxLayout(this);
    column->addWidget(tabs);
}

void ConfigSettings::changeSettingMAP(int id, QString value)
{
    emit SettingsChangedFromConfig(id, value);
}

// ---- a texture folder --------------------------------------------------------------------

PathTab::PathTab(int id, bool homeAsTilde, const QMap<int, QString> &settings, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
    , m_homeAsTilde(homeAsTilde)
{
    auto *label = new QLabel(QStringLiteral("Стандартное расположение текстур:"));
    pathEdit = new QLineEdit(settings.value(id));
    // Remembers the accepted text, both to recognise an unchanged field and to restore it when the
    // user declines a missing folder.
    pathEdit->setProperty(DefValueProperty, settings.value(id));
    connect(pathEdit, &QLineEdit::editingFinished, this, &PathTab::pathTextManualChanged);
    auto *browse = new QPushButton(QStringLiteral("..."));
    browse->setFixedWidth(20);
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::pressed, this, &PathTab::changeText);

    auto *row = new QHBoxLayout;
    row->addWidget(pathEdit);
    row->addWidget(browse);
    auto *column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addLayout(row);
    column->addStretch(1);
}

// Common end of typing and browsing. setText() does not send editingFinished, so this does not
// start the check again, and the updated property makes a later loss of focus with the same text
// count as no change.
void PathTab::accept(const QString &text)
{
    pathEdit->setText(text);
    pathEdit->setProperty(DefValueProperty, text);
    emit SettingsChanged(m_id, text);
}

void PathTab::pathTextManualChanged()
{
    QString text = pathEdit->text();
    const QString previous = pathEdit->property(DefValueProperty).toString();
    if (text == previous)
        return;
    // A folder written from "~" is looked for in the home folder.
    QString folder = text;
    // Only the folder used for the existence check is expanded; the text keeps its "~". With the
    // home folder "/home/me", "~/tex" is checked as "/home/me/tex" but stored as "~/tex/". A form
    // such as "~other" is not expanded.
    if (m_homeAsTilde && (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/"))))
        folder = QDir::homePath() + folder.mid(1);
    if (!QDir(folder).exists()) {
        // Editing ends again when the question takes the focus: ask once.
        pathEdit->blockSignals(true);
        const auto answer = QMessageBox::question(nullptr, QStringLiteral("Продолжить?"),
                                                  QStringLiteral("Папка не существует!\nВсе равно продолжить?"),
                                                  QMessageBox::Yes | QMessageBox::No);
        pathEdit->blockSignals(false);
        if (answer != QMessageBox::Yes) {
            pathEdit->setText(previous);
            return;
        }
    }
    // Either separator counts as an ending, so "C:\tex\" stays as typed, while "C:/tex" becomes
    // "C:/tex/".
    if (!text.endsWith(QLatin1Char('/')) && !text.endsWith(QLatin1Char('\\')))
        text += QLatin1Char('/');
    accept(text);
}

void PathTab::changeText()
{
    QFileDialog dialog(this, QStringLiteral("Выберите папку с текстурами..."), QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // value(0) gives an empty string for an empty selection, which the next check turns into no
    // change.
    QString folder = dialog.selectedFiles().value(0);
    if (folder.isEmpty())
        return;
    const QString home = QDir::homePath();
    // The home folder itself or a folder inside it, not a sibling whose name begins alike.
    if (m_homeAsTilde && (folder == home || folder.startsWith(home + QLatin1Char('/'))))
        folder = QStringLiteral("~") + folder.mid(home.size());
    accept(folder + QLatin1Char('/'));
}

// Windows paths pass false, so "~" is neither expanded when typed nor written when a folder is
// chosen; the Linux and Mac tabs pass true.
WindowsPathTab::WindowsPathTab(QMap<int, QString> settings, QWidget *parent)
    : PathTab(WindowsTextures, false, settings, parent)
{
}

LinuxPathTab::LinuxPathTab(QMap<int, QString> settings, QWidget *parent)
    : PathTab(LinuxTextures, true, settings, parent)
{
}

MacPathTab::MacPathTab(QMap<int, QString> settings, QWidget *parent)
    : PathTab(MacTextures, true, settings, parent)
{
}
