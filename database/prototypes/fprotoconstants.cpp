/*
 * Two table dialogs over the guide: the constants of the formulas and the value list of one
 * parameter. Both describe their table in a spec and leave loading, editing and row bookkeeping to
 * the base dialog. The constants dialog replaces the save step: it checks the rows, stores them
 * together with the editor's copy, and rebuilds the calculation's script when something changed.
 * The value list adds copying and pasting of whole rows and shares its spec through
 * paramValuesSpec.
 */
#include "database/prototypes/fprotoconstants.h"

#include "database/app/editorsettings.h"
#include "database/app/formwidgets.h"
#include "database/app/tablerows.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "tablekit/mymodel.h"

#include <QAction>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

FProtoConstants::FProtoConstants()
{
    brv::setFormLook(this, QStringLiteral("FProtoConstants"), QStringLiteral("Список констант, допустимых в формулах"),
                     QSize(441, 502));
    buildStandardLayout();

    brv::ReferenceTableSpec spec;
    spec.table = QStringLiteral("Constants");
    spec.keyField = QStringLiteral("ConstantsID");
    spec.selectSql = QStringLiteral("SELECT ConstantsID,Sort,Name,Value,Prompt FROM Constants ORDER BY Sort;");
    spec.updateFields = QStringList{QStringLiteral("Sort"), QStringLiteral("Name"), QStringLiteral("Value"),
                                    QStringLiteral("Prompt")};
    spec.headers = {{1, QStringLiteral("№")}, {2, QStringLiteral("Имя")}, {3, QStringLiteral("Значение")},
                    {4, QStringLiteral("Используется как")}};
    spec.editableColumns = {1, 2, 3, 4};
    spec.editorKinds = {{1, EditorKind::Integer}, {3, EditorKind::Real}};
    // A constant of the formulas may be below zero.
    spec.numberRanges = {{3, brv::NumberRange::real(-brv::kMostTypedValue, brv::kMostTypedValue, brv::kAnyDecimals)}};
    spec.nameColumn = 2;
    setupTable(spec, QStringLiteral("Были внесены изменения в константы.\nСохранить их?"));

    // The standard layout already ties this button to ApplyChanges. That link has to go first,
    // otherwise one click would run both the standard closing and saveAndClose.
    auto *close = findChild<QPushButton *>(QStringLiteral("Close"));
    disconnect(close, &QPushButton::clicked, this, &ReferenceTableDialog::ApplyChanges);
    connect(close, &QPushButton::clicked, this, &FProtoConstants::saveAndClose);
}

FProtoConstants::~FProtoConstants() = default;

// Each row before the blank trailing one needs a usable name, a value that constantValue accepts,
// and a name not met further up. With rows A=1, A=2 and B=x the first passes, the second is listed
// as a repeat and the third for its value.
QStringList FProtoConstants::unusableRows() const
{
    const MyModel *model = table()->model();
    QStringList rows;
    QSet<QString> names;
    for (int row = 0; row < model->rowCount() - 1; ++row) {
        const QSqlRecord record = model->record(row);
        const QString name = record.value(QStringLiteral("Name")).toString();
        double value = 0;
        if (!brv::isConstantName(name) || !brv::constantValue(record.value(QStringLiteral("Value")), &value)
            || names.contains(name))
            rows << QStringLiteral("«%1» = «%2»").arg(name, record.value(QStringLiteral("Value")).toString());
        // A rejected row's name is remembered too, so a later row with that name is reported as
        // well.
        names.insert(name);
    }
    return rows;
}

bool FProtoConstants::save()
{
    // A constant that formulas cannot use is not stored: the user corrects it first.
    const QStringList unusable = unusableRows();
    if (!unusable.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка в константах"),
                             QStringLiteral("Имя константы должно состоять из латинских букв, цифр, «_» и «$», "
                                            "не начинаться с цифры и не повторяться, а значение должно быть числом:\n%1")
                                 .arg(unusable.join(QLatin1Char('\n'))));
        return false;
    }
    // Has to be read before clearEdits below, which would leave nothing to tell a changed table
    // from an untouched one.
    const bool changed = table()->hasChanges();
    // Lives until the function returns, so the editor's settings stay attached while saveRows runs
    // the copy statements.
    brv::EditorSettingsFile editorSettings;
    if (!editorSettings.isAttached())
        return false; // said so; the edits stay
    // The row changes and the copy statements go to saveRows in one call. When it fails the edits
    // stay in the table and the calculation keeps its present script.
    brv::RowSave save = table()->changes();
    save.after << brv::constantsCopyStatements();
    if (!brv::stored(brv::saveRows(brv::settingsDbPath(), save, this, QStringLiteral("константы"))))
        return false;
    table()->clearEdits();
    // Built after the rows are stored, so that the script can take up the new values.
    if (changed)
        brv::setConstantsScript(brv::buildConstantsScript());
    return true;
}

// An open cell editor is committed first, otherwise the text still being typed would miss both the
// check and the save.
void FProtoConstants::saveAndClose()
{
    brv::commitOpenEditor(tableView());
    if (save())
        close();
}

brv::ReferenceTableSpec paramValuesSpec(const QString &valueHeader)
{
    brv::ReferenceTableSpec spec;
    spec.table = QStringLiteral("ProtoParSubst");
    spec.keyField = QStringLiteral("ProtoParSubstID");
    spec.linkField = QStringLiteral("ParID");
    // The %1 stays in the text as the place for the owning parameter's key, which FParSubst passes
    // to setupTable.
    spec.selectSql = QStringLiteral("SELECT ProtoParSubstID,ParID,SubstSort,TValue,Value FROM ProtoParSubst WHERE ParID = '%1' ORDER BY SubstSort,TValue;");
    spec.updateFields = QStringList{QStringLiteral("SubstSort"), QStringLiteral("TValue"), QStringLiteral("Value")};
    spec.headers = {{2, QStringLiteral("№")}, {3, valueHeader}, {4, QStringLiteral("Значение")}};
    spec.editableColumns = {2, 3, 4};
    spec.editorKinds = {{2, EditorKind::Integer}, {4, EditorKind::Integer}};
    spec.hiddenColumns = {1};
    // The owner key in column 1 does not count as content when a row is judged empty.
    spec.emptySkipColumns = {1};
    spec.nameColumn = 3;
    return spec;
}

FParSubst::FParSubst(const QString &parameterId)
{
    brv::setFormLook(this, QStringLiteral("FParSubst"), QStringLiteral("Возможные значения параметра"), QSize(305, 385));
    buildStandardLayout();
    m_copy = brv::namedAction(QStringLiteral("copyAction"), QStringLiteral("&Копировать запись"), this,
                              QKeySequence(QStringLiteral("Ctrl+C")));
    m_paste = brv::namedAction(QStringLiteral("pasteAction"), QStringLiteral("&Вставить запись"), this,
                               QKeySequence(QStringLiteral("Ctrl+V")));
    tableView()->verticalHeader()->addAction(m_copy);
    tableView()->verticalHeader()->addAction(m_paste);
    auto *deleteAction = createDeleteAction(this);
    deleteAction->setShortcut(QKeySequence());
    setupTable(paramValuesSpec(QStringLiteral("Текст")),
               QStringLiteral("Были внесены изменения в возможные типы параметров.\nСохранить их?"), nullptr, nullptr,
               deleteAction, parameterId);
    table()->model()->columnWidths.insert(4, 60);
    connect(m_copy, &QAction::triggered, this, &FParSubst::copyRow);
    connect(m_paste, &QAction::triggered, this, &FParSubst::pasteRow);
}

FParSubst::~FParSubst() = default;

void FParSubst::copyRow()
{
    brv::copySelectedRows(tableView());
}

void FParSubst::pasteRow()
{
    brv::pasteRows(table(), tableView());
}
