/*
 * Edits category numbers and names in a single table built by the base class. The false passed to
 * the base constructor means no connection is created here, so the opener's must exist for the
 * whole life of this dialog. A save that wrote something replaces the program's category map.
 */
#include "editor/libraries/librarycategory.h"

#include "editor/core/applicationglobals.h"
#include "tablekit/mymodel.h"
#include "tablekit/editortabledelegate.h"

#include <QPushButton>

FLibraryCategory::FLibraryCategory()
    : SettingsTableEditor(QStringLiteral("LibraryCategory"),
                          QStringLiteral("Были внесены изменения в категории библиотечных материалов.\nСохранить их?"),
                          false)
{
    QPushButton *closeButton = buildSingleTableForm(
        QStringLiteral("FLibraryCategory"), QStringLiteral("Категории материалов"), QStringLiteral("LibraryCategory"),
        {QStringLiteral("№"), QStringLiteral("Название")}, {{1, EditorTableDelegate::EditorInteger}});
    connect(closeButton, &QPushButton::clicked, this, &FLibraryCategory::ApplyChanges);
}

QString FLibraryCategory::rowName(int row) const
{
    return cellText(row, 2);
}

QList<SettingsTableEditor::StoredField> FLibraryCategory::storedFields(int row) const
{
    return {{1, QStringLiteral("number"), cellText(row, 1)}, {2, QStringLiteral("name"), cellText(row, 2)}};
}

void FLibraryCategory::afterSave()
{
    // Two rows of one number: the lower one's name stays.
    QMap<int, QString> categories;
    for (int row = 0; row < m_model->rowCount() - 1; ++row)
        categories.insert(cellText(row, 1).toInt(), cellText(row, 2));
    // The map is rebuilt from the whole table, so the old entries go first and deleted or
    // renumbered categories leave nothing behind.
    clearLibraryCategories();
    setLibraryCategories(categories);
}

void FLibraryCategory::ApplyChanges()
{
    if (saveChanges())
        close();
}
