#pragma once
// The edit dialogs of document objects. Each is a scroll area shown as an application-
// modal window that deletes itself on close; it stacks the property widgets of its
// object's kind and writes what changed on OK, in one undo transaction.

#include <QRect>
#include <QScrollArea>

#include <TDF_Label.hxx>
#include <TopoDS_Shape.hxx>

class LineColorWidget;
class MaterialWidget;
class NameWidget;
class QVBoxLayout;

// What every edit dialog shares: the window set-up, the name widget first, the line
// colour and material widgets last, and the order of the writes on OK. A dialog of a kind
// with editable geometry adds its widgets between them and builds the new shape in
// buildShape().
class EditWDialogBase : public QScrollArea
{
    Q_OBJECT
public:
    const TDF_Label &object() const { return m_object; }

public slots:
    // Builds the new shape first: when the numbers make none, says why in a warning box
    // and stays open with nothing written. Otherwise opens the transaction, writes name,
    // shape, line colour and material, commits and closes the window.
    void accept();

protected:
    // Window attributes, the layout and the name widget.
    explicit EditWDialogBase(const TDF_Label &object);
    // Adds a widget of the dialog's own below those added before.
    void addPropertyWidget(QWidget *widget);
    // The line colour and material widgets, as the dialog has them, then the buttons;
    // sizes and places the window and sets its flags, icon and title.
    void finishWindow(bool lineColour, bool material, const QString &icon, const QString &title);
    // The new shape when the dialog's number widgets changed (a null shape when they did
    // not); false with the reason when the numbers make no shape. Kernel failures count
    // as a refusal.
    virtual bool buildShape(TopoDS_Shape &shape, QString &failure);

private:
    TDF_Label m_object;
    QVBoxLayout *m_layout;
    NameWidget *m_name;
    LineColorWidget *m_lineColour = nullptr;
    MaterialWidget *m_material = nullptr;
};

// The dialog of every kind without a dialog of its own: name, line colour and material.
class ObjectEditWDialog : public EditWDialogBase
{
    Q_OBJECT
public:
    // driverName (UTF-8) is shown in the title "Объект (...)".
    ObjectEditWDialog(const TDF_Label &object, const char *driverName);
};

// Sizes and places an edit window for its content widget's size on the available screen
// area: (W + 5) x (H + 5) while H < AH - 99, otherwise (W + 20) x (AH - 100) with the
// vertical scroll bar; centred with the offsets (-5, -20).
void placeEditWindow(QScrollArea *window);
// The available screen area the edit windows are placed on; a null rectangle (the
// default) means the primary screen's available geometry.
void setEditDialogScreenArea(const QRect &area);
QRect editDialogScreenArea();

// Opens the edit dialog of an object as the object menu's "Свойства" does: without a
// driver name a warning box; a group, or a member of one, opens the group dialog of the
// outermost group; otherwise the dialog of the object's kind (the common one for kinds
// without a dialog of their own, or whose shape is not of the form the kind stores). The dialog is shown and returned; null when
// none was opened. Spline and Bezier curves get no dialog (the caller writes their
// control points to the command history).
QScrollArea *openObjectEditDialog(const TDF_Label &object);
