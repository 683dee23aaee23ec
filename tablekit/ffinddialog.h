#pragma once
#include <QDialog>
#include <QVector>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The "Поиск" dialog of the table forms: finds a text in one column or in all columns of
// the model, from the current row downwards, and reports each match by selectIndex.
class FFindDialog : public QDialog
{
    Q_OBJECT
public:
    FFindDialog(QAbstractItemModel *model, const int &column, const int &row);
    ~FFindDialog() override;

    QComboBox *findValues = nullptr;
    QComboBox *headers = nullptr;
    QComboBox *contains = nullptr;
    QCheckBox *caseSensitive = nullptr;
    QPushButton *findNext = nullptr;
    QPushButton *Close = nullptr;

signals:
    void selectIndex(const QModelIndex &index);

public slots:
    void startFind();
    void enableFindButton();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    bool matches(const QString &text, const QString &pattern) const;
    bool findFromRow(const QString &pattern);

    QAbstractItemModel *model;
    int row;
    QVector<int> columns;
    int historyCount = 0; // the leading items of findValues that came from the history
};
