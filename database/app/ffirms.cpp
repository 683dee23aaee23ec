/*
 * Builds a dialog whose icon list switches between four pages, and routes Apply and closing
 * through the pages created so far. Choosing a row calls setCurrentWidget, which fills that row's
 * prepared container on demand and links the page's change signal to the Apply button. The enabled
 * state of Apply is the dialog's whole record of unsaved work: enableApply turns it on,
 * ApplyChanges recomputes it from the pages, and closeEvent reads it to decide whether to ask.
 * List row, container index and switch case are one and the same number and must stay in step.
 */
#include "database/app/ffirms.h"

#include "database/app/firmpages.h"
#include "database/app/formwidgets.h"
#include "database/app/referencedialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

FFirms::FFirms(const int &page) : QDialog(nullptr)
{
    brv::setFormLook(this, QStringLiteral("FFirms"), QStringLiteral("Информация о фирме"), QSize(800, 650));
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    auto *hl = new QHBoxLayout();
    hl->setObjectName(QStringLiteral("hl"));
    selectCategory = new QListWidget(this);
    selectCategory->setObjectName(QStringLiteral("selectCategory"));
    selectCategory->setFixedWidth(75);
    selectCategory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    selectCategory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    selectCategory->setViewMode(QListView::IconMode);
    selectCategory->setIconSize(QSize(48, 48));
    selectCategory->setFlow(QListView::TopToBottom);
    selectCategory->setMovement(QListView::Static);
    selectCategory->setSpacing(5);
    selectCategory->setWordWrap(true);
    selectCategory->setSortingEnabled(false);
    // The order here fixes the page numbers: row 0 opens the requisites, row 3 the installation
    // prices.
    static const char *const categories[][2] = {
        {"Реквизиты", ":/w_icons/Resurs/service1.png"},
        {"Доставка изделий", ":/w_icons/Resurs/service4.png"},
        {"Подъем на этаж", ":/w_icons/Resurs/service3.png"},
        {"Монтаж изделий", ":/w_icons/Resurs/service2.png"},
    };
    for (const auto &category : categories) {
        auto *item = new QListWidgetItem(QIcon(QLatin1String(category[1])), QString::fromUtf8(category[0]), selectCategory);
        item->setTextAlignment(Qt::AlignCenter);
    }
    // The designed width leaves a longer word of a caption cut under a larger
    // font: the list is widened until its widest word fits beside the margins.
    int widestWord = 0;
    for (const auto &category : categories) {
        for (const QString &word : QString::fromUtf8(category[0]).split(QLatin1Char(' ')))
            widestWord = qMax(widestWord, selectCategory->fontMetrics().horizontalAdvance(word));
    }
    // With a spacing of 5 and a frame of 1 this makes 10 + 2 + 8 = 20, so a widest word of 60
    // pixels gives a list 80 wide, while one of 50 leaves the 75.
    const int margins = 2 * selectCategory->spacing() + 2 * selectCategory->frameWidth() + 8;
    selectCategory->setFixedWidth(qMax(75, widestWord + margins));
    categorys = new QStackedWidget(this);
    categorys->setObjectName(QStringLiteral("categorys"));
    static const char *const containers[][2] = {
        {"firminfo", "infoLayout"}, {"delivery", "deliveryLayout"}, {"lifting", "liftingLayout"}, {"rigging", "riggingLayout"}};
    for (int i = 0; i < 4; ++i) {
        auto *container = new QWidget(categorys);
        container->setObjectName(QLatin1String(containers[i][0]));
        QBoxLayout *layout = i == 3 ? static_cast<QBoxLayout *>(new QHBoxLayout(container)) : new QVBoxLayout(container);
        layout->setObjectName(QLatin1String(containers[i][1]));
        layout->setContentsMargins(0, 0, 0, 0);
        categorys->addWidget(container);
    }
    categorys->setCurrentIndex(3);
    hl->addWidget(selectCategory);
    hl->addWidget(categorys);
    mainLayout->addLayout(hl);

    auto *acceptLayout = new QHBoxLayout();
    acceptLayout->setObjectName(QStringLiteral("acceptLayout"));
    acceptLayout->addStretch();
    Apply = brv::namedButton(QStringLiteral("Apply"), QStringLiteral("Применить"), this);
    Apply->setEnabled(false);
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    acceptLayout->addWidget(Apply);
    acceptLayout->addWidget(Close);
    mainLayout->addLayout(acceptLayout);
    setTabOrder(Apply, Close);

    // Connected before the row is set below, because this signal is what creates the first page.
    connect(selectCategory, &QListWidget::currentRowChanged, this, &FFirms::setCurrentWidget);
    selectCategory->setCurrentRow(page); // creates and shows that page alone
    connect(Close, &QPushButton::clicked, this, &FFirms::close);
    // The overload without arguments is picked on purpose: it applies with exit false, and the
    // button's checked flag cannot arrive as exit.
    connect(Apply, &QPushButton::clicked, this, QOverload<>::of(&FFirms::ApplyChanges));
}

void FFirms::setCurrentWidget(int aIndex)
{
    // The list reports row -1 when nothing is current; the page in front then stays.
    if (aIndex < 0 || aIndex > 3)
        return;
    // An empty layout marks a page not created yet, so nothing else may be put into the containers
    // beforehand.
    if (!categorys->widget(aIndex)->layout()->count()) {
        brv::FirmPage *page = nullptr;
        switch (aIndex) {
        case 0: page = firmInfo = new brv::FirminfoWidget; break;
        case 1: page = delivery = new brv::DeliveryWidget; break;
        case 2: page = lifting = new brv::LiftingWidget; break;
        default: page = rigging = new brv::RiggingWidget; break;
        }
        connect(page, &brv::FirmPage::hasChangesSignal, this, &FFirms::enableApply);
        categorys->widget(aIndex)->layout()->addWidget(page);
    }
    categorys->setCurrentIndex(aIndex);
}

QList<brv::FirmPage *> FFirms::createdPages() const
{
    // The order is fixed whatever the order of opening; a page not opened yet is still null and is
    // left out, so it is neither saved nor asked about.
    QList<brv::FirmPage *> pages;
    for (brv::FirmPage *page : std::initializer_list<brv::FirmPage *>{firmInfo, delivery, lifting, rigging}) {
        if (page)
            pages.append(page);
    }
    return pages;
}

void FFirms::ApplyChanges(bool exit)
{
    // Each page writes in its own transactions, in page order.
    const QList<brv::FirmPage *> pages = createdPages();
    for (brv::FirmPage *page : pages)
        page->ApplyChanges(exit);
    // A page whose save failed keeps its edits, and Apply stays on for another try.
    bool pending = false;
    for (brv::FirmPage *page : pages)
        pending = pending || page->isChanged();
    Apply->setEnabled(pending);
}

void FFirms::enableApply()
{
    Apply->setEnabled(true);
}

void FFirms::closeEvent(QCloseEvent *event)
{
    if (Apply->isEnabled()) {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Сохранить изменения?"),
                             QStringLiteral("Были произведены изменения.\nСохранить их?"),
                             QMessageBox::Save | QMessageBox::Discard, this);
        if (question.exec() == QMessageBox::Save) {
            // With exit true a page may skip reloading the tables it is about to lose.
            ApplyChanges(true);
            if (Apply->isEnabled()) { // a page could not save: its failure has been shown
                event->ignore();
                return;
            }
        }
    }
    // The base handler is not called: QDialog's own goes through reject(), which here calls
    // close() again.
    event->accept();
}

void FFirms::reject()
{
    // Escape closes like the window's close button, so unsaved edits are asked about.
    close();
}
