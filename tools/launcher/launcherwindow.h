#pragma once
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;

namespace launcher {

// Watches the four tiles of the start window: hovering highlights a tile, a press starts
// what the tile stands for (the database program through the window's signals, the cutting
// program and the help viewer directly).
class MouseKeyMoveAndClick : public QObject
{
    Q_OBJECT
public:
    explicit MouseKeyMoveAndClick(QObject *parent = nullptr);

signals:
    void baseNewPressed();
    void baseListPressed();
    void setActive(QWidget *tile);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The suite's start window: tiles that start the other programs and the list of the
// user's yearly databases found beside the program folder.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    // The database path for the current row of the list; empty for the current-year entry
    // (row 0) or no current row, with which the database program opens its own default.
    QString selectedDatabase() const;

public slots:
    void runbase();
    void runbasenew();
    void runbaselist();
    void setWidget(QWidget *tile);
    void updateList();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildForm();
    void startBase(const QString &switchArgument);

    QPointer<QWidget> m_activeTile;
    QPixmap m_highlight;
    QListWidget *m_baseList = nullptr;
};

// Starts a program of the suite for the launcher; a program that does not start, or ends in
// failure at once, gives the launcher's warning box (on boxParent, or without a parent when
// none is given) with the reason, while `context` lives. Returns whether it started.
bool startComponent(const QString &programName, const QStringList &arguments, QWidget *boxParent,
                    const QString &failureHead, QObject *context);

} // namespace launcher
