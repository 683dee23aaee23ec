#pragma once
// One of the two job tables of the cutting program's main window, the sheets' or the
// parts': its box of widgets, its model and delegate read from the job's table, the
// commands on its rows and the statements that write it back. Both tables are this one
// piece of code; what tells them apart (their stored table and columns, their words, the
// last column's kind, the sheets' trims, the parts' rotation) is their description.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class CuttingDelegate;
class MyModel;
class QAction;
class QComboBox;
class QFontMetrics;
class QSplitter;
class QSqlDatabase;
class QTableView;
class QToolButton;
class QWidget;

// Columns of both tables.
namespace jobcolumns {
enum { Key = 0, Material = 1, X = 2, Y = 3, Count = 4, Trim = 5, Rotate = 5, Left = 6 };
}

class JobTable : public QObject
{
    Q_OBJECT
public:
    enum Kind { Sheets, Parts };
    // The window is the parent of the table's model and of its messages.
    JobTable(Kind kind, QWidget *window);

    Kind kind() const { return m_kind; }
    // The stored table ("Lists", "Parts"), which also names the table's actions.
    QString table() const;
    // The select of the table's rows, whose columns the model's columns are.
    QString query() const;
    // The stored columns a row writes, each with its model column.
    QList<QPair<int, QString>> storedColumns() const;

    // The form: the table's box in the splitter (its edit menu button, its material choice,
    // the table's own button extra, its view).
    void buildBox(QSplitter *splitter, QToolButton *extra);
    // The table's edit menu (and the context menu of its rows) from the window's actions
    // "action<Command><table>", and their commands.
    void connectActions(const QHash<QString, QAction *> &actions, QAction *separator);
    // The model and the delegate read from the database's table, with the trailing row.
    void setup(const QSqlDatabase &db, const QFontMetrics &metrics);
    // The model reads the table again (the trailing row after it).
    void reload(const QSqlDatabase &db);
    // The empty row a new one is typed into; a new part turns as the part above it.
    void appendRow();
    // Commits and closes a cell editor left open.
    void closeCellEditor();
    // The statements that rewrite the stored table from the rows.
    QStringList statements() const;
    // The keys of the rows, by position.
    QStringList rowKeys() const;
    // The material column as wide as the library's longest name.
    void fitMaterialColumn(int width);

    // The commands on the rows.
    void copyRows();
    void pasteRows();
    void cutRows();
    void deleteRows();
    void changeMaterials(int material);
    void edited(const QString &text);

    QToolButton *baseFunc = nullptr;
    QComboBox *material = nullptr;
    QTableView *view = nullptr;
    MyModel *model = nullptr;
    CuttingDelegate *delegate = nullptr;

private:
    // "листов", "деталей": the rows in the window's words ("Нет выделенных листов ...").
    QString rows() const;

    Kind m_kind;
    QWidget *m_window;
};
