#pragma once
// The order's header fields: the columns of the table Customers, one row each. The schema's
// CREATE, the ALTER TABLE that adds a later column to an earlier database, the column lists of
// an order's copy and of an archive, the archive check's allowance for later columns and the
// order form's loading and saving are all made from these rows. A new field of the order is
// one row here (at the end, with the next `addedIn`), one widget of the form named as its
// column, and, where a paper prints it, one placeholder.

#include "common/typednumber.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace brv {

struct OrderHeaderField
{
    enum Role {
        Key,     // the order's key
        Entered, // typed or chosen in the form's own fields
        Sum,     // worked out by the form from the goods and the services
    };
    const char *column;
    const char *sqlType; // as declared after the name
    Role role;
    // How the save's question names the field, and a typed number's refusal (as the form's
    // label says it); none for the key and the sums.
    const char *caption = nullptr;
    // The bounds of a number the user types; empty (maximum 0) for texts and choices.
    NumberRange range = {};
    // A typed number's refusal names the field so where its words differ from the caption.
    const char *refusalName = nullptr;
    // 0: made by the first files' CREATE; each column added since carries the next number,
    // and an earlier database gains it by ALTER TABLE in that order.
    int addedIn = 0;
    // What an earlier row (a database or archive of before the column) holds, as SQL; none: NULL.
    const char *defaultSql = nullptr;
    // The first files' CREATE wrote ", " before this column, not ",": kept, so that a new
    // database reads as every earlier one.
    bool spaced = false;
    // The form's widget, when it is not named as the column.
    const char *widget = nullptr;

    QString name() const { return QLatin1String(column); }
    QString widgetName() const { return QLatin1String(widget ? widget : column); }
    QString captionText() const { return caption ? QString::fromUtf8(caption) : name(); }
    QString refusalText() const { return refusalName ? QString::fromUtf8(refusalName) : captionText(); }
    bool isNumber() const { return range.maximum > range.minimum; }
    // "Col TYPE[ DEFAULT x]", as both the CREATE and the ALTER TABLE write it.
    QString declaration() const;
};

// Every header field in the table's column order.
const QList<OrderHeaderField> &orderHeaderFields();
const OrderHeaderField *orderHeaderField(const QString &column);
QStringList orderHeaderColumns();

// CREATE TABLE Customers(...): the first files' text for their columns, each later one after
// ", " as SQLite's ALTER TABLE writes it, so that a database made now and an earlier one
// brought up to date hold the same schema.
QString customersCreateSql();
// The ALTER TABLE of each header column the Customers table of `schema` (an attached
// database's alias; empty: main) of db lacks, in the order they were added.
QStringList missingHeaderColumnsSql(const QSqlDatabase &db, const QString &schema);
// The header columns the Customers table of `schema` of db holds, in the table's order
// (the columns a copy from it or into it names).
QStringList presentHeaderColumns(const QSqlDatabase &db, const QString &schema);
// Whether an archive or an earlier database may lack the column: one added after the first
// files, which such a row then holds as its default.
bool headerColumnAddedLater(const QString &column);

// For a test that shows how a field is added: one more row, at the end, as a new field is
// added to the table above (before anything reads the table's shape).
void addOrderHeaderFieldForTest(const OrderHeaderField &field);

} // namespace brv
