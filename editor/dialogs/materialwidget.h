#pragma once
// Edits how one solid object looks: colour, rendering material, an optional texture with
// its scale, repeat, automatic repeat, modulation and rotation, with a live preview. The
// object's appearance is read when the widget is built and only what changed is written
// back by apply(), inside the dialog's transaction.

#include <QWidget>

#include <TDF_Label.hxx>

#include "editor/core/appearance.h"
#include "editor/dialogs/materialcontrols.h"

class QLabel;

class MaterialWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MaterialWidget(const TDF_Label &object);
    void apply();

public slots:
    void updateMatPreview();
    // The full colour dialog on the current values; accepted values are taken over.
    void setColor();
    void manualTextureFName();
    void coefficChanged();
    void on_autorepeat_clicked(bool checked);
    void on_changeText_clicked();

private:
    // The current values: those kept by the widget and those shown by its controls.
    Appearance currentLook() const;
    void showLook(const Appearance &look);

    TDF_Label m_object;
    Appearance m_loaded;
    Appearance m_current; // colour, texture name and coefficients
    MaterialControls m_controls;
    QLabel *m_preview;
};
