#pragma once
// The extension panel of the full colour dialog: edits the texture and rendering
// material fields of the record that the dialog edits, in place.

#include <QWidget>

#include "editor/dialogs/materialcontrols.h"

struct ObjectMaterial;

class MaterialWidgetAttrExt : public QWidget
{
    Q_OBJECT
public:
    explicit MaterialWidgetAttrExt(ObjectMaterial *record);

signals:
    void updateMatPreview();

public slots:
    // Shows the record again (after the dialog filled it from another material).
    void setValues();
    void coefficChanged();
    void manualTextureFName();
    void on_changeText_clicked();
    void on_autorepeat_clicked(bool checked);
    void on_domodulate_clicked(bool checked);
    void on_matCombo_activated(int index);
    void on_rotate_activated(int index);

private:
    ObjectMaterial *m_record;
    MaterialControls m_controls;
};
