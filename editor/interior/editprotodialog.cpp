/*
 * Opens a parameter editor for one placed prototype piece and rebuilds the piece from what was
 * entered. The constructor reads the piece's marker and stored string, looks the prototype up in
 * the registry and fills a hash of values by ParID; a refused step returns before any widget is
 * made and leaves the caller's flag untouched. The widgets report to the slots, which read the
 * ParID from their sender and overwrite that entry. Accepting closes the window, checks that the
 * piece still exists and hands the hash to rebuildPrototypeObject().
 */
#include "editor/interior/editprotodialog.h"
#include "common/picturefile.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectqueries.h"
#include "editor/core/objectlayout.h"
#include "editor/core/protoregistry.h"
#include "editor/interior/protoparameterwidgets.h"
#include "editor/interior/protoplacement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace protodialogs;

namespace {

const QStringList SizeNames = {QStringLiteral("S"), QStringLiteral("G"), QStringLiteral("H"),
                               QStringLiteral("HType"), QStringLiteral("HT")};

// The slots read the property "ParID" from their sender. If this string and the slots stopped
// agreeing, property() would give an invalid value, toInt() would turn it into 0, and every entry
// would land under key 0.
const RowStyle Style{"ParID", 45, 22, 120, 0};

} // namespace

// WA_DeleteOnClose is already set when this runs, so close() queues a deletion. The object is
// still alive when the constructor returns, and the caller can delete it itself.
bool EditProtoDialog::refuse(const QString &text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
    close();
    return false;
}

EditProtoDialog::EditProtoDialog(const TDF_Label &objectLabel, bool *ok)
    : QScrollArea(nullptr), object(objectLabel), m_data(objectLabel.IsNull() ? nullptr : objectLabel.Data()),
      m_name(::objectName(objectLabel))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    double mode = 0.0;
    if (!prototypeMarkerValue(object, &mode)) {
        refuse(QStringLiteral("Выбранный объект не является прототипом."));
        return;
    }
    rebuildMode = int(mode);
    QString text;
    if (!textAt(object, {ObjectPath::Attributes, ObjectPath::PrototypeData, 0}, &text)) {
        refuse(QStringLiteral("Отсутствуют данные о параметрах объекта."));
        return;
    }
    // Element 1 is the prototype's number, and ParID and value pairs follow. For "x 12 3 450 7 1"
    // protoId is 12 and values becomes {3: 450, 7: 1}. A last ParID without a value is dropped,
    // and a repeated ParID keeps its last value.
    const QStringList items = text.split(QLatin1Char(' '));
    if (items.size() < 2) {
        refuse(QStringLiteral("Неверные параметры объекта."));
        return;
    }
    protoId = items[1].toInt();
    // Checked before value() below, which would quietly return a default ProtoInfo for an unknown
    // number.
    if (!protoInfos().contains(protoId)) {
        refuse(QStringLiteral("Параметрический объект с номером %1 в текущей библиотеке\nпрототипов отсутствует.")
                   .arg(protoId));
        return;
    }
    const ProtoInfo info = protoInfos().value(protoId);
    macroName = info.protoOMacro;
    libraryFile = info.libraryFile;
    for (int i = 2; i + 1 < items.size(); i += 2)
        values.insert(items[i].toInt(), items[i + 1].toDouble());
    parameters = protoParameters(protoId);
    parameterCount = protoParameterCount(protoId);
    if (!parameters || parameterCount <= 0) {
        refuse(QStringLiteral("У объекта нет параметров для редактирования."));
        return;
    }

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->setContentsMargins(2, 2, 2, 2);
    auto *next = new QPushButton(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/doc_apply.png")), QStringLiteral("Далее"));
    auto *cancel = new QPushButton(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/doc-close.png")), QStringLiteral("Отмена"));
    auto *attributes = new QToolButton;
    attributes->setObjectName(QStringLiteral("attributesButton"));
    attributes->setIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/colors.png")));
    attributes->setIconSize(QSize(20, 20));
    attributes->setCheckable(true);
    attributes->setToolTip(QStringLiteral("Нажмите для показа/скрытия атрибутов"));
    connect(next, &QPushButton::clicked, this, &EditProtoDialog::execandquit);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(attributes, &QToolButton::clicked, this, &EditProtoDialog::displayAttribs);
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    buttons->addWidget(attributes);

    ParameterGrid size{newGrid()}, construction{newGrid()}, group{newGrid()};
    for (int i = 0; i < parameterCount; ++i) {
        const ProtoParameter &p = parameters[i];
        if (p.ParPromt.isEmpty())
            continue;
        // The piece's stored value wins over the prototype's default. A parameter skipped above
        // for its empty prompt gets no row, but its stored pair stays in values and still reaches
        // the rebuild.
        const QVariant current = values.value(p.ParID, p.value);
        // The size names are tested first, so a size name that is also a group parameter stays on
        // the size tab.
        ParameterGrid &grid = SizeNames.contains(p.ParName) ? size
                              : groupParameterNames().contains(p.ParName) ? group
                                                                          : construction;
        addParameterRow(grid, p, current, p.ParID, Style, this);
    }

    auto *column = new QVBoxLayout;
    column->setSpacing(5);
    column->setContentsMargins(2, 2, 2, 2);
    if (size.rows || group.rows) {
        auto *tabs = new QTabWidget;
        const struct { ParameterGrid *grid; const char *title; } pages[] = {
            {&size, "Габарит"}, {&construction, "Конструктив"}, {&group, "Групповые"}};
        for (const auto &page : pages) {
            if (!page.grid->rows) {
                // A layout without rows never gets a parent widget, so nothing else would delete
                // it.
                delete page.grid->layout;
                continue;
            }
            page.grid->layout->setRowStretch(page.grid->rows, 1);
            auto *widget = new QWidget;
            widget->setLayout(page.grid->layout);
            tabs->addTab(widget, QString::fromUtf8(page.title));
        }
        column->addWidget(tabs);
    } else {
        delete size.layout;
        delete group.layout;
        column->addLayout(construction.layout);
    }
    column->addLayout(buttons);

    // displayAttribs() relies on this order: the column is item 0 and the picture, if there is
    // one, is item 1.
    m_outer = new QHBoxLayout;
    m_outer->addLayout(column);
    if (!info.protoPic.isEmpty()) {
        const QImage image = brv::readPicture(QFileInfo(libraryFile).path() + QLatin1Char('/') + info.protoPic);
        if (!image.isNull()) {
            auto *picture = new QLabel;
            picture->setObjectName(QStringLiteral("protoPicture"));
            picture->setPixmap(QPixmap::fromImage(image));
            m_outer->addWidget(picture, 0, Qt::AlignTop);
        }
    }
    auto *content = new QWidget;
    content->setLayout(m_outer);
    content->resize(content->sizeHint());
    setWidget(content);
    fitToScreen(this);
    setWindowFlags(Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(QIcon(QStringLiteral(":/Didid/Resurs/Didid/editmebobject.png")));
    setWindowTitle(info.protoName);
    *ok = true;
}

void EditProtoDialog::doubleChanged()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    double value = 0.0;
    // An entry that is not accepted leaves the previous value in the hash.
    if (edit && acceptRealEntry(edit, &value))
        values.insert(edit->property("ParID").toInt(), value);
}

void EditProtoDialog::intChanged()
{
    if (auto *spin = qobject_cast<QSpinBox *>(sender()))
        values.insert(spin->property("ParID").toInt(), spin->value());
}

void EditProtoDialog::YesNoChanged(bool checked)
{
    values.insert(sender()->property("ParID").toInt(), checked ? 1 : 0);
}

void EditProtoDialog::changeValueList(int index)
{
    values.insert(sender()->property("ParID").toInt(),
                  valueListValue(sender()->property("ValuesID").toInt(), index));
}

void EditProtoDialog::execandquit()
{
    // The deletion queued by close() waits for the event loop, so the members used below still
    // exist.
    close();
    // The window does not block a macro: a later step may have erased the piece or closed
    // its document. Then nothing is rebuilt, rather than a new piece beside nothing.
    MacroAnalizer *facade = macroAnalizer();
    const TDF_Label root = facade ? facade->rootLabel() : TDF_Label();
    // The data handle is compared first, so isObjectLabel() is asked only about a label that
    // belongs to the facade's present document.
    if (root.IsNull() || root.Data() != m_data || !isObjectLabel(object)) {
        if (facade)
            facade->appendHistory(QStringLiteral("Объект %1 удалён: параметры прототипа не применены.").arg(m_name));
        return;
    }
    rebuildPrototypeObject(object, protoId, values, rebuildMode);
}

void EditProtoDialog::displayAttribs(bool show)
{
    QWidget *content = widget();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (show) {
        // The picture is taken out and added again after the materials box, which keeps it
        // rightmost. takeAt() passes ownership of the item to this function until addItem() gives
        // it back.
        QLayoutItem *picture = m_outer->count() > 1 ? m_outer->takeAt(1) : nullptr;
        m_materials = newSceneMaterialsBox();
        const QSize old = content->size();
        // Content of 300 by 400 becomes 500 by 500. Hiding takes back the 200 of width but not the
        // added height, which leaves 300 by 500.
        content->setFixedSize(old.width() + 200, qMax(500, old.height()));
        m_outer->addWidget(m_materials);
        if (picture)
            m_outer->addItem(picture);
        fitToScreen(this);
        return;
    }
    if (!m_materials)
        return;
    m_outer->removeWidget(m_materials);
    delete m_materials;
    // Cleared so that a second hide returns early instead of deleting the box again.
    m_materials = nullptr;
    content->setFixedWidth(content->width() - 200);
    // The window gets 5 pixels beyond the content, or 20 when the content comes within 99 pixels
    // of the available screen height. Content 300 wide and 500 high on a screen of 1040 gives a
    // width of 305.
    setFixedWidth(content->width() + (content->height() < screen.height() - 99 ? 5 : 20));
}
