#pragma once
// What the two prototype parameter windows (one piece, and the group parameters of all
// pieces) share: a value widget per parameter type that carries its parameter's identity
// as dynamic properties, the check of a typed real value against the library's limits,
// the scene materials box, and the window's size and place on the screen.

#include <QString>
#include <QVariant>

struct ProtoParameter;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QObject;
class QScrollArea;

namespace protodialogs {

// A grid with its own row counter, which advances only when a row is added.
struct ParameterGrid
{
    QGridLayout *layout = nullptr;
    int rows = 0;
};
QGridLayout *newGrid();

// How the widgets of a window are made: the property that names the parameter ("ParID"
// or "ParName") and the sizes of the real field and the value-list combo.
struct RowStyle
{
    const char *keyProperty;
    int realWidth;
    int realHeight;
    int listPopupFrom; // the popup list gets valueListWidth when that exceeds this
    int listMaxWidth;  // 0: the combo keeps its fixed 120 x 22
};

// Adds the row of one parameter to the grid: a real line edit, an integer spin box, a
// yes/no check box or a value-list combo; connects them to the receiver's slots
// doubleChanged(), intChanged(), YesNoChanged(bool) and changeValueList(int). False when
// the parameter gets no row (unknown type, list without values).
bool addParameterRow(ParameterGrid &grid, const ProtoParameter &parameter, const QVariant &current,
                     const QVariant &key, const RowStyle &style, QObject *receiver);

// Checks the text of a real field against "MinValue" and "MaxValue"; on a refusal shows the
// box "Данные пользователя", puts back the last accepted text ("DefValue") and returns
// false. On success "DefValue" becomes the text and value the number. Unchanged text is
// not an entry (returns false without a message).
bool acceptRealEntry(QLineEdit *edit, double *value);

// The group box "Материалы сцены" with the compact tiles of scene attributes 1 to 8, two
// per row.
QGroupBox *newSceneMaterialsBox();

// Fixed size from the content widget, and the window centred on the primary screen.
void fitToScreen(QScrollArea *window);

} // namespace protodialogs
