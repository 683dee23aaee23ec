#pragma once
// A one-line text field that can carry a widget inside its frame at either end and
// paints a grey hint while it is empty and unfocused.

#include <QLineEdit>

class LineEditPrivate;

class LineEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(QString hintText READ hintText WRITE setHintText)

public:
    explicit LineEdit(QWidget *parent = nullptr);
    LineEdit(const QString &contents, QWidget *parent = nullptr);
    ~LineEdit() override;

    // side 0 is the left end, any other value the right end.
    QWidget *sideWidget(int side) const;
    // The widget becomes a child of the line edit; null removes the side's widget. The
    // replaced widget is hidden at once and deleted later.
    void setSideWidget(int side, QWidget *widget);

    int spacing() const;
    void setSpacing(int spacing);
    QString hintText() const;
    void setHintText(const QString &text);

    // The area in which the text is drawn (the contents less the text margins).
    QRect textRect() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect contentsRect() const;
    void updateTextMargins();
    void updateSideWidgetLocations();

    LineEditPrivate *d;
};
