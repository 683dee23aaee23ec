#pragma once
#include <QDialog>
#include <QHash>
#include <QSet>
#include <QStringList>

class MyModel;
class QPushButton;
class QTableView;
class UniversalDelegate;

namespace brv {

// A modal editor of a few columns of existing price rows: no rows are added or removed.
// "Закрыть" saves and closes; closing otherwise asks when something is unsaved. A save that
// fails keeps the edits and the dialog open.
class PriceColumnsDialog : public QDialog
{
    Q_OBJECT
public:
    ~PriceColumnsDialog() override;

    MyModel *model() const { return m_model; }
    QTableView *tableView() const { return m_view; }

public slots:
    void ApplyChanges();
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

protected:
    PriceColumnsDialog();
    // Loads the rows and sets up the view; updateFields are the columns the save writes.
    void setupColumns(const QString &select, const QStringList &updateFields, const QString &saveQuestion,
                      const QHash<int, QString> &headers, const QSet<int> &editable);

    QTableView *m_view;
    QPushButton *m_close;
    MyModel *m_model;
    UniversalDelegate *m_delegate;

private:
    bool save();

    QStringList m_updateFields;
    QString m_saveQuestion;
};

// Cutting-waste formulas and veneer flags of the part materials.
class FOthod : public PriceColumnsDialog
{
    Q_OBJECT
public:
    FOthod();

public slots:
    void ShowVariable();
};

// Piece weights of the fittings sold by the kilogram.
class FFurnVes : public PriceColumnsDialog
{
    Q_OBJECT
public:
    FFurnVes();
};

// The variables the formulas may use, read-only.
class FVariables : public QDialog
{
    Q_OBJECT
public:
    FVariables();
    ~FVariables() override;

    QTableView *tableView() const { return m_view; }

private:
    QTableView *m_view;
    MyModel *m_model;
};

// The look of the price guides' tables.
void stylePriceTable(QTableView *view, bool alternateGrey = true);

} // namespace brv
