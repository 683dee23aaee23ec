/*
 * Edits the material types attached to one library parameter. The constructor describes the table
 * in a spec and hands it to the base dialog, then fills the type column with the choices for the
 * purpose key. Inserted rows carry just a material, so extraStatements supplies their parameter
 * key when the dialog saves.
 */
#include "database/prototypes/fplparsubst.h"

#include "database/app/formwidgets.h"
#include "database/data/guidelookups.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QIcon>
#include <QTableView>

// Passing the key through toLongLong leaves digits and a sign at most for the SELECT text; a key
// that is not a number becomes "0".
FPLParSubst::FPLParSubst(const QString &parameterKey, const QString &purposeKey)
    : m_parameterKey(QString::number(parameterKey.toLongLong())), m_purposeKey(purposeKey)
{
    brv::setFormLook(this, QStringLiteral("FPLParSubst"), QStringLiteral("Возможные типы материала для параметра"), QSize(237, 319));
    buildStandardLayout();

    brv::ReferenceTableSpec spec;
    spec.table = QStringLiteral("ProtoLibParamMatConnect");
    spec.keyField = QStringLiteral("ProtoLibParamMatConnectID");
    // The parameter key is a number of this program, formatted as one.
    spec.selectSql = QStringLiteral("SELECT ProtoLibParamMatConnectID,ProtoLibParamID,MaterialID FROM ProtoLibParamMatConnect WHERE ProtoLibParamID = %1;").arg(m_parameterKey);
    spec.updateFields = QStringList{QStringLiteral("MaterialID")};
    spec.headers = {{2, QStringLiteral("Тип материала")}};
    spec.editableColumns = {2};
    spec.editorKinds = {{2, EditorKind::Choice}};
    spec.hiddenColumns = {1};
    auto *deleteAction = createDeleteAction(this);
    deleteAction->setShortcut(QKeySequence());
    setupTable(spec, QStringLiteral("Были внесены изменения в Типы возможных материалов.\nСохранить их?"), nullptr,
               nullptr, deleteAction);
    const int width = table()->delegate()->setColumnItems(2, brv::materialTypeItems(m_purposeKey));
    table()->model()->columnWidths.insert(2, width);
}

FPLParSubst::~FPLParSubst() = default;

brv::SqlBatch FPLParSubst::extraStatements() const
{
    brv::SqlBatch batch;
    MyModel *model = table()->model();
    // The last model row is the blank one for new entries, so the loop stops before it. Saved rows
    // are skipped because the SELECT already found them by this parameter key.
    for (int row = 0; row < model->rowCount() - 1; ++row) {
        const QString key = table()->keyOfRow(row);
        if (table()->isUnsaved(key))
            batch << brv::SqlStatement(QStringLiteral("UPDATE ProtoLibParamMatConnect SET ProtoLibParamID = ? "
                                                      "WHERE ProtoLibParamMatConnectID = ?;"),
                                       {m_parameterKey, table()->keyValue(key)});
    }
    return batch;
}
