#include "database/app/foperators.h"

#include "database/app/formwidgets.h"
#include "database/data/ordersaccess.h"

#include <QIcon>

FOperators::FOperators() : brv::ReferenceTableDialog(nullptr)
{
    brv::setFormLook(this, QStringLiteral("FOperators"), QStringLiteral("Список операторов"), QSize(262, 352));
    buildStandardLayout();

    brv::ReferenceTableSpec spec;
    spec.table = QStringLiteral("Operators");
    spec.keyField = QStringLiteral("OperatorID");
    spec.selectSql = QStringLiteral("SELECT OperatorID,Nmb,Operator FROM Operators;");
    spec.updateFields = QStringList{QStringLiteral("Nmb"), QStringLiteral("Operator")};
    spec.headers = {{1, QStringLiteral("№")}, {2, QStringLiteral("Оператор")}};
    spec.editableColumns = {1, 2};
    spec.editorKinds = {{1, EditorKind::Integer}};
    spec.nameColumn = 2;
    // The program's status keeps the operator at work as a place in the list by number.
    spec.positionSql = brv::operatorListSql();
    spec.positionReferences = {{QStringLiteral("CurrentStatus"), QStringLiteral("Operator"),
                                QStringLiteral("текущие настройки программы"), QStringLiteral("'оператор по умолчанию'")}};
    setupTable(spec, QStringLiteral("Были внесены изменения в список операторов.\nСохранить их?"));
}

FOperators::~FOperators() = default;
