#pragma once
// A tile for one scene attribute material: the library material numbered 10000 + the
// attribute. It shows "Атрибут N", an 80 x 80 picture of the material and a "..." button
// that opens the full colour dialog on the material. Clicking the picture of a panel tile
// makes the material current and starts filling the objects picked next with it; a
// compact tile (in the prototype dialogs) shares the record and picture of the panel's
// tile of the same attribute and opens the material dialog when its picture is clicked.

#include <QPixmap>
#include <QWidget>

struct ObjectMaterial;
class QLabel;
class QToolButton;

class AttributeColorWidget : public QWidget
{
    Q_OBJECT
public:
    AttributeColorWidget(const int &attribute, bool compact);
    ~AttributeColorWidget() override;

    // Finds the attribute's record in the library material cache, creating a grey one
    // when it is missing, and paints the picture.
    void loadAttribute();
    // Repaints the picture from the record.
    void updateImage();

    const QPixmap *pixmap() const;
    void setPixmap(const QPixmap &pixmap);

    ObjectMaterial *material() const { return m_record; }

signals:
    void startPaint();

public slots:
    void clickedOnLab(QObject *watched);
    void on_setmat_clicked();

private:
    AttributeColorWidget *panelTile() const;

    int m_number;
    bool m_compact;
    ObjectMaterial *m_record = nullptr;
    QLabel *m_name;
    QLabel *m_image;
    QToolButton *m_setmat;
};
