#pragma once
// The editor's modal colour picker. The simple form shows the chosen colour in a square;
// the full form carries a material result pane (Full_Result) that edits an object
// material record in place and may open the extended material panel at its right.
//
// The colour is set with spin boxes for red, green and blue, hue, saturation and value,
// or a colour in HTML notation.

#include <QColor>
#include <QDialog>

class QDialogButtonBox;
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
    void addRightWidget(QWidget *w);
    void removeRightWidget();

private:
    QSpinBox *spin(const char *name, int maximum);

    QColor m_colour = QColor(0, 0, 0);
    bool m_simple;
    QWidget *m_rightWidget = nullptr;
    QHBoxLayout *m_hl1;
    QGridLayout *m_grid;
    QSpinBox *m_hue, *m_saturation, *m_value, *m_red, *m_green, *m_blue;
    QLineEdit *m_hex;
};
