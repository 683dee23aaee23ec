#pragma once
#include <QString>

#include <functional>

class QDialog;

namespace brv {

// The forms of the order, price and prototype subsystems are built in libraries that come
// after this one; the program registers how to create them, and the main window opens them
// through this table. A form that is not registered is simply not opened.
enum class ProgramForm {
    Custom,          // FCustom: the order form (argument: order id, new order)
    CustomsList,     // FCustomsList
    Price,           // FPrice
    TxPrice,         // FTxPrice
    LongsProf,       // FLongsProf
    CatalogsGuide,   // FCatalogsGuide
    ProtoLibGuide,   // FProtoLibGuide
    GeomInfo,        // FGeomInfo
    Views,           // FViews
    ReportsPref,     // FReportsPref
    Firms,           // FFirms (argument: page)
};

struct FormArguments
{
    QString id;
    bool isNew = false;
    int page = 0;
};

using FormFactory = std::function<QDialog *(const FormArguments &)>;

void registerForm(ProgramForm form, const FormFactory &factory);
bool isFormRegistered(ProgramForm form);

// Creates the form without parent, runs it modally and schedules its deletion.
// Returns false when the form is not registered.
bool runForm(ProgramForm form, const FormArguments &arguments = {});

} // namespace brv
