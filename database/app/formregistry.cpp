/*
 * Keeps one program-wide table of forms and opens a form from it by id. Libraries fill the table
 * through registerForm(), the main window lists it through registeredForms(), and runForm() calls
 * the entry's factory. An id occurs at most once, because registering removes the old entry first.
 */
#include "database/app/formregistry.h"

#include <QDialog>

#include <algorithm>

namespace brv {

namespace {
QList<FormEntry> &entries()
{
    static QList<FormEntry> table;
    return table;
}

int indexOf(const QString &id)
{
    const QList<FormEntry> &table = entries();
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i).id == id)
            return i;
    }
    return -1;
}
} // namespace

void registerForm(const FormEntry &entry)
{
    unregisterForm(entry.id);
    // An entry with an empty factory is not stored, so registering one only removes the old entry
    // of that id.
    if (entry.factory)
        entries().append(entry);
}

void unregisterForm(const QString &id)
{
    const int index = indexOf(id);
    if (index >= 0)
        entries().removeAt(index);
}

bool isFormRegistered(const QString &id)
{
    return indexOf(id) >= 0;
}

QList<FormEntry> registeredForms()
{
    QList<FormEntry> sorted = entries();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FormEntry &a, const FormEntry &b) { return a.link < b.link; });
    return sorted;
}

bool runForm(const QString &id, const FormArguments &arguments)
{
    const int index = indexOf(id);
    if (index < 0)
        return false;
    // The factory is copied out, so it stays valid if the table changes while the form runs.
    const FormFactory factory = entries().at(index).factory;
    QDialog *dialog = factory(arguments);
    if (!dialog)
        return false;
    dialog->exec();
    dialog->deleteLater();
    return true;
}

} // namespace brv
