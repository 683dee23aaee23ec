#pragma once
// A flat icon button without focus that can carry a drop-down menu marked by a small
// arrow; a left press on a button with a menu opens the menu instead of clicking.

#include <QAbstractButton>

class QMenu;
class SimpleButtonPrivate;

class SimpleButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SimpleButton(QWidget *parent = nullptr);
    SimpleButton(const QIcon &icon, QWidget *parent = nullptr);
    ~SimpleButton() override;

    // The menu stays owned by its creator; a destroyed menu simply detaches.
    void setMenu(QMenu *menu);
    QMenu *menu() const;
    bool hasMenu() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where showMenu opens a menu of the size hint menuSize on the screen area.
    QPoint menuPosition(const QSize &menuSize, const QRect &screen) const;

public slots:
    void showMenu();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void actionEvent(QActionEvent *event) override;

private:
    void init();
    int indicatorWidth() const;

    SimpleButtonPrivate *d;
};
