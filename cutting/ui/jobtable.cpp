#include "cutting/ui/jobtable.h"

#include "cutting/core/cuttingengine.h"
#include "cutting/core/cuttingsettings.h"
#include "cutting/core/workdatabase.h"
#include "cutting/ui/formparts.h"
#include "cutting/ui/rowediting.h"
#include "tablekit/cuttingdelegate.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/windowfit.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSpacerItem>
#include <QSplitter>
#include <QSqlDatabase>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace jobcolumns;

namespace {

struct Description
{
    const char *table;     // the stored table
    const char *widgets;   // the prefix of its widgets' names
    const char *box;       // its box's name
    const char *rows;      // its rows in the window's words ("Таблица листов")
    const char *selected;  // its rows as the delete question names them
    const char *query;
    CuttingDelegate::CellKind lastKind; // the kind of column 5
};

const Description &description(JobTable::Kind kind)
{
    static const Description tables[] = {
        {"Lists", "lists", "listsBox", "листов", "листы",
         "SELECT Nmb,Material,X,Y,Cnt,'' AS DR,Left,Rigth,Top,Bottom,Description FROM Lists;", CuttingDelegate::TrimCell},
        {"Parts", "parts", "detsBox", "деталей", "детали", "SELECT * FROM Parts;", CuttingDelegate::RotateCell},
    };
    return tables[kind];
}

// One INSERT of a table row; every value an SQL string literal.
QString insertStatement(const QString &table, const QString &columns, const MyModel *model, int row,
                        const QList<int> &modelColumns)
{
    QStringList values;
    for (int column : modelColumns)
        values << cutting::sqlLiteral(model->index(row, column).data(Qt::DisplayRole).toString());
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3);").arg(table, columns, values.join(QLatin1Char(',')));
}

} // namespace

JobTable::JobTable(Kind kind, QWidget *window) : m_kind(kind), m_window(window) {}

QString JobTable::table() const { return QString::fromLatin1(description(m_kind).table); }
QString JobTable::query() const { return QString::fromLatin1(description(m_kind).query); }
QString JobTable::rows() const { return QString::fromUtf8(description(m_kind).rows); }

QList<QPair<int, QString>> JobTable::storedColumns() const
{
    if (m_kind == Sheets)
        return {{Material, QStringLiteral("Material")}, {X, QStringLiteral("X")}, {Y, QStringLiteral("Y")},
                {Count, QStringLiteral("Cnt")}, {6, QStringLiteral("Left")}, {7, QStringLiteral("Rigth")},
                {8, QStringLiteral("Top")}, {9, QStringLiteral("Bottom")}, {10, QStringLiteral("Description")}};
    return {{Material, QStringLiteral("Material")}, {X, QStringLiteral("X")}, {Y, QStringLiteral("Y")},
            {Count, QStringLiteral("Cnt")}, {5, QStringLiteral("Rotate")}, {6, QStringLiteral("Description")}};
}

void JobTable::buildBox(QSplitter *splitter, QToolButton *extra)
{
    const Description &d = description(m_kind);
    const QString words = QString::fromUtf8(d.rows);
    const QString prefix = QString::fromLatin1(d.widgets);
    auto *box = new QGroupBox(QStringLiteral("Таблица ") + words, splitter);
    box->setObjectName(QString::fromLatin1(d.box));
    auto *boxLayout = new QVBoxLayout(box);
    auto *row = new QHBoxLayout;
    baseFunc = cuttingform::toolButton(prefix + QStringLiteral("BaseFunc"), QStringLiteral("tablebase.png"),
                                       QStringLiteral("Правка таблицы ") + words, box);
    baseFunc->setPopupMode(QToolButton::MenuButtonPopup);
    material = new QComboBox(box);
    material->setObjectName(prefix + QStringLiteral("Material"));
    rowedit::fitMaterialChoice(material);
    material->setToolTip(QStringLiteral("Задайте материал для выделенных ") + words);
    extra->setParent(box);
    row->addWidget(baseFunc);
    row->addWidget(material);
    row->addWidget(extra);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    boxLayout->addLayout(row);
    view = new QTableView(box);
    view->setObjectName(prefix + QStringLiteral("View"));
    applyTableLook(view);
    view->horizontalHeader()->setStretchLastSection(true);
    boxLayout->addWidget(view);
    splitter->addWidget(box);
}

void JobTable::connectActions(const QHash<QString, QAction *> &actions, QAction *separator)
{
    const auto action = [&](const char *command) {
        return actions.value(QStringLiteral("action%1%2").arg(QLatin1String(command), table()));
    };
    QList<QAction *> entries;
    for (const char *command : {"SelectAll", "UnSelect", "", "Copy", "Insert", "Cut", "Delete"})
        entries << (*command ? action(command) : separator);
    auto *menu = new QMenu(baseFunc);
    menu->addActions(entries);
    baseFunc->setMenu(menu);
    view->verticalHeader()->addActions(entries);
    view->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(action("SelectAll"), &QAction::triggered, view, &QAbstractItemView::selectAll);
    connect(action("UnSelect"), &QAction::triggered, view, &QAbstractItemView::clearSelection);
    connect(action("Copy"), &QAction::triggered, this, &JobTable::copyRows);
    connect(action("Insert"), &QAction::triggered, this, &JobTable::pasteRows);
    connect(action("Cut"), &QAction::triggered, this, &JobTable::cutRows);
    connect(action("Delete"), &QAction::triggered, this, &JobTable::deleteRows);
    connect(material, QOverload<int>::of(&QComboBox::activated), this, &JobTable::changeMaterials);
    connect(delegate, &CuttingDelegate::valueChanged, this, &JobTable::edited);
}

void JobTable::setup(const QSqlDatabase &db, const QFontMetrics &fm)
{
    const int w5 = fm.width(QStringLiteral("99999")) + 10;
    const int w3 = fm.width(QStringLiteral("999")) + 10;
    const QHash<int, QString> headers =
        m_kind == Sheets ? QHash<int, QString>{{Material, QStringLiteral("Материал")}, {Count, QStringLiteral("Кол-во")},
                                               {Trim, QStringLiteral("Подрез")}, {10, QStringLiteral("Описание")}}
                         : QHash<int, QString>{{Material, QStringLiteral("Материал")}, {X, QStringLiteral("X")},
                                               {Y, QStringLiteral("Y")}, {Count, QStringLiteral("Кол-во")},
                                               {Rotate, QStringLiteral("Вращение")}, {6, QStringLiteral("Описание")}};
    model = new MyModel(m_window);
    model->setQuery(query(), db);
    model->loadNextId(QStringLiteral("SELECT MAX(Nmb)+1 FROM %1;").arg(table()), db);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        model->setHeaderData(it.key(), Qt::Horizontal, it.value(), Qt::EditRole);
    model->columnAlignment.insert(X, 1);
    model->columnAlignment.insert(Y, 1);
    model->columnAlignment.insert(Count, 2);
    model->columnWidths.insert(Material, CuttingDelegate::listColumnWidth(cutting::materialsModel(), fm));
    model->columnWidths.insert(X, w5);
    model->columnWidths.insert(Y, w5);
    model->columnWidths.insert(Count, w3);
    model->columnWidths.insert(5, 25);
    delegate = new CuttingDelegate(model);
    delegate->columnKinds.insert(Material, CuttingDelegate::ListCell);
    for (int column : {X, Y, Count})
        delegate->columnKinds.insert(column, CuttingDelegate::IntegerCell);
    delegate->columnMaximum.insert(X, cutting::kMaxCellSize);
    delegate->columnMaximum.insert(Y, cutting::kMaxCellSize);
    delegate->columnMaximum.insert(Count, cutting::kMaxRowCount);
    delegate->columnsAboveZero = {X, Y};
    delegate->columnKinds.insert(5, description(m_kind).lastKind);
    delegate->setColumnModel(Material, cutting::materialsModel());
    view->setItemDelegate(delegate);
    if (m_kind == Sheets) {
        model->columnSet.insert(Trim);
        for (int i = 0; i < 4; ++i)
            delegate->columnMaximum.insert(Left + i, cutting::kMaxCellSize);   // as in the trim dialog
    }
    appendRow();
    view->setModel(model);
    for (int column : m_kind == Sheets ? QList<int>{0, 6, 7, 8, 9} : QList<int>{0})
        view->hideColumn(column);
    brv::fitColumnsToContents(view);
}

void JobTable::reload(const QSqlDatabase &db)
{
    model->setQuery(query(), db);
    model->loadNextId(QStringLiteral("SELECT MAX(Nmb)+1 FROM %1;").arg(table()), db);
    appendRow();
}

void JobTable::appendRow()
{
    rowedit::appendTrailingRow(model, material, Material);
    if (m_kind != Parts)
        return;
    const int n = model->rowCount();
    const int rotate = n == 1 ? 0 : cutting::CuttingEngine::cellNumber(model->index(n - 2, Rotate).data(Qt::DisplayRole));
    model->setData(model->index(n - 1, Rotate), rotate, Qt::EditRole);
}

void JobTable::closeCellEditor()
{
    QWidget *editor = view->indexWidget(view->currentIndex());
    if (!editor)
        return;
    QAbstractItemDelegate *itemDelegate = view->itemDelegate();
    emit itemDelegate->commitData(editor);
    emit itemDelegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QStringList JobTable::statements() const
{
    QStringList names;
    QList<int> columns;
    for (const auto &column : storedColumns()) {
        columns << column.first;
        names << column.second;
    }
    QStringList list{QStringLiteral("DELETE FROM %1;").arg(table())};
    for (int row = 0; row < model->rowCount() - 1; ++row)
        list << insertStatement(table(), names.join(QLatin1Char(',')), model, row, columns);
    return list;
}

QStringList JobTable::rowKeys() const
{
    QStringList keys;
    for (int row = 0; row < model->rowCount() - 1; ++row)
        keys << model->index(row, Key).data(Qt::EditRole).toString();
    return keys;
}

void JobTable::fitMaterialColumn(int width)
{
    model->columnWidths.insert(Material, width);
    view->resizeColumnToContents(Material);
}

void JobTable::copyRows()
{
    rowedit::copyRows(m_window, view, model, QStringLiteral("Нет выделенных %1 для копирования.").arg(rows()));
}

void JobTable::cutRows()
{
    rowedit::cutRows(m_window, view, model, QStringLiteral("Нет выделенных %1 для вырезания.").arg(rows()));
}

void JobTable::pasteRows()
{
    rowedit::pasteRows(m_window, model, delegate, [this] { appendRow(); });
}

void JobTable::deleteRows()
{
    rowedit::deleteRows(m_window, view, model,
                        QStringLiteral("Действительно хотите удалить выделенные %1?")
                            .arg(QString::fromUtf8(description(m_kind).selected)),
                        QStringLiteral("Нет выделенных %1 для удаления.").arg(rows()));
}

void JobTable::changeMaterials(int materialIndex)
{
    rowedit::setColumnOfSelected(m_window, view, model, Material, materialIndex,
                                 QStringLiteral("Нет выделенных %1 для изменения материала.").arg(rows()));
}

void JobTable::edited(const QString &text)
{
    rowedit::trailingRowEdit(view, model, text, {X, Y, Count}, [this] { appendRow(); });
}
