#pragma once
#include <QStringList>
#include <QWidget>

// The tabs "Остатки" and "Настройки" of the main window. They are created when first
// opened; their edits wait as statements that the main window runs in its batches.

class TabRests : public QWidget
{
    Q_OBJECT
public:
    explicit TabRests(QWidget *parent = nullptr);
    // The statements that write the stock table; run in the close batch.
    QStringList pendingStatements() const;
};

class TabSettings : public QWidget
{
    Q_OBJECT
public:
    explicit TabSettings(QWidget *parent = nullptr);
    // The queued statements of the materials library.
    QStringList pendingStatements() const;
    // Empties the queue and reads the library again.
    void reloadMaterials();

signals:
    // The material at this position left the library: rows shown elsewhere follow it.
    void materialRemoved(int index);
};
