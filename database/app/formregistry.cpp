#include "database/app/formregistry.h"

#include <QDialog>
#include <QHash>

namespace brv {

namespace {
QHash<int, FormFactory> &factories()
{
    static QHash<int, FormFactory> table;
    return table;
}
} // namespace

void registerForm(ProgramForm form, const FormFactory &factory)
{
    factories().insert(static_cast<int>(form), factory);
}

bool isFormRegistered(ProgramForm form)
{
    return factories().contains(static_cast<int>(form));
}

bool runForm(ProgramForm form, const FormArguments &arguments)
{
    const FormFactory factory = factories().value(static_cast<int>(form));
    if (!factory)
        return false;
    QDialog *dialog = factory(arguments);
    if (!dialog)
        return false;
    dialog->exec();
    dialog->deleteLater();
    return true;
}

} // namespace brv
