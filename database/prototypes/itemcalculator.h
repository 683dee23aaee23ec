#pragma once
#include "database/data/connections.h"
#include "database/prototypes/calcqueries.h"
#include "database/prototypes/plainformula.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QMultiMap>
#include <QSet>
#include <QScriptProgram>
#include <QScriptValue>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QScriptEngine;
class QWidget;

namespace brv {

// Turns the non-standard items of an order into their parts, size types, fittings,
// materials specification and costing by evaluating the formulas of their prototypes.
// Results are built in the working database "memdb" attached to the main connection and
// reach the orders database in one transaction at the end of a run, so a cancelled run
// leaves the orders database untouched. One calculator serves one call of an entry point.
class ItemCalculator
{
public:
    // Named numbers a formula may read, such as the ten variables of a part.
    using FormulaVariables = QVector<QPair<QString, double>>;

    explicit ItemCalculator(QWidget *parent);
    ~ItemCalculator();
    ItemCalculator(const ItemCalculator &) = delete;
    ItemCalculator &operator=(const ItemCalculator &) = delete;

    // Calculates the listed items of the order and writes their results and prices.
    void calculateItems(int calcType, const QString &orderId, const QStringList &itemIds);
    // Calculates the test item 0 of order 0 as an item of the prototype; returns its total
    // rounded to kopecks as text. No price is written.
    // The drawings go into drawingsFolder (the test window's own).
    QString calculateTestItem(int calcType, int protoId, const QString &drawingsFolder);
    // One item; protoId must be set before. False means the user cancelled the run.
    bool calculateItem(const QString &itemId, const QString &orderId, int calcType, const QString &drawingsFolder);

    // The prototype of the item being calculated (0: the item has none).
    int protoId = 0;

    // Outcome of the last write-back (false also when a working batch failed).
    bool lastRunWritten() const { return m_written; }
    // How many distinct formula texts were compiled during this calculator's life.
    int compiledFormulaCount() const { return m_programs.size() + m_plainFormulas.size(); }

    // Off: the script engine runs every formula, plain arithmetic too (the reference the
    // fast path is checked against). On by default.
    void setPlainArithmetic(bool on) { m_plainArithmetic = on; }
    // Off: the write-back finds each item's old rows by scanning its tables once per item
    // (the reference the listed old rows are checked against). On by default.
    void setOldRowsListed(bool on) { m_listOldRows = on; }
    // Off: the materials step reads an item's parts, size types and fittings back from the
    // working database (the reference the rows kept in memory are checked against). On by
    // default.
    void setRowsKeptInMemory(bool on) { m_keepRows = on; }
    // Off: every item's parameters and user attributes are read from the orders tables (the
    // reference the copy of the order's values is checked against). On by default.
    void setOrderValuesCopied(bool on) { m_copyOrderValues = on; }
    // How many times the materials step took an item's rows of a table from memory.
    int rowsTakenFromMemory() const { return m_rowsTaken; }

    // Where the time of the runs of this calculator went, in nanoseconds.
    struct Profile
    {
        qint64 prelude = 0;         // parameters, attributes and expressions of the items
        qint64 formulas = 0;        // parts, size types and fittings from the prototypes
        qint64 workingWrites = 0;   // the rows written into the working database
        qint64 specification = 0;   // materials specification
        qint64 costing = 0;         // costing lines
        qint64 writeBack = 0;       // the one transaction into the orders database
    };
    const Profile &profile() const { return m_profile; }

    // Kopeck rounding of amounts, by the one rule of all money (half a kopeck away from
    // zero); the result carries no binary noise (12345.678 gives 12345.68).
    static double roundToKopecks(double amount);

private:
    // --- engine ---
    struct Evaluation {
        bool ok = false;
        QString text;   // retcalcval's text on success
        QString error;  // the error's description on failure
    };
    Evaluation evaluateFormula(const QString &formula);
    Evaluation evaluateProgram(const QString &code);
    // The formula's compiled plain arithmetic; evaluated without the script engine when it
    // is plain and every name it reads holds a number. False: the engine must run it.
    bool evaluatePlain(const QString &formula, double &value);
    void flushPendingVariables();
    void flushOwedVariables();
    bool askContinue(const QString &message) const;
    void setScriptValue(const QString &name, const QVariant &value);
    bool evaluateNumber(const QString &formula, double &number, QString &error);

    // --- item prelude ---
    bool runPrelude(const QString &itemId, const QString &orderId);

    // --- working database ---
    // Every row of a query on the main connection with its values bound in order; a failing
    // query reads as no rows (missing rows are missing data).
    QVector<CalcRow> rows(const QString &sql, const QVariantList &values);
    QVector<CalcRow> cachedRows(const QString &sql, const QVariantList &values);
    void createWorkingTables(int calcType);
    // Copies the parameters and user attributes of the order's items into the working
    // database, indexed by item, with every value as it is stored; false when they could
    // not be copied and the orders tables are to be asked item by item.
    bool copyOrderValues(const QString &orderId);
    void loadItemRows(const QString &itemId, int calcType);
    void registerDrawings(const QString &itemId, const QString &orderId, const QString &folder);
    void appendPartsWriteBack(const QString &itemId);
    void appendSpecWriteBack(const QString &itemId);
    void appendCostingWriteBack(const QString &itemId);
    void runWorkingBatch();
    // The working rows of the current item, by table: parts, size types and fittings.
    enum KeptTable { KeptParts, KeptSizeTypes, KeptFittings };
    void keepRow(KeptTable table, const QVector<QVariant> &values);
    // The item's rows of a table as the query on the working database gives them: taken from
    // the rows kept in memory where what the database stores of them is certain, read back
    // otherwise.
    QVector<CalcRow> itemRows(KeptTable table, const QString &sql, const QString &itemId);
    // Starts the write-back of a run over the listed items by noting, in one pass over each
    // orders table, which rows every item has now; false when the items are not distinct
    // whole numbers and each item's rows must be looked for when they are replaced.
    bool listOldRows(const QStringList &itemIds);
    void dropOldRowsList();

    // --- parts, size types, fittings ---
    bool partsStep(const QString &itemId, const QString &orderId);
    bool sizeTypesStep(const QString &itemId, const QString &orderId);
    bool fittingsStep(const QString &itemId, const QString &orderId);
    bool calculateParts(const QString &itemId, const QString &orderId);
    bool calculateSizeTypes(const QString &itemId, const QString &orderId);
    bool calculateFittings(const QString &itemId, const QString &orderId);
    void copyPartRows(const QString &itemId, const QString &orderId);
    void copySizeTypeRows(const QString &itemId, const QString &orderId);
    void copyFittingRows(const QString &itemId, const QString &orderId);
    void copyMaterialRows(const QString &table, const char *key, const QString &itemId, const QString &orderId);
    // The order's choice for a library parameter: its first row, or an empty record.
    CalcRow orderChoice(const QString &pMatId, const QString &orderId);
    // The texts of the order's choice a part takes, asked once per run.
    struct ChoiceTexts
    {
        bool found = false;
        QString priceId;
        QStringList processings;
    };
    const ChoiceTexts &orderChoiceTexts(const QString &pMat, const QString &orderId);
    // A part row of the current prototype with the texts the calculation reads of it.
    struct PartTemplate
    {
        CalcRow row;
        QString dCnt, zCnt, name, dch, sortD, krCode, spD, spZ;
        QString sizes[8]; // the formulas of XD, YD, ZD, LKr, LBk, XZ, YZ, ZZ
        QStringList processings;
    };
    const QVector<PartTemplate> &partTemplates();
    // A formula column's value; false after "Нет". Empty formulas give an empty value.
    bool formulaValue(const QString &formula, const QString &question, QString &value);
    // A size or count the formulas gave a part, a size type or a fitting of the item: true
    // when it is empty or a number of its kind (above 0 where `positive`, else not below 0);
    // otherwise the run stops, saying which piece, which value and what it got, so that no
    // part of zero or negative size is stored as a success.
    // How an item is named to the user: its name in quotes, or its number when it has none.
    static QString itemTitle(const QString &itemId);
    bool pieceValueTaken(const QString &itemId, const QString &piece, const char *caption, const QString &value,
                         bool positive) const;
    // The values of formula columns of a row, in their order; false after "Нет".
    bool formulaValues(const CalcRow &row, std::initializer_list<const char *> columns, const QString &question,
                       QStringList &values);
    // The material of a prototype row: the price row of the order's choice for PMatID (with
    // its processings when asked), or the value of the RMatID formula. A row left without a
    // material asks noMaterial; false after "Нет", an empty priceId when the row is skipped.
    bool resolveMaterial(const CalcRow &row, const QString &orderId, const QString &question,
                         const QString &noMaterial, QString &pMat, QString &priceId, QStringList *processings);

    // --- specification and costing ---
    bool buildSpecification(const QString &itemId, const QString &orderId);
    bool collectPartMaterials(const QString &itemId);
    bool collectSizeTypes(const QString &itemId);
    bool collectFittings(const QString &itemId);
    bool calculateCosting(const QString &itemId, const QString &orderId);

    void beginRun();
    void endRun();

    // A statement on the working database with its values, kept in one block of memory:
    // a run makes some ten thousand of them.
    struct WorkingRow
    {
        QString sql;
        QVector<QVariant> values;
        WorkingRow() = default;
        WorkingRow(const QString &text, QVector<QVariant> bound) : sql(text), values(std::move(bound)) {}
    };
    QVector<WorkingRow> memdbBatch;
    // The statements of the working batches, prepared once per run and bound anew for every
    // row of every item; released before the working database is detached.
    struct WorkingStatement
    {
        QSqlQuery query;
        // What the query holds bound: rows of one step share most values (the order, the
        // item, constants of the prototype), and a value bound stays bound for the next row.
        QVariantList bound;
    };
    QHash<QString, WorkingStatement> m_workingStatements;
    SqlBatch writeBackBatch;
    QMap<int, double> materialQuantities;
    QMultiMap<int, int> materialSizes;
    QMap<int, QString> sizeNames;
    QMap<int, double> sizePrices;
    QMap<int, double> sizeCounts;
    QScriptEngine *engine = nullptr;
    QScriptValue m_global; // the engine's global object, asked for once
    double total = 0;
    QWidget *parentWidget = nullptr;

    QHash<QString, QScriptProgram> m_programs; // each formula text compiled once per run
    QHash<QString, PlainFormula> m_plainFormulas;
    QHash<QString, QVector<CalcRow>> m_cache; // guide rows of this run
    QHash<QPair<QString, QString>, ChoiceTexts> m_choiceTexts;
    QHash<int, QVector<PartTemplate>> m_partTemplates;
    struct ReadStatement
    {
        QSqlQuery query;
        QSharedPointer<const CalcRowLayout> layout;
    };
    // The queries of this run, prepared once; released before the working database is detached.
    QHash<QString, ReadStatement> m_readStatements;
    FormulaVariables m_pendingVariables;  // formula variables of the current part
    // Part variables a plain formula has read but the engine has not yet been given: they
    // reach it before it runs anything, so it sees what it would have seen at once.
    QHash<QString, double> m_owedVariables;
    Profile m_profile;
    bool m_plainArithmetic = true;
    bool m_listOldRows = true;
    bool m_keepRows = true;
    bool m_copyOrderValues = true;
    bool m_orderValuesCopied = false;
    bool m_rowsKept = false; // the current item's rows are all in m_keptRows
    int m_rowsTaken = 0;
    QVector<QVector<QVariant>> m_keptRows[3];
    QSet<QString> m_calculatedItems; // items of this run whose rows the working database holds
    bool m_oldRowsListed = false; // this run's write-back replaces the rows listed at its start
    bool m_workingFailed = false;
    bool m_written = false;
    // What this run read of its items and order (inputsSelect), as it read it at the start:
    // the write-back is refused without a question where another window changed it since.
    SqlStatement m_inputsSelect;
    QByteArray m_inputsRead;
    bool m_othersKept = false; // the user kept what another window saved over this run's results
    void noteInputs(const QStringList &itemIds, const QString &orderId);
    bool writeBack();
    // When the drawing batch of this run started: older drawings are left from earlier runs.
    QDateTime m_drawingsSince;
};

} // namespace brv
