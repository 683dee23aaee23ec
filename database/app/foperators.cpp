#include "database/app/foperators.h"

#include "database/app/formwidgets.h"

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
    setupTable(spec, QStringLiteral("Были внесены изменения в список операторов.\nСохранить их?"));
}

FOperators::~FOperators() = default;
