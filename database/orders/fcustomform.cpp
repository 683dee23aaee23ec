// The laid-out widgets of the order form.
#include "database/orders/fcustom.h"

#include "database/app/formwidgets.h"
#include "database/data/orderfields.h"
#include "tablekit/numberfields.h"
#include "tablekit/smallwidgets.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>

namespace {

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *label(const char *name, const QString &text)
{
    return named(new QLabel(text), name);
}

QDateEdit *dateEdit(const char *name)
{
    QDateEdit *edit = named(new QDateEdit, name);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

// A number of the header within its field's range, named in a refusal as its caption names it.
brv::NumberBox *spin(const char *name, double step)
{
    const brv::OrderHeaderField &field = *brv::orderHeaderField(QLatin1String(name));
    brv::NumberBox *box = named(new brv::NumberBox(field.refusalText(), field.range), name);
    box->setSingleStep(step);
    box->setMaximumWidth(80);
    return box;
}

QPushButton *button(const char *name, const QString &text, bool checkable)
{
    QPushButton *b = named(new QPushButton(text), name);
    b->setCheckable(checkable);
    return b;
}

QSpacerItem *hSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// A read-only line edit of the sums page with a fixed width.
QLineEdit *sumCell(const QString &name, const QString &text, int width, bool centred)
{
    QLineEdit *edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFixedWidth(width);
    if (centred)
        edit->setAlignment(Qt::AlignCenter);
    return edit;
}

} // namespace

void FCustom::setupForm()
{
    brv::setFormLook(this, QStringLiteral("FCustom"), QStringLiteral("Бланк проекта"), QSize(900, 600));
    setFixedSize(size());

    auto *top = named(new QVBoxLayout(this), "verticalLayout_3");

    // Header.
    auto *grid = named(new QGridLayout, "gridLayout");
    auto *hl = named(new QHBoxLayout, "hl");
    CustNum = named(new QLineEdit, "CustNum");
    CustNum->setFixedWidth(80);
    CustDate = dateEdit("CustDate");
    hl->addWidget(label("lab1", QStringLiteral("Заказ №")));
    hl->addWidget(CustNum);
    hl->addWidget(label("lab2", QStringLiteral("от")));
    hl->addWidget(CustDate);
    hl->addItem(hSpacer());
    grid->addLayout(hl, 1, 0, 1, 2);

    auto *hl1 = named(new QHBoxLayout, "hl1");
    SalID = named(new CComboBox, "SalID");
    SalID->setEditable(true);
    Operator = named(new CComboBox, "Operator");
    Operator->setEditable(true);
    Curs = spin("Curs", 0.01);
    hl1->addWidget(label("lab8", QStringLiteral("Салон:")));
    hl1->addWidget(SalID);
    hl1->addWidget(label("lab9", QStringLiteral("Приемщик:")));
    hl1->addWidget(Operator);
    hl1->addWidget(label("lab10", QStringLiteral("Курс:")));
    hl1->addWidget(Curs);
    grid->addLayout(hl1, 1, 2);

    grid->addWidget(label("lab13", QStringLiteral("Изделие:")), 3, 0);
    auto *hl2 = named(new QHBoxLayout, "hl2");
    CustName = named(new QLineEdit, "CustName");
    Discount = spin("Discount", 1.0);
    hl2->addWidget(CustName);
    hl2->addWidget(label("lab11", QStringLiteral("Скидка, %:")));
    hl2->addWidget(Discount);
    grid->addLayout(hl2, 3, 1, 1, 2);

    Customer = named(new QLineEdit, "Customer");
    Adress = named(new QLineEdit, "Adress");
    Telephone = named(new QLineEdit, "Telephone");
    grid->addWidget(label("lab14", QStringLiteral("Покупатель:")), 4, 0);
    grid->addWidget(Customer, 4, 1);
    grid->addWidget(label("lab12", QStringLiteral("Подъем на этаж, доставка и сборка (ДОП УСЛУГИ):")), 4, 2);
    grid->addWidget(label("lab15", QStringLiteral("Адрес:")), 5, 0);
    grid->addWidget(Adress, 5, 1);
    grid->addWidget(label("lab16", QStringLiteral("Телефон:")), 6, 0);
    grid->addWidget(Telephone, 6, 1);

    serviceGrid = named(new QGridLayout, "serviceGrid");
    Kod = named(new QLineEdit, "Kod");
    Kod->setMaximumWidth(40);
    dummy = label("dummy", QString());
    const brv::OrderHeaderField &distance = *brv::orderHeaderField(QStringLiteral("Obl"));
    Obl = named(new brv::WholeNumberBox(distance.refusalText(), distance.range), "Obl");
    Obl->setMaximumWidth(80); // room for the whole caption before it
    serviceGrid->addWidget(label("lab3", QStringLiteral("Код:")), 0, 0);
    serviceGrid->addWidget(Kod, 0, 1);
    serviceGrid->addWidget(label("lab4", QStringLiteral("Этаж:")), 0, 2);
    serviceGrid->addWidget(label("lab5", QStringLiteral("Тип сборки:")), 0, 4);
    serviceGrid->addWidget(label("lab7", QStringLiteral("Доставка:")), 1, 2);
    serviceGrid->addWidget(dummy, 1, 3);
    // The longest caption of the row breaks into two lines rather than lose its end.
    QLabel *distanceLabel = label("lab6", QStringLiteral("Расстояние по области, км:"));
    distanceLabel->setWordWrap(true);
    serviceGrid->addWidget(distanceLabel, 1, 4);
    serviceGrid->addWidget(Obl, 1, 5);
    grid->addLayout(serviceGrid, 5, 2, 2, 1);
    top->addLayout(grid);

    // Order table, catalogue and prepayment, main buttons.
    auto *hl3 = named(new QHBoxLayout, "hl3");
    auto *vl = named(new QVBoxLayout, "vl");
    Swp1 = button("Swp1", QStringLiteral("Модиф.\nзаказа"), true);
    Swp2 = button("Swp2", QStringLiteral("Парам.\nзаказа"), true);
    for (QPushButton *b : {Swp1, Swp2}) {
        b->setFixedSize(std::max(70, b->sizeHint().width()), 50); // never narrower than its two lines
        vl->addWidget(b);
    }
    Swp1->setChecked(true);
    hl3->addLayout(vl);
    tableSf2 = named(new QTableView, "tableSf2");
    tableSf2->setFixedHeight(110);
    applyTableLook(tableSf2);
    hl3->addWidget(tableSf2);

    auto *grl = named(new QGridLayout, "grl");
    CatalogID = named(new CComboBox, "CatalogID");
    // Wide enough for the longest catalogue name, which is known only when the list is filled.
    CatalogID->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FinalDate = named(new QLineEdit, "FinalDate");
    FinalDate->setMaximumWidth(80);
    const brv::OrderHeaderField &term = *brv::orderHeaderField(QStringLiteral("FinalDate"));
    brv::guardNumberEdit(FinalDate, term.refusalText(), term.range);
    PredDate = dateEdit("PredDate");
    // The whole date shows: the column of the catalogue and the term fields widens to it.
    PredDate->setMinimumWidth(PredDate->sizeHint().width());
    PredSum = spin("PredSum", 1.0);
    // A prepayment of a whole order ("20000.00") shows whole, as the date above it does.
    PredSum->setMaximumWidth(QWIDGETSIZE_MAX);
    PredSum->setMinimumWidth(PredSum->sizeHint().width());
    grl->addWidget(label("lab17", QStringLiteral("Каталог:")), 0, 0);
    grl->addWidget(CatalogID, 0, 1);
    grl->addWidget(label("lab18", QStringLiteral("Срок(рабочих дней):")), 1, 0);
    grl->addWidget(FinalDate, 1, 1);
    grl->addWidget(label("lab19", QStringLiteral("Дата предоплаты:")), 2, 0);
    grl->addWidget(PredDate, 2, 1);
    grl->addWidget(label("lab20", QStringLiteral("Сумма предоплаты:")), 3, 0);
    grl->addWidget(PredSum, 3, 1);
    hl3->addLayout(grl);

    auto *vl1 = named(new QVBoxLayout, "vl1");
    runButton = button("runButton", QStringLiteral("Графика"), false);
    cutButton = button("cutButton", QStringLiteral("Раскрой"), false);
    printButton = button("printButton", QStringLiteral("Печать"), false);
    exitButton = button("exitButton", QStringLiteral("Выход"), false);
    for (QPushButton *b : {runButton, cutButton, printButton, exitButton}) {
        b->setMinimumSize(100, 35);
        b->setAutoDefault(false);
        vl1->addWidget(b);
    }
    hl3->addLayout(vl1);
    top->addLayout(hl3);

    // Page buttons.
    auto *hl4 = named(new QHBoxLayout, "hl4");
    const QStringList pages = {QStringLiteral("Ст.элем"), QStringLiteral("Нест.элем"), QStringLiteral("Длинном"),
                               QStringLiteral("Аксессуары"), QStringLiteral("Техника"), QStringLiteral("Суммы")};
    for (int i = 0; i < pages.size(); ++i) {
        QPushButton *b = new QPushButton(pages.at(i));
        b->setObjectName(QStringLiteral("Sw%1").arg(i + 1));
        b->setCheckable(true);
        b->setAutoDefault(false);
        pageButtons << b;
        hl4->addWidget(b);
    }
    pageButtons.first()->setChecked(true);
    hl4->addItem(hSpacer());
    FunctionElem = button("FunctionElem", QStringLiteral("Как нестандартные"), false);
    QFont bold = FunctionElem->font();
    bold.setBold(true);
    FunctionElem->setFont(bold);
    FunctionElem->setAutoDefault(false);
    hl4->addWidget(FunctionElem);
    hl4->addItem(hSpacer());
    hl4->addItem(hSpacer());
    top->addLayout(hl4);

    // Item table and sums page.
    auto *hl5 = named(new QHBoxLayout, "hl5");
    tableSf1 = named(new QTableView, "tableSf1");
    applyTableLook(tableSf1);
    hl5->addWidget(tableSf1);
    grl1 = named(new QGridLayout, "grl1");
    grl1->setSpacing(2);
    const int widths[4] = {35, 400, 120, 120};
    auto add = [this, &widths](int row, int column, const QString &name, const QString &text) {
        const bool centred = column == 0 || row == 0;
        grl1->addWidget(sumCell(name, text, widths[column], centred), row, column);
    };
    add(0, 0, QStringLiteral("le1"), QStringLiteral("Нм"));
    add(0, 1, QStringLiteral("le8"), QStringLiteral("Статья"));
    add(0, 2, QStringLiteral("le16"), QStringLiteral("Сумма(у.е.)"));
    add(0, 3, QStringLiteral("le17"), QStringLiteral("Сумма(по курсу)"));
    struct SumRow { int row; const char *number; const char *numberName; const char *caption; const char *captionName; const char *value; };
    const SumRow rows[] = {
        {1, "1", "le2", "Стоимость изделий", "le9", "A"}, {3, "2", "le3", "Доставка", "le10", "B"},
        {4, "3", "le4", "Подъем на этаж", "le11", "C"},    {5, "4", "le5", "Сборка и установка", "le12", "D"},
        {7, "5", "le6", "Итого", "le13", "E"},              {8, "6", "le7", "Скидка", "le14", "F"},
        {9, nullptr, nullptr, "Общая сумма заказа", "le15", "J"},
    };
    for (const SumRow &r : rows) {
        if (r.number)
            add(r.row, 0, QLatin1String(r.numberName), QString::fromUtf8(r.number));
        add(r.row, 1, QLatin1String(r.captionName), QString::fromUtf8(r.caption));
        add(r.row, 2, QLatin1String(r.value), QString());
        add(r.row, 3, QLatin1String(r.value) + QLatin1Char('R'), QString());
    }
    QFont sectionFont = font();
    sectionFont.setPointSize(12);
    sectionFont.setBold(true);
    QLabel *le18 = label("le18", QStringLiteral("Дополнительные услуги:"));
    QLabel *le19 = label("le19", QStringLiteral("С учетом дополнительных услуг:"));
    le18->setFont(sectionFont);
    le19->setFont(sectionFont);
    grl1->addWidget(le18, 2, 0, 1, 4);
    grl1->addWidget(le19, 6, 0, 1, 4);
    hl5->addLayout(grl1);
    top->addLayout(hl5, 1);

    // Tab order as the users know it.
    const QStringList order = {
        "CustNum", "CustDate", "CustName", "Customer", "Adress", "Telephone", "FinalDate", "PredDate", "PredSum",
        "Discount", "Curs", "CatalogID", "Kod", "Obl", "Sw1", "Sw2", "Sw3", "Sw4", "Sw5", "Sw6", "printButton",
        "runButton", "exitButton", "Swp1", "Swp2", "tableSf2", "tableSf1", "Operator", "SalID", "FunctionElem",
        "le3", "le10", "B", "BR", "le4", "le11", "C", "CR", "le2", "le9", "A", "AR", "le17", "le16", "le8", "le1",
        "le5", "le12", "D", "DR", "le6", "le13", "E", "ER", "le7", "le14", "F", "FR", "le15", "J", "JR"};
    QWidget *previous = nullptr;
    for (const QString &name : order) {
        QWidget *w = findChild<QWidget *>(name);
        if (previous && w)
            setTabOrder(previous, w);
        if (w)
            previous = w;
    }
    if (addedFieldWidgets())
        addedFieldWidgets()(this, grid);
}

std::function<void(FCustom *, QGridLayout *)> &FCustom::addedFieldWidgets()
{
    static std::function<void(FCustom *, QGridLayout *)> place;
    return place;
}
