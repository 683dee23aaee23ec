#pragma once
#include "tablekit/numberfields.h"
#include "common/sqlitecheck.h"
#include "database/app/formregistry.h"
#include "database/data/globals.h"
#include "database/data/rowsave.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QVector>

#include <functional>

class CComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStandardItemModel;

// The main page of BrvBase. Its constructor first finds or creates the settings, guide and
// orders databases and attaches them to the one connection; then it builds the page, or in
// hidden mode ("-n", "-l") runs the order form or the orders list alone and ends.
// A start-up step that ends the program disables the window; main() then returns 0.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(const QString &settingsFile, bool newOrder, bool ordersList);
    ~MainWindow() override;

    void checkSettingsDatabase();
    void checkDatabases();
    void saveState(const bool &withWindowStates);

    bool hiddenMode() const { return m_hiddenMode; }
    bool compressOnExit() const { return m_compressOnExit; }
    const QPixmap &logo() const { return m_logo; }
    QPoint logoPosition() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void showConsButtons();
    void showProgrammerButtons();
    void showPathSettingDialog();
    void selectFileForBase();
    void selectFileForGuides();
    void selectFileForCust();
    void closeEvent(QCloseEvent *event) override;
    void showFirmsDialog();
    void setCursValue(double value);
    void newCustom();
    void CustomsList();
    void compressDbOnExit();
    void someAction(const unsigned char &aNumb);
    void comboSelect(const int &index);

private:
    enum NewFileKind { SettingsFile, GuideFile, OrdersFile };
    void buildWindow();
    void restoreStatus();
    // The settings database of a year beside the application folder.
    static QString yearSettingsFile(int year);
    // Before a new order: false when the year changed since the start and the user stays
    // with the old year's databases (or the new year's could not be made).
    bool takeYearOfToday();
    // What the window reads of its databases after they changed.
    void loadYearState();
    // The status the window shows (operator's place, rate, salon), as CurrentStatus keeps it.
    QList<QPair<QString, QVariant>> statusValues() const;
    void fillOperators();
    void updateFirmInfo();
    void hideDesignerLinks();
    void hideProgrammerLinks();
    void selectFileForNewDatabase(NewFileKind kind);
    // 0 create, 1 configure, 2 quit: the question about a missing guide or orders database.
    int askMissingDatabase(const QString &text);
    // False, after the user chose other folders or the end, when an existing database file
    // is damaged or lacks what the start reads.
    bool usableDatabase(const QString &file, const QString &name, const QList<brv::RequiredTable> &tables);
    // Creates a missing guide or orders database after asking; false when the check ends.
    // `create` tells through its flag that another program made the file meanwhile.
    bool ensureDatabase(const QString &file, const QString &folder, const QString &question,
                        const std::function<bool(const QString &, bool *)> &create, const QString &createdText);
    // One link of the page: its number, caption, group and what a click on it does.
    struct WindowLink
    {
        int number;
        QString caption;
        brv::FormGroup group;
        std::function<void()> action; // none: the link does nothing
    };
    // The links of the groups and the first column: the window's own and the registered forms'.
    QList<WindowLink> windowLinks();

    QVector<int> saloonIds;
    QVector<int> operatorIds;
    QHash<int, std::function<void()>> m_linkActions; // link number to its action
    QList<QLabel *> m_designerLinks;
    QList<QLabel *> m_programmerLinks;
    bool m_compressOnExit = false;
    bool m_hiddenMode = false;
    bool m_exited = false;
    bool m_settingsReadOnly = false; // said at start; the state is not written at close
    bool m_yearlySettings = false;   // the settings file of the year, not one given to the program
    QDate m_today;
    QPixmap m_logo;
    CComboBox *operatorCombo = nullptr;
    CComboBox *saloonCombo = nullptr;
    QStandardItemModel *saloonModel = nullptr;
    QStandardItemModel *operatorModel = nullptr;
    QLabel *m_firmName = nullptr;
    QLineEdit *m_date = nullptr;
    brv::NumberBox *m_curs = nullptr;
    QHBoxLayout *m_selectLayout = nullptr;
    // What this program read of the shared settings at start: its close writes only what
    // changed since.
    brv::WindowStates m_statesAtStart;
    brv::FormRow m_status{QStringLiteral("CurrentStatus")};
    QList<QPair<QString, QVariant>> m_statusShown;
};

namespace brv {
// The program-wide firm logo: the firm's picture from the settings database, or the default.
void loadFirmLogo();
// True when the file is the settings, guide or orders database, or open or attached.
bool isDatabaseFileInUse(const QString &file);
} // namespace brv
