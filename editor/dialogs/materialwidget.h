#pragma once
// Edits how one solid object looks: colour, rendering material, an optional texture with
// its scale, repeat, automatic repeat, modulation and rotation, with a live preview. The
// object's appearance is read when the widget is built and only what changed is written
// back by apply(), inside the dialog's transaction.

#include <QWidget>

#include <TDF_Label.hxx>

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
    // The values an object's appearance is made of.
    struct Look
    {
        int red = 190, green = 190, blue = 190;
        int materialNumber = 0;
        QString texture;
        double scaleX = 1.0, scaleY = 1.0, repeatX = 1.0, repeatY = 1.0;
        bool autoRepeat = false, modulate = false;
        int rotation = 0;
    };
    // The current values: those kept by the widget and those shown by its controls.
    Look currentLook() const;
    void showLook(const Look &look);

    TDF_Label m_object;
    Look m_loaded;
    Look m_current; // colour, texture name and coefficients
    MaterialControls m_controls;
    QLabel *m_preview;
};
