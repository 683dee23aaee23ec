/*
 * Shows parameter names and descriptions in one table that the base class builds, edits and saves.
 * The closing button runs ApplyChanges, which calls the inherited saveChanges; once rows were
 * written, that calls afterSave, so the program's shared name set follows the saved table.
 */
#include "editor/libraries/groupparams.h"

#include "editor/core/applicationglobals.h"
#include "tablekit/mymodel.h"

#include <QPushButton>

FGroupParams::FGroupParams()
    : SettingsTableEditor(QStringLiteral("GroupParam"),
                          QStringLiteral("Были внесены изменения в настройках групповых параметров.\nСохранить их?"))
{
    QPushButton *closeButton =
        buildSingleTableForm(QStringLiteral("FGroupParams"), QStringLiteral("Групповые параметры"),
                             QStringLiteral("GroupParam"),
                             {QStringLiteral("Имя параметра"), QStringLiteral("Описание параметра")}, {});
    connect(closeButton, &QPushButton::clicked, this, &FGroupParams::ApplyChanges);
}

FGroupParams::~FGroupParams() = default;

QList<SettingsTableEditor::StoredField> FGroupParams::storedFields(int row) const
{
    return {{1, QStringLiteral("ParName"), cellText(row, 1)}, {2, QStringLiteral("ParPromt"), cellText(row, 2)}};
}

void FGroupParams::afterSave()
{
    QSet<QString> &names = groupParameterNames();
    names.clear();
    // The last row is the blank one kept for typing, so it is left out; equal names collapse into
    // one entry of the set.
    for (int row = 0; row < m_model->rowCount() - 1; ++row)
        names.insert(cellText(row, 1));
}

void FGroupParams::ApplyChanges()
{
    if (saveChanges())
        close();
}
