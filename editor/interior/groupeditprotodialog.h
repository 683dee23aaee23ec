#pragma once
// The group parameters of every prototype piece of the active document in one window:
// a row per group parameter name found in the pieces' prototypes, and the scene
// materials. "Далее" writes the changed values into every piece whose prototype has a
// parameter of that name (under that prototype's own ParID) and rebuilds each piece by
// its macro, each one undo step; "Отмена" changes nothing.
//
// Made with a flag set to false; the constructor sets it to true when it has rows
// (otherwise it has shown its warning and the caller deletes it). Shown with show(): it is
// application-modal and deletes itself on close.

#include <QHash>
#include <QScrollArea>
#include <QSet>
#include <QStringList>
#include <QVariant>

class GroupEditProtoDialog : public QScrollArea
{
    Q_OBJECT
public:
    explicit GroupEditProtoDialog(bool *ok);

    // Group parameter name to the value entered.
    const QHash<QString, QVariant> &enteredValues() const { return changedValues; }

public slots:
    void execandquit();
    void doubleChanged();
    void intChanged();
    void YesNoChanged(bool checked);
    void changeValueList(int index);

private:
    void warn(const QString &text);

    QHash<QString, QVariant> changedValues;
    QHash<int, int> objectProtoIds;
    QHash<int, QStringList> objectProtoStrings;
    QHash<int, QStringList> objectGroupParameters;
    QSet<int> groupObjects;
};
