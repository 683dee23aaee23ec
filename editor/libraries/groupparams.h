#pragma once
// The editor of the group parameters (table GroupParam of Settings.db): prototype
// parameter names that the prototypes of a scene share, with their descriptions.

#include "editor/libraries/settingstableeditor.h"

class FGroupParams : public SettingsTableEditor
{
    Q_OBJECT
public:
    FGroupParams();
    ~FGroupParams() override;

public slots:
    // The "Закрыть" button: saves and closes; a failed save keeps the window open.
    void ApplyChanges();

protected:
    QList<StoredField> storedFields(int row) const override;
    void afterSave() override;
};
