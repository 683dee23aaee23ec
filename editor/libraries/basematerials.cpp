/*
 * Lets the user edit materials kept in Settings.db beside a read-only table of the built-in ones,
 * which are copied into an in-memory SQLite database. Both tables share one panel of swatches,
 * sliders and fields: a change of current row loads the panel through showMaterial, and leaving a
 * user row writes it back through storeMaterial. Three pieces of state steer this: m_systemShown
 * tells whose material the panel holds, the text of m_someView tells whether the panel or the
 * table columns are on show, and m_closing stops writes while the window saves or closes. Saving
 * goes through the base class, with beforeSave checking numbers, storedFields naming the database
 * fields and afterSave reloading the shared material table.
 */
#include "editor/libraries/basematerials.h"
#include "tablekit/windowfit.h"

#include "common/editorsettingsdb.h"
#include "common/errortext.h"
#include "common/typednumber.h"
#include "database/data/connections.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/materialtable.h"
#include "editor/dialogs/colordialog.h"
#include "editor/libraries/speculardialog.h"
#include "tablekit/mymodel.h"
#include "tablekit/numberfields.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/editortabledelegate.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The values are positions in the result of SELECT *, so they must follow the column order of the
// BaseMaterials table. A colour takes three columns, red, green and blue, and is named by its
// first: DiffuseColour is 5, so its green is 6 and its blue 7. Transparency stands before emission
// here, unlike the order of the panel and of the mode digits.
enum Column {
    Key = 0, Number = 1, AmbientColour = 2, DiffuseColour = 5, SpecularColour = 8, EmissiveColour = 11,
    AmbientCoef = 14, DiffuseCoef = 15, SpecularCoef = 16, TransparencyCoef = 17, EmissiveCoef = 18,
    ShininessCoef = 19, Modes = 20, Type = 21, Refraction = 22, Name = 23
};

// The in-memory database is reached by this connection name when it is created, filled and
// removed, apart from the default connection.
const char *const memoryConnection = "in_mem_db";

QString memoryName()
{
    return QLatin1String(memoryConnection);
}

// Writes six significant digits with a decimal point whatever the locale: 1.0 gives "1" and
// 0.12345678 gives "0.123457".
QString real6(double value)
{
    return QString::number(value, 'g', 6);
}

// What a coefficient's field takes: a number from 0 to 1, read as it has always been read,
// an exponent among it ("5e-2").
const brv::NumberRange kCoefficient = brv::NumberRange::real(0, 1, brv::kAnyDecimals).withExponent();

// A coefficient as its field shows it (a decimal comma) from its stored text, and back.
QString shownCoefficient(const QString &stored)
{
    // Stored text has a decimal point, so it is parsed in the C locale. Text that is no number, an
    // empty cell among it, is shown as it stands instead of turning into a zero.
    bool ok = false;
    const double value = QLocale::c().toDouble(stored.trimmed(), &ok);
    return ok ? brv::typedNumberText(value) : stored;
}

// The slider position of a coefficient: its integer part of hundredths. The small
// allowance keeps a typed "0.29" at 29, which its binary value would put just below.
int sliderPosition(double value)
{
    // Digits past the hundredths are dropped, not rounded: 0.295 gives 29, the same position as
    // 0.29. The field can therefore hold a finer value than its slider.
    return int(std::floor(value * 100.0 + 1e-9));
}

const QStringList &headers()
{
    // The position in the list is the column number, so the blanks count. A colour has its title
    // on the first of its three columns, the one that someView can show.
    static const QStringList titles = {
        QString(), QStringLiteral("№"), QStringLiteral("Окруж"), QString(), QString(), QStringLiteral("Диффуз"),
        QString(), QString(), QStringLiteral("Отраж"), QString(), QString(), QStringLiteral("Эмиссия"), QString(),
        QString(), QStringLiteral("Окр"), QStringLiteral("Диф"), QStringLiteral("Зерк"), QStringLiteral("Прозр"),
        QStringLiteral("Эмис"), QStringLiteral("Яркость"), QStringLiteral("Режимы"), QStringLiteral("Тип"),
        QStringLiteral("Преломление"), QStringLiteral("Имя материала")};
    return titles;
}

void setHeaders(MyModel *model)
{
    // Column 0 is the hidden key, and columns with a blank title keep whatever header the model
    // gives them.
    for (int column = 1; column < headers().size(); ++column)
        if (!headers().at(column).isEmpty())
            model->setHeaderData(column, Qt::Horizontal, headers().at(column), Qt::EditRole);
}

// The column must be the red one of a colour, since green and blue are read from the next two. An
// empty or non-numeric cell counts as 0, so an empty row gives black.
QColor cellColour(MyModel *model, int row, int column)
{
    const auto component = [model, row](int c) {
        return model->data(model->index(row, c), Qt::EditRole).toString().toInt();
    };
    return QColor(component(column), component(column + 1), component(column + 2));
}

} // namespace

// The steps depend on each other. buildForm creates the widgets found by name below and fills
// m_coefficients; buildSystemTable then makes the delegate and the column width that the user
// table borrows; the selection signals are connected last, because a view gets its selection model
// from setModel.
FBaseMaterials::FBaseMaterials()
    : SettingsTableEditor(QStringLiteral("BaseMaterials"),
                          QStringLiteral("Были внесены изменения в базовые материалы.\nСохранить их?")),
      m_swatchStyle(QStringLiteral(
          "background-image:url(:/Brelvik/icons/Resurs/gradient.png);background-color: qradialgradient(spread:pad, "
          "cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 rgba(%1,%2,%3,255),stop:0.99 rgba(%1, %2, %3, "
          "255),stop:1 rgba(0, 0, 0, 0));"))
{
    buildForm();
    // Grey stands in the swatches until a row is selected. It also gives them a "color" property,
    // which setColor and storeMaterial read.
    for (const Coefficient &c : m_coefficients)
        if (c.swatch)
            paintSwatch(c.swatch, QColor(190, 190, 190));
    buildSystemTable();

    // The user table over Settings.db, with its trailing row.
    const QSqlDatabase db = settingsDatabase();
    auto *model = new MyModel;
    model->setQuery(QStringLiteral("SELECT * FROM BaseMaterials;"), db);
    model->loadNextId(QStringLiteral("SELECT MAX(id)+1 FROM BaseMaterials;"), db);
    setHeaders(model);
    // The last row is a spare one for typing a new material. Loops that check or number the user's
    // materials therefore stop at rowCount() - 1.
    model->appendRow();
    // The width belongs to the choice list of the Type column and was worked out when
    // buildSystemTable set that list; both tables offer the same list.
    model->columnWidths.insert(Type, m_sysModel->columnWidths.value(Type));
    auto *view = findChild<QTableView *>(QStringLiteral("tableView"));
    // One delegate serves both views, so column kinds and choice items are set in a single place,
    // buildSystemTable.
    view->setItemDelegate(m_sysView->itemDelegate());
    view->setModel(model);
    setTable(model, static_cast<EditorTableDelegate *>(m_sysView->itemDelegate()), view);
    QSet<int> skips{Key};
    // Columns 2 to 22 start hidden because the panel shows most of their content; someView reveals
    // them later. The same columns go into the skip set, which leaves the number and the name.
    for (int column = AmbientColour; column <= Refraction; ++column) {
        m_sysView->hideColumn(column);
        m_sysModel->columnSet.insert(column);
        view->hideColumn(column);
        skips << column;
    }
    // Only the number and the name decide whether a row is empty.
    setEmptinessSkips(skips);
    m_sysView->hideColumn(Key);
    view->hideColumn(Key);
    model->columnSet.insert(Modes);
    brv::fitColumnsToContents(m_sysView);
    brv::fitColumnsToContents(view);

    buildRowActions(view, findChild<QToolButton *>(QStringLiteral("userTableFunc")));
    buildSystemActions(findChild<QToolButton *>(QStringLiteral("sysTableFunc")));

    auto *clicks = new MouseKeyClicked(this);
    for (const Coefficient &c : m_coefficients)
        if (c.swatch)
            c.swatch->installEventFilter(clicks);
    // The filter passes on the label that was clicked, and setColor works out from that object
    // which swatch to change.
    connect(clicks, QOverload<QObject *>::of(&MouseKeyClicked::KeyPressed), this, &FBaseMaterials::setColor);
    // A connection made before setModel would be tied to a selection model that the view no longer
    // uses.
    connect(m_sysView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FBaseMaterials::sysmatActivated);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FBaseMaterials::usermatActivated);
    connect(m_sysView, &QTableView::clicked, this, &FBaseMaterials::clickedAtSysAct);
    connect(view, &QTableView::clicked, this, &FBaseMaterials::clickedAtTableAct);
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, &FBaseMaterials::cellChangedUserMatTable);
    connect(findChild<QPushButton *>(QStringLiteral("Close")), &QPushButton::clicked, this,
            &FBaseMaterials::ApplyChanges);
    connect(m_someView, &QPushButton::clicked, this, &FBaseMaterials::someView);
    for (const Coefficient &c : m_coefficients) {
        // textEdited fires for the user's typing and not for setText, so a field rewritten by
        // translChanged does not come back through editCoef.
        connect(c.edit, &QLineEdit::textEdited, this, &FBaseMaterials::editCoef);
        // A refused text shows the field's value again, and the slider follows it.
        connect(c.edit->findChild<brv::NumberEditGuard *>(), &brv::NumberEditGuard::refused, this, [c]() {
            double value = 0;
            if (brv::parseTypedNumber(c.edit->text(), &value, nullptr, kCoefficient.exponent)) {
                // Without the blocker a moving slider would rewrite the field in whole hundredths,
                // and a restored 0,295 would turn into 0,29.
                const QSignalBlocker blocker(c.slider);
                c.slider->setValue(sliderPosition(value));
            }
        });
        // translChanged asks sender() for the slider. That works from a lambda because the dialog
        // itself is given as the context object.
        connect(c.slider, &QSlider::valueChanged, this, [this](int value) { translChanged(value); });
    }
}

FBaseMaterials::~FBaseMaterials()
{
    // The user model and Settings.db go in the base destructor; the system model's query
    // must end before its in-memory database is dropped.
    if (m_model) {
        // Clearing ends the model's query on Settings.db before the model is deleted. The pointer
        // is then set to null so that later stages of destruction do not meet a dangling one.
        m_model->clear();
        delete m_model;
        m_model = nullptr;
    }
    m_sysModel->clear();
    delete m_sysModel;
    // The false argument keeps Qt from reopening the connection just to close it. The handle is a
    // temporary that is gone before removeDatabase runs, as Qt wants no open handle or query on a
    // connection being removed.
    QSqlDatabase::database(memoryName(), false).close();
    QSqlDatabase::removeDatabase(memoryName());
}

// Object names matter here: the constructor finds the user view, both tool buttons and the close
// button by them. The method also fills m_coefficients and m_panelBoxes, which the rest of the
// class loops over instead of naming single widgets.
void FBaseMaterials::buildForm()
{
    setObjectName(QStringLiteral("FBaseMaterials"));
    resize(700, 600);
    setWindowTitle(QStringLiteral("Базовые материалы"));
    setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/colors.png")));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *hl2 = new QHBoxLayout;
    hl2->setObjectName(QStringLiteral("hl2"));
    layout->addLayout(hl2);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    // Builds one half of the splitter, a title, a tool button and a table, and returns the table.
    // Names are passed in because the caller later looks the parts up with findChild.
    const auto pane = [splitter](const char *labelName, const QString &title, const char *buttonName,
                                 const char *viewName) {
        auto *widget = new QWidget(splitter);
        auto *vl = new QVBoxLayout(widget);
        vl->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(title, widget);
        label->setObjectName(QLatin1String(labelName));
        vl->addWidget(label);
        auto *button = new QToolButton(widget);
        button->setObjectName(QLatin1String(buttonName));
        vl->addWidget(button, 0, Qt::AlignLeft);
        auto *view = new QTableView(widget);
        view->setObjectName(QLatin1String(viewName));
        applyTableLook(view);
        view->horizontalHeader()->setStretchLastSection(true);
        vl->addWidget(view);
        splitter->addWidget(widget);
        return view;
    };
    m_sysView = pane("lab2", QStringLiteral("Системные материалы (только для чтения):"), "sysTableFunc", "sysView");
    // The user pane's tool button takes its final name when its menu is built.
    pane("lab1", QStringLiteral("Пользовательские материалы:"), "userTableFunc", "tableView");
    hl2->addWidget(splitter, 1);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    hl2->addWidget(line);
    // The text of this button is also the state of the window. ">" means the panel is visible and
    // the detail columns are hidden, "<" the reverse, and the methods that store the panel test
    // for ">".
    m_someView = new QPushButton(QStringLiteral(">"), this);
    m_someView->setObjectName(QStringLiteral("someView"));
    m_someView->setFixedSize(20, 100);
    // In a dialog, Enter can press an auto-default button; here that would swap the panel for the
    // columns while the user is typing.
    m_someView->setAutoDefault(false);
    hl2->addWidget(m_someView);

    auto *vl3 = new QVBoxLayout;
    vl3->setObjectName(QStringLiteral("vl3"));
    hl2->addLayout(vl3);
    m_physicBox = new QGroupBox(QStringLiteral("Смешивание с цветом:"), this);
    m_physicBox->setObjectName(QStringLiteral("physicBox"));
    auto *physicLayout = new QVBoxLayout(m_physicBox);
    m_isPhysic = new QRadioButton(QStringLiteral("Фиксированные цвета(physic)"), m_physicBox);
    m_isPhysic->setObjectName(QStringLiteral("isPhysic"));
    m_isPhysic->setChecked(true);
    m_isAspect = new QRadioButton(QStringLiteral("Задаётся дополнительно(aspect)"), m_physicBox);
    m_isAspect->setObjectName(QStringLiteral("isAspect"));
    auto *group = new QButtonGroup(this);
    group->setObjectName(QStringLiteral("buttonGroup"));
    group->addButton(m_isPhysic);
    group->addButton(m_isAspect);
    physicLayout->addWidget(m_isPhysic);
    physicLayout->addWidget(m_isAspect);
    vl3->addWidget(m_physicBox);
    vl3->addStretch();
    // The list gathers the boxes that are enabled, disabled and hidden together, including this
    // one, which has no coefficient.
    m_panelBoxes << m_physicBox;

    // One coefficient box of the panel. A checkable box has a colour and a digit in the mode
    // string; the others have neither, and their colourColumn is -1.
    struct Spec
    {
        const char *box, *title, *swatch, *slider, *edit;
        int colourColumn, column;
        bool checkable;
    };
    // The order carries meaning. The first four entries must stay ambient, diffuse, specular,
    // emission, because showMaterial matches them by index to the digits of the mode string and
    // storeMaterial builds the string in the same order.
    const Spec specs[] = {
        {"ambBox", "Восприятие фонового освещения (ambient)", "ambColor", "ambSlider", "ambCoef", AmbientColour,
         AmbientCoef, true},
        {"difBox", "Восприятие рассеянного освещения (diffuse)", "difColor", "difSlider", "difCoef", DiffuseColour,
         DiffuseCoef, true},
        {"specBox", "Восприятие отраженного освещения (specular)", "specColor", "specSlider", "specCoef",
         SpecularColour, SpecularCoef, true},
        {"emisBox", "Самостоятельное свечение (emission)", "emisColor", "emisSlider", "emisCoef", EmissiveColour,
         EmissiveCoef, true},
        {"shinenBox", "Коэффициент блеска (shininess):", "dummy1", "shininSlider", "shininCoef", -1, ShininessCoef,
         false},
        {"transpBox", "Коэффициент прозрачности (transparency):", "dummy2", "transpSlider", "transpCoef", -1,
         TransparencyCoef, false},
    };
    for (const Spec &spec : specs) {
        // The count is 6 once the colour choice, its stretch and the four checkable boxes are in.
        // The stretch is thus added once, before the shininess box; at the transparency box the
        // count is already 8.
        if (!spec.checkable && vl3->count() == 6)
            vl3->addStretch();
        auto *box = new QGroupBox(QString::fromUtf8(spec.title), this);
        box->setObjectName(QLatin1String(spec.box));
        box->setCheckable(spec.checkable);
        auto *row = new QHBoxLayout(box);
        // A box without a colour gets an empty label too. It acts as a spacer at least 50 pixels
        // wide, so that the slider does not start at the edge of the box.
        auto *label = new QLabel(box);
        label->setObjectName(QLatin1String(spec.swatch));
        label->setMinimumSize(spec.checkable ? QSize(35, 35) : QSize(50, 0));
        label->setAutoFillBackground(spec.checkable);
        auto *slider = new QSlider(Qt::Horizontal, box);
        slider->setObjectName(QLatin1String(spec.slider));
        slider->setMinimumWidth(250);
        // One step is one hundredth, so 0 to 100 covers coefficients from 0 to 1.
        slider->setRange(0, 100);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        if (spec.checkable)
            slider->setPageStep(5);
        auto *edit = new QLineEdit(box);
        edit->setObjectName(QLatin1String(spec.edit));
        QString field = QString::fromUtf8(spec.title);
        field.chop(1); // the colon
        // This puts a NumberEditGuard under the edit. The constructor looks it up as a child to
        // hear of refused text, so it has to exist by then.
        brv::guardNumberEdit(edit, field, kCoefficient);
        row->addWidget(label);
        row->addWidget(slider);
        row->addWidget(edit);
        vl3->addWidget(box);
        // A null swatch marks a coefficient without a colour; the other methods test the pointer
        // before they touch colourColumn. The dummy label stays owned by its box.
        m_coefficients << Coefficient{box, spec.checkable ? label : nullptr, slider, edit, spec.colourColumn,
                                      spec.column};
        m_panelBoxes << box;
    }
    // showMaterial changes the enabled state only when the panel switches between the tables. This
    // starting state therefore has to agree with the initial value of m_systemShown.
    for (QGroupBox *box : m_panelBoxes)
        box->setEnabled(false);

    auto *hl1 = new QHBoxLayout;
    hl1->setObjectName(QStringLiteral("hl1"));
    hl1->addStretch();
    auto *closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("Close"));
    hl1->addWidget(closeButton);
    layout->addLayout(hl1);
}

// Returns one value per column in the order of Column, 24 in all, since the INSERT in
// buildSystemTable names no columns. The number appears twice because it also serves as the key.
QStringList FBaseMaterials::systemRow(int number, const QString &name, const Graphic3d_MaterialAspect &aspect)
{
    QStringList row = {QString::number(number), QString::number(number)};
    const Quantity_Color colours[] = {aspect.AmbientColor(), aspect.DiffuseColor(), aspect.SpecularColor(),
                                      aspect.EmissiveColor()};
    // Components run from 0 to 1 and are cut down to whole numbers from 0 to 255: 0.5 becomes 127.
    for (const Quantity_Color &colour : colours)
        for (double component : {colour.Red(), colour.Green(), colour.Blue()})
            row << QString::number(int(component * 255.0));
    // The viewer of this platform keeps each reflection as one colour that already carries
    // its coefficient: a reflection that is on has coefficient 1, one that is off 0, so that
    // a copied built-in material shades as the original.
    const Graphic3d_TypeOfReflection kinds[] = {Graphic3d_TOR_AMBIENT, Graphic3d_TOR_DIFFUSE,
                                                Graphic3d_TOR_SPECULAR, Graphic3d_TOR_EMISSION};
    // One digit per reflection in the order of kinds. A material that reflects ambient, diffuse
    // and specular light but emits none gives "1110".
    QString modes;
    for (Graphic3d_TypeOfReflection kind : kinds)
        modes += aspect.ReflectionMode(kind) ? QLatin1Char('1') : QLatin1Char('0');
    const auto on = [&modes](int i) { return modes.at(i) == QLatin1Char('1') ? 1.0 : 0.0; };
    // Transparency goes in before the emission coefficient, so on(3) comes after it. Swapping them
    // into the order of the digits would put both values in the wrong columns.
    row << real6(on(0)) << real6(on(1)) << real6(on(2)) << real6(aspect.Transparency()) << real6(on(3))
        << real6(aspect.Shininess());
    // The type is stored as 1 for a physical material and 0 for an aspect, the same pair that the
    // Type choice list and the radio buttons use.
    row << modes << QString::number(aspect.MaterialType(Graphic3d_MATERIAL_PHYSIC) ? 1 : 0)
        << real6(aspect.RefractionIndex()) << name;
    return row;
}

// The table is created and filled first and queried last, so the model's query sees the complete
// set of rows. Later changes to the shared material table do not reach this copy.
void FBaseMaterials::buildSystemTable()
{
    QSqlDatabase memory = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), memoryName());
    // An SQLite database of this name exists only while its connection is open, so the connection
    // has to stay open as long as m_sysModel uses it.
    memory.setDatabaseName(QStringLiteral(":memory:"));
    if (!memory.open())
        QMessageBox::warning(this, QStringLiteral("Ошибка создания базы данных"),
                             QStringLiteral("При создании базы данных в памяти обнаружена ошибка:\n")
                                 + brv::russianErrorText(memory.lastError()),
                             QMessageBox::Ok);
    {
        // The inner block ends this query before the rows are inserted through the same
        // connection.
        QSqlQuery query(memory);
        brv::editorsettings::createBaseMaterialsTable(query);
    }
    QStringList inserts;
    // Without a material table no rows are added, and the system view stays empty.
    if (MaterialTable *table = materialTable()) {
        for (auto it = table->materialAspects.cbegin(); it != table->materialAspects.cend(); ++it) {
            // The shared table holds user materials as well. Only keys from 0 to BuiltInCount - 1
            // belong in this view; the others have their place in the user table.
            if (it.key() >= MaterialTable::BuiltInCount || it.key() < 0)
                continue;
            QStringList values = systemRow(it.key(), table->materialNames.value(it.key()), it.value());
            // Values are pasted into the SQL text, so each one first passes through literal; a
            // material name may contain characters that would otherwise break the statement.
            for (QString &value : values)
                value = literal(value);
            inserts << QStringLiteral("INSERT INTO BaseMaterials VALUES(%1);").arg(values.join(QLatin1Char(',')));
        }
    }
    brv::execSqlBatch(inserts, memoryName());

    m_sysModel = new MyModel;
    m_sysModel->setQuery(QStringLiteral("SELECT * FROM BaseMaterials;"), memory);
    setHeaders(m_sysModel);
    auto *delegate = new EditorTableDelegate(this);
    delegate->columnKinds = {{Number, EditorTableDelegate::EditorInteger},
                             {AmbientColour, EditorTableDelegate::EditorColour},
                             {DiffuseColour, EditorTableDelegate::EditorColour},
                             {SpecularColour, EditorTableDelegate::EditorColour},
                             {EmissiveColour, EditorTableDelegate::EditorColour},
                             {Type, EditorTableDelegate::EditorChoice}};
    // The six coefficients lie side by side in columns 14 to 19, so one loop covers them.
    for (int column = AmbientCoef; column <= ShininessCoef; ++column)
        delegate->columnKinds.insert(column, EditorTableDelegate::EditorFraction);
    // setColumnItems returns the width that the choices need. It is kept in the model, and the
    // constructor copies it to the user model.
    m_sysModel->columnWidths.insert(
        Type, delegate->setColumnItems(Type, {IdName(1, QStringLiteral("Физика")), IdName(0, QStringLiteral("Аспект"))}));
    m_sysView->setItemDelegate(delegate);
    m_sysView->setModel(m_sysModel);
    m_sysModel->columnSet << Number << Name;
}

// The same actions fill the button's menu and the context menu of the row headers. They select,
// search and copy but change nothing, as the built-in materials are read-only.
void FBaseMaterials::buildSystemActions(QToolButton *button)
{
    const auto action = [this](const char *name, const QString &text, const QString &tip, const QString &icon) {
        auto *a = new QAction(QIcon(icon), text, this);
        a->setObjectName(QLatin1String(name));
        if (!tip.isEmpty())
            a->setToolTip(tip);
        return a;
    };
    QAction *selectAll =
        action("actionSysSelectAll", QStringLiteral("&Выделить все"), QString(),
               QStringLiteral(":/Brelvik/icons/Resurs/selectall.png"));
    QAction *unselect = action("actionSysUnSelect", QStringLiteral("&Снять выделение"), QString(),
                               QStringLiteral(":/Brelvik/icons/Resurs/unselectall.png"));
    QAction *find = action("findSysAction", QStringLiteral("&Поиск"), QStringLiteral("Поиск строки"),
                           QStringLiteral(":/Tables/Resurs/Table/find.png"));
    QAction *copy = action("copySysAction", QStringLiteral("&Копировать системный материал"),
                           QStringLiteral("Копировать запись из таблицы системных материалов"),
                           QStringLiteral(":/Tables/Resurs/Table/copy.png"));
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    const QList<QAction *> actions = {selectAll, unselect, find, separator, copy};
    auto *menu = new QMenu(this);
    menu->addActions(actions);
    button->setIcon(QIcon(QStringLiteral(":/Tables/Resurs/Table/tablebase.png")));
    button->setIconSize(QSize(20, 20));
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolTip(QStringLiteral("Правка таблицы деталей"));
    button->setMenu(menu);
    m_sysView->verticalHeader()->addActions(actions);
    m_sysView->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(selectAll, &QAction::triggered, m_sysView, &QTableView::selectAll);
    connect(unselect, &QAction::triggered, m_sysView, &QTableView::clearSelection);
    connect(find, &QAction::triggered, this, &FBaseMaterials::findSysRow);
    connect(copy, &QAction::triggered, this, &FBaseMaterials::copySystemRows);
}

// The colour is kept twice: the style sheet draws it, and the "color" property holds it for
// setColor and storeMaterial. Painting a swatch in some other way would leave the property behind,
// and the old colour would be stored.
void FBaseMaterials::paintSwatch(QLabel *label, const QColor &colour)
{
    const QString red = QString::number(colour.red()), green = QString::number(colour.green()),
                  blue = QString::number(colour.blue());
    // The highlight picture lives in the program's resources; without it (a test linking
    // only this library) the swatch is the plain gradient.
    static const bool shine = QFile::exists(QStringLiteral(":/Brelvik/icons/Resurs/gradient.png"));
    // A copy is needed because remove and replace change the string in place, and m_swatchStyle
    // has to keep its placeholders for the next swatch.
    QString style = m_swatchStyle;
    if (!shine)
        style.remove(QStringLiteral("background-image:url(:/Brelvik/icons/Resurs/gradient.png);"));
    label->setStyleSheet(style
                             .replace(QLatin1String("%1"), red)
                             .replace(QLatin1String("%2"), green)
                             .replace(QLatin1String("%3"), blue));
    label->setProperty("color", colour);
}

// Loads a row of either table into the panel. A row out of range, such as -1 when nothing is
// current, clears it: black swatches, empty fields, unchecked boxes and the aspect choice. Fields
// are filled before sliders, since each slider takes its position from its field.
void FBaseMaterials::showMaterial(bool system, int row)
{
    MyModel *model = system ? m_sysModel : m_model;
    const bool valid = row >= 0 && row < model->rowCount();
    const auto text = [model, row, valid](int column) {
        return valid ? model->data(model->index(row, column), Qt::EditRole).toString() : QString();
    };
    for (const Coefficient &c : m_coefficients) {
        if (c.swatch)
            paintSwatch(c.swatch, valid ? cellColour(model, row, c.colourColumn) : QColor(0, 0, 0));
        c.edit->setText(shownCoefficient(text(c.column)));
    }
    const QString modes = text(Modes);
    // The first four coefficients are the ones with a mode digit. A string that is too short gives
    // an empty piece, which leaves the box unchecked: "11" checks ambient and diffuse only.
    for (int i = 0; i < 4; ++i)
        m_coefficients.at(i).box->setChecked(modes.mid(i, 1) == QLatin1String("1"));
    if (text(Type).toInt() == 1)
        m_isPhysic->setChecked(true);
    else
        m_isAspect->setChecked(true);
    for (const Coefficient &c : m_coefficients) {
        // A slider that moves rewrites its field; one that stays leaves the loaded text.
        const QSignalBlocker blocker(valid ? nullptr : c.slider);
        double value = 0;
        brv::parseTypedNumber(c.edit->text(), &value, nullptr, kCoefficient.exponent);
        c.slider->setValue(sliderPosition(value));
    }
    // System materials can be looked at but not edited, so the boxes are disabled for them. The
    // flag is updated last and from then on tells the storing methods whose data the panel holds.
    if (m_systemShown != system) {
        for (QGroupBox *box : m_panelBoxes)
            box->setEnabled(!system);
        m_systemShown = system;
    }
}

// Writes the panel into a row of the user model, not yet into the database. Number, name and
// refraction have no place in the panel and stay as they are. The trailing row may be written too:
// the columns touched here are skipped when a row is tested for emptiness, so it still counts as
// empty.
void FBaseMaterials::storeMaterial(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const auto set = [this, row](int column, const QVariant &value) {
        m_model->setData(m_model->index(row, column), value, Qt::EditRole);
    };
    QString modes;
    for (int i = 0; i < m_coefficients.size(); ++i) {
        const Coefficient &c = m_coefficients.at(i);
        // Checkable boxes are exactly those with a swatch, so the digits are appended in the order
        // ambient, diffuse, specular, emission that showMaterial expects.
        if (c.swatch) {
            const QColor colour = c.swatch->property("color").value<QColor>();
            set(c.colourColumn, colour.red());
            set(c.colourColumn + 1, colour.green());
            set(c.colourColumn + 2, colour.blue());
            modes += c.box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        }
        // Stored with a point, as the settings have always held them; a field left refused
        // keeps the stored value.
        const brv::TypedNumber typed = brv::readTypedNumber(c.edit->text(), kCoefficient);
        if (typed.read())
            set(c.column, real6(typed.value));
    }
    set(Modes, modes);
    set(Type, m_isPhysic->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// The panel is about to be overwritten, so a user material in it is stored first. That is left out
// when the panel already holds a system material, which would replace the user's row, and when the
// columns are on show, since cells are then edited directly and the hidden panel may be out of
// date.
void FBaseMaterials::sysmatActivated(const QModelIndex &current, const QModelIndex &)
{
    if (!m_systemShown && m_view->currentIndex().isValid() && m_someView->text() == QLatin1String(">"))
        storeMaterial(m_view->currentIndex().row());
    showMaterial(true, current.row());
}

// Stores the row being left, not the new one, under the same conditions as sysmatActivated. The
// first selection has no valid previous row and so only loads the panel.
void FBaseMaterials::usermatActivated(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_closing)
        return;
    if (!m_systemShown && previous.isValid() && m_someView->text() == QLatin1String(">"))
        storeMaterial(previous.row());
    showMaterial(false, current.row());
}

// The chosen colour goes into the swatch alone; the row receives it when storeMaterial next runs.
// For a system material the dialog still opens, but accepting it brings up a notice instead of a
// change.
void FBaseMaterials::setColor(QObject *label)
{
    auto *swatch = qobject_cast<QLabel *>(label);
    if (!swatch)
        return;
    auto *dialog = new Color_Dialog(true);
    dialog->setColor(swatch->property("color").value<QColor>());
    if (dialog->exec() == QDialog::Accepted) {
        if (m_systemShown)
            QMessageBox::information(
                this, QStringLiteral("Нельзя редактировать системные материалы"),
                QStringLiteral("Системные материалы нельзя изменить. Если Вам для работы нужна модификация того или "
                               "иного системного материала - скопируйте его и на его основе создайте новый "
                               "пользовательский. Для этого выделите строку, щелкните правой кнопкой и выберите "
                               "Копировать, затем щелкните правой кнопкой в таблице пользовательских материалов и "
                               "нажмите Вставить."),
                QMessageBox::Ok);
        else
            paintSwatch(swatch, dialog->color());
    }
    delete dialog;
}

// Moves the slider to follow the typing, and a slider that moves writes its hundredths back
// through translChanged. Typing "0,29" moves it to 29; adding a 5 leaves it at 29, so the text
// "0,295" survives.
void FBaseMaterials::editCoef(const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    // A text on its way to a number moves nothing; the edit's end refuses what is none.
    const brv::TypedNumber typed = brv::readTypedNumber(text, kCoefficient);
    if (!typed.read())
        return;
    const double value = typed.value;
    for (const Coefficient &c : m_coefficients)
        if (c.edit == edit)
            c.slider->setValue(sliderPosition(value));
}

// Writes the slider's position into the field beside it: 37 becomes 0,37. This runs for a drag by
// the user as well as for a setValue from showMaterial or editCoef, unless signals are blocked.
void FBaseMaterials::translChanged(const int &value)
{
    auto *slider = qobject_cast<QSlider *>(sender());
    for (const Coefficient &c : m_coefficients)
        if (c.slider == slider)
            c.edit->setText(brv::typedNumberText(value / 100.0));
}

// Switches between editing in the panel and editing in the table cells. The button's text is read
// to learn the present state and changed afterwards, so no separate flag is kept.
void FBaseMaterials::someView()
{
    const bool showColumns = m_someView->text() == QLatin1String(">");
    for (QTableView *view : {m_sysView, m_view}) {
        // Of each colour only the first column is revealed; it stands for all three, and its green
        // and blue neighbours stay hidden. The number and the name are not listed because they are
        // visible in both states.
        for (int column : {2, 5, 8, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22}) {
            view->setColumnHidden(column, !showColumns);
            if (showColumns)
                view->resizeColumnToContents(column);
        }
    }
    m_someView->setText(showColumns ? QStringLiteral("<") : QStringLiteral(">"));
    for (QGroupBox *box : m_panelBoxes)
        box->setVisible(!showColumns);
}

// The index must be on the red column of a colour. For a system material the dialog serves to look
// at the colour, and accepting it writes nothing.
void FBaseMaterials::showColour(MyModel *model, const QModelIndex &index, bool editable)
{
    auto *dialog = new Color_Dialog(true);
    dialog->setColor(cellColour(model, index.row(), index.column()));
    if (dialog->exec() == QDialog::Accepted && editable) {
        const QColor colour = dialog->color();
        const int components[] = {colour.red(), colour.green(), colour.blue()};
        for (int i = 0; i < 3; ++i)
            model->setData(model->index(index.row(), index.column() + i), components[i], Qt::EditRole);
    }
    delete dialog;
}

// The mode string goes into the dialog and comes back in modeString. It is written to the model
// only when the table is editable, whatever button closed the dialog.
void FBaseMaterials::showModes(MyModel *model, const QModelIndex &index, bool editable)
{
    auto *dialog = new SpecularDialog(model->data(index, Qt::EditRole).toString(), !editable);
    if (dialog->exec() == QDialog::Accepted && editable)
        model->setData(index, dialog->modeString, Qt::EditRole);
    delete dialog;
}

// Colours span columns 2 to 13, as EmissiveColour + 2 is the blue of the last one. These columns
// can be clicked only after someView has revealed them.
void FBaseMaterials::clickedAtSysAct(const QModelIndex &index)
{
    if (index.column() >= AmbientColour && index.column() <= EmissiveColour + 2)
        showColour(m_sysModel, index, false);
    else if (index.column() == Modes)
        showModes(m_sysModel, index, false);
}

// Unlike in the system table, an accepted result goes straight into the user model and does not
// pass through the panel.
void FBaseMaterials::clickedAtTableAct(const QModelIndex &index)
{
    if (index.column() >= AmbientColour && index.column() <= EmissiveColour + 2)
        showColour(m_model, index, true);
    else if (index.column() == Modes)
        showModes(m_model, index, true);
}

void FBaseMaterials::copySystemRows()
{
    copySelectedRows(m_sysView);
}

void FBaseMaterials::findSysRow()
{
    findIn(m_sysView);
}

void FBaseMaterials::cellChangedUserMatTable()
{
}

// Gives one more than the largest number in use, so gaps are not filled: with 42 as the largest,
// the answer is 43. The shared material table is searched as well as the rows, so a material whose
// row was deleted but not yet saved keeps its number reserved. The starting value keeps the result
// out of the built-in range even when both are empty.
int FBaseMaterials::freeNumber() const
{
    int largest = MaterialTable::BuiltInCount - 1;
    if (MaterialTable *table = materialTable())
        for (auto it = table->materialAspects.cbegin(); it != table->materialAspects.cend(); ++it)
            largest = qMax(largest, it.key());
    for (int row = 0; row < m_model->rowCount(); ++row)
        largest = qMax(largest, cellText(row, Number).toInt());
    return largest + 1;
}

void FBaseMaterials::renumberPasted(int firstRow, int lastRow)
{
    // A pasted row keeps its material, but not a number that a built-in material or
    // another user row already has: two materials under one number would hide one of them.
    for (int row = firstRow; row <= lastRow; ++row) {
        const QString text = cellText(row, Number);
        // A row without a number is left alone here; beforeSave gives it one.
        if (text.isEmpty())
            continue;
        const int number = text.toInt();
        bool taken = number < MaterialTable::BuiltInCount;
        // The row itself and the trailing row are left out of the search. Text that is no number
        // converts to 0, which already counts as taken, so the search is skipped.
        for (int other = 0; other < m_model->rowCount() - 1 && !taken; ++other)
            taken = other != row && cellText(other, Number) == text;
        // freeNumber runs anew for each row and sees the numbers just given: with 42 as the
        // largest, two clashing rows become 43 and 44.
        if (taken)
            m_model->setData(m_model->index(row, Number), QString::number(freeNumber()), Qt::EditRole);
    }
}

void FBaseMaterials::pasteRow()
{
    // New rows start where the trailing row stood, and an empty row is last again afterwards. With
    // 6 rows before and two pasted, first is 5 and the last pasted row is 8 - 2 = 6. If nothing
    // was pasted, the range is empty and no number changes.
    const int first = m_model->rowCount() - 1;
    SettingsTableEditor::pasteRow();
    renumberPasted(first, m_model->rowCount() - 2);
    // The current row can have new content without a change of selection, so the panel is reloaded
    // by hand.
    showMaterial(false, m_view->currentIndex().row());
}

// Runs over the user's rows before they are saved, filling in missing numbers and returning false
// at the first number that is not allowed. The trailing row is not checked.
bool FBaseMaterials::beforeSave()
{
    for (int row = 0; row < m_model->rowCount() - 1; ++row) {
        const QString text = cellText(row, Number);
        if (text.isEmpty()) {
            // A material typed without a number gets the next free one.
            m_model->setData(m_model->index(row, Number), QString::number(freeNumber()), Qt::EditRole);
            continue;
        }
        // Text that is not a number converts to 0 and is refused here too, as are negative
        // numbers.
        if (text.toInt() < MaterialTable::BuiltInCount) {
            QMessageBox::warning(this, QStringLiteral("Номер материала"),
                                 QStringLiteral("Номера от 0 до %1 принадлежат системным материалам. Дайте материалу "
                                                "\"%2\" другой номер.")
                                     .arg(MaterialTable::BuiltInCount - 1)
                                     .arg(cellText(row, Name)),
                                 QMessageBox::Ok);
            // The offending cell becomes the current one, so the user lands where the number has
            // to be changed.
            m_view->setCurrentIndex(m_model->index(row, Number));
            return false;
        }
    }
    return true;
}

QString FBaseMaterials::rowName(int row) const
{
    return cellText(row, Name);
}

// Pairs each column with its database field. The list leaves out the key, so a column finds its
// name at column - 1: Name is 23 and reads fields[22]. A new column needs an entry in the enum and
// here, at matching positions.
QList<SettingsTableEditor::StoredField> FBaseMaterials::storedFields(int row) const
{
    static const char *const fields[] = {
        "number", "colorambred", "colorambgreen", "colorambblue", "colordifred", "colordifgreen", "colordifblue",
        "colorspecred", "colorspecgreen", "colorspecblue", "coloremissred", "coloremissgreen", "coloremissblue",
        "ambient", "diffuse", "specular", "transparency", "emissive", "shiness", "ReflectionMode", "MaterialType",
        "envreflection", "materialName"};
    QList<StoredField> stored;
    for (int column = Number; column <= Name; ++column)
        stored << StoredField{column, QLatin1String(fields[column - 1]), cellText(row, column)};
    return stored;
}

// The rest of the program takes materials from the shared table, which would keep the old values
// until it is reloaded.
void FBaseMaterials::afterSave()
{
    if (MaterialTable *table = materialTable())
        table->reloadBaseMaterials();
}

// The current row has not been left yet, so its panel values are stored by hand before saving;
// with no current row, storeMaterial gets -1 and does nothing. If saveChanges returns false, the
// window stays open and m_closing is reset, so that moving between rows stores the panel again.
void FBaseMaterials::ApplyChanges()
{
    if (!m_systemShown && m_someView->text() == QLatin1String(">"))
        storeMaterial(m_view->currentIndex().row());
    // Leaving the current cell must not store the panel a second time.
    m_closing = true;
    const bool saved = saveChanges();
    m_closing = false;
    if (saved) {
        m_closing = true;
        close();
    }
}

void FBaseMaterials::closeEvent(QCloseEvent *event)
{
    // Closing with the window's button drops what the panel holds and was not stored.
    m_closing = true;
    SettingsTableEditor::closeEvent(event);
    // If the close was refused, the window goes on working and the flag has to drop, or
    // usermatActivated would neither store nor load rows.
    m_closing = event->isAccepted();
}
