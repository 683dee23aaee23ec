/*
 * Adds one entry per reference dialog to the table of forms: an identifier, a caption, the
 * Designer group, a number and a function that creates the dialog. Registration builds no dialog;
 * each call of a creator makes a new one.
 */
#include "database/app/referenceforms.h"

#include "database/app/fcatalogs.h"
#include "database/app/ffirms.h"
#include "database/app/fgeominfo.h"
#include "database/app/formregistry.h"
#include "database/app/freportspref.h"
#include "database/app/fviews.h"

namespace brv {

void registerReferenceForms()
{
    registerForm({QStringLiteral("FCatalogsGuide"), QStringLiteral("Каталоги"), FormGroup::Designer, 5,
                  [](const FormArguments &) -> QDialog * { return new FCatalogsGuide; }});
    // This creator reads its arguments and passes the page on to the dialog's constructor; the
    // other four ignore what they are given.
    registerForm({formFirms(), QStringLiteral("Информация о фирме"), FormGroup::Designer, 10,
                  [](const FormArguments &a) -> QDialog * { return new FFirms(a.page); }});
    registerForm({QStringLiteral("FGeomInfo"), QStringLiteral("Параметры комнаты"), FormGroup::Designer, 11,
                  [](const FormArguments &) -> QDialog * { return new FGeomInfo; }});
    registerForm({QStringLiteral("FViews"), QStringLiteral("Виды"), FormGroup::Designer, 12,
                  [](const FormArguments &) -> QDialog * { return new FViews; }});
    registerForm({QStringLiteral("FReportsPref"), QStringLiteral("Отчеты"), FormGroup::Designer, 13,
                  [](const FormArguments &) -> QDialog * { return new FReportsPref; }});
}

} // namespace brv
