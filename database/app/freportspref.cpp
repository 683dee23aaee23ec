/*
 * Edits the fixed list of reports in a table whose loading and saving come from the base dialog,
 * driven by the Spec filled in the constructor. The two buttons on top write one mark into the
 * hidden column of every row through markAll(). These marks are ordinary edits of the model, made
 * by setData() like typed ones.
 */
#include "database/app/freportspref.h"

#include "database/app/formwidgets.h"
#include "tablekit/mymodel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

FReportsPref::FReportsPref()
{
    brv::setFormLook(this, QStringLiteral("FReportsPref"), QStringLiteral("Отчеты"), QSize(381, 392));
    QVBoxLayout *layout = buildStandardLayout();
    auto *buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *selectAll = brv::namedButton(QStringLiteral("SelectAll"), QStringLiteral("Все"), this, true);
    auto *hideAll = brv::namedButton(QStringLiteral("HideAll"), QStringLiteral("Сброс"), this, true);
    buttons->addWidget(selectAll);
    buttons->addWidget(hideAll);
    buttons->addStretch();
    // Index 0 puts the buttons above what the standard layout already holds.
    layout->insertLayout(0, buttons);

    Spec spec;
    spec.table = QStringLiteral("CurrentReports");
    spec.keyField = QStringLiteral("RepID");
    spec.selectSql = QStringLiteral("SELECT RepID,Srt,RepText,HideRep FROM CurrentReports ORDER BY Srt;");
    spec.updateFields = QStringList{QStringLiteral("Srt"), QStringLiteral("RepText"), QStringLiteral("HideRep")};
    // The column numbers below count the fields of selectSql: RepID 0, Srt 1, RepText 2, HideRep
    // 3. Reordering the SELECT would shift them all.
    spec.headers = {{1, QStringLiteral("№")}, {2, QStringLiteral("Название отчета")}, {3, QStringLiteral("Скрытый")}};
    spec.editableColumns = {1, 2, 3};
    spec.editorKinds = {{1, EditorKind::Integer}, {3, EditorKind::Check}};
    spec.alignment = {{3, 2}};
    setupTable(spec, QStringLiteral("Были внесены изменения в параметры отчетов.\nСохранить их?"));

    connect(selectAll, &QPushButton::clicked, this, &FReportsPref::SelectAll);
    connect(hideAll, &QPushButton::clicked, this, &FReportsPref::HideAll);
}

void FReportsPref::SelectAll()
{
    // "1" in column 3 ticks the hidden mark, so this button hides all reports and the other one
    // shows them again.
    markAll(QStringLiteral("1"));
}

void FReportsPref::HideAll()
{
    markAll(QStringLiteral("0"));
}

void FReportsPref::markAll(const QString &hidden)
{
    MyModel *rows = model();
    // An SQL model may load its rows in portions; without this loop rowCount() would cover only
    // the loaded ones and the rest would stay unmarked.
    while (rows->canFetchMore(QModelIndex()))
        rows->fetchMore(QModelIndex());
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex cell = rows->index(row, 3);
        // Rows already marked so are left alone and do not count as changed.
        if (rows->data(cell, Qt::EditRole).toString() != hidden) {
            rows->setData(cell, hidden, Qt::EditRole);
            tableView()->update(cell);
        }
    }
}
