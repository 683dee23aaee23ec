#pragma once
// The editor of the material library (table LibraryMaterials), one category at a time:
// number, name, colour, base material, texture with its scale and repeat, autorepeat and
// modulate. Closing it with "Закрыть" rebuilds the program's library material cache and
// the scene attribute tiles from the saved table.

#include "editor/libraries/settingstableeditor.h"

class CComboBox;
class QStandardItemModel;

class FLibraryMaterials : public SettingsTableEditor
{
    Q_OBJECT
public:
    FLibraryMaterials();
    ~FLibraryMaterials() override;

    int currentCategory() const { return m_category; }

public slots:
    void clickedAtListsAct(const QModelIndex &index);
    void comboSelect(const int &index);
    // Saves the shown category; with closeDialog also rebuilds the library material cache
    // and closes. False when the save failed (the edits stay).
    bool ApplyChanges(const bool &closeDialog = true);

protected:
    QList<StoredField> storedFields(int row) const override;
    QString rowName(int row) const override;
    void closeEvent(QCloseEvent *event) override;

private:
    void loadCategoryTable();
    void dropTable();
    void fillCategoryCombo();
    bool rebuildLibraryCache();
    void chooseColour(int row);
    void chooseTexture(int row);

    CComboBox *m_combo;
    QStandardItemModel *m_comboItems;
    int m_category = -1;
    int m_shownIndex = -1;
};
