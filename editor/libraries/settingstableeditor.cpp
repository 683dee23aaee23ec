/*
 * Common base of dialogs that edit one settings table: it holds the database connection, builds
 * the form and the row actions, and turns edits into a save. Inserted and deleted rows are
 * recorded as statements in m_pending as they happen, while changed cells stay in the model's edit
 * cache. saveChanges joins both, with the statements ahead of the cells, so that a new row exists
 * before its fields are filled. The table ends with a blank row that receives new records and is
 * not stored. Subclasses supply the stored fields and refresh the program's caches in afterSave.
 */
#include "editor/libraries/settingstableeditor.h"
#include "tablekit/windowfit.h"
#include "common/fileopen.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/settingsstore.h"
#include "database/data/connections.h"
#include "database/data/rowsave.h"
#include "tablekit/ffinddialog.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/editortabledelegate.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Opens the settings file under one fixed connection name. A second object would take over that
// name and remove it on destruction, so a dialog opened from another one must share the connection
// instead of creating its own.
SettingsConnection::SettingsConnection()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
    const QString file = appFolder() + QStringLiteral("/Settings.db");
    db.setDatabaseName(file);
    // A file that cannot be opened is reported by the model's own queries; a pipe or a
    // device in its place is not opened at all, its reading would never end.
    if (brv::readFileProblem(file, brv::kMaxDocumentFileBytes).isEmpty())
        db.open();
}

// Queries and database handles that use the connection must be gone by now, since Qt expects none
// to be in use when it removes a connection.
SettingsConnection::~SettingsConnection()
{
    QSqlDatabase::removeDatabase(name());
}

QString SettingsConnection::name()
{
    return QStringLiteral("mySettingsConnect");
}

// With ownConnection false the dialog relies on a connection that its opener keeps alive.
SettingsTableEditor::SettingsTableEditor(const QString &table, const QString &closeQuestion, bool ownConnection)
    : QDialog(nullptr), m_connection(ownConnection ? new SettingsConnection : nullptr), m_table(table), m_closeQuestion(closeQuestion)
{
}

SettingsTableEditor::~SettingsTableEditor()
{
    if (m_model) {
        m_model->clear();
        delete m_model;
    }
    // The connection goes after the model, whose query used it.
    m_connection.reset();
}

// The false stops Qt from opening a closed connection on lookup, so a file the constructor
// declined to open stays closed.
QSqlDatabase SettingsTableEditor::settingsDatabase()
{
    return QSqlDatabase::database(SettingsConnection::name(), false);
}

// Takes over the model, which the destructor deletes. The link to nowEdited is what adds and
// removes the blank row during typing, so without it the table would not grow.
void SettingsTableEditor::setTable(MyModel *model, EditorTableDelegate *delegate, QTableView *view)
{
    m_model = model;
    m_delegate = delegate;
    m_view = view;
    connect(delegate, &EditorTableDelegate::valueChanged, this, &SettingsTableEditor::nowEdited);
}

// Builds the whole dialog for a table with the key in column 0 and the titled columns after it.
// The closing button is returned unconnected, so that the subclass decides what it does.
QPushButton *SettingsTableEditor::buildSingleTableForm(const QString &objectName, const QString &title,
                                                      const QString &table, const QStringList &titles,
                                                      const QHash<int, EditorTableDelegate::EditorCell> &kinds)
{
    setObjectName(objectName);
    resize(350, 500);
    setWindowTitle(title);
    setWindowIcon(QIcon(QStringLiteral(":/Macro/Resurs/run_macro.png")));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *tableFunc = new QToolButton(this);
    layout->addWidget(tableFunc, 0, Qt::AlignLeft);
    auto *view = new QTableView(this);
    view->setObjectName(QStringLiteral("tableView"));
    applyTableLook(view);
    view->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(view);
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    bottom->addStretch();
    auto *closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("Close"));
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);

    const QSqlDatabase db = settingsDatabase();
    auto *model = new MyModel;
    // SELECT * gives the columns in the order of the table definition; the titles, the delegate
    // kinds and the stored fields of the subclass are numbered by that order.
    model->setQuery(QStringLiteral("SELECT * FROM %1;").arg(table), db);
    // Read before appendRow, so that the blank row can get a key above the highest stored id.
    model->loadNextId(QStringLiteral("SELECT MAX(id)+1 FROM %1;").arg(table), db);
    for (int column = 1; column <= titles.size(); ++column)
        model->setHeaderData(column, Qt::Horizontal, titles.at(column - 1), Qt::EditRole);
    model->appendRow();
    auto *delegate = new EditorTableDelegate(model);
    delegate->columnKinds = kinds;
    view->setItemDelegate(delegate);
    view->setModel(model);
    view->hideColumn(0);
    brv::fitColumnsToContents(view);
    setTable(model, delegate, view);
    buildRowActions(view, tableFunc);
    return closeButton;
}

// One set of actions serves the button menu, the context menu of the row header and the window's
// shortcuts. They are connected whether or not a table is set, so the slots check for one
// themselves.
void SettingsTableEditor::buildRowActions(QTableView *view, QToolButton *button)
{
    const auto action = [this](const char *name, const QString &text, const QString &tip, const QString &keys,
                               const QString &icon) {
        auto *a = new QAction(QIcon(icon), text, this);
        a->setObjectName(QLatin1String(name));
        // Without a tip of its own an action shows its text minus the mnemonic sign, so "&Удалить"
        // gives "Удалить".
        a->setToolTip(tip.isEmpty() ? QString(text).remove(QLatin1Char('&')) : tip);
        if (!keys.isEmpty())
            a->setShortcut(QKeySequence(keys));
        return a;
    };
    QAction *deleteAction = action("deleteAction", QStringLiteral("&Удалить"), QString(), QStringLiteral("Del"),
                                   QStringLiteral(":/Tools/Resurs/tools/erase.png"));
    QAction *copyAction = action("copyAction", QStringLiteral("&Копировать"), QStringLiteral("Копировать запись"),
                                 QStringLiteral("Ctrl+C"), QStringLiteral(":/Tables/Resurs/Table/copy.png"));
    QAction *pasteAction = action("pasteAction", QStringLiteral("&Вставить"), QStringLiteral("Вставить запись"),
                                  QStringLiteral("Ctrl+V"), QStringLiteral(":/Tables/Resurs/Table/paste.png"));
    QAction *selectAll = action("actionSelectAll", QStringLiteral("&Выделить все"), QString(),
                                QStringLiteral("Ctrl+A"), QStringLiteral(":/Brelvik/icons/Resurs/selectall.png"));
    QAction *unselect = action("actionUnSelect", QStringLiteral("&Снять выделение"), QString(), QString(),
                               QStringLiteral(":/Brelvik/icons/Resurs/unselectall.png"));
    QAction *cutAction = action("cutAction", QStringLiteral("&Вырезать"), QStringLiteral("Вырезать выделенные строки"),
                                QStringLiteral("Ctrl+X"), QStringLiteral(":/Tables/Resurs/Table/cut.png"));
    QAction *findAction = action("findAction", QStringLiteral("&Поиск"), QStringLiteral("Поиск строки"),
                                 QStringLiteral("Ctrl+F"), QStringLiteral(":/Tables/Resurs/Table/find.png"));
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    const QList<QAction *> menuActions = {selectAll, unselect, findAction, separator,
                                          copyAction, pasteAction, cutAction, deleteAction};
    auto *menu = new QMenu(this);
    menu->addActions(menuActions);
    button->setObjectName(QStringLiteral("TableFunc"));
    button->setIcon(QIcon(QStringLiteral(":/Tables/Resurs/Table/tablebase.png")));
    button->setIconSize(QSize(20, 20));
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolTip(QStringLiteral("Правка таблицы деталей"));
    button->setMenu(menu);
    view->verticalHeader()->addActions(menuActions);
    view->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The shortcuts act anywhere in the window.
    for (QAction *a : menuActions)
        a->setShortcutContext(Qt::WindowShortcut);
    // Adding the actions to the dialog itself ties their shortcuts to its window, whichever child
    // has the focus.
    addActions(menuActions);

    connect(selectAll, &QAction::triggered, view, &QTableView::selectAll);
    connect(unselect, &QAction::triggered, view, &QTableView::clearSelection);
    connect(findAction, &QAction::triggered, this, &SettingsTableEditor::findRow);
    connect(copyAction, &QAction::triggered, this, &SettingsTableEditor::copyRow);
    // pasteRow is virtual, so the version of a subclass runs through this same connection.
    connect(pasteAction, &QAction::triggered, this, &SettingsTableEditor::pasteRow);
    connect(cutAction, &QAction::triggered, this, &SettingsTableEditor::cutRow);
    connect(deleteAction, &QAction::triggered, this, &SettingsTableEditor::deleteRow);
}

// Makes an SQL text literal: quotes inside are doubled, so O'Neil becomes 'O''Neil'.
QString SettingsTableEditor::literal(const QString &value)
{
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Reads through the model and not from the database, so the row methods and the save see the
// current edits. It needs a model to be set.
QString SettingsTableEditor::cellText(int row, int column) const
{
    return m_model->data(m_model->index(row, column), Qt::EditRole).toString();
}

// Gives the fully selected rows in ascending order, which the deletion loops rely on. With four
// rows and withTrailing false, rows 0 to 2 are checked and the blank row 3 is left out.
QList<int> SettingsTableEditor::selectedRows(bool withTrailing) const
{
    QList<int> rows;
    if (!m_model || !m_view || !m_view->selectionModel())
        return rows;
    const int last = m_model->rowCount() - (withTrailing ? 0 : 1);
    for (int row = 0; row < last; ++row)
        if (m_view->selectionModel()->isRowSelected(row, QModelIndex()))
            rows << row;
    return rows;
}

// Returns the statement texts with their placeholders; the bound keys are not included.
QStringList SettingsTableEditor::pendingStatements() const
{
    QStringList texts;
    for (const brv::SqlStatement &statement : m_pending)
        texts << statement.sql;
    return texts;
}

// Both go together: m_taken marks keys that count as new only while their INSERT waits in
// m_pending.
void SettingsTableEditor::dropPending()
{
    m_pending.clear();
    m_taken.clear();
}

// A key in m_taken was handed out by the editor and is not stored yet, so it is wrapped together
// with its table and key field; a key read from the table is passed as it is. The INSERT, a later
// DELETE and the cell changes of one row all come through here and so name the same key.
QVariant SettingsTableEditor::keyValue(const QString &key) const
{
    if (!m_taken.contains(key))
        return key;
    brv::NewKey taken;
    taken.table = m_table;
    taken.keyField = QStringLiteral("id");
    taken.key = key.toLongLong();
    return brv::newKeyValue(taken);
}

// The key must be in m_taken before keyValue is called, otherwise the statement would carry it as
// an already stored one. The statement creates the row with its id alone; the fields follow in
// saveChanges.
void SettingsTableEditor::recordInsert(int row)
{
    const QString key = cellText(row, 0);
    m_taken.insert(key);
    m_pending << brv::SqlStatement(QStringLiteral("INSERT INTO %1 (id) VALUES (?);").arg(m_table), {keyValue(key)});
}

// Must run while the row is still in the model, because the key is read from its cell. A row added
// and deleted before a save leaves an INSERT followed by a DELETE.
void SettingsTableEditor::recordDelete(int row)
{
    m_pending << brv::SqlStatement(QStringLiteral("DELETE FROM %1 WHERE id = ?;").arg(m_table),
                                   {keyValue(cellText(row, 0))});
}

void SettingsTableEditor::copyRow()
{
    copySelectedRows(m_view);
}

// Writes the rows as tab separated lines, key included, which is the form pasteRow splits again.
// With no row selected the clipboard keeps its content.
void SettingsTableEditor::copySelectedRows(QTableView *view)
{
    // A table that shows nothing (the library editor without a category) has no rows to copy.
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model || !view->selectionModel())
        return;
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!view->selectionModel()->isRowSelected(row, QModelIndex()))
            continue;
        QStringList fields;
        for (int column = 0; column < model->columnCount(); ++column)
            fields << model->index(row, column).data(Qt::EditRole).toString();
        lines << fields.join(QLatin1Char('\t'));
    }
    const QString text = lines.join(QLatin1Char('\n'));
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// Cuts without asking, unlike deleteRow. The clipboard is filled before the rows vanish, and field
// 0 holds the row position counted from 1 instead of the key.
void SettingsTableEditor::cutRow()
{
    if (!m_model)
        return;
    const QList<int> rows = selectedRows(false);
    if (rows.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Информация"), QStringLiteral("Нет выделенных строк."),
                                 QMessageBox::Ok);
        return;
    }
    QStringList lines;
    for (int row : rows) {
        QString line = QString::number(row + 1);
        for (int column = 1; column < m_model->columnCount(); ++column)
            line += QLatin1Char('\t') + cellText(row, column);
        lines << line;
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    // From the bottom up, so that the remaining numbers stay valid: removing row 1 first would
    // turn row 3 into row 2.
    for (int i = rows.size() - 1; i >= 0; --i) {
        recordDelete(rows.at(i));
        m_model->removeRow(rows.at(i));
    }
}

void SettingsTableEditor::deleteRow()
{
    if (!m_model)
        return;
    const QList<int> rows = selectedRows(false);
    if (rows.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Информация"),
                                 QStringLiteral("Нет выделенных строк для удаления из базы данных."), QMessageBox::Ok);
        return;
    }
    if (QMessageBox::question(this, QStringLiteral("Подтверждение"),
                              QStringLiteral("Действительно хотите удалить выделенные строки?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    for (int i = rows.size() - 1; i >= 0; --i) {
        recordDelete(rows.at(i));
        m_model->removeRow(rows.at(i));
    }
}

// A clipboard line fills the blank last row, then a new blank row is appended and the filled one
// is recorded. With four rows the line goes into row 3, the append makes five, and rowCount - 2 is
// again 3. Fields beyond the last column are dropped.
void SettingsTableEditor::pasteRow()
{
    if (!m_model)
        return;
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        const int trailing = m_model->rowCount() - 1;
        // Field 0 (a key or a row position) is never used: the row keeps its new key.
        for (int i = fields.size() - 1; i >= 1; --i)
            if (i < m_model->columnCount())
                m_model->setData(m_model->index(trailing, i), fields.at(i), Qt::EditRole);
        m_model->appendRow();
        recordInsert(m_model->rowCount() - 2);
    }
}

void SettingsTableEditor::findRow()
{
    findIn(m_view);
}

// The search gets the current cell as its start; without one, column -1 and row 0 are passed. A
// hit becomes the current cell of the view.
void SettingsTableEditor::findIn(QTableView *view)
{
    if (!view || !view->model())
        return;
    const QModelIndex current = view->currentIndex();
    auto *dialog = new FFindDialog(view->model(), current.isValid() ? current.column() : -1,
                                   current.isValid() ? current.row() : 0);
    connect(dialog, &FFindDialog::selectIndex, view, &QTableView::setCurrentIndex);
    dialog->exec();
    dialog->deleteLater();
}

// Keeps a blank row at the end while the user types. With four rows, text in row 3 appends row 4
// and records row 3 as inserted. Emptying a cell in row 3 of five undoes this: if rows 3 and 4
// hold no other data, row 3 is recorded as deleted, the last row is removed and row 3 becomes the
// blank one again.
void SettingsTableEditor::nowEdited(const QString &text)
{
    if (!m_model || !m_view)
        return;
    const int r = m_view->currentIndex().row();
    const int n = m_model->rowCount();
    if (r == n - 1) {
        if (text.isEmpty())
            return;
        m_model->appendRow();
        recordInsert(n - 1);
        return;
    }
    if (r != n - 2 || !text.isEmpty())
        return;
    if (m_model->rowHasData(n - 1, m_emptinessSkips))
        return;
    // The cell being edited is known to be empty from the text argument, so it is left out of the
    // check whatever the model still holds for it.
    QSet<int> skips = m_emptinessSkips;
    skips << m_view->currentIndex().column();
    if (m_model->rowHasData(r, skips))
        return;
    recordDelete(r);
    m_model->removeLastRow();
}

void SettingsTableEditor::commitOpenEditor()
{
    // Leaving the current cell commits what its editor holds and closes it.
    if (m_view && m_model)
        m_view->setCurrentIndex(QModelIndex());
}

// Returns true also when there is nothing to write; false leaves the recorded statements and the
// edits in place for another try. A table must be set before the call. The open cell editor is
// closed first so that its text takes part in the save.
bool SettingsTableEditor::saveChanges()
{
    commitOpenEditor();
    if (!beforeSave())
        return false;
    // The cells the user changed, each with what the table's query read there; a row the
    // editor added itself is written whole, where its INSERT put it.
    brv::RowSave save = editorSettingsSave();
    save.before = m_pending;
    if (m_model->hasChanges(false)) {
        QSet<QPair<int, int>> edited;
        for (auto it = m_model->editCache.cbegin(); it != m_model->editCache.cend(); ++it)
            edited.insert({it.key().row(), it.key().column()});
        for (int row : m_model->changedRows(false)) {
            const bool read = m_model->isReadRow(row);
            const QSqlRecord stored = m_model->readRecord(row);
            brv::RowChange change;
            change.table = m_table;
            change.keyFields = QStringList{QStringLiteral("id")};
            change.keyValues = QVariantList{keyValue(cellText(row, 0))};
            change.rowName = QStringLiteral("%1 «%2»").arg(windowTitle(), rowName(row));
            change.optional = !read;
            // In a row that came from the query a field counts only if its cell was edited, and it
            // is handed over together with the value read before.
            for (const StoredField &field : storedFields(row)) {
                if (!read)
                    change.cells << brv::ownCell(field.field, field.value);
                else if (edited.contains({row, field.column}))
                    brv::addChangedCell(change.cells, field.field, QString(), stored.value(field.field), field.value);
            }
            // Edits that fall only in columns without a stored field leave no cells, and such a
            // row is skipped.
            if (!change.cells.isEmpty())
                save.rows << change;
        }
    }
    // With nothing to write afterSave does not run either, so the program's caches stay as they
    // are.
    if (save.isEmpty())
        return true;
    if (!brv::stored(brv::saveRows(SettingsConnection::name(), save, this)))
        return false;
    // The new rows are stored now, so keyValue gives their keys as plain ones from here on.
    dropPending();
    // The caches of the program are refreshed from the rows as saved, before the model
    // forgets its edits.
    afterSave();
    m_model->editCache.clear();
    m_model->changed = false;
    return true;
}

// Relies on a model being set. Closing is refused only when the user asked to save and the save
// failed; Discard lets the edits go with the dialog.
void SettingsTableEditor::closeEvent(QCloseEvent *event)
{
    commitOpenEditor();
    if (m_model->hasChanges(false)) {
        const auto answer = QMessageBox::question(this, QStringLiteral("Сохранить изменения?"), m_closeQuestion,
                                                  QMessageBox::Save | QMessageBox::Discard);
        if (answer == QMessageBox::Save && !saveChanges()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

// The Esc key makes QDialog call reject, which by default hides the dialog without a close event;
// going through close brings up the question about unsaved changes. closeEvent above does not call
// the QDialog version, so the two cannot call each other in a loop.
void SettingsTableEditor::reject()
{
    close();
}
