#pragma once
#include <QList>
#include <QString>

#include <functional>

class QDialog;

namespace brv {

// The forms of BrvBase are built in libraries that come after this one. Each forms library
// registers its forms here (main() calls the libraries' register functions before start-up);
// the main window builds its links from this table, and other forms open a form by its id.
// A form that is not registered has no link and is not opened.

// Where the main window shows a form's link.
enum class FormGroup {
    None,       // no link: the form is opened by other forms only
    Orders,     // the first column, always shown
    Designer,   // the links unfolded by "Конструктору"
    Programmer, // the links unfolded by "Программисту"
};

struct FormArguments
{
    QString id;
    bool isNew = false;
    int page = 0;
};

using FormFactory = std::function<QDialog *(const FormArguments &)>;

struct FormEntry
{
    QString id;      // the name the form is opened by
    QString caption; // the text of its link on the main window
    FormGroup group = FormGroup::None;
    int link = 0;    // the number of its link: its place in the group and its label "label_act<N>"
    FormFactory factory;
};

// The ids of the forms that other code opens by name.
inline QString formCustom() { return QStringLiteral("FCustom"); }           // argument: order id, new order
inline QString formCustomsList() { return QStringLiteral("FCustomsList"); }
inline QString formFirms() { return QStringLiteral("FFirms"); }             // argument: page

// Registers the form, replacing an entry of the same id.
void registerForm(const FormEntry &entry);
void unregisterForm(const QString &id);
bool isFormRegistered(const QString &id);
// Every registered form, by link number (forms without a link first).
QList<FormEntry> registeredForms();

// Creates the form without parent, runs it modally and schedules its deletion.
// Returns false when the form is not registered.
bool runForm(const QString &id, const FormArguments &arguments = {});

} // namespace brv
