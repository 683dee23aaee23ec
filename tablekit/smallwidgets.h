#pragma once
#include <QComboBox>
#include <QObject>

class QTableView;

// Turns a mouse press on any widget it watches into one signal; the widget never sees
// the press. KeyPressed(QObject*) names the watched widget for the editor's panels.
class MouseKeyClicked : public QObject
{
    Q_OBJECT
public:
    explicit MouseKeyClicked(QObject *parent = nullptr) : QObject(parent) {}

signals:
    void KeyPressed();
    void KeyPressed(QObject *watched);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A combo box that remembers which entry was current when the user pressed on it, so that
// its owner can return to that entry after the last entry opened an editing dialog.
class CComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CComboBox(QWidget *parent = nullptr) : QComboBox(parent) {}

    int previousIndex = -1;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The suite's look of an editable table: every trigger edits, alternate rows in light grey,
// rows 20 pixels high.
void applyTableLook(QTableView *view);
