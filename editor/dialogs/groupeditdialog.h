#pragma once
// The edit dialog of a group: its name, its members (one may be taken out, or the whole
// group disbanded) and the kind of the member selected in the list. An application-modal
// window that deletes itself on close; every change is one undo step.

#include <QScrollArea>
#include <QVector>

#include <TDF_Label.hxx>

class QLabel;
class QLineEdit;
class QListWidget;

class GroupEditDialog : public QScrollArea
{
    Q_OBJECT
public:
    explicit GroupEditDialog(const TDF_Label &group);
    const TDF_Label &group() const { return m_group; }

public slots:
    // OK: stores an edited name (blanks become "_") and closes.
    void execandquit();
    // Disbands the group: the members stay as objects of their own.
    void removegr();
    // Takes the selected member out; the group goes with its last member.
    void extract();
    // Shows the driver of the member selected in the list.
    void onBriefing(const QString &text);

private:
    TDF_Label m_group;
    QString m_loadedName;
    QListWidget *m_members;
    QLabel *m_description;
    QLineEdit *m_name;
    QVector<int> m_memberTags;
};
