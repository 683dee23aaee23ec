/*
 * Shows totals of areas and perimeters, overall and per material, for the rows of the tables
 * passed in. Each constructor builds the common form, sums the rows into a float total and a hash
 * keyed by material, writes the hash into a scratch table of the memory database and shows that
 * table through a MyModel. Both dialogs reach that database through the same connection name: the
 * constructor opens it before the first query, and the destructor closes it once the model is
 * gone. The figures are taken at construction and do not follow later edits.
 */
#include "cutting/ui/summarydialogs.h"

#include "cutting/core/cuttingengine.h"
#include "cutting/core/cuttingsettings.h"
#include "database/data/connections.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/cuttingdelegate.h"
#include "tablekit/windowfit.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A total as the labels show it: to hundredths, without trailing zeros (17.388 shows 17.39).
QString rounded(float value)
{
    // The float nearest to 17.39 is not exactly that; six significant digits print it without the
    // stray tail.
    return QString::number(cutting::roundToStep(value, 0.01f), 'g', 6);
}

// Rows 0 .. rowCount-2 (the trailing empty row left out): material and the row's figure.
template<typename Figure>
void sumRows(const MyModel *model, Figure figure, float &total, QHash<int, float> &perMaterial)
{
    for (int row = 0; row < model->rowCount() - 1; ++row) {
        auto cell = [&](int column) {
            return cutting::CuttingEngine::cellNumber(model->data(model->index(row, column), Qt::DisplayRole));
        };
        // Column 1 holds the material, 2 and 3 the two sides, 4 the count. They are widened before
        // the figure multiplies them: 3000 x 2000 x 500 is 3000000000, more than a 32-bit int
        // holds.
        const float value = figure(qint64(cell(2)), qint64(cell(3)), qint64(cell(4)));
        total += value;
        // A material met for the first time starts at 0, so it gets an entry even if its figure is
        // 0.
        perMaterial[cell(1)] += value;
    }
}

// The form both dialogs share: the table, the grid of total labels, one OK button.
QTableView *buildForm(QDialog *dialog, const QString &viewName, QGridLayout *&grid)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *view = new QTableView(dialog);
    view->setObjectName(viewName);
    applyTableLook(view);
    view->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(view);
    // Handed back through the reference, so that the constructors can add their rows of totals
    // under the table.
    grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, dialog);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Deletion on close runs the dialog's destructor, which is where the model and the scratch
    // database are released.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog opens as wide as its table's columns side by side.
    brv::fitWindowWhenShown(dialog);
    return view;
}

// One grid row: the caption, the figure and its unit.
QLabel *addTotalRow(QDialog *dialog, QGridLayout *grid, int row, const QString &name, const QString &caption,
                    const QString &unitName, const QString &unit)
{
    auto *label = new QLabel(caption, dialog);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    auto *figure = new QLabel(QStringLiteral("0"), dialog);
    figure->setObjectName(name);
    figure->setAlignment(Qt::AlignCenter);
    grid->addWidget(figure, row, 1);
    auto *units = new QLabel(unit, dialog);
    units->setObjectName(unitName);
    grid->addWidget(units, row, 2);
    // Returned so that the caller can replace the starting "0" once the sums are known.
    return figure;
}

// The read-only table over the scratch table, its Material column shown by name.
MyModel *showTable(QTableView *view, const QString &table, const QStringList &headers, CuttingDelegate *&delegate)
{
    auto *model = new MyModel;
    // The false argument fetches the connection without trying to open it, so openMemoryDatabase()
    // must have run and the table must be filled by now.
    model->setQuery(QStringLiteral("SELECT * FROM %1;").arg(table), QSqlDatabase::database(brv::memoryConnectionName(), false));
    for (int column = 0; column < headers.size(); ++column) {
        model->setHeaderData(column, Qt::Horizontal, headers.at(column), Qt::EditRole);
        model->columnSet.insert(column);
    }
    // The material column as wide as the longest name of the library, as in the main tables.
    model->columnWidths.insert(0, CuttingDelegate::listColumnWidth(cutting::materialsModel(), QFontMetrics(view->font())));
    delegate = new CuttingDelegate(model);
    // Column 0 stores the material's number; the list kind and the materials model together let
    // the delegate show the name instead.
    delegate->columnKinds.insert(0, CuttingDelegate::ListCell);
    delegate->setColumnModel(0, cutting::materialsModel());
    view->setItemDelegate(delegate);
    view->setModel(model);
    // Comes last, because the widths depend on the model's contents and on how the delegate
    // displays them.
    brv::fitColumnsToContents(view);
    return model;
}

void closeTable(MyModel *model)
{
    // The model's query uses the memory connection, so it is cleared and deleted before the
    // database is closed. The view still exists at this point; Qt detaches a view from a model
    // that is destroyed.
    model->clear();
    delete model;
    brv::closeMemoryDatabase();
}

} // namespace

SquareDialog::SquareDialog(MyModel *lists, MyModel *parts)
{
    setObjectName(QStringLiteral("Squares"));
    setWindowTitle(QStringLiteral("Суммы площадей"));
    resize(326, 394);
    QGridLayout *grid = nullptr;
    squareView = buildForm(this, QStringLiteral("squareView"), grid);
    fullL = addTotalRow(this, grid, 0, QStringLiteral("fullL"), QStringLiteral("Общая площадь листов: "),
                        QStringLiteral("meas1"), QStringLiteral(" м² "));
    fullP = addTotalRow(this, grid, 1, QStringLiteral("fullP"), QStringLiteral("Общая площадь деталей: "),
                        QStringLiteral("meas2"), QStringLiteral(" м² "));
    // The unit column takes the spare width, which keeps caption, figure and unit close together.
    grid->setColumnStretch(2, 1);

    // Areas from the integer product, so that large sheets do not overflow.
    const auto area = [](qint64 x, qint64 y, qint64 count) { return float(x * y * count) / 1000000.0f; };
    float sheetTotal = 0;
    float partTotal = 0;
    QHash<int, float> sheetAreas;
    QHash<int, float> partAreas;
    // Sides in millimetres become square metres: a row of 2750 x 1830 with count 2 adds 10065000 /
    // 1000000 = 10.065.
    sumRows(lists, area, sheetTotal, sheetAreas);
    sumRows(parts, area, partTotal, partAreas);
    fullL->setText(rounded(sheetTotal));
    fullP->setText(rounded(partTotal));

    brv::openMemoryDatabase();
    QSqlQuery query(QSqlDatabase::database(brv::memoryConnectionName(), false));
    query.exec(QStringLiteral("CREATE TABLE Squares(Material INTEGER,LSquare REAL,PSquare REAL);"));
    const QString insert = QStringLiteral("INSERT INTO Squares(Material,LSquare,PSquare) VALUES('%1','%2','%3');");
    // First the materials that have sheets. value() yields 0 for one without parts and adds no
    // entry to the hash. QHash keeps no order, so the rows do not come sorted by material.
    for (auto it = sheetAreas.cbegin(); it != sheetAreas.cend(); ++it)
        query.exec(insert.arg(it.key()).arg(QString::number(it.value(), 'g', 6), rounded(partAreas.value(it.key()))));
    for (auto it = partAreas.cbegin(); it != partAreas.cend(); ++it) {
        // Then the materials found only among the parts, with a sheet area of 0; the check keeps a
        // material from getting a second row.
        if (!sheetAreas.contains(it.key()))
            query.exec(insert.arg(it.key()).arg(QStringLiteral("0"), rounded(it.value())));
    }
    // Releases the statement before the model reads the table over the same connection.
    query.finish();
    model = showTable(squareView, QStringLiteral("Squares"),
                      {QStringLiteral("Материал"), QStringLiteral("Площадь листов"), QStringLiteral("Площадь деталей")},
                      delegate);
}

SquareDialog::~SquareDialog()
{
    // Runs before the base class deletes the child widgets, so the view outlives its model for a
    // moment.
    closeTable(model);
}

PerimDialog::PerimDialog(MyModel *parts)
{
    setObjectName(QStringLiteral("Perimeters"));
    setWindowTitle(QStringLiteral("Периметры деталей"));
    resize(259, 394);
    QGridLayout *grid = nullptr;
    perimView = buildForm(this, QStringLiteral("perimView"), grid);
    fullP = addTotalRow(this, grid, 0, QStringLiteral("fullP"), QStringLiteral("Общий периметр деталей: "),
                        QStringLiteral("meas"), QStringLiteral(" м/п"));

    const auto perimeter = [](qint64 x, qint64 y, qint64 count) { return float((x + y) * 2 * count) / 1000.0f; };
    float total = 0;
    QHash<int, float> perMaterial;
    // Millimetres become metres: parts of 600 x 400 with count 3 add (600 + 400) x 2 x 3 / 1000 =
    // 6.
    sumRows(parts, perimeter, total, perMaterial);
    fullP->setText(rounded(total));

    // Has to precede the query object, which is built on this connection.
    brv::openMemoryDatabase();
    QSqlQuery query(QSqlDatabase::database(brv::memoryConnectionName(), false));
    query.exec(QStringLiteral("CREATE TABLE Perimeters(Material INTEGER,P REAL);"));
    for (auto it = perMaterial.cbegin(); it != perMaterial.cend(); ++it)
        query.exec(QStringLiteral("INSERT INTO Perimeters(Material,P) VALUES('%1','%2');").arg(it.key()).arg(rounded(it.value())));
    query.finish();
    model = showTable(perimView, QStringLiteral("Perimeters"),
                      {QStringLiteral("Материал"), QStringLiteral("Периметры деталей")}, delegate);
}

PerimDialog::~PerimDialog()
{
    closeTable(model);
}
