/*
 * Keeps one ordered list describing the columns of the Customers table and derives from it the
 * CREATE statement, the ALTER statements for tables that lack later columns, and the lookups by
 * column name. A change to an entry therefore reaches all of these together. The small helpers at
 * the top build the entries, and the list is shared by the functions below. The SQL that changes a
 * table is only returned as text; the one query run here reads which columns a table has.
 */
#include "database/data/orderfields.h"

#include <QSqlQuery>

#include <algorithm>

namespace brv {

namespace {

using F = OrderHeaderField;

F field(const char *column, const char *type, F::Role role, const char *caption = nullptr)
{
    F f;
    f.column = column;
    f.sqlType = type;
    f.role = role;
    f.caption = caption;
    return f;
}

// Affects only the text of customersCreateSql(), where the column is preceded by a comma and a
// space instead of a bare comma. Like the next two helpers it takes and returns a copy, so the
// calls can be nested.
F spaced(F f)
{
    f.spaced = true;
    return f;
}

F ranged(F f, const NumberRange &range)
{
    f.range = range;
    return f;
}

F shownBy(F f, const char *widget)
{
    f.widget = widget;
    return f;
}

// Returned as a modifiable reference so that addOrderHeaderFieldForTest() can extend the same list
// the other functions read.
QList<F> &fields()
{
    // The columns in the order the first files' CREATE wrote them; a new one goes at the end.
    static QList<F> list = {
        field("CustomID", "INTEGER PRIMARY KEY", F::Key),
        field("CustNum", "TEXT", F::Entered, "Заказ №"),
        field("CustDate", "TEXT", F::Entered, "Дата"),
        field("Customer", "TEXT", F::Entered, "Покупатель"),
        field("CustName", "TEXT", F::Entered, "Изделие"),
        field("PServis", "REAL", F::Sum),
        ranged(field("Discount", "REAL", F::Entered, "Скидка, %"), NumberRange::real(0, 100.0, 1)),
        field("PredDate", "TEXT", F::Entered, "Дата предоплаты"),
        ranged(field("PredSum", "REAL", F::Entered, "Сумма предоплаты"), NumberRange::real(0, 1000000000.0, 2)),
        shownBy(field("Saloon", "TEXT", F::Entered, "Салон"), "SalID"),
        field("Operator", "TEXT", F::Entered, "Приемщик"),
        field("CatalogID", "INTEGER", F::Entered, "Каталог"),
        field("Adress", "TEXT", F::Entered, "Адрес"),
        field("Telephone", "TEXT", F::Entered, "Телефон"),
        // The term is a count of working days, printed in the contract as it is written.
        [] {
            // None of the helpers sets refusalName, so this entry is filled in by a lambda called
            // on the spot. The name differs from the caption by the space before the bracket.
            F f = ranged(field("FinalDate", "TEXT", F::Entered, "Срок(рабочих дней)"),
                         NumberRange::whole(0, 9999).orEmpty());
            f.refusalName = "Срок (рабочих дней)";
            return f;
        }(),
        shownBy(ranged(field("Floor", "INTEGER", F::Entered, "Этаж"), NumberRange::whole(0, 999).orEmpty()),
                "floorCombo"),
        // A rate of 0 would make every sum of the papers 0.
        spaced(ranged(field("Curs", "REAL", F::Entered, "Курс"), NumberRange::real(0, 1000000000.0, 2).butMinimum())),
        spaced(field("PDidid", "REAL", F::Sum)),
        spaced(field("PLongs", "REAL", F::Sum)),
        spaced(field("PAccess", "REAL", F::Sum)),
        field("PTexnics", "REAL", F::Sum),
        // The installation and the delivery are kept as places in the firm's lists of them.
        shownBy(field("Sborka", "REAL", F::Entered, "Тип сборки"), "assemblyCombo"),
        spaced(field("Kod", "TEXT", F::Entered, "Код")),
        spaced(shownBy(field("Dost", "INTEGER", F::Entered, "Доставка"), "deliveryCombo")),
        spaced(ranged(field("Obl", "INTEGER", F::Entered, "Расстояние по области, км"), NumberRange::whole(20, 9999))),
    };
    return list;
}

// Gives the schema as a quoted prefix with its dot, inner quotes doubled: a"b becomes "a""b". with
// the dot outside. An empty schema gives no prefix.
QString in(const QString &schema)
{
    return schema.isEmpty() ? QString() : QStringLiteral("\"%1\".").arg(QString(schema).replace(QLatin1Char('"'), QLatin1String("\"\"")));
}

} // namespace

// Serves both CREATE TABLE and ADD COLUMN. SQLite refuses to add a PRIMARY KEY column, so an entry
// with addedIn above 0 must not be declared as one.
QString OrderHeaderField::declaration() const
{
    QString text = name() + QLatin1Char(' ') + QLatin1String(sqlType);
    if (defaultSql)
        text += QStringLiteral(" DEFAULT ") + QString::fromUtf8(defaultSql);
    return text;
}

const QList<OrderHeaderField> &orderHeaderFields()
{
    return fields();
}

// The pointer leads into the shared list and is not the caller's to delete; it is null for an
// unknown column.
const OrderHeaderField *orderHeaderField(const QString &column)
{
    for (const OrderHeaderField &f : fields()) {
        if (column.compare(QLatin1String(f.column), Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

QStringList orderHeaderColumns()
{
    QStringList columns;
    for (const OrderHeaderField &f : fields())
        columns << f.name();
    return columns;
}

QString customersCreateSql()
{
    QString sql = QStringLiteral("CREATE TABLE Customers(");
    bool first = true;
    for (const OrderHeaderField &f : fields()) {
        // Later columns get the wide separator too, as SQLite itself writes it when ALTER TABLE
        // adds a column.
        if (!first)
            sql += f.spaced || f.addedIn > 0 ? QStringLiteral(", ") : QStringLiteral(",");
        first = false;
        sql += f.declaration();
    }
    return sql + QStringLiteral(");");
}

QStringList presentHeaderColumns(const QSqlDatabase &db, const QString &schema)
{
    QSqlQuery info(db);
    QStringList stored;
    if (info.exec(QStringLiteral("PRAGMA %1table_info(Customers)").arg(in(schema)))) {
        while (info.next())
            stored << info.value(1).toString().toLower();
    }
    QStringList columns;
    // Walking the list gives its order and spelling, whatever the case in the table; the
    // case-sensitive contains() in missingHeaderColumnsSql() depends on that.
    for (const OrderHeaderField &f : fields()) {
        if (stored.contains(f.name().toLower()))
            columns << f.name();
    }
    return columns;
}

QStringList missingHeaderColumnsSql(const QSqlDatabase &db, const QString &schema)
{
    const QStringList present = presentHeaderColumns(db, schema);
    if (present.isEmpty())
        return {}; // no table of orders there
    QList<OrderHeaderField> later;
    // A missing column whose addedIn is 0 gets no statement.
    for (const OrderHeaderField &f : fields()) {
        if (f.addedIn > 0 && !present.contains(f.name()))
            later << f;
    }
    // ADD COLUMN appends at the end, so the order of statements becomes the order of columns.
    // Entries with addedIn 3, 2, 2 come out as 2, 2, 3, the two equal ones in list order.
    std::stable_sort(later.begin(), later.end(),
                     [](const OrderHeaderField &a, const OrderHeaderField &b) { return a.addedIn < b.addedIn; });
    QStringList statements;
    for (const OrderHeaderField &f : qAsConst(later))
        statements << QStringLiteral("ALTER TABLE %1Customers ADD COLUMN %2;").arg(in(schema), f.declaration());
    return statements;
}

bool headerColumnAddedLater(const QString &column)
{
    const OrderHeaderField *f = orderHeaderField(column);
    return f && f->addedIn > 0;
}

// The entry stays until the program ends, and a repeated name is not checked: orderHeaderField()
// would keep finding the first.
void addOrderHeaderFieldForTest(const OrderHeaderField &field)
{
    fields().append(field);
}

} // namespace brv
