#include "editor/libraries/librarycategory.h"

#include "editor/core/applicationglobals.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/universaldelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

FLibraryCategory::FLibraryCategory()
    : SettingsTableEditor(QStringLiteral("LibraryCategory"),
                          QStringLiteral("Были внесены изменения в категории библиотечных материалов.\nСохранить их?"),
                          false)
{
    setObjectName(QStringLiteral("FLibraryCategory"));
    resize(350, 500);
    setWindowTitle(QStringLiteral("Категории материалов"));
    setWindowIcon(QIcon(QStringLiteral(":/Macro/Resurs/run_macro.png")));
    auto *layout = new QVBoxLayout(this);
    auto *tableFunc = new QToolButton(this);
    layout->addWidget(tableFunc, 0, Qt::AlignLeft);
    auto *view = new QTableView(this);
    view->setObjectName(QStringLiteral("tableView"));
    applyTableLook(view);
    view->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(view);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("Close"));
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);

    const QSqlDatabase db = settingsDatabase();
    auto *model = new MyModel;
    model->setQuery(QStringLiteral("SELECT * FROM LibraryCategory;"), db);
    model->loadNextId(QStringLiteral("SELECT MAX(id)+1 FROM LibraryCategory;"), db);
    model->setHeaderData(1, Qt::Horizontal, QStringLiteral("№"), Qt::EditRole);
    model->setHeaderData(2, Qt::Horizontal, QStringLiteral("Название"), Qt::EditRole);
    model->appendRow();
    auto *delegate = new UniversalDelegate(model);
    delegate->columnKinds.insert(1, UniversalDelegate::EditorInteger);
    view->setItemDelegate(delegate);
    view->setModel(model);
    view->hideColumn(0);
    view->resizeColumnsToContents();
    setTable(model, delegate, view);
    buildRowActions(view, tableFunc);
    connect(closeButton, &QPushButton::clicked, this, &FLibraryCategory::ApplyChanges);
}

QString FLibraryCategory::updateStatement(int row) const
{
    return QStringLiteral("UPDATE LibraryCategory SET number = %1, name = %2 WHERE id = %3;")
        .arg(literal(cellText(row, 1)), literal(cellText(row, 2)), literal(cellText(row, 0)));
}

void FLibraryCategory::afterSave()
{
    // Two rows of one number: the lower one's name stays.
    QMap<int, QString> categories;
    for (int row = 0; row < m_model->rowCount() - 1; ++row)
        categories.insert(cellText(row, 1).toInt(), cellText(row, 2));
    clearLibraryCategories();
    setLibraryCategories(categories);
}

void FLibraryCategory::ApplyChanges()
{
    if (saveChanges())
        close();
}
