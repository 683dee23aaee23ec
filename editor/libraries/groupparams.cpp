#include "editor/libraries/groupparams.h"

#include "editor/core/applicationglobals.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/universaldelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

FGroupParams::FGroupParams()
    : SettingsTableEditor(QStringLiteral("GroupParam"),
                          QStringLiteral("Были внесены изменения в настройках групповых параметров.\nСохранить их?"))
{
    setObjectName(QStringLiteral("FGroupParams"));
    resize(350, 500);
    setWindowTitle(QStringLiteral("Групповые параметры"));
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
    model->setQuery(QStringLiteral("SELECT * FROM GroupParam;"), db);
    model->loadNextId(QStringLiteral("SELECT MAX(id)+1 FROM GroupParam;"), db);
    model->setHeaderData(1, Qt::Horizontal, QStringLiteral("Имя параметра"), Qt::EditRole);
    model->setHeaderData(2, Qt::Horizontal, QStringLiteral("Описание параметра"), Qt::EditRole);
    model->appendRow();
    auto *delegate = new UniversalDelegate(model);
    view->setItemDelegate(delegate);
    view->setModel(model);
    view->hideColumn(0);
    view->resizeColumnsToContents();
    setTable(model, delegate, view);
    buildRowActions(view, tableFunc);
    connect(closeButton, &QPushButton::clicked, this, &FGroupParams::ApplyChanges);
}

FGroupParams::~FGroupParams() = default;

QString FGroupParams::updateStatement(int row) const
{
    return QStringLiteral("UPDATE GroupParam SET ParName = %1, ParPromt = %2 WHERE id = %3;")
        .arg(literal(cellText(row, 1)), literal(cellText(row, 2)), literal(cellText(row, 0)));
}

void FGroupParams::afterSave()
{
    QSet<QString> &names = groupParameterNames();
    names.clear();
    for (int row = 0; row < m_model->rowCount() - 1; ++row)
        names.insert(cellText(row, 1));
}

void FGroupParams::ApplyChanges()
{
    if (saveChanges())
        close();
}
