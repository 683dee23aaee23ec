/*
 * Holds the four pages of the firm dialog and the change protocol they share. A page reads its
 * rows from the settings database when it is built, shows them in line edits, a spin box or a
 * table, and reports the first edit through hasChangesSignal. Its ApplyChanges writes through
 * saveRows, takes the stored state as the new starting point and clears the change flag last, so a
 * failed save leaves the page marked as changed. The services share the table CurrentFirmService
 * and are told apart by ServiceType: 0 city delivery, 1 the regional rate, 2 lifting, 3
 * installation.
 */
#include "database/app/firmpages.h"
#include "common/storednumber.h"
#include "common/fileopen.h"

#include "common/filewrite.h"
#include "common/picturefile.h"
#include "common/sqlitecheck.h"

#include "database/app/appresources.h"
#include "database/app/referencedialog.h"
#include "database/app/referencetable.h"
#include "database/data/globals.h"
#include "database/data/rowsave.h"
#include "database/data/settingsaccess.h"
#include "database/data/textutils.h"
#include "tablekit/mymodel.h"
#include "tablekit/numberfields.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace brv {

namespace {

QTableView *namedTable(const QString &name, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    ReferenceTableDialog::styleTableView(view);
    // The installation page turns this on again for its own table.
    view->horizontalHeader()->setStretchLastSection(false);
    return view;
}

// The parent given here only owns the action. It takes effect through connectTable, which adds it
// to a view, and the shortcut context is judged by the widgets it was added to.
QAction *deleteRowActionFor(QObject *parent)
{
    auto *action = new QAction(QStringLiteral("&Удалить строку"), parent);
    action->setObjectName(QStringLiteral("deleteRowAction"));
    action->setStatusTip(QStringLiteral("Deletes the current Row"));
    action->setShortcut(QKeySequence(QStringLiteral("Del")));
    // Several pages have one: each answers Del only while its own table has the focus.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return action;
}

// The services of a type as the firm lists them: orders name them by their place in that
// list (Customers.Dost, Customers.Sborka), so they keep their keys and their order, and a
// service an order names is not deleted.
ReferenceTableSpec serviceSpec(int type, const QStringList &fields, const QHash<int, QString> &headers)
{
    ReferenceTableSpec spec;
    spec.table = QStringLiteral("CurrentFirmService");
    spec.keyField = QStringLiteral("ServiceID");
    spec.linkField = QStringLiteral("ServiceType");
    // The %1 stays open for the service type. The pages pass that type as text to load() and
    // changes(), and it must be the number given to serviceSpec: type 3 goes with "3".
    spec.selectSql = QStringLiteral("SELECT ServiceID,") + fields.join(QLatin1Char(','))
                     + QStringLiteral(" FROM CurrentFirmService WHERE ServiceType = '%1' ORDER BY ServiceID;");
    spec.updateFields = fields;
    spec.headers = headers;
    // Column 0 is the key and stays read-only. The two delivery fields open columns 1 and 2, the
    // four installation fields columns 1 to 4.
    for (int column = 1; column <= fields.size(); ++column)
        spec.editableColumns.insert(column);
    spec.positionSql = serviceListSql(type);
    return spec;
}

PositionReference orderPlaces(const char *column)
{
    // The last expression labels an order: CustNum 17 gives №17, while an empty or NULL CustNum
    // with CustomID 42 gives №42, since NULLIF turns the empty text into NULL first.
    return {QStringLiteral("Customers"), QLatin1String(column), QStringLiteral("заказы"),
            QStringLiteral("'№' || IFNULL(NULLIF(CustNum, ''), CustomID)")};
}

// The one row of a service type (the regional rate, the lifting formulas), as the page read it.
FormRow serviceRow(int type, const QStringList &fields)
{
    // The type alone is the key, so this suits the types kept as a single row, 1 and 2. The pages
    // call it again after a save, so that the next change starts from what is stored.
    FormRow row(QStringLiteral("CurrentFirmService"), {QStringLiteral("ServiceType")}, {type});
    row.read(settingsDbPath(), fields);
    return row;
}

QLabel *helpLabel(const QString &html, QWidget *parent)
{
    auto *label = new QLabel(html, parent);
    label->setObjectName(QStringLiteral("description"));
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    // The text takes the spare height of the page, which keeps the box above it compact.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return label;
}

// Legend for the formulas typed on the lifting and installation pages. E is the sum of the other
// four: A 1000, B 200, C 300 and D 500 make E 2000.
QString variablesHelp()
{
    static const char *const lines[][2] = {
        {"A", " - стоимость мебели"},
        {"B", " - стоимость аксессуаров"},
        {"C", " - стоимость длинномеров"},
        {"D", " - стоимость техники"},
        {"E", " - калькуляция(A+B+C+D)"},
    };
    QString html = QStringLiteral("<p>Возможные переменные:</p><p>");
    for (const auto &line : lines)
        html += QStringLiteral("<span style=\"color:#0000e4;\">%1</span>%2<br/>")
                    .arg(QLatin1String(line[0]), QString::fromUtf8(line[1]));
    return html + QStringLiteral("</p>");
}

} // namespace

// ---- the page protocol ----

void FirmPage::setChanged()
{
    // Signals only the step from unchanged to changed, so typing ten letters gives one signal. The
    // next one can come only after the flag has been cleared.
    if (m_changed)
        return;
    m_changed = true;
    emit hasChangesSignal();
}

// Installs the page's top-level layout and returns it for the page to add its own boxes under the
// heading. A widget takes one such layout, so each page calls this once, before it adds anything.
QVBoxLayout *FirmPage::buildHead(const QString &picture, const QSize &pictureSize, const QString &title)
{
    // The picture is a resource path, so the resources are registered before the pixmap is loaded.
    initBrvBaseResources();
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("mainLayout"));
    auto *head = new QHBoxLayout();
    head->setObjectName(QStringLiteral("headLayout"));
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("imageLabel"));
    image->setFixedSize(pictureSize);
    image->setPixmap(QPixmap(picture));
    auto *caption = new QLabel(title, this);
    caption->setObjectName(QStringLiteral("headLabel"));
    QFont font = caption->font();
    font.setPointSize(18);
    caption->setFont(font);
    head->addWidget(image);
    head->addWidget(caption);
    head->addStretch();
    layout->addLayout(head);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    return layout;
}

// Joins a loaded table, its view and the delete action, and makes edits and deletions mark the
// page as changed. The pages call it after load(), in their constructors.
void FirmPage::connectTable(ReferenceTable *table, QTableView *view, QAction *deleteAction)
{
    table->showIn(view);
    view->addAction(deleteAction);
    // The row header is a widget of its own: it needs the action too, both for its context menu
    // and for Del while it has the focus.
    view->verticalHeader()->addAction(deleteAction);
    view->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The signal brings only the text, so the cell is taken from the view's current index.
    connect(table->delegate(), &UniversalDelegate::valueChanged, this, [this, table, view](const QString &text) {
        if (!text.isEmpty())
            setChanged();
        table->edited(view->currentIndex(), text);
    });
    // An empty result from deleteSelected leaves the page unmarked, so Apply is not turned on by
    // it.
    connect(deleteAction, &QAction::triggered, this, [this, table, view] {
        if (!table->deleteSelected(view).isEmpty())
            setChanged();
    });
}

// ---- requisites and salons ----

namespace {
// One captioned line edit of the requisites grid. The field name becomes the object name, by which
// the tab order finds the edit again.
struct Requisite
{
    const char *field;   // the line edit
    const char *caption;
    int row;
    int column;          // the caption's grid column; the field is in the next used one
};
// In the order of firmRequisites() and of the columns written.
const Requisite kRequisites[] = {
    {"index_ed", "Индекс", 4, 0},          {"name_ed", "Название", 0, 0},
    {"direct_ed", "Ответств лицо", 1, 0},  {"uradress_ed", "Юридический адрес", 2, 0},
    {"fadress_ed", "Фактический адрес", 3, 0}, {"ogrn_ed", "ОГРН", 7, 0},
    {"vidano_ed", "Выдано", 8, 0},         {"vidanodate_ed", "Дата выдачи", 0, 3},
    {"osnov_ed", "Основание", 1, 3},       {"phone_ed", "Телефон", 0, 5},
    {"bank_ed", "Банк", 3, 3},             {"bikbank_ed", "БИК Банка", 4, 3},
    {"adressbank_ed", "Адрес Банка", 5, 3}, {"rs_ed", "Р/сч", 2, 3},
    {"kors_ed", "Кор/сч", 6, 3},           {"ogrnbank_ed", "ОГРН Банка", 7, 3},
    {"inn_ed", "ИНН", 5, 0},               {"kpp_ed", "КПП", 6, 0},
    {"dirskl_ed", "В род падеже", 1, 5},   {"dop1_ed", "Доп сведения", 2, 5},
    {"dop2_ed", "Доп сведения", 3, 5},     {"dop3_ed", "Доп сведения", 4, 5},
    {"dop4_ed", "Доп сведения", 5, 5},
};
// Paired with the edits by position: entry i belongs to kRequisites[i], and the 24th, PictureN, to
// logoName, which is appended last. So ADD1 holds dirskl_ed and ADD2 holds dop1_ed. A new
// requisite must go into both lists at the same place, and into firmRequisites() as well.
const char *const kRequisiteColumns[] = {"IndexF", "FName", "Director", "AdressUr", "AdressFis", "OGRN",
                                         "Vidano", "DataVid", "Osnovanie", "Telephon", "Bank", "BIK",
                                         "BankAdress", "RCount", "KorCount", "OGRNbank", "INN", "KPP",
                                         "ADD1", "ADD2", "ADD3", "ADD4", "ADD5", "PictureN"};
// Runs down the grid column by column, left, middle, right, unlike the storage order above. Each
// name must be the object name of an existing edit, as the lookup result is used unchecked.
const char *const kTabOrder[] = {"name_ed", "direct_ed", "uradress_ed", "fadress_ed", "index_ed", "inn_ed",
                                 "kpp_ed", "ogrn_ed", "vidano_ed", "vidanodate_ed", "osnov_ed", "rs_ed",
                                 "bank_ed", "bikbank_ed", "adressbank_ed", "kors_ed", "ogrnbank_ed", "phone_ed",
                                 "dirskl_ed", "dop1_ed", "dop2_ed", "dop3_ed", "dop4_ed"};
} // namespace

FirminfoWidget::FirminfoWidget()
{
    // The picture's bytes are kept apart from its file name in logoName. They go back unchanged
    // with every save until selectLogo replaces or clears them.
    m_logo = firmLogoData();
    setObjectName(QStringLiteral("FFirms_firminfo"));
    resize(701, 636);
    QVBoxLayout *layout = buildHead(QStringLiteral(":/w_icons/Resurs/fservice1.png"), QSize(99, 76),
                                    QStringLiteral("Реквизиты компании и салоны"));

    auto *firm = new QGroupBox(QStringLiteral("Данные о фирме"), this);
    firm->setObjectName(QStringLiteral("groupFirm"));
    auto *grid = new QGridLayout(firm);
    grid->setObjectName(QStringLiteral("firmGrid"));
    for (const Requisite &r : kRequisites) {
        auto *edit = new QLineEdit(firm);
        edit->setObjectName(QLatin1String(r.field));
        grid->addWidget(new QLabel(QString::fromUtf8(r.caption), firm), r.row, r.column);
        // Captions stand in columns 0, 3 and 5, which puts their fields in 2, 4 and 6.
        grid->addWidget(edit, r.row, r.column == 0 ? 2 : r.column + 1);
        m_fields.append(edit);
    }
    auto *logoRow = new QHBoxLayout();
    logoRow->setObjectName(QStringLiteral("logoLayout"));
    auto *logoCaption = new QLabel(QStringLiteral("Логотип"), firm);
    logoCaption->setObjectName(QStringLiteral("logo"));
    logoName = new QLineEdit(firm);
    logoName->setObjectName(QStringLiteral("logoName"));
    logoName->setEnabled(false);
    logoName->setReadOnly(true);
    logoName->setToolTip(QStringLiteral("Имя файла логотипа компании"));
    logoButton = new QToolButton(firm);
    logoButton->setObjectName(QStringLiteral("logoButton"));
    logoButton->setText(QStringLiteral("..."));
    logoButton->setFixedSize(std::max(25, logoButton->sizeHint().width()), 20);
    logoButton->setToolTip(QStringLiteral("Щелкните для замены логотипа или его удаления"));
    saveButton = new QToolButton(firm);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setText(QStringLiteral("Сохр"));
    saveButton->setMinimumSize(30, 20);
    saveButton->setToolTip(QStringLiteral("Кнопка сохранения логотипа в файл"));
    logoRow->addWidget(logoCaption);
    logoRow->addWidget(logoName);
    logoRow->addWidget(logoButton);
    logoRow->addWidget(saveButton);
    grid->addLayout(logoRow, 8, 5, 1, 2);
    // Must stay the last entry: its index pairs it with PictureN, and the loop that connects
    // textChanged stops one short of it. A new logo is reported by selectLogo itself.
    m_fields.append(logoName);
    layout->addWidget(firm);

    auto *salonsBox = new QGroupBox(QStringLiteral("Салоны"), this);
    salonsBox->setObjectName(QStringLiteral("groupSaloons"));
    auto *salonsLayout = new QVBoxLayout(salonsBox);
    salonsLayout->setObjectName(QStringLiteral("saloonLayout"));
    tableView = namedTable(QStringLiteral("tableView"), salonsBox);
    salonsLayout->addWidget(tableView);
    layout->addWidget(salonsBox);

    QWidget *previous = nullptr;
    for (const char *name : kTabOrder) {
        QWidget *next = findChild<QLineEdit *>(QLatin1String(name));
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
    // Continues the chain from the last requisite, so previous must still hold that edit here.
    for (QWidget *next : std::initializer_list<QWidget *>{tableView, logoButton, saveButton, logoName}) {
        setTabOrder(previous, next);
        previous = next;
    }

    ReferenceTableSpec spec;
    spec.table = QStringLiteral("CurrentSaloons");
    spec.keyField = QStringLiteral("SaloonID");
    spec.selectSql = QStringLiteral("SELECT SaloonID,Name,Adress,Telephon FROM CurrentSaloons;");
    spec.updateFields = QStringList{QStringLiteral("Name"), QStringLiteral("Adress"), QStringLiteral("Telephon")};
    spec.headers = {{1, QStringLiteral("Название")}, {2, QStringLiteral("Адрес")}, {3, QStringLiteral("Телефон")}};
    spec.editableColumns = {1, 2, 3};
    m_salons = new ReferenceTable(spec, settingsDbPath(), this);
    m_salons->load();
    deleteRowAction = deleteRowActionFor(this);
    connectTable(m_salons, tableView, deleteRowAction);

    // Fills m_firm, the row as read, which writeRequisites later turns into a change. The texts
    // shown come from firmRequisites(), in the same order as m_fields.
    readRequisites();
    const QStringList values = firmRequisites();
    for (int i = 0; i < m_fields.size() && i < values.size(); ++i)
        m_fields.at(i)->setText(values.at(i));
    // Filled before these connections, so loading does not mark the page changed.
    for (int i = 0; i < m_fields.size() - 1; ++i)
        connect(m_fields.at(i), &QLineEdit::textChanged, this, &FirminfoWidget::setChanged);
    connect(logoButton, &QToolButton::clicked, this, &FirminfoWidget::selectLogo);
    connect(saveButton, &QToolButton::clicked, this, &FirminfoWidget::saveLogo);
}

FirminfoWidget::~FirminfoWidget() = default;

// Replaces the logo, or offers to delete it when the dialog is cancelled while a logo is set.
// Either way only the page changes; the database gets the new state with the next Apply.
void FirminfoWidget::selectLogo()
{
    QFileDialog dialog(this, QStringLiteral("Выберите логотип компании"), QDir::homePath(), imageFileFilter());
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString file = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    if (!file.isEmpty()) {
        // A file that cannot be read is said in the form's words, the reason after them; a pipe
        // or a device chosen in the dialog would hold the reading for ever.
        const QString unread = QStringLiteral("Не смогли прочитать файл:\n%1.").arg(file);
        const QString kind = brv::regularFileProblem(file);
        if (!kind.isEmpty()) {
            QMessageBox::warning(this, QStringLiteral("Ошибка"), unread + QLatin1Char('\n') + brv::reasonSentence(kind),
                                 QMessageBox::Ok);
            return;
        }
        QFile input(file);
        // A file that does not open and one that is empty both end as empty bytes and get the same
        // warning.
        const QByteArray bytes = brv::openForReading(input, brv::kMaxPictureFileBytes) ? input.readAll() : QByteArray();
        if (bytes.isEmpty()) {
            QMessageBox::warning(this, QStringLiteral("Ошибка"), unread, QMessageBox::Ok);
            return;
        }
        // The logo is printed on every document: a file that is no readable picture is
        // refused here rather than stored.
        const QString problem = brv::pictureProblem(file);
        if (!problem.isEmpty()) {
            QMessageBox::warning(this, QStringLiteral("Ошибка"),
                                 brv::pictureRefusal(file, problem),
                                 QMessageBox::Ok);
            return;
        }
        setChanged();
        // The file's own bytes are kept, not a re-encoded picture. Name and bytes are set
        // together, as they are stored side by side in PictureN and PictureData.
        m_logo = bytes;
        logoName->setText(QFileInfo(file).fileName());
        return;
    }
    // Without a logo name there is nothing to delete, so cancelling ends here without a question.
    if (logoName->text().isEmpty())
        return;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Удалить логотип?"),
                         QStringLiteral("Не был выбран файл логотипа.\nУдалить существующий?"), QMessageBox::NoButton, this);
    QPushButton *yes = question.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    question.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    question.setDefaultButton(yes);
    question.exec();
    // Compared by button, because the answers are custom ones: anything but the first button keeps
    // the logo.
    if (question.clickedButton() != yes)
        return;
    setChanged();
    // Empty bytes are what requisites() turns into NULL, and they also make saveLogo report that
    // there is no logo.
    m_logo.clear();
    logoName->clear();
}

void FirminfoWidget::saveLogo()
{
    // Works on the bytes held by the page, so a logo just chosen can be exported before it is
    // applied.
    if (m_logo.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Нет логотипа"), QStringLiteral("Нет логотипа для сохранения в компьютер."),
                                 QMessageBox::Ok);
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Имя файла для сохранения"), QDir::homePath(),
                       QStringLiteral("Portable Network Graphics (*.png)\nJoint Photographic Experts Group (*.jpg)\n"
                                      "Joint Photographic Experts Group (*.jpeg)\nWindows Bitmap (*.bmp)\n"
                                      "Portable Pixmap (*.ppm)\nTagged Image File Format (*.tiff)\nX11 Bitmap (*.xbm)\n"
                                      "X11 Pixmap (*.xpm)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString file = dialog.selectedFiles().first();
    if (QFileInfo(file).suffix().isEmpty()) {
        const QString filter = dialog.selectedNameFilter();
        // Takes the suffix from the chosen filter: for "Windows Bitmap (*.bmp)" the text from the
        // last point is ".bmp)", and without the bracket "logo" becomes "logo.bmp". A name that
        // already has a suffix is left alone.
        const int dot = filter.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            file += filter.mid(dot).remove(QLatin1Char(')'));
    }
    // Encoded in memory, in the format of the name's suffix, and written whole through the
    // checked writer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Lower case, so "Logo.PNG" is encoded as png. The suffix of the final name decides the
    // format, not the filter, when the two differ.
    const QByteArray format = QFileInfo(file).suffix().toLower().toLatin1();
    // This one string carries the outcome. Reading, encoding and writing run in turn, each only if
    // the step before left it empty, and the warning at the end shows what it holds.
    QString reason;
    // The stored logo is read through the picture check as every picture from a database.
    const QImage image = brv::readPictureData(m_logo, &reason);
    if (!reason.isEmpty())
        reason = QStringLiteral("логотип не прочитан: %1").arg(reason);
    else if (!image.save(&buffer, format.isEmpty() ? nullptr : format.constData()))
        reason = QStringLiteral("логотип не удалось перевести в формат этого файла");
    else
        brv::writeFileAtomically(file, bytes, &reason);
    if (!reason.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Не смогли сохранить логотип в файл:\n%1.\n%2").arg(file, brv::reasonSentence(reason)),
                             QMessageBox::Ok);
}

// Gives the page's present state as column and value pairs. The columns are walked in step with
// m_fields, so the logo's file name comes out under PictureN, and the bytes are added after it.
QList<QPair<QString, QVariant>> FirminfoWidget::requisites() const
{
    QList<QPair<QString, QVariant>> values;
    int i = 0;
    for (const char *column : kRequisiteColumns)
        values << qMakePair(QString::fromLatin1(column), QVariant(m_fields.value(i++)->text()));
    // A null variant is bound as SQL NULL, so a missing logo is stored as NULL and not as an empty
    // blob.
    values << qMakePair(QStringLiteral("PictureData"), m_logo.isEmpty() ? QVariant(QVariant::ByteArray) : QVariant(m_logo));
    return values;
}

// Reads the same columns that requisites() writes, PictureData included. It runs when the page is
// built and after each successful save, so m_firm does not lag behind the database.
void FirminfoWidget::readRequisites()
{
    QStringList columns;
    for (const char *column : kRequisiteColumns)
        columns << QLatin1String(column);
    columns << QStringLiteral("PictureData");
    m_firm.read(settingsDbPath(), columns);
}

bool FirminfoWidget::writeRequisites()
{
    QHash<QString, QString> captions;
    // Stops at the shorter list, the 23 edits, so the two logo columns get their caption
    // separately below.
    for (int i = 0; i < int(sizeof kRequisiteColumns / sizeof *kRequisiteColumns) && i < int(sizeof kRequisites / sizeof *kRequisites); ++i)
        captions.insert(QLatin1String(kRequisiteColumns[i]), QString::fromUtf8(kRequisites[i].caption));
    captions.insert(QStringLiteral("PictureN"), QStringLiteral("Логотип"));
    captions.insert(QStringLiteral("PictureData"), QStringLiteral("Логотип"));
    RowSave save;
    save.failure = QStringLiteral("Не смогли записать информацию о компании.");
    save.rows << m_firm.change(requisites(), captions, QStringLiteral("Реквизиты компании"));
    const SaveOutcome outcome = saveRows(settingsDbPath(), save, this, QStringLiteral("реквизиты компании"));
    if (!stored(outcome))
        return false; // the stored row stays as it was; the edits stay for another try
    // From here on the next change is worked out against the row as it now stands in the database.
    readRequisites();
    // Only this outcome refills the fields from the row just read; after a plain save they stay as
    // typed.
    if (outcome == SaveOutcome::TookOthers)
        showRequisites();
    return true;
}

void FirminfoWidget::showRequisites()
{
    // Silences the page, and the blocker in the loop silences each edit, so refilling the fields
    // does not count as an edit by the user.
    const QSignalBlocker blocker(this);
    int i = 0;
    for (const char *column : kRequisiteColumns) {
        if (QLineEdit *edit = m_fields.value(i++)) {
            const QSignalBlocker quiet(edit);
            edit->setText(m_firm.value(QLatin1String(column)).toString());
        }
    }
    // The bytes are taken from the same row as the name, so a later export or save does not pair
    // the new name with an old picture.
    m_logo = m_firm.value(QStringLiteral("PictureData")).toByteArray();
}

void FirminfoWidget::ApplyChanges(const bool &exit)
{
    if (!isChanged())
        return;
    // Comes before the salons are asked for changes, so that a value still in an open cell editor
    // can be counted.
    commitOpenEditor(tableView);
    // The requisites first, in a transaction of their own; a failure keeps everything pending.
    if (!writeRequisites())
        return;
    if (m_salons->hasChanges()) {
        // The queued INSERTs and DELETEs run before the UPDATEs, so a new salon's row exists
        // before its texts are written. A failure keeps the edits for another try.
        if (!stored(saveRows(settingsDbPath(), m_salons->changes(), this, QStringLiteral("список салонов"))))
            return;
        // Dropped only once the save has succeeded. The reload that follows shows the rows as
        // stored, and is spared when the dialog is closing.
        m_salons->clearEdits();
        if (!exit) {
            m_salons->load();
            m_salons->showIn(tableView);
        }
    }
    // Reached only when both parts are stored. If the salons fail after the requisites went in,
    // the page stays changed and the next Apply goes through both again.
    clearChanged();
}

// ---- delivery ----

namespace {
// The place in these lists is the table column, counted from 1: ServiceName 1, CalcCustom 2,
// CalcNM 3, CalcNI 4. The headers given to serviceSpec must follow the same order.
const QStringList kDeliveryFields{QStringLiteral("ServiceName"), QStringLiteral("CalcCustom")};
const QStringList kRiggingFields{QStringLiteral("ServiceName"), QStringLiteral("CalcCustom"), QStringLiteral("CalcNM"),
                                 QStringLiteral("CalcNI")};
} // namespace

DeliveryWidget::DeliveryWidget()
{
    setObjectName(QStringLiteral("FFirms_delivery"));
    resize(649, 498);
    QVBoxLayout *layout = buildHead(QStringLiteral(":/w_icons/Resurs/fservice4.png"), QSize(99, 76),
                                    QStringLiteral("Стоимость транспортных услуг"));
    auto *city = new QGroupBox(QStringLiteral("Доставка по городу"), this);
    auto *cityLayout = new QVBoxLayout(city);
    cityView = namedTable(QStringLiteral("cityView"), city);
    cityLayout->addWidget(cityView);
    layout->addWidget(city);
    auto *region = new QGroupBox(QStringLiteral("Доставка по области"), this);
    auto *regionLayout = new QHBoxLayout(region);
    auto *rateCaption = new QLabel(QStringLiteral("Стоимость доставки по области: "), region);
    rateCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rateCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    oblPrice = new NumberBox(QStringLiteral("Стоимость доставки по области"), NumberRange::real(0, 99.99, 2), region);
    oblPrice->setObjectName(QStringLiteral("oblPrice"));
    oblPrice->setSingleStep(1);
    regionLayout->addWidget(rateCaption);
    regionLayout->addWidget(oblPrice);
    regionLayout->addWidget(new QLabel(QStringLiteral(" (у.е. за км в одну сторону)"), region));
    layout->addWidget(region);

    // The regional rate is a row of type 1, apart from the city list of type 0, so it is read and
    // shown without the table.
    m_rate = serviceRow(1, {QStringLiteral("CalcCustom")});
    oblPrice->setValue(storedRealOr(m_rate.value(QStringLiteral("CalcCustom")), -kMostReal, kMostReal, 0));

    ReferenceTableSpec spec = serviceSpec(0, kDeliveryFields, {{1, QStringLiteral("Название")},
                                                                {2, QStringLiteral("Стоимость, у.е.")}});
    spec.editorKinds = {{2, EditorKind::Money}};
    spec.alignment = {{2, 1}};
    // An order's delivery by distance is the place just past the city deliveries.
    PositionReference delivery = orderPlaces("Dost");
    // With three city deliveries that is the fourth place; adding or deleting a city row shifts
    // it, which is why this reference is marked.
    delivery.endFollows = true;
    spec.positionReferences = {delivery};
    m_table = new ReferenceTable(spec, settingsDbPath(), this);
    m_table->load(QStringLiteral("0"));
    deleteRowAction = deleteRowActionFor(this);
    connectTable(m_table, cityView, deleteRowAction);
    // Connected after the box has got its stored value, so loading does not mark the page as
    // changed.
    connect(oblPrice, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &DeliveryWidget::setChanged);
}

DeliveryWidget::~DeliveryWidget() = default;

void DeliveryWidget::ApplyChanges(const bool &exit)
{
    if (!isChanged())
        return;
    commitOpenEditor(cityView);
    // The rate is added to the same RowSave as the table, so one call and one outcome cover both.
    RowSave save = m_table->changes(QStringLiteral("0"));
    // The rate as the spin box holds it, with a point; the stored text where that is the same number.
    const QVariant readRate = m_rate.value(QStringLiteral("CalcCustom"));
    // A stored text "12.50" with the box at 12.5 is the same number and is kept as it was; with
    // the box at 13 the box's text is written. If the row is not there, its value reads as the
    // fallback 0, so isThere() makes even a rate of 0 come from the box and not from an empty
    // value.
    const QVariant rate = storedRealOr(readRate, -kMostReal, kMostReal, 0) == oblPrice->value() && m_rate.isThere() ? readRate
                                                                                                   : QVariant(oblPrice->storedText());
    save.rows << m_rate.change({{QStringLiteral("CalcCustom"), rate}},
                               {{QStringLiteral("CalcCustom"), QStringLiteral("Стоимость доставки по области")}},
                               QStringLiteral("Доставка по области"));
    // A failure keeps the edits for another try.
    const SaveOutcome outcome = saveRows(settingsDbPath(), save, this, QStringLiteral("стоимость транспортных услуг"));
    if (!stored(outcome))
        return;
    m_table->clearEdits();
    // Read again even when closing, so that m_rate matches what has just been stored.
    m_rate = serviceRow(1, {QStringLiteral("CalcCustom")});
    if (!exit) {
        m_table->load(QStringLiteral("0"));
        m_table->showIn(cityView);
        if (outcome == SaveOutcome::TookOthers) {
            // Without the blocker, setting the box would run setChanged as if the user had typed
            // the rate.
            const QSignalBlocker quiet(oblPrice);
            oblPrice->setValue(storedRealOr(m_rate.value(QStringLiteral("CalcCustom")), -kMostReal, kMostReal, 0));
        }
    }
    clearChanged();
}

// ---- lifting ----

LiftingWidget::LiftingWidget()
{
    setObjectName(QStringLiteral("FFirms_lifting"));
    resize(465, 583);
    QVBoxLayout *layout = buildHead(QStringLiteral(":/w_icons/Resurs/fservice3.png"), QSize(141, 76),
                                    QStringLiteral("Стоимость подъема на этаж"));
    auto *box = new QGroupBox(QStringLiteral("Расчет стоимости подъема на этаж"), this);
    auto *grid = new QGridLayout(box);
    // Plain line edits, as each field takes either a number or a formula such as the one in the
    // help below.
    cust = new QLineEdit(box);
    cust->setObjectName(QStringLiteral("cust"));
    nm = new QLineEdit(box);
    nm->setObjectName(QStringLiteral("nm"));
    grid->addWidget(new QLabel(QStringLiteral("Расчет для договора:"), box), 0, 0);
    grid->addWidget(cust, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("за один этаж"), box), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Расчет для наряда:"), box), 1, 0);
    grid->addWidget(nm, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("за один этаж"), box), 1, 2);
    layout->addWidget(box);
    // The sample formula in numbers: with E at 40000, E*0.25/100 comes to 100 for one floor.
    layout->addWidget(helpLabel(
        QStringLiteral("<p>Обычно достаточно указать число, например:</p>"
                       "<p><b>10</b><br/>(подъем на один этаж стоит 10 у.е., если в Бланке проекта будет указан, к "
                       "примеру, 5-й этаж, то и стоимость составит 50 у.е.)</p>"
                       "<p>Также можно задать формулу для расчета стоимости подъема.</p>")
            + variablesHelp()
            + QStringLiteral("<p>Таким образом Вы можете задать формулу для расчета, например:</p>"
                             "<p><b>E*0.25/100</b><br/>(четверть одного процента от стоимости за этаж)</p>"
                             "<p>Стоимость в договоре и в наряде может отличаться, к примеру, Вы проводите акцию "
                             "&quot;бесплатный подъем на этаж&quot;, тем не менее в наряде будет заведенный Вами расчет "
                             "на подъем на этаж.</p>"),
        this));

    // One row of type 2 holds both formulas: CalcCustom for the contract, CalcNM for the work
    // order.
    m_row = serviceRow(2, {QStringLiteral("CalcCustom"), QStringLiteral("CalcNM")});
    cust->setText(m_row.value(QStringLiteral("CalcCustom")).toString());
    nm->setText(m_row.value(QStringLiteral("CalcNM")).toString());
    connect(cust, &QLineEdit::textChanged, this, &LiftingWidget::setChanged);
    connect(nm, &QLineEdit::textChanged, this, &LiftingWidget::setChanged);
}

// The argument has no name because it makes no difference here: there is no table whose reload
// could be spared.
void LiftingWidget::ApplyChanges(const bool &)
{
    if (!isChanged())
        return;
    RowSave save;
    save.rows << m_row.change({{QStringLiteral("CalcCustom"), cust->text()}, {QStringLiteral("CalcNM"), nm->text()}},
                              {{QStringLiteral("CalcCustom"), QStringLiteral("Расчет для договора")},
                               {QStringLiteral("CalcNM"), QStringLiteral("Расчет для наряда")}},
                              QStringLiteral("Подъем на этаж"));
    const SaveOutcome outcome = saveRows(settingsDbPath(), save, this, QStringLiteral("стоимость подъема на этаж"));
    if (!stored(outcome))
        return;
    // The row is read again after each save; the edits are refilled from it only if the outcome
    // was TookOthers.
    m_row = serviceRow(2, {QStringLiteral("CalcCustom"), QStringLiteral("CalcNM")});
    if (outcome == SaveOutcome::TookOthers) {
        const QSignalBlocker quietCust(cust), quietNm(nm);
        cust->setText(m_row.value(QStringLiteral("CalcCustom")).toString());
        nm->setText(m_row.value(QStringLiteral("CalcNM")).toString());
    }
    clearChanged();
}

// ---- installation ----

RiggingWidget::RiggingWidget()
{
    setObjectName(QStringLiteral("FFirms_rigging"));
    resize(550, 472);
    QVBoxLayout *layout = buildHead(QStringLiteral(":/w_icons/Resurs/fservice2.png"), QSize(81, 76),
                                    QStringLiteral("Стоимость изготовления и монтажа"));
    auto *box = new QGroupBox(QStringLiteral("Расчет стоимости изготовления и монтажа"), this);
    auto *boxLayout = new QVBoxLayout(box);
    rigingView = namedTable(QStringLiteral("rigingView"), box);
    // Set after namedTable, which turns it off: here the last of the formula columns takes the
    // remaining width.
    rigingView->horizontalHeader()->setStretchLastSection(true);
    boxLayout->addWidget(rigingView);
    layout->addWidget(box);
    // With A 1000, B 200, C 300 and D 500 the two samples give 2000*7/100 = 140 and 1500*5/100 =
    // 75.
    layout->addWidget(helpLabel(
        QStringLiteral("<p>Необходимо задать формулу для расчета стоимости монтажа, стоимости изготовления (для наряда) и "
                       "стоимости монтажа (для наряда), которая также может отличаться от стоимости указанной в договоре и "
                       "в &quot;Приложении №1&quot; (Заказ-счет) в связи с акциями и прочими условиями, например, сборка "
                       "не нужна клиенту, а контрольная сборка тем не менее проводится в цеху</p>")
            + variablesHelp()
            + QStringLiteral("<p>Таким образом Вы можете задать формулу для расчета, например:</p>"
                             "<p><b>E*7/100</b><br/>(семь процентов от всей стоимости)<br/><b>(A+B+C)*5/100</b><br/>"
                             "(пять процентов без учета цены техники)</p>"),
        this));

    // No editor kinds are set, unlike the Money column of the deliveries: these cells hold
    // formulas as text. Columns 2 to 4 are CalcCustom, CalcNM and CalcNI.
    ReferenceTableSpec spec = serviceSpec(3, kRiggingFields, {{1, QStringLiteral("Название")},
                                                               {2, QStringLiteral("Стоимость")},
                                                               {3, QStringLiteral("Наряд на изготовление")},
                                                               {4, QStringLiteral("Наряд на установку")}});
    // Orders name an installation by its place in this list, through Sborka. Nothing follows the
    // end of the list here, so endFollows is left alone.
    spec.positionReferences = {orderPlaces("Sborka")};
    m_table = new ReferenceTable(spec, settingsDbPath(), this);
    m_table->load(QStringLiteral("3"));
    deleteRowAction = deleteRowActionFor(this);
    connectTable(m_table, rigingView, deleteRowAction);
}

RiggingWidget::~RiggingWidget() = default;

void RiggingWidget::ApplyChanges(const bool &exit)
{
    if (!isChanged())
        return;
    commitOpenEditor(rigingView);
    // The page can be marked while the model holds no change. The mark is then cleared without a
    // save, which lets the dialog turn Apply off.
    if (!m_table->model()->hasChanges(false)) {
        clearChanged();
        return;
    }
    if (!stored(saveRows(settingsDbPath(), m_table->changes(QStringLiteral("3")), this,
                         QStringLiteral("стоимость изготовления и монтажа"))))
        return; // the edits stay for another try
    // The stored edits are dropped before the reload, so they are not queued again for the next
    // Apply.
    m_table->clearEdits();
    if (!exit) {
        m_table->load(QStringLiteral("3"));
        m_table->showIn(rigingView);
    }
    clearChanged();
}

} // namespace brv
