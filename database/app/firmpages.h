#pragma once
#include "database/data/rowsave.h"

#include <QByteArray>
#include <QWidget>

class QAction;
class QDoubleSpinBox;
class QLineEdit;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace brv {
class NumberBox;

class ReferenceTable;

// One page of the firm information dialog. The page keeps its own changed flag, tells the
// dialog when it turns on, and writes its data when the dialog applies; exit is true when
// the dialog is closing, and the page then does not reload its tables.
class FirmPage : public QWidget
{
    Q_OBJECT
public:
    bool isChanged() const { return m_changed; }
    virtual void ApplyChanges(const bool &exit) = 0;

signals:
    void hasChangesSignal();

protected slots:
    void setChanged();

protected:
    FirmPage() = default;
    // The head of a page: its picture, its title in 18 points and a line; returns the page's layout.
    QVBoxLayout *buildHead(const QString &picture, const QSize &pictureSize, const QString &title);
    // A table of the page: the delete action "&Удалить строку" (Del) on its row header, and
    // every edit marking the page changed.
    void connectTable(ReferenceTable *table, QTableView *view, QAction *deleteAction);
    void clearChanged() { m_changed = false; }

private:
    bool m_changed = false;
};

// Page 0, "Реквизиты компании и салоны": the firm's requisites and logo (the one row of
// CurrentFirm) and its salons (CurrentSaloons).
class FirminfoWidget : public FirmPage
{
    Q_OBJECT
public:
    FirminfoWidget();
    ~FirminfoWidget() override;
    void ApplyChanges(const bool &exit) override;

    QTableView *tableView = nullptr;
    QLineEdit *logoName = nullptr;
    QToolButton *logoButton = nullptr;
    QToolButton *saveButton = nullptr;
    QAction *deleteRowAction = nullptr;
    ReferenceTable *salons() const { return m_salons; }
    const QByteArray &logoData() const { return m_logo; }
    // The field of requisite i, in the order of firmRequisites().
    QLineEdit *field(int i) const { return m_fields.value(i); }

public slots:
    void selectLogo();
    void saveLogo();

private:
    // The requisites' columns of CurrentFirm with the values the page shows.
    QList<QPair<QString, QVariant>> requisites() const;
    void readRequisites();
    void showRequisites();
    bool writeRequisites();

    FormRow m_firm{QStringLiteral("CurrentFirm")};
    QByteArray m_logo;
    QList<QLineEdit *> m_fields;
    ReferenceTable *m_salons = nullptr;
};

// Page 1, "Стоимость транспортных услуг": city delivery services (service type 0) and the
// regional rate per kilometre (type 1) of CurrentFirmService.
class DeliveryWidget : public FirmPage
{
    Q_OBJECT
public:
    DeliveryWidget();
    ~DeliveryWidget() override;
    void ApplyChanges(const bool &exit) override;

    QTableView *cityView = nullptr;
    NumberBox *oblPrice = nullptr;
    QAction *deleteRowAction = nullptr;
    ReferenceTable *table() const { return m_table; }

private:
    ReferenceTable *m_table = nullptr;
    FormRow m_rate{QStringLiteral("CurrentFirmService")};
};

// Page 2, "Стоимость подъема на этаж": the lifting formulas per floor (service type 2).
class LiftingWidget : public FirmPage
{
    Q_OBJECT
public:
    LiftingWidget();
    void ApplyChanges(const bool &exit) override;

    QLineEdit *cust = nullptr;
    QLineEdit *nm = nullptr;

private:
    FormRow m_row{QStringLiteral("CurrentFirmService")};
};

// Page 3, "Стоимость изготовления и монтажа": installation services with their formulas for
// the contract and the work orders (service type 3).
class RiggingWidget : public FirmPage
{
    Q_OBJECT
public:
    RiggingWidget();
    ~RiggingWidget() override;
    void ApplyChanges(const bool &exit) override;

    QTableView *rigingView = nullptr;
    QAction *deleteRowAction = nullptr;
    ReferenceTable *table() const { return m_table; }

private:
    ReferenceTable *m_table = nullptr;
};

} // namespace brv
