#pragma once
// The editor's modal colour picker: a colour wheel with a value slider, spin boxes for hue,
// saturation and value and for red, green and blue, a field for a colour in HTML notation
// (or a colour name), picking a colour anywhere on the screen, and dropping a colour or a
// colour name onto the dialog. The simple form shows the chosen colour in a square; the
// full form carries a material result pane (Full_Result) that edits an object material
// record in place and may open the extended material panel at its right.

#include <QColor>
#include <QDialog>

class Color_Wheel;
class Gradient_Slider;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

class Simple_Result : public QWidget
{
    Q_OBJECT
public:
    explicit Simple_Result(QWidget *parent = nullptr);
    void setColor(const QColor &colour);

private:
    QLabel *m_label;
};

class Color_Dialog : public QDialog
{
    Q_OBJECT

public:
    explicit Color_Dialog(const bool &simple);

    // The wheel's colour: the dialog's result.
    QColor color() const;

    // The Simple_Result or Full_Result of the form; callers of the full form cast it.
    QWidget *resultPane = nullptr;

public slots:
    void setColor(QColor c);

protected slots:
    void update_widgets();
    void set_hsv();
    void set_rgb();

private slots:
    void on_edit_hex_editingFinished();
    void on_edit_hex_textEdited(QString arg1);
    void on_button_pick_clicked();
    void addRightWidget(QWidget *w);
    void removeRightWidget();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QSpinBox *spin(const char *name, const QString &field, int maximum);
    void applyRgbSpins();
    void applyHexText();
    void pickScreenColor(int x, int y);

    bool m_simple;
    bool m_picking = false;
    QWidget *m_rightWidget = nullptr;
    Color_Wheel *m_wheel;
    Gradient_Slider *m_slider;
    QHBoxLayout *m_hl1;
    QGridLayout *m_grid;
    QSpinBox *m_hue, *m_saturation, *m_value, *m_red, *m_green, *m_blue;
    QLineEdit *m_hex;
};
