#pragma once
// The result pane of the full colour dialog: previews an object material record, offers
// the library materials of category 60 and the base materials, and opens the extended
// material panel. It edits the caller's record in place and keeps a copy of the record as
// it was given, from which callers restore it when the dialog is cancelled.

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QWidget>

struct ObjectMaterial;
class QComboBox;
class QLabel;
class QToolButton;

class Full_Result : public QWidget
{
    Q_OBJECT
public:
    explicit Full_Result(QWidget *parent = nullptr);
    ~Full_Result() override;

    // Called once, before any setColor.
    void setObjectMaterial(ObjectMaterial *material);
    // Stores the colour in the edited record and repaints the preview.
    void setColor(const QColor &colour);

    ObjectMaterial *savedMaterial = nullptr;

signals:
    void colorChangedF(QColor c);
    void addExtWidget(QWidget *w);
    void removeExtWidget();

private slots:
    void on_selectTexture_activated(int index);
    void on_extAttrib_clicked(bool aState);
    void updateWithCurMat();

private:
    void fillMaterialCombo();

    ObjectMaterial *m_material = nullptr;
    QPixmap m_texturePixmap;
    int m_commonIndex = 0;
    QHash<int, ObjectMaterial *> m_itemMaterials;
    QLabel *m_preview;
    QComboBox *m_combo;
    QToolButton *m_extAttrib;
};
