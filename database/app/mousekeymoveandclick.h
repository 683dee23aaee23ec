#pragma once
#include <QObject>

// The event filter of the main window's link labels: hovering underlines a link and turns
// it blue, a mouse press reports the link's number (1..19 for "label_act1".."label_act19",
// 20 for any other label).
class MouseKeyMoveAndClick : public QObject
{
    Q_OBJECT
public:
    explicit MouseKeyMoveAndClick(QObject *parent = nullptr);
    ~MouseKeyMoveAndClick() override;

    static unsigned char linkNumber(const QString &objectName);

signals:
    void KeyPressed(const unsigned char &aNumb);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
