#pragma once
// The material picker: an icon list of the material library's materials of one category
// (texture pictures or colour swatches) or of the common base materials of the material
// table (colour previews). Accepting it copies the chosen material, with the chosen
// texture rotation, into the program-wide current material; the command layer then fills
// the objects the user picks with it. The category and the icon size are remembered for
// the program's run.

#include <QDialog>
#include <QListWidget>

class QComboBox;

// An icon list whose pointer turns into a pointing hand over an item.
class itemsWithCursor : public QListWidget
{
    Q_OBJECT
public:
    explicit itemsWithCursor(QWidget *parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};

class EditObjMaterialDialog : public QDialog
{
    Q_OBJECT
public:
    EditObjMaterialDialog();
    ~EditObjMaterialDialog() override;

    // Item data: QSize(kind, material number), kind 1 a library material, 0 a base one.
    enum { LibraryKind = 1, BaseKind = 0 };

private slots:
    void setIconSizeList(int i);
    void setMyMaterialList(int i);
    void accept() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillLibraryCategory(int category, const QSize &size);
    void fillBaseMaterials(const QSize &size);

    QComboBox *categoryCombo;
    QComboBox *rotateCombo;
    QComboBox *iconSizeCombo;
    itemsWithCursor *materialList;
};
