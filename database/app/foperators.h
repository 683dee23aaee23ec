#pragma once
#include "database/app/referencedialog.h"

// The list of operators (orders database, table Operators) that the main window offers.
class FOperators : public brv::ReferenceTableDialog
{
    Q_OBJECT
public:
    FOperators();
    ~FOperators() override;
};
