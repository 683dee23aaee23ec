#pragma once
// The settings dialog "Установки": which tool panels of the main window are shown, and the
// standard texture folder of each operating system. Panel changes show at once; "Применить"
// keeps them (and stores the panel layout as the default) and writes the folders to
// Settings.db; closing without applying puts the panels back.

#include <QBitArray>
#include <QDialog>
#include <QMap>
#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

class ConfigDialog : public QDialog
{
    Q_OBJECT
public:
    ConfigDialog();

public slots:
    void changePage(QListWidgetItem *current, QListWidgetItem *previous);
    // "Применить".
    void append();
    void changeSettingMAP(int id, QString value);
    void PanelStateChanged();
    // "Отмена", Escape and the window frame all end here: panels shown or hidden since the
    // last apply go back as they were.
    void reject() override;

private:
    QPushButton *applyButton = nullptr;
    QListWidget *contentsWidget = nullptr;
    QStackedWidget *pagesWidget = nullptr;
    QMap<int, QString> settingsMap;
    // The settings as the dialog read them (values, and the rows of each id as stored): the
    // dialog writes only those the user changed, and learns whether another program changed
    // them since.
    QMap<int, QString> readMap;
    QMap<int, QStringList> storedRows;
    QBitArray savedPanels;
    QBitArray panels;
    bool panelsChanged = false;
};

// "Панели": a check box per tool panel, shown or hidden at once.
class ConfigMenu : public QWidget
{
    Q_OBJECT
public:
    explicit ConfigMenu(QBitArray *panels, QWidget *parent = nullptr);
signals:
    void PanelsChanged();
public slots:
    void ChangePanelSt();

private:
    QBitArray *m_panels;
};

// "Система": the texture folders, one tab per operating system.
class ConfigSettings : public QWidget
{
    Q_OBJECT
public:
    explicit ConfigSettings(QMap<int, QString> settings, QWidget *parent = nullptr);
signals:
    void SettingsChangedFromConfig(int id, QString value);
public slots:
    void changeSettingMAP(int id, QString value);
};

// One folder of the settings (id), typed or chosen; homeAsTilde: a folder below the home
// folder chosen with "..." is written from "~".
class PathTab : public QWidget
{
    Q_OBJECT
public:
    PathTab(int id, bool homeAsTilde, const QMap<int, QString> &settings, QWidget *parent);
signals:
    void SettingsChanged(int id, QString value);
public slots:
    void changeText();
    void pathTextManualChanged();

private:
    void accept(const QString &text);
    const int m_id;
    const bool m_homeAsTilde;

protected:
    QLineEdit *pathEdit = nullptr;
};

class WindowsPathTab : public PathTab
{
    Q_OBJECT
public:
    explicit WindowsPathTab(QMap<int, QString> settings, QWidget *parent = nullptr);
};

class LinuxPathTab : public PathTab
{
    Q_OBJECT
public:
    explicit LinuxPathTab(QMap<int, QString> settings, QWidget *parent = nullptr);
};

class MacPathTab : public PathTab
{
    Q_OBJECT
public:
    explicit MacPathTab(QMap<int, QString> settings, QWidget *parent = nullptr);
};
