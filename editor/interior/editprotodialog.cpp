#include "editor/interior/editprotodialog.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/objectlayout.h"
#include "editor/core/protoregistry.h"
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

#include <climits>

namespace {

const QStringList SizeNames = {QStringLiteral("S"), QStringLiteral("G"), QStringLiteral("H"),
                               QStringLiteral("HType"), QStringLiteral("HT")};

// A grid with its own row counter.
struct ParameterGrid
{
    QGridLayout *layout = nullptr;
    int rows = 0;
};

QGridLayout *newGrid()
{
    auto *grid = new QGridLayout;
    grid->setSpacing(5);
    grid->setContentsMargins(2, 2, 2, 2);
    return grid;
}

QRect availableScreen()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

bool EditProtoDialog::refuse(const QString &text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
    close();
    return false;
}

EditProtoDialog::EditProtoDialog(const TDF_Label &objectLabel, bool *ok) : QScrollArea(nullptr), object(objectLabel)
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
    const QStringList items = text.split(QLatin1Char(' '));
    if (items.size() < 2) {
        refuse(QStringLiteral("Неверные параметры объекта."));
        return;
    }
    protoId = items[1].toInt();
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
        const QVariant current = values.value(p.ParID, p.value);
        ParameterGrid &grid = SizeNames.contains(p.ParName) ? size
                              : groupParameterNames().contains(p.ParName) ? group
                                                                          : construction;
        if (p.ParType == 1) {
            auto *edit = new QLineEdit(QString::number(current.toDouble(), 'g', 15));
            edit->setAlignment(Qt::AlignRight);
            edit->setMaximumWidth(45);
            edit->setMaximumHeight(22);
            edit->setProperty("ParPromt", p.ParPromt);
            edit->setProperty("ParID", p.ParID);
            edit->setProperty("DefValue", current.toDouble());
            edit->setProperty("MinValue", p.MinValue);
            edit->setProperty("MaxValue", p.MaxValue);
            connect(edit, &QLineEdit::editingFinished, this, &EditProtoDialog::doubleChanged);
            grid.layout->addWidget(new QLabel(p.ParPromt), grid.rows, 0);
            grid.layout->addWidget(edit, grid.rows++, 1, Qt::AlignRight);
        } else if (p.ParType == 2) {
            auto *spin = new QSpinBox;
            spin->setMaximumHeight(22);
            // Without limits an integer is not held in the spin box's own 0..99.
            spin->setRange(p.MinValue.isEmpty() ? INT_MIN : p.MinValue.toInt(),
                           p.MaxValue.isEmpty() ? INT_MAX : p.MaxValue.toInt());
            spin->setValue(current.toInt());
            spin->setProperty("ParID", p.ParID);
            connect(spin, &QSpinBox::editingFinished, this, &EditProtoDialog::intChanged);
            grid.layout->addWidget(new QLabel(p.ParPromt), grid.rows, 0);
            grid.layout->addWidget(spin, grid.rows++, 1, Qt::AlignRight);
        } else if (p.ParType == 3) {
            auto *check = new QCheckBox(p.ParPromt);
            check->setChecked(prototypeValueText(current) != QLatin1String("0"));
            check->setProperty("ParID", p.ParID);
            connect(check, &QCheckBox::clicked, this, &EditProtoDialog::YesNoChanged);
            grid.layout->addWidget(check, grid.rows++, 0, 1, 2);
        } else if (p.ParType == 4 || p.ParType < 0) {
            const int list = valueListKey(p);
            QStringListModel *model = valueListModel(list);
            if (!model)
                continue;
            auto *combo = new QComboBox;
            combo->setFixedSize(120, 22);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setProperty("ParID", p.ParID);
            combo->setProperty("ValuesID", list);
            combo->setModel(model);
            combo->setCurrentIndex(valueListIndex(list, current.toInt()));
            if (valueListWidth(list) > 120)
                combo->view()->setFixedWidth(valueListWidth(list));
            connect(combo, QOverload<int>::of(&QComboBox::activated), this, &EditProtoDialog::changeValueList);
            auto *row = new QHBoxLayout;
            row->setSpacing(0);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(new QLabel(p.ParPromt));
            row->addWidget(combo);
            grid.layout->addLayout(row, grid.rows++, 0, 1, 2);
        }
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

    m_outer = new QHBoxLayout;
    m_outer->addLayout(column);
    if (!info.protoPic.isEmpty()) {
        const QImage image(QFileInfo(libraryFile).path() + QLatin1Char('/') + info.protoPic);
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
    fitToScreen();
    setWindowFlags(Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(QIcon(QStringLiteral(":/Didid/Resurs/Didid/editmebobject.png")));
    setWindowTitle(info.protoName);
    *ok = true;
}

void EditProtoDialog::fitToScreen()
{
    const QSize content = widget()->size();
    const QRect screen = availableScreen();
    const int W = screen.width(), H = screen.height();
    if (content.height() < H - 99)
        setFixedSize(content.width() + 5, content.height() + 5);
    else
        setFixedSize(content.width() + 20, H - 100);
    move((W - width()) / 2 - 5, (H - height()) / 2 - 20);
}

void EditProtoDialog::doubleChanged()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    const QString prompt = edit->property("ParPromt").toString();
    const QString minimum = edit->property("MinValue").toString();
    const QString maximum = edit->property("MaxValue").toString();
    const QVariant previous = edit->property("DefValue");
    const QString previousText = previous.type() == QVariant::Double ? QString::number(previous.toDouble(), 'g', 15)
                                                                     : previous.toString();
    // Leaving the field unchanged (also when a message box takes the focus) records nothing.
    if (edit->text() == previousText)
        return;
    bool number = false;
    const double value = QLocale::c().toDouble(edit->text(), &number);
    QString problem;
    if (!number)
        problem = QStringLiteral("Введено некорректное значение параметра [%1].\nДопускаются только числа.").arg(prompt);
    else if (!minimum.isEmpty() && minimum.toDouble() > value)
        problem = QStringLiteral("Введено некорректное значение параметра [%1].\n[%1] не может быть меньше [%2].\n"
                                 "Для изменения нижнего предела используйте\nБазу прототипов.")
                      .arg(prompt, minimum);
    else if (!maximum.isEmpty() && maximum.toDouble() < value)
        problem = QStringLiteral("Введено некорректное значение параметра [%1].\n[%1] не может быть больше [%2].\n"
                                 "Для изменения верхнего предела используйте\nБазу прототипов.")
                      .arg(prompt, maximum);
    if (!problem.isEmpty()) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Данные пользователя"), problem);
        box.addButton(QStringLiteral("Исправить"), QMessageBox::AcceptRole);
        // The text goes back before the box, so that losing the focus to it finds the
        // last accepted value and asks no second time.
        edit->setText(previousText);
        box.exec();
        return;
    }
    edit->setProperty("DefValue", edit->text());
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
    close();
    rebuildPrototypeObject(object, protoId, values, rebuildMode);
}

void EditProtoDialog::displayAttribs(bool show)
{
    QWidget *content = widget();
    const QRect screen = availableScreen();
    if (show) {
        QLayoutItem *picture = m_outer->count() > 1 ? m_outer->takeAt(1) : nullptr;
        m_materials = new QGroupBox(QStringLiteral("Материалы сцены"));
        m_materials->setObjectName(QStringLiteral("sceneMaterials"));
        m_materials->setLayout(new QGridLayout);
        const QSize old = content->size();
        content->setFixedSize(old.width() + 200, qMax(500, old.height()));
        m_outer->addWidget(m_materials);
        if (picture)
            m_outer->addItem(picture);
        fitToScreen();
        return;
    }
    if (!m_materials)
        return;
    m_outer->removeWidget(m_materials);
    delete m_materials;
    m_materials = nullptr;
    content->setFixedWidth(content->width() - 200);
    setFixedWidth(content->width() + (content->height() < screen.height() - 99 ? 5 : 20));
}
