/*
 * Builds two small dialogs entirely in code, without a form file. Each constructor creates the
 * widgets, gives them object names, stacks them in a vertical layout and connects the buttons.
 * Both dialogs delete themselves when closed, so they have to be created with new and not used
 * afterwards. CutDialog keeps its fields as members because its send button reads them at the
 * moment of the click.
 */
#include "cutting/ui/smalldialogs.h"

#include "tablekit/numberfields.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

AboutDialog::AboutDialog()
{
    setObjectName(QStringLiteral("FormAbout"));
    // Closing frees the dialog together with its child widgets, so a pointer kept by the caller is
    // dangling from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("О программе раскроя"));
    setWindowIcon(QIcon(QStringLiteral(":/main/Resurs/help-about.png")));
    resize(400, 500);
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    // Created without a parent; addLayout() below hands it over to the main layout.
    auto *topLayout = new QHBoxLayout;
    topLayout->setObjectName(QStringLiteral("topLayout"));
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("label"));
    picture->setPixmap(QPixmap(QStringLiteral(":/main/Resurs/m_window.png")));
    // Makes a wrapping label owned by the dialog. The caller still has to put it into a layout,
    // which also sets its place from top to bottom.
    auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setWordWrap(true);
        return l;
    };
    topLayout->addWidget(picture);
    // The stretch of 1 gives spare width to the text, while the picture keeps its own size.
    topLayout->addWidget(label(QStringLiteral("about1"),
                               QStringLiteral("<b>Проект Ворпель: Раскрой</b><br>Программа раскроя листовых материалов "
                                              "системы проектирования мебели и интерьеров «Проект Ворпель».")),
                         1);
    mainLayout->addLayout(topLayout);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    mainLayout->addWidget(line);
    mainLayout->addWidget(label(QStringLiteral("about2"),
                                QStringLiteral("Раскладывает детали на листы и обрезки склада с учетом ширины пропила, "
                                               "подрезки листов и вращения деталей; показывает карты раскроя и "
                                               "печатает отчеты по раскрою.")));
    QLabel *about3 = label(QStringLiteral("about3"),
                           QStringLiteral("Программа поставляется «как есть». Результаты раскроя следует проверять "
                                          "перед распиловкой."));
    about3->setOpenExternalLinks(true);
    mainLayout->addWidget(about3);
    // This expanding spacer and the one further down share the spare height, so the lines between
    // them float in the middle and the button stays at the bottom.
    mainLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    QLabel *site = label(QStringLiteral("site"), QStringLiteral("Проект Ворпель, версия 3.6"));
    site->setOpenExternalLinks(true);
    mainLayout->addWidget(site);
    mainLayout->addWidget(label(QStringLiteral("about4"),
                                QStringLiteral("По вопросам работы программы обращайтесь к администратору системы.")));
    mainLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *resultLayout = new QHBoxLayout;
    resultLayout->setObjectName(QStringLiteral("resultLayout"));
    // Takes up the free width and so pushes the button to the right edge.
    resultLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *closeButton = new QPushButton(QStringLiteral("OK"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // The default button also answers the Enter key.
    closeButton->setDefault(true);
    resultLayout->addWidget(closeButton);
    mainLayout->addLayout(resultLayout);
    // close() rather than a mere hide, because WA_DeleteOnClose acts on closing.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

CutDialog::CutDialog()
{
    setObjectName(QStringLiteral("SendToCut"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Передача в раскроечный центр"));
    resize(300, 200);
    auto *layout = new QVBoxLayout(this);
    // Adds one line with a caption on the left and its field on the right. Lines appear in the
    // order of the calls, and the field must already exist when it is passed in.
    auto row = [this, layout](const QString &name, const QString &labelName, const QString &text, QWidget *field) {
        auto *r = new QHBoxLayout;
        r->setObjectName(name);
        auto *l = new QLabel(text, this);
        l->setObjectName(labelName);
        r->addWidget(l);
        r->addWidget(field);
        layout->addLayout(r);
    };
    dataSelect = new QComboBox(this);
    dataSelect->setObjectName(QStringLiteral("dataSelect"));
    dataSelect->addItems({QStringLiteral("RAW1"), QStringLiteral("RAW2"), QStringLiteral("RAW3"), QStringLiteral("RAW4")});
    row(QStringLiteral("hl1"), QStringLiteral("l1"), QStringLiteral("Формат данных"), dataSelect);
    // The member is a plain QSpinBox pointer, so the rest of the code uses this box only through
    // that base class.
    portSelect = new brv::WholeNumberBox(QStringLiteral("№ порта"), 0, 4096, this);
    portSelect->setObjectName(QStringLiteral("portSelect"));
    portSelect->setValue(4096);
    row(QStringLiteral("hl2"), QStringLiteral("l2"), QStringLiteral("№ порта:"), portSelect);
    state = new QLabel(QStringLiteral("Текущий статус:"), this);
    state->setObjectName(QStringLiteral("state"));
    // The message set after a click is much longer than this first text; wrapping lets it run over
    // several lines instead of demanding a wide window.
    state->setWordWrap(true);
    layout->addWidget(state);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *hl3 = new QHBoxLayout;
    hl3->setObjectName(QStringLiteral("hl3"));
    hl3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    sendButton = new QPushButton(QStringLiteral("Отправить"), this);
    sendButton->setObjectName(QStringLiteral("sendButton"));
    // Enter triggers sending, not cancelling.
    sendButton->setDefault(true);
    closeButton = new QPushButton(QStringLiteral("Отмена"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    hl3->addWidget(sendButton);
    hl3->addWidget(closeButton);
    layout->addLayout(hl3);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    // No machine link is part of the program: the user is told instead of nothing happening.
    connect(sendButton, &QPushButton::clicked, this, [this] {
        // The choices are read at click time, so the message names the current ones: RAW2 and 4096
        // give "формат RAW2, порт 4096". Chained arg() calls fill the lowest marker left, which
        // works here because no format name contains a percent sign. The dialog stays open
        // afterwards.
        state->setText(QStringLiteral("Текущий статус: передача не выполнена — связь с раскроечным центром "
                                      "(формат %1, порт %2) в этой версии не поддерживается.")
                           .arg(dataSelect->currentText())
                           .arg(portSelect->value()));
    });
}
