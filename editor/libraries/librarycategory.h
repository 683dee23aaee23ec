#pragma once
// The editor of the material library's categories (table LibraryCategory): a number and a
// name each. Opened by the material library editor, on its connection.

#include "editor/libraries/settingstableeditor.h"

class FLibraryCategory : public SettingsTableEditor
{
    Q_OBJECT
public:
    FLibraryCategory();

public slots:
    void ApplyChanges();

protected:
    QList<StoredField> storedFields(int row) const override;
    QString rowName(int row) const override;
    void afterSave() override;
};
