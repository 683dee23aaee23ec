/*
 * Shows the test item one table at a time, with a single model, delegate and view serving all
 * eight groups. A switch click goes through groupSwUpdate to loadGroup, which first has saveGroup
 * store and empty the group being left, then fills the model for the group in currentGroup. So
 * currentGroup must already name the new group when loadGroup is called, and the old one goes in
 * as its argument. Edits gather in pendingSql through nowEdited until saveGroup takes them.
 * startCalc stores the shown group the same way before it calculates, so the run works from saved
 * values.
 */
#include "database/prototypes/ftestproto.h"
#include "tablekit/windowfit.h"
#include "common/escapeclose.h"

#include "database/app/formwidgets.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/settingsaccess.h"
#include "database/app/formplacement.h"
#include "database/prototypes/itemcalculator.h"
#include "database/prototypes/itemtables.h"
#include "database/reports/pictures.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/universaldelegate.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The prototype is tried on the test order and its test item.
brv::ItemTableOwner testItem(int protoId)
{
    // Order and item keys stay 0 whatever the prototype is; only protoId differs between calls, so
    // tests of different prototypes work on the same rows.
    brv::ItemTableOwner owner;
    owner.customId = QStringLiteral("0");
    owner.itemId = QStringLiteral("0");
    owner.protoId = protoId;
    owner.window = brv::ItemWindow::PrototypeTest;
    return owner;
}

} // namespace

// The steps depend on their order: the view needs its model before selectionModel() can be
// connected, and the signals are connected after the first loadGroup, so that fill triggers none
// of the slots.
FTestProto::FTestProto(const int &protoId) : protoId(protoId)
{
    buildForm();
    brv::closeOnEscape(this);
    setWindowFlag(Qt::Window);
    brv::placeInScreenCentre(this);
    if (brv::windowState(brv::WindowTestProto) == Qt::WindowMaximized)
        setWindowState(Qt::WindowMaximized);

    // Matches Sw1, the switch that buildForm leaves checked.
    currentGroup = 1;
    someWork->hide();
    labPIC->hide();
    showPicturePanel(false);
    Proto->setText(brv::protoName(protoId));
    // calcTypeIds runs parallel to the entries of the combo box: startCalc uses the index of the
    // chosen entry to find its id, so both must grow together.
    for (const IdName &item : brv::calcTypeItems()) {
        selectCalcType->addItem(item.name);
        calcTypeIds.append(item.id);
    }
    tableModel = new MyModel(nullptr);
    tableDelegate = new UniversalDelegate(tableModel);
    SomeTable->setItemDelegate(tableDelegate);
    SomeTable->setModel(tableModel);
    // Zero means that no group is being left, so nothing is saved before the first fill.
    loadGroup(0);

    connect(tableDelegate, &QAbstractItemDelegate::closeEditor, this, &FTestProto::cellChangedOfSomeTable);
    connect(tableDelegate, &UniversalDelegate::valueChanged, this, &FTestProto::nowEdited);
    connect(SomeTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FTestProto::nextEdited);
    for (QPushButton *button : {Sw1, Sw2, Sw3, Sw4, Sw5, Sw6, Sw7, Sw8})
        connect(button, &QPushButton::clicked, this, &FTestProto::groupSwUpdate);
    connect(Close, &QPushButton::clicked, this, &QDialog::close);
    connect(runCalc, &QPushButton::clicked, this, &FTestProto::startCalc);
}

FTestProto::~FTestProto()
{
    // The model has no parent, so it is deleted by hand. The view is a child of the dialog and
    // outlives this body, so it must let go of the model first.
    SomeTable->setModel(nullptr);
    tableModel->clear();
    delete tableModel; // the delegate goes with it
}

void FTestProto::buildForm()
{
    brv::setFormLook(this, QStringLiteral("FTestProto"), QStringLiteral("Тестирование расчетов по прототипу"), QSize(800, 600));
    QFont bold = font();
    bold.setWeight(75);
    auto labelled = [this](const QString &name, const QString &text, QWidget *field) {
        auto *column = new QVBoxLayout;
        QLabel *label = brv::namedLabel(name, text, this);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        column->addWidget(label);
        column->addWidget(field);
        return column;
    };
    Proto = new QLineEdit(this);
    Proto->setObjectName(QStringLiteral("Proto"));
    Price = new QLineEdit(this);
    Price->setObjectName(QStringLiteral("Price"));
    selectCalcType = new QComboBox(this);
    selectCalcType->setObjectName(QStringLiteral("selectCalcType"));
    runCalc = brv::namedButton(QStringLiteral("runCalc"), QStringLiteral("Запуск расчета"), this);
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    Close->setDefault(true);
    for (QLineEdit *field : {Proto, Price})
        field->setReadOnly(true);
    for (QWidget *widget : std::initializer_list<QWidget *>{Proto, Price, selectCalcType, runCalc})
        widget->setFont(bold);

    auto *top = new QHBoxLayout;
    top->addLayout(labelled(QStringLiteral("label_5"), QStringLiteral("Прототип:"), Proto));
    top->addLayout(labelled(QStringLiteral("label_4"), QStringLiteral("Цена:"), Price));
    top->addLayout(labelled(QStringLiteral("label_3"), QStringLiteral("Тип расчета:"), selectCalcType));
    top->addStretch();
    auto *buttons = new QVBoxLayout;
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(runCalc);
    buttonRow->addWidget(Close);
    buttons->addLayout(buttonRow);
    buttons->addSpacerItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    top->addLayout(buttons);

    const QStringList captions{"Пар.заказа", "Параметры", "Детали", "Типоразмеры", "Фурнитура", "Чертежи",
                               "Спецификация", "Калькуляция"};
    // Addresses of the members, so that the loop can fill Sw1 to Sw8 by index. The object names
    // given in the loop are what groupSwUpdate compares, and the captions follow the group
    // numbers, so the three orders must agree.
    QPushButton **switches[] = {&Sw1, &Sw2, &Sw3, &Sw4, &Sw5, &Sw6, &Sw7, &Sw8};
    auto *groups = new QHBoxLayout;
    for (int k = 0; k < 8; ++k) {
        QPushButton *button = brv::namedButton(QStringLiteral("Sw%1").arg(k + 1), captions.at(k), this);
        button->setCheckable(true);
        *switches[k] = button;
        groups->addWidget(button);
        // The stretch sets the order's parameters at the left apart from the seven groups of the
        // item.
        if (k == 0)
            groups->addStretch();
    }
    Sw1->setChecked(true);

    SomeTable = new QTableView(this);
    SomeTable->setObjectName(QStringLiteral("SomeTable"));
    applyTableLook(SomeTable);
    SomeTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    someWork = brv::namedButton(QStringLiteral("someWork"), QStringLiteral("Доработка"), this);
    labPIC = new QLabel(this);
    labPIC->setObjectName(QStringLiteral("labPIC"));
    labPIC->setFrameShape(QFrame::StyledPanel);
    labPIC->setAlignment(Qt::AlignCenter);
    labPIC->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    picturePanel = new QWidget(this);
    verticalLayout_5 = new QVBoxLayout(picturePanel);
    verticalLayout_5->setContentsMargins(0, 0, 0, 0);
    auto *work = new QHBoxLayout;
    work->addWidget(someWork);
    work->addStretch();
    verticalLayout_5->addLayout(work);
    verticalLayout_5->addWidget(labPIC);
    horizontalLayout_4 = new QHBoxLayout;
    horizontalLayout_4->addWidget(SomeTable);
    horizontalLayout_4->addWidget(picturePanel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addLayout(horizontalLayout_4);
}

void FTestProto::showPicturePanel(bool shown)
{
    // The panel stands in the row beside the table only while a group shows a picture.
    if (shown && horizontalLayout_4->indexOf(picturePanel) < 0)
        horizontalLayout_4->addWidget(picturePanel);
    else if (!shown)
        horizontalLayout_4->removeWidget(picturePanel);
    // Taking the panel out of the layout neither hides nor deletes it: it remains a child of the
    // dialog, so its visibility is set separately and it can be added again later.
    picturePanel->setVisible(shown);
}

void FTestProto::groupSwUpdate()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // A click on a checkable button toggles it, so pressing the current switch has just unchecked
    // it. Checking it again keeps the switch of the shown group down.
    button->setChecked(true);
    const QString name = button->objectName();
    // The loop tests only Sw1 to Sw7; a name that matches none of them leaves 8.
    int group = 8;
    for (int k = 1; k <= 7; ++k) {
        if (name == QStringLiteral("Sw%1").arg(k))
            group = k;
    }
    if (group == currentGroup)
        return;
    const int old = currentGroup;
    currentGroup = group;
    const bool pictured = group == 2 || group == 6;
    labPIC->setVisible(pictured);
    // The panel moves only when the need for it changes: from group 2 to 6 it stays in place, from
    // 2 to 3 it goes, from 3 to 6 it comes back.
    if (pictured != (old == 2 || old == 6))
        showPicturePanel(pictured);
    QPushButton *switches[] = {Sw1, Sw2, Sw3, Sw4, Sw5, Sw6, Sw7, Sw8};
    switches[old - 1]->setChecked(false);
    // The model still holds the rows of the old group here, and loadGroup saves them under that
    // number before it reads the new ones.
    loadGroup(old);
}

void FTestProto::loadGroup(const int &previousGroup)
{
    if (previousGroup != 0) {
        saveGroup(previousGroup);
        tableModel->columnWidths.clear();
    }
    if (currentGroup == 2)
        brv::showPictureInLabel(labPIC, brv::protoPath() + brv::protoPicturePath(protoId));
    // The returned set names the columns to hide. With 12 columns and only column 0 in the set,
    // columns 1 to 11 are shown, while 0 and 12 to 39 are asked to be hidden.
    const QSet<int> hidden = brv::loadItemTable(currentGroup, testItem(protoId), tableModel, tableDelegate);
    // Columns an earlier group showed and this table does not have stay out of sight.
    for (int column = 0; column < qMax(40, tableModel->columnCount()); ++column)
        SomeTable->setColumnHidden(column, hidden.contains(column) || column >= tableModel->columnCount());
    // Making the first row current sets off nextEdited, which shows the first drawing without a
    // click.
    if (currentGroup == 6 && tableModel->rowCount() > 0)
        SomeTable->setCurrentIndex(tableModel->index(0, 4));
    brv::fitColumnsToContents(SomeTable);
}

void FTestProto::saveGroup(const int &group)
{
    // The updates are built from the model and pendingSql together, so this must come before both
    // are emptied below; otherwise the edits of the group would be lost.
    brv::saveRows(brv::settingsDbPath(), brv::itemTableUpdates(group, testItem(protoId), tableModel, pendingSql), this,
                  QStringLiteral("тестовое изделие"));
    pendingSql.clear();
    tableModel->editCache.clear();
    tableModel->changed = false;
    tableModel->clear();
    tableDelegate->clearSettings();
}

void FTestProto::nowEdited(const QString &text)
{
    // The row comes from the current index of the view, since the signal carries only the text.
    // The edited cell must therefore still be current when the delegate reports the value.
    pendingSql += brv::itemRowEdited(brv::ItemWindow::PrototypeTest, currentGroup, tableModel, SomeTable->currentIndex(), text);
}

void FTestProto::cellChangedOfSomeTable(QWidget *editor)
{
    // closeEditor hands over only the editor widget, so the cell is found from it and not from the
    // current index of the view.
    brv::pairMaterialColumns(currentGroup, tableModel, TableDelegate::editedCell(editor));
}

void FTestProto::startCalc()
{
    // Passing the shown group as the one being left saves its rows and reads them back, so values
    // just edited are stored before the calculation starts.
    loadGroup(currentGroup);
    const int index = selectCalcType->currentIndex();
    // An empty combo box gives index -1, and the calculation type is then 0.
    const int calcType = index >= 0 && index < calcTypeIds.size() ? calcTypeIds.at(index) : 0;
    auto *calculator = new brv::ItemCalculator(this);
    Price->setText(calculator->calculateTestItem(calcType, protoId, m_drawings.path()));
    // Deleted at once instead of being left to its parent, so repeated runs do not pile up
    // calculators in the open window.
    delete calculator;
    // Groups 1 and 2 hold the inputs, which were reread above; the other groups show results and
    // are read again after the run.
    if (currentGroup != 1 && currentGroup != 2)
        loadGroup(currentGroup);
    raise();
}

void FTestProto::nextEdited(const QModelIndex &current, const QModelIndex &)
{
    // The slot stays connected for every group, but only the rows of group 6 have drawings of
    // their own.
    if (currentGroup != 6)
        return;
    // Column 3 supplies the number in the file name: 7 leads to P0_7.svg in the folder of this
    // window. Without a current row the number is empty.
    const QString number = current.isValid()
                               ? tableModel->data(tableModel->index(current.row(), 3), Qt::EditRole).toString()
                               : QString();
    brv::showPictureInLabel(labPIC, m_drawings.filePath(QStringLiteral("P0_") + number) + QStringLiteral(".svg"));
}

void FTestProto::resizeEvent(QResizeEvent *)
{
    if (currentGroup == 2 || currentGroup == 6)
        brv::showPictureInLabel(labPIC, QStringLiteral("undefined"));
}

void FTestProto::closeEvent(QCloseEvent *event)
{
    // The constructor reads this state back and opens the next window maximized if this one was.
    brv::setWindowState(brv::WindowTestProto, windowState());
    event->accept();
}
