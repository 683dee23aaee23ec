/*
 * Builds the search dialog in code and runs a resumable search over a table model. Construction
 * makes the widgets, lists the titled columns and loads the pattern history; startFind then takes
 * the typed pattern and has findFromRow walk the rows, with matches testing the fields. The member
 * row is the shared position: a search starts there and leaves it behind the hit or at the end of
 * the table. Hits go out through selectIndex, and closeEvent writes the history back.
 */
#include "tablekit/ffinddialog.h"

#include "database/data/globals.h"
#include "database/data/program.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

FFindDialog::FFindDialog(QAbstractItemModel *m, const int &column, const int &startRow)
    : QDialog(nullptr), model(m), row(startRow)
{
    buildForm();

    const int count = model ? model->columnCount() : 0;
    bool selected = false;
    for (int i = 0; i < count; ++i) {
        const QString title = model->headerData(i, Qt::Horizontal, Qt::EditRole).toString();
        // Untitled columns are left out, so a position in headers can differ from the model
        // column, and columns keeps the mapping. With column 0 untitled and 1 and 2 titled,
        // columns is {1, 2} and list position 1 means model column 2.
        if (title.isEmpty())
            continue;
        headers->addItem(title);
        columns.append(i);
        if (!selected && i == column) {
            headers->setCurrentIndex(headers->count() - 1);
            selected = true;
        }
    }
    // This entry comes last and has no counterpart in columns; findFromRow recognises it by its
    // position. It is also preselected when the requested column is untitled or out of range.
    headers->addItem(QStringLiteral("[Искать во всех полях]"));
    if (!selected)
        headers->setCurrentIndex(headers->count() - 1);

    const QStringList history = brv::findHistory();
    findValues->addItems(history);
    historyCount = history.size();
    // Called by hand because the signal that normally triggers it is connected only below, after
    // the history may have filled the edit field.
    enableFindButton();

    // Escape rejects the dialog, which only hides it; the extra close() sends the close event in
    // which the history is saved.
    connect(this, &QDialog::rejected, this, &QWidget::close);
    connect(findValues, &QComboBox::editTextChanged, this, &FFindDialog::enableFindButton);
    connect(Close, &QPushButton::clicked, this, &QWidget::close);
    connect(findNext, &QPushButton::clicked, this, &FFindDialog::startFind);
}

FFindDialog::~FFindDialog() = default;

void FFindDialog::buildForm()
{
    const bool editor = brv::currentProgram() == brv::Program::Editor;
    setObjectName(QStringLiteral("FFindDialog"));
    setWindowTitle(QStringLiteral("Поиск"));
    if (editor)
        setWindowIcon(QIcon(QStringLiteral(":/Tables/Resurs/Table/find.png")));
    resize(550, 160);

    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *buttons = new QVBoxLayout;
    outer->addLayout(left);
    outer->addLayout(buttons);

    auto *patternLine = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Образец:"), this);
    label->setObjectName(QStringLiteral("label"));
    findValues = new QComboBox(this);
    findValues->setObjectName(QStringLiteral("findValues"));
    findValues->setEditable(true);
    findValues->setDuplicatesEnabled(false);
    findValues->setInsertPolicy(QComboBox::NoInsert); // patterns are added by the search itself
    findValues->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    patternLine->addWidget(label);
    patternLine->addWidget(findValues, 1);
    left->addLayout(patternLine);
    left->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *grid = new QGridLayout;
    auto *label2 = new QLabel(QStringLiteral("Поиск в:"), this);
    label2->setObjectName(editor ? QStringLiteral("label2") : QStringLiteral("label_2"));
    headers = new QComboBox(this);
    headers->setObjectName(QStringLiteral("headers"));
    auto *label3 = new QLabel(QStringLiteral("Совпадение:"), this);
    label3->setObjectName(editor ? QStringLiteral("label3") : QStringLiteral("label_3"));
    contains = new QComboBox(this);
    contains->setObjectName(QStringLiteral("contains"));
    contains->addItems({QStringLiteral("С любой частью поля"), QStringLiteral("Поле целиком"),
                        QStringLiteral("С началом поля")});
    caseSensitive = new QCheckBox(QStringLiteral("С учетом регистра"), this);
    caseSensitive->setObjectName(QStringLiteral("caseSensitive"));
    grid->addWidget(label2, 0, 0);
    grid->addWidget(headers, 0, 1);
    grid->addWidget(label3, 1, 0);
    grid->addWidget(contains, 1, 1);
    grid->addWidget(caseSensitive, 2, 0, 1, 2);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    left->addLayout(grid);

    findNext = new QPushButton(QStringLiteral("Найти далее"), this);
    findNext->setObjectName(QStringLiteral("findNext"));
    findNext->setEnabled(false);
    findNext->setDefault(true);
    Close = new QPushButton(QStringLiteral("Закрыть"), this);
    Close->setObjectName(QStringLiteral("Close"));
    buttons->addWidget(findNext);
    buttons->addWidget(Close);
    buttons->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void FFindDialog::enableFindButton()
{
    findNext->setEnabled(!findValues->currentText().isEmpty());
}

bool FFindDialog::matches(const QString &text, const QString &pattern) const
{
    const Qt::CaseSensitivity cs = caseSensitive->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The index follows the order in which buildForm adds the entries: 0 any part, 1 whole field,
    // 2 start of field. Reordering them there means changing this switch.
    switch (contains->currentIndex()) {
    case 0:
        return text.contains(pattern, cs);
    case 1:
        return text.compare(pattern, cs) == 0;
    default:
        return text.startsWith(pattern, cs);
    }
}

// Searches from row to the end, left to right within a row, and stops at the first hit. On failure
// row stays past the last row, so another search without a restart fails at once unless rows were
// added.
bool FFindDialog::findFromRow(const QString &pattern)
{
    const int rows = model->rowCount();
    const bool allFields = headers->currentIndex() == headers->count() - 1;
    const int columnCount = model->columnCount();
    for (int r = qMax(row, 0); r < rows; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            if (!allFields && c != columns.value(headers->currentIndex(), -1))
                continue;
            const QModelIndex index = model->index(r, c);
            if (matches(model->data(index, Qt::EditRole).toString(), pattern)) {
                // Resuming at the next row gives at most one hit per row in a pass: a match in row
                // 4 sets row to 5, and further matching fields of row 4 are passed over.
                row = r + 1;
                emit selectIndex(index);
                return true;
            }
        }
    }
    row = rows;
    return false;
}

void FFindDialog::startFind()
{
    for (;;) {
        const QString pattern = findValues->currentText();
        // The combo box inserts nothing itself, so duplicates are checked here. The comparison is
        // exact, case included: "Bolt" and "bolt" become two entries.
        if (findValues->findText(pattern, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
            findValues->addItem(pattern);
            findValues->setCurrentIndex(findValues->count() - 1);
        }
        if (findFromRow(pattern))
            return;
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Поиск"),
            QStringLiteral("Образец для поиска '%1' не найден.\nНачать с начала?").arg(pattern),
            QMessageBox::Ok | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        // OK rewinds and repeats the loop, rereading the pattern; if the whole table has no match,
        // the question comes back until Cancel.
        row = 0;
    }
}

void FFindDialog::closeEvent(QCloseEvent *event)
{
    // The patterns added during this run head the history, newest first; the patterns the
    // history already had follow in their order, so opening and closing keeps it as it was.
    QStringList history;
    // With A and B from the history and C, then D added, this loop yields D, C and the next one A,
    // B.
    for (int i = findValues->count() - 1; i >= historyCount; --i)
        history << findValues->itemText(i);
    for (int i = 0; i < historyCount && i < findValues->count(); ++i)
        history << findValues->itemText(i);
    brv::setFindHistory(history);
    event->accept();
    QDialog::closeEvent(event);
}
