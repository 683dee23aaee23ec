#pragma once
#include "database/data/connections.h"
#include "tablekit/editorkind.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QStringList>

class MyModel;
class QPushButton;
class QTableView;
class QVBoxLayout;
class UniversalDelegate;

namespace brv {

// A modal dialog over a table whose rows are fixed: the user edits values but adds and
// deletes no rows. "Закрыть" saves and closes; closing otherwise asks about unsaved edits.
// A save that fails keeps the edits and the dialog open.
class FixedRowsDialog : public QDialog
{
    Q_OBJECT
public:
    ~FixedRowsDialog() override;

    MyModel *model() const { return m_model; }
    QTableView *tableView() const { return m_view; }

public slots:
    void ApplyChanges();
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

protected:
    struct Spec
    {
        QString table;
        QString keyField;         // column 0 of the SELECT
        QString selectSql;
        QStringList updateFields; // written from the row's shown texts
        QHash<int, QString> headers;
        QSet<int> editableColumns;
        QHash<int, EditorKind> editorKinds;
        QHash<int, int> alignment;
    };

    FixedRowsDialog();
    // The view above a row with a spacer and "Закрыть"; the layout is returned for more rows.
    QVBoxLayout *buildStandardLayout();
    void setupTable(const Spec &spec, const QString &saveQuestion);

    bool hasChanges() const;
    // Statements written with the rows in the same transaction, also when no row changed;
    // a save with none and no changed row writes nothing.
    virtual SqlBatch extraStatements() const { return {}; }
    virtual bool save();

private:
    Spec m_spec;
    QString m_saveQuestion;
    MyModel *m_model = nullptr;
    UniversalDelegate *m_delegate = nullptr;
    QTableView *m_view = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace brv
