#pragma once
// The painted controls of the colour dialog. Color_Wheel picks a colour in the HSV model:
// a 20-pixel hue ring around a saturation/value square that turns with the hue, so that
// its fully saturated, fully bright corner points at the chosen hue on the ring.
// Gradient_Slider is a slider whose groove shows a gradient from its first colour at the
// top to its last colour at the bottom; the dialog uses it for the value (brightness).

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPixmap>
#include <QSlider>
#include <QWidget>

class Color_Wheel : public QWidget
{
    Q_OBJECT
public:
    explicit Color_Wheel(QWidget *parent = nullptr);

    QColor color() const;
    double hue() const { return m_hue; }
    double saturation() const { return m_saturation; }
    double value() const { return m_value; }

    enum DragMode { DragNone = 0, DragHue = 1, DragSquare = 2 };

public slots:
    // None of the setters emits colorSelected: only the user's pointer does.
    void setColor(QColor c);
    void setHue(double h);
    void setSaturation(double s);
    void setValue(double v);

signals:
    void colorSelected(QColor c);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPoint centre() const;
    int outerRadius() const;
    double squareSide() const;
    void renderRing();
    void renderSquare();
    void dragTo(const QPoint &position);

    double m_hue = 0.0;
    double m_saturation = 0.0;
    double m_value = 0.0;
    int m_dragMode = DragNone;
    QPixmap m_ringPixmap;
    QImage m_squareImage;
};

class Gradient_Slider : public QSlider
{
    Q_OBJECT
public:
    explicit Gradient_Slider(QWidget *parent = nullptr);

    void setFirstColor(const QColor &colour);
    void setLastColor(const QColor &colour);
    QColor firstColor() const { return m_firstColor; }
    QColor lastColor() const { return m_lastColor; }
    QLinearGradient gradient() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_firstColor = Qt::black;
    QColor m_lastColor = Qt::white;
};
