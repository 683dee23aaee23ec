#pragma once
// The parameter window of one placed prototype: a widget per parameter (real numbers
// checked against the library's limits, integers, yes/no, value lists) on the tabs
// "Габарит", "Конструктив" and "Групповые", the prototype's picture, and "Далее", which
// rebuilds the piece with the entered values in one undo step.
//
// Made with a flag set to false; the constructor sets it to true when the window was
// built (otherwise it has shown its warning and the caller deletes it). Shown with show():
// it is application-modal and deletes itself on close.

#include <QHash>
#include <QScrollArea>
#include <QVariant>

#include <TDF_Data.hxx>
#include <TDF_Label.hxx>

struct ProtoParameter;
class QBoxLayout;
class QGroupBox;

class EditProtoDialog : public QScrollArea
{
    Q_OBJECT
public:
    EditProtoDialog(const TDF_Label &object, bool *ok);

    // ParID to the value the rebuild will use (the prototype string's pairs, then entries).
    const QHash<int, QVariant> &currentValues() const { return values; }

public slots:
    void execandquit();
    void doubleChanged();
    void intChanged();
    void YesNoChanged(bool checked);
    void changeValueList(int index);
    void displayAttribs(bool show);

private:
    bool refuse(const QString &text);

    TDF_Label object;
    QString libraryFile;
    ProtoParameter *parameters = nullptr;
    int parameterCount = 0;
    int protoId = 0;
    QHash<int, QVariant> values;
    QString macroName;
    int rebuildMode = 0;

    // Kept so that the label can still be asked whether it lives after its document closed.
    Handle(TDF_Data) m_data;
    QString m_name;
    QBoxLayout *m_outer = nullptr;
    QGroupBox *m_materials = nullptr;
};
