#include "database/prototypes/itemcalculator.h"

#include "common/scripterror.h"
#include "common/typednumber.h"
#include "database/data/globals.h"
#include "database/data/money.h"
#include "database/data/ordersaccess.h"
#include "database/data/queryhelpers.h"
#include "database/data/textutils.h"
#include "database/data/rowsave.h"
#include "database/prototypes/editorrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptValue>

#include <cmath>

namespace brv {

namespace {

QScriptValue hostBox(QScriptContext *context, QMessageBox::Icon icon, const QString &title)
{
    QMessageBox box(icon, title, context->argument(0).toString(), QMessageBox::Ok);
    box.exec();
    return QScriptValue(0);
}

QScriptValue infomsg(QScriptContext *context, QScriptEngine *)
{
    return hostBox(context, QMessageBox::Information, QStringLiteral("Информация"));
}

QScriptValue warningBox(QScriptContext *context, QScriptEngine *)
{
    return hostBox(context, QMessageBox::Warning, QStringLiteral("Внимание!"));
}

QScriptValue criticalBox(QScriptContext *context, QScriptEngine *)
{
    return hostBox(context, QMessageBox::Critical, QStringLiteral("Критическая ошибка"));
}

QScriptValue yesnomsg(QScriptContext *context, QScriptEngine *)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Вопрос"), context->argument(0).toString(),
                    QMessageBox::Yes | QMessageBox::No);
    return QScriptValue(box.exec() == QMessageBox::Yes ? 1 : 0);
}

QScriptValue retcalcval(QScriptContext *context, QScriptEngine *)
{
    return QScriptValue(context->argument(0).toString());
}

// Adds the time from its making to its end to one entry of the profile.
class PhaseTimer
{
public:
    explicit PhaseTimer(qint64 &sum) : m_sum(sum) { m_clock.start(); }
    ~PhaseTimer() { m_sum += m_clock.nsecsElapsed(); }
    PhaseTimer(const PhaseTimer &) = delete;
    PhaseTimer &operator=(const PhaseTimer &) = delete;

private:
    qint64 &m_sum;
    QElapsedTimer m_clock;
};

const char *const kFormulaVariablesPrelude =
    "var CalculatedValue; var SD; var SZ; var LK; var LBK; var SK; var SBK; var VD; var VZ; var LD; var LZ; var SumMat;";

} // namespace

double ItemCalculator::roundToKopecks(double amount)
{
    return brv::roundToKopecks(amount);
}

ItemCalculator::ItemCalculator(QWidget *parent) : engine(new QScriptEngine), parentWidget(parent)
{
    m_global = engine->globalObject();
    QScriptValue global = m_global;
    global.setProperty(QStringLiteral("infomsg"), engine->newFunction(infomsg));
    global.setProperty(QStringLiteral("warning"), engine->newFunction(warningBox));
    global.setProperty(QStringLiteral("critical"), engine->newFunction(criticalBox));
    global.setProperty(QStringLiteral("yesnomsg"), engine->newFunction(yesnomsg));
    global.setProperty(QStringLiteral("retcalcval"), engine->newFunction(retcalcval));

    const struct {
        QString script;
        const char *message;
    } startScripts[] = {
        {constantsScript(), "Ошибка добавления констант библиотеки:\n%1"},
        {userModuleScript(), "Ошибка загрузки пользовательского модуля:\n%1"},
    };
    for (const auto &start : startScripts) {
        const QScriptValue result = engine->evaluate(start.script, QString(), 1);
        if (engine->hasUncaughtException()) {
            engine->clearExceptions();
            QMessageBox::warning(parentWidget, QStringLiteral("Ошибка"),
                                 QString::fromUtf8(start.message).arg(result.toString()), QMessageBox::Ok);
        }
    }
}

ItemCalculator::~ItemCalculator()
{
    m_programs.clear();
    m_global = QScriptValue();
    delete engine;
}

// --- engine ---------------------------------------------------------------------------

void ItemCalculator::flushOwedVariables()
{
    if (m_owedVariables.isEmpty())
        return;
    QScriptValue global = engine->globalObject();
    for (auto it = m_owedVariables.constBegin(); it != m_owedVariables.constEnd(); ++it)
        global.setProperty(it.key(), QScriptValue(it.value()));
    m_owedVariables.clear();
}

void ItemCalculator::flushPendingVariables()
{
    // The formula variables of the current part reach the engine as values, in front of
    // the first formula evaluated for the part.
    flushOwedVariables();
    if (!m_pendingVariables.isEmpty()) {
        QScriptValue global = engine->globalObject();
        for (const auto &variable : qAsConst(m_pendingVariables))
            global.setProperty(variable.first, QScriptValue(variable.second));
        m_pendingVariables.clear();
    }
}

bool ItemCalculator::evaluatePlain(const QString &formula, double &value)
{
    if (!m_plainArithmetic)
        return false;
    auto found = m_plainFormulas.find(formula);
    if (found == m_plainFormulas.end()) {
        PlainFormula compiled;
        compiled.compile(formula);
        found = m_plainFormulas.insert(formula, compiled);
    }
    if (!found->isPlain())
        return false;
    for (const auto &variable : qAsConst(m_pendingVariables))
        m_owedVariables.insert(variable.first, variable.second);
    m_pendingVariables.clear();
    const QScriptValue &global = m_global;
    return found->evaluate(
        [this, &global](const QString &name, double &number) {
            const auto owed = m_owedVariables.constFind(name);
            if (owed != m_owedVariables.constEnd()) {
                number = owed.value();
                return true;
            }
            const QScriptValue v = global.property(name);
            if (!v.isNumber())
                return false;
            number = v.toNumber();
            return true;
        },
        value);
}

ItemCalculator::Evaluation ItemCalculator::evaluateProgram(const QString &code)
{
    flushPendingVariables();
    auto found = m_programs.find(code);
    if (found == m_programs.end())
        found = m_programs.insert(code, QScriptProgram(code, QString(), 1));
    Evaluation evaluation;
    const QScriptValue result = engine->evaluate(found.value());
    if (engine->hasUncaughtException() || result.isError()) {
        evaluation.error = scriptErrorText(result.toString());
        engine->clearExceptions();
        return evaluation;
    }
    evaluation.ok = true;
    evaluation.text = result.toString();
    return evaluation;
}

ItemCalculator::Evaluation ItemCalculator::evaluateFormula(const QString &typed)
{
    // A formula may be written with decimal commas ("W*0,5"), which the script would read as
    // comma expressions.
    const FormulaScript script = formulaScript(typed);
    if (!script.read()) {
        Evaluation refused;
        refused.error = script.problem;
        return refused;
    }
    const QString &formula = script.script;
    // Most formulas are plain arithmetic over parameters: they skip the script engine but
    // leave CalculatedValue as a run of the engine would (owed to it like the part
    // variables, so a run of plain formulas does not write it into the engine each time).
    double value = 0;
    if (evaluatePlain(formula, value)) {
        m_owedVariables.insert(QStringLiteral("CalculatedValue"), value);
        Evaluation evaluation;
        evaluation.ok = true;
        evaluation.text = PlainFormula::numberText(value);
        return evaluation;
    }
    return evaluateProgram(QStringLiteral("CalculatedValue = ") + formula + QStringLiteral("; retcalcval(CalculatedValue);"));
}

bool ItemCalculator::evaluateNumber(const QString &formula, double &number, QString &error)
{
    const Evaluation evaluation = evaluateFormula(formula);
    if (!evaluation.ok) {
        error = evaluation.error;
        return false;
    }
    bool isNumber = false;
    const double value = evaluation.text.trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value)) {
        // An amount that is not a number would spoil every sum it enters.
        error = QStringLiteral("Результат \"%1\" не является числом").arg(evaluation.text);
        return false;
    }
    number = value;
    return true;
}

bool ItemCalculator::askContinue(const QString &message) const
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Ошибка расчета"), message, QMessageBox::NoButton, parentWidget);
    QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    // An action role keeps "Нет" from becoming the escape button: Esc or closing the box
    // must not cancel a whole run.
    box.addButton(QStringLiteral("Нет"), QMessageBox::ActionRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

void ItemCalculator::setScriptValue(const QString &name, const QVariant &value)
{
    // Values from the order are handed to the engine as values: a parameter or attribute
    // can never become program text.
    QScriptValue global = engine->globalObject();
    if (value.type() == QVariant::String) {
        global.setProperty(name, QScriptValue(value.toString()));
        return;
    }
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    global.setProperty(name, isNumber ? QScriptValue(number) : QScriptValue(value.toString()));
}

// --- item prelude ---------------------------------------------------------------------

bool ItemCalculator::runPrelude(const QString &itemId, const QString &orderId)
{
    flushOwedVariables();
    // Parameters: numbers stay numbers, other texts become strings; an empty value is no
    // declaration, so the name keeps what an earlier item gave it. The orders tables hold
    // every order's values and have no index on the item: a run reads its order's values
    // once into the working database (see copyOrderValues) instead of a scan per item.
    const QString parameters =
        m_orderValuesCopied
            ? QStringLiteral("SELECT ProtoPar.ParName,P.Value FROM memdb.CalcItemPars P INNER JOIN ProtoPar ON P.ParID = "
                             "ProtoPar.ParID WHERE P.CustomNSItemID = ? AND P.CustomID = ? ORDER BY ProtoPar.ParSort,P.CustomNSItemParsID;")
            : QStringLiteral("SELECT ProtoPar.ParName,CustomerNSItemPars.Value FROM CustomerNSItemPars INNER JOIN "
                             "ProtoPar ON CustomerNSItemPars.ParID = ProtoPar.ParID WHERE "
                             "CustomerNSItemPars.CustomNSItemID = ? AND CustomerNSItemPars.CustomID = ? ORDER BY "
                             "ProtoPar.ParSort;");
    for (const CalcRow &row : rows(parameters, {itemId, orderId})) {
        const QVariant value = row.value(1);
        if (value.isNull() || value.toString().trimmed().isEmpty())
            continue;
        if (value.type() == QVariant::String) {
            bool isNumber = false;
            const double number = value.toString().trimmed().toDouble(&isNumber);
            setScriptValue(row.value(0).toString(), isNumber ? QVariant(number) : value);
        } else {
            setScriptValue(row.value(0).toString(), value);
        }
    }

    // User attributes are texts.
    const QString attributes =
        m_orderValuesCopied
            ? QStringLiteral("SELECT AtrName,AtrValue FROM memdb.CalcItemAttrib WHERE CustomNSItemID = ? AND CustomID = ? ORDER BY "
                             "CustomUserAttribID;")
            : QStringLiteral("SELECT AtrName,AtrValue FROM CustomerNSItemUserAttrib WHERE CustomNSItemID = ? AND CustomID = ?;");
    for (const CalcRow &row : rows(attributes, {itemId, orderId}))
        engine->globalObject().setProperty(row.value(0).toString(), QScriptValue(row.value(1).toString()));

    // Auxiliary expressions are program text of the prototype's author.
    for (const CalcRow &row : cachedRows(QStringLiteral("SELECT Code,Formula FROM ProtoExpress WHERE ProtoID = ? ORDER BY ExpSort;"), {protoId})) {
        const QString name = row.value(0).toString();
        const QString typed = row.value(1).toString();
        const FormulaScript script = formulaScript(typed);
        double value = 0;
        if (script.read() && PlainFormula::isName(name) && evaluatePlain(script.script, value)) {
            engine->globalObject().setProperty(name, QScriptValue(value));
            continue;
        }
        Evaluation evaluation;
        evaluation.error = script.problem;
        if (script.read())
            evaluation = evaluateProgram(QStringLiteral("var ") + name + QStringLiteral(" = ") + script.script);
        if (evaluation.ok)
            continue;
        if (!askContinue(QStringLiteral("Ошибка в формуле вспомогательных выражений:\n\nИмя переменной: %1\nФормула: %2\n\n"
                                        "Описание ошибки:\n%3.\n\nПродолжить расчет?")
                             .arg(name, typed, evaluation.error)))
            return false;
        engine->globalObject().setProperty(name, QScriptValue(0));
    }

    evaluateProgram(QString::fromLatin1(kFormulaVariablesPrelude));
    return true;
}

// --- one item --------------------------------------------------------------------------

bool ItemCalculator::calculateItem(const QString &itemId, const QString &orderId, int calcType, const QString &drawingsFolder)
{
    // Rows calculated from the prototype are the only rows of the item in the working
    // database, unless the item came earlier in this run.
    for (auto &kept : m_keptRows)
        kept.clear();
    m_rowsKept = m_keepRows && (calcType == 1 || calcType == 2) && protoId != 0 && !m_calculatedItems.contains(itemId);
    m_calculatedItems.insert(itemId);
    {
        PhaseTimer timer(m_profile.prelude);
        if (!runPrelude(itemId, orderId))
            return false;
        loadItemRows(itemId, calcType);
    }

    {
        PhaseTimer timer(m_profile.formulas);
        if (calcType == 1 || calcType == 2) {
            if (!partsStep(itemId, orderId) || !sizeTypesStep(itemId, orderId) || !fittingsStep(itemId, orderId))
                return false;
        } else if (calcType == 3) {
            copyPartRows(itemId, orderId);
            copySizeTypeRows(itemId, orderId);
            copyFittingRows(itemId, orderId);
        }

        if (calcType == 1)
            registerDrawings(itemId, orderId, drawingsFolder);
    }

    if (calcType >= 1 && calcType <= 3) {
        runWorkingBatch();
        appendPartsWriteBack(itemId);
    }
    if (calcType >= 1 && calcType <= 4) {
        {
            PhaseTimer timer(m_profile.specification);
            if (!buildSpecification(itemId, orderId))
                return false;
        }
        runWorkingBatch();
        appendSpecWriteBack(itemId);
    }
    {
        PhaseTimer timer(m_profile.costing);
        if (!calculateCosting(itemId, orderId))
            return false;
    }
    runWorkingBatch();
    appendCostingWriteBack(itemId);
    return true;
}

// --- entry points ----------------------------------------------------------------------

namespace {

// One statement giving what a run reads of its items and their order and what its
// write-back replaces: for each table a row of its rows' values in their order, each value
// quoted (so a change of a value's kind counts too).
SqlStatement inputsSelect(const QSqlDatabase &db, const QStringList &itemIds, const QString &orderId)
{
    // The items as one bound value, the array of their keys: a mark for each item in each
    // table's arm made compiling the statement cost the square of the marks.
    const QString ids = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(itemIds)).toJson(QJsonDocument::Compact));
    const QString in = QStringLiteral("SELECT value FROM json_each(?)");
    const auto quotedRow = [&db](const QString &table) {
        QStringList values;
        QSqlQuery columns(db);
        if (columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
            while (columns.next())
                values << QStringLiteral("quote(\"%1\")").arg(columns.value(1).toString());
        }
        return values.isEmpty() ? QStringLiteral("''") : values.join(QStringLiteral("||','||"));
    };
    QStringList arms;
    QVariantList values;
    arms << QStringLiteral("SELECT 'CustomerNSItems',(SELECT group_concat(r,';') FROM (SELECT quote(CustomNSItemID)||','||"
                           "quote(ProtoID) AS r FROM CustomerNSItems WHERE CustomNSItemID IN (%1) ORDER BY CustomNSItemID))")
                .arg(in);
    values << ids;
    for (const char *table : {"CustomerNSItemPars", "CustomerNSItemUserAttrib", "CustomerNSItemDet", "CustomerNSItemTDet",
                              "CustomerNSItemFurn", "CustomerNSItemSpec", "CustomerNSItemCalc", "CustomerNSItemDrw"}) {
        const QString name = QLatin1String(table);
        arms << QStringLiteral("SELECT '%1',(SELECT group_concat(r,';') FROM (SELECT %2 AS r FROM %1 WHERE CustomNSItemID IN (%3) "
                               "ORDER BY rowid))")
                    .arg(name, quotedRow(name), in);
        values << ids;
    }
    arms << QStringLiteral("SELECT 'CustomerNsPars',(SELECT group_concat(r,';') FROM (SELECT %1 AS r FROM CustomerNsPars WHERE "
                           "CustomID = ? ORDER BY rowid))")
                .arg(quotedRow(QStringLiteral("CustomerNsPars")));
    values << orderId;
    return SqlStatement(arms.join(QStringLiteral(" UNION ALL ")), values);
}

} // namespace

void ItemCalculator::noteInputs(const QStringList &itemIds, const QString &orderId)
{
    const QSqlDatabase db = QSqlDatabase::database(settingsDbPath(), false);
    m_inputsSelect = inputsSelect(db, itemIds, orderId);
    m_inputsRead = rowsDigest(db, m_inputsSelect);
}

// The results replace the items' tables and prices (a recalculation is that), in one save
// that first learns whether another window changed the parameters or tables the run read,
// or the tables it replaces, while it ran; the user is asked then.
bool ItemCalculator::writeBack()
{
    m_othersKept = false;
    if (m_workingFailed)
        return false;
    RowSave save;
    save.wholes << WholeRows{QStringLiteral("параметры и таблицы изделий"), m_inputsSelect, m_inputsRead, writeBackBatch};
    const SaveOutcome outcome = saveRows(settingsDbPath(), save, parentWidget, QStringLiteral("расчет изделий"));
    m_othersKept = outcome == SaveOutcome::TookOthers || outcome == SaveOutcome::Cancelled;
    return outcome == SaveOutcome::Saved;
}

void ItemCalculator::beginRun()
{
    m_workingFailed = false;
    m_orderValuesCopied = false;
    m_calculatedItems.clear();
    m_written = false;
    m_workingStatements.clear();
    m_readStatements.clear();
    memdbBatch.clear();
    writeBackBatch.clear();
    openMemoryDatabase();
    attachDatabase(settingsDbPath(), QStringLiteral("memdb"));
}

void ItemCalculator::endRun()
{
    // A statement still prepared on memdb would keep it attached.
    m_workingStatements.clear();
    m_readStatements.clear();
    detachDatabase(settingsDbPath(), QStringLiteral("memdb"));
    closeMemoryDatabase();
}

namespace {

// unpriced: the items (by name) whose calculation gave them no price.
// othersKept: the user kept what another window saved meanwhile.
void showRunOutcome(QWidget *parent, bool written, bool othersKept, qint64 elapsedMs, const QStringList &unpriced = {})
{
    if (!written && othersKept) {
        QMessageBox::information(parent, QStringLiteral("Информация"),
                                 QStringLiteral("Результаты расчета не сохранены: оставлены данные, сохранённые в "
                                                "другом окне."),
                                 QMessageBox::Ok);
        return;
    }
    if (!written) {
        // The failing statement has been shown by the database layer; the user must not
        // take the run for a success.
        QMessageBox::warning(parent, QStringLiteral("Ошибка"),
                             QStringLiteral("Расчет завершен с ошибкой.\nРезультаты расчета не сохранены."), QMessageBox::Ok);
        return;
    }
    const QString time = QStringLiteral("Затраченное время на выполнение расчета: %1 сек.")
                             .arg(QString::number(double(elapsedMs) / 1000.0, 'g', 6));
    if (!unpriced.isEmpty()) {
        // A price of nothing is no result: the user is told which items to look at.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Внимание"),
                        QStringLiteral("Расчет закончен, но цена не получена:\n%1").arg(unpriced.join(QLatin1Char('\n'))),
                        QMessageBox::Ok, parent);
        box.setInformativeText(QStringLiteral("Проверьте параметры изделий и формулы калькуляции их прототипов.\n")
                               + time);
        box.exec();
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Информация"), QStringLiteral("Расчет успешно закончен."),
                    QMessageBox::Ok, parent);
    box.setInformativeText(time);
    box.exec();
}

} // namespace

QString ItemCalculator::itemTitle(const QString &itemId)
{
    const QString name =
        detail::firstValue(settingsDbPath(), QStringLiteral("SELECT ItemName FROM CustomerNSItems WHERE CustomNSItemID = ?"),
                           {itemId})
            .toString()
            .trimmed();
    return name.isEmpty() ? QStringLiteral("изделие № %1").arg(itemId) : QStringLiteral("«%1»").arg(name);
}

void ItemCalculator::calculateItems(int calcType, const QString &orderId, const QStringList &itemIds)
{
    QElapsedTimer timer;
    timer.start();
    beginRun();
    m_drawingsSince = QDateTime();
    noteInputs(itemIds, orderId);
    if (calcType == 1) {
        // The file system stamps files by a coarse clock that may lag ours by some
        // milliseconds; a drawing of an earlier run is older by far more than this margin.
        m_drawingsSince = QDateTime::currentDateTime().addSecs(-2);
        runEditorDrawingBatch(itemIds);
    }
    createWorkingTables(calcType);
    m_orderValuesCopied = m_copyOrderValues && copyOrderValues(orderId);
    m_oldRowsListed = m_listOldRows && listOldRows(itemIds);

    QList<double> prices;
    bool cancelled = false;
    for (const QString &itemId : itemIds) {
        protoId = itemProtoId(itemId);
        if (!calculateItem(itemId, orderId, calcType, custPrjPath())) {
            cancelled = true;
            break;
        }
        prices.append(roundToKopecks(total));
    }

    if (!cancelled) {
        for (int i = 0; i < itemIds.size(); ++i)
            writeBackBatch.append(SqlStatement(QStringLiteral("UPDATE CustomerNSItems SET Price = ? WHERE CustomNSItemID = ?"),
                                               {prices.at(i), itemIds.at(i)}));
        if (m_oldRowsListed)
            dropOldRowsList();
        {
            PhaseTimer phase(m_profile.writeBack);
            m_written = writeBack();
        }
        QStringList unpriced;
        for (int i = 0; i < itemIds.size(); ++i) {
            if (prices.at(i) == 0)
                unpriced << itemTitle(itemIds.at(i));
        }
        showRunOutcome(parentWidget, m_written, m_othersKept, timer.elapsed(), unpriced);
    }
    endRun();
}

QString ItemCalculator::calculateTestItem(int calcType, int prototypeId, const QString &drawingsFolder)
{
    protoId = prototypeId;
    QElapsedTimer timer;
    timer.start();
    beginRun();
    m_oldRowsListed = false;
    noteInputs({QStringLiteral("0")}, QStringLiteral("0"));
    if (calcType == 1)
        runEditorTestBatch(this, drawingsFolder);
    createWorkingTables(calcType);
    total = 0;
    const QString zero = QStringLiteral("0");
    if (calculateItem(zero, zero, calcType, drawingsFolder + QLatin1Char('/'))) {
        m_written = writeBack();
        showRunOutcome(parentWidget, m_written, m_othersKept, timer.elapsed(),
                       roundToKopecks(total) == 0 ? QStringList{QStringLiteral("проверяемый прототип")} : QStringList());
    } else {
        total = 0; // a cancelled calculation has no price, not the sum of the lines before the cancel
    }
    endRun();
    return QString::number(roundToKopecks(total), 'g', 15);
}

} // namespace brv
