/*
 * Edits the prototypes of one library: a list on top and, below it, one of six detail tables for
 * the current prototype. Button clicks choose the table kind, and detailSpec turns that kind into
 * a table description from which loadSomeTable builds a fresh table object. Moving to another
 * prototype or kind first saves the table being left, under the key held in m_protoId. Testing,
 * copying and deleting store pending edits first, because they work on the database. Closing goes
 * through closeEvent, which offers to save what is left.
 */
#include "database/prototypes/fprotoguide.h"
#include "tablekit/windowfit.h"
#include "common/childprograms.h"
#include "common/ownerlock.h"
#include "database/prototypes/fprotoconstants.h"
#include "database/prototypes/fprotopargroups.h"

#include "database/app/formwidgets.h"
#include "database/app/fusermodule.h"
#include "database/app/referencedialog.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/prototypecopy.h"
#include "database/data/queryhelpers.h"
#include "database/data/settingsaccess.h"
#include "database/data/textutils.h"
#include "database/prototypes/editorrun.h"
#include "database/app/formplacement.h"
#include "database/prototypes/ftestproto.h"
#include "database/reports/pictures.h"
#include "tablekit/ffinddialog.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Part rows hold ten processing fields, CB1 to CB10. Columns 0 and 1 are the key and the prototype
// and the eighteen other part fields fill 2 to 19, so CB1 lands on 20. A field added to the Parts
// list before CB1 moves this number.
const int kProcessingColumns = 10;
const int kFirstProcessingColumn = 20;

// A checkable button.
QPushButton *switchButton(const QString &name, const QString &text, QWidget *parent)
{
    QPushButton *b = brv::namedButton(name, text, parent);
    b->setCheckable(true);
    return b;
}

// Both ends are included: range(2, 5) gives 2, 3, 4 and 5. A start above the end gives an empty
// set.
QSet<int> range(int from, int to)
{
    QSet<int> set;
    for (int c = from; c <= to; ++c)
        set.insert(c);
    return set;
}

// Numbers the captions upwards from the first column: a start of 2 with three texts labels columns
// 2, 3 and 4. The texts must therefore stand in the same order as the update fields.
QHash<int, QString> headersFrom(int first, const QStringList &texts)
{
    QHash<int, QString> headers;
    for (int i = 0; i < texts.size(); ++i)
        headers.insert(first + i, texts.at(i));
    return headers;
}

const QString kShown = QStringLiteral("Oтобр.");
const QString kParamMaterial = QStringLiteral("Пар.материал");
const QString kFixedMaterial = QStringLiteral("Материал(ID)");

// The columns of a detail table as its statement selects them: the key, the prototype, then
// what a row's UPDATE sets, in that order. Those the form works with by themselves are named.
enum ParamColumn { ParamSort = 2, ParamName, ParamPrompt, ParamType, ParamDefault, ParamMin, ParamMax };
// The size type table starts with the same fields as the part table, so these two numbers serve
// both.
enum PartColumn { PartParamMaterial = 5, PartFixedMaterial };
// Fittings have no name column, which puts their material pair one column further left than in the
// part table: 4 and 5 instead of 5 and 6.
enum FittingColumn { FittingParamMaterial = 4, FittingFixedMaterial, FittingUnits };

// What each table kind of the detail table is: its table, key, order and columns.
brv::ReferenceTableSpec detailSpec(int kind)
{
    // Column numbers in each case follow from the position in updateFields: the first field is
    // column 2, the next 3, and so on. Inserting a field in the middle shifts the headers, editor
    // kinds, the enums above and the literal numbers in setDetailItems along with it.
    brv::ReferenceTableSpec spec;
    QString order;
    switch (kind) {
    case FProtoGuide::Params:
        spec.table = QStringLiteral("ProtoPar");
        spec.keyField = QStringLiteral("ParID");
        order = QStringLiteral("ParSort");
        spec.updateFields = QStringList{QStringLiteral("ParSort"), QStringLiteral("ParName"), QStringLiteral("ParPromt"),
                                        QStringLiteral("ParType"), QStringLiteral("DefValue"), QStringLiteral("MinValue"),
                                        QStringLiteral("MaxValue")};
        spec.headers = headersFrom(ParamSort, {QStringLiteral("№"), QStringLiteral("Имя"), QStringLiteral("Запрос"),
                                               QStringLiteral("Тип"), QStringLiteral("Умолч."), QStringLiteral("Мин."),
                                               QStringLiteral("Мах.")});
        spec.editableColumns = range(ParamSort, ParamMax);
        spec.editorKinds = {{ParamSort, EditorKind::Integer}, {ParamType, EditorKind::Choice}};
        spec.nameColumn = ParamName;
        break;
    case FProtoGuide::Expressions:
        spec.table = QStringLiteral("ProtoExpress");
        spec.keyField = QStringLiteral("ExpressID");
        order = QStringLiteral("ExpSort");
        spec.updateFields = QStringList{QStringLiteral("ExpSort"), QStringLiteral("Code"), QStringLiteral("Formula"),
                                        QStringLiteral("Comment")};
        spec.headers = headersFrom(2, {QStringLiteral("№"), QStringLiteral("Код"), QStringLiteral("Формула"),
                                       QStringLiteral("Комментарий")});
        spec.editableColumns = range(2, 5);
        spec.editorKinds = {{2, EditorKind::Integer}};
        break;
    case FProtoGuide::Parts: {
        spec.table = QStringLiteral("ProtoDet");
        spec.keyField = QStringLiteral("ProtoDetID");
        order = QStringLiteral("SortD");
        spec.updateFields = QStringList{QStringLiteral("SortD"), QStringLiteral("DCh"), QStringLiteral("DetName"),
                                        QStringLiteral("PMatID"), QStringLiteral("RMatID"), QStringLiteral("XD"),
                                        QStringLiteral("YD"), QStringLiteral("ZD"), QStringLiteral("SpD"),
                                        QStringLiteral("KrCode"), QStringLiteral("LKr"), QStringLiteral("LBk"),
                                        QStringLiteral("DCnt"), QStringLiteral("XZ"), QStringLiteral("YZ"),
                                        QStringLiteral("ZZ"), QStringLiteral("SpZ"), QStringLiteral("ZCnt")};
        // All ten fields are selected and saved even when fewer processing types exist; the
        // surplus ones are just hidden. That keeps the column numbers fixed whatever the number of
        // types.
        for (int n = 1; n <= kProcessingColumns; ++n)
            spec.updateFields << QStringLiteral("CB%1").arg(n);
        spec.headers = headersFrom(2, {QStringLiteral("№"), kShown, QStringLiteral("Наименование"), kParamMaterial,
                                       kFixedMaterial, QStringLiteral("Xд"), QStringLiteral("Yд"), QStringLiteral("Zд"),
                                       QStringLiteral("НШд"), QStringLiteral("К.кр"), QStringLiteral("Дл.кр."),
                                       QStringLiteral("Дл.б.кр."), QStringLiteral("Кол.д."), QStringLiteral("Xз"),
                                       QStringLiteral("Yз"), QStringLiteral("Zз"), QStringLiteral("НШз"),
                                       QStringLiteral("Кол.з")});
        spec.editableColumns = range(2, 19);
        // The literal columns are SpD (10), KrCode (11) and SpZ (18). Their choice lists are
        // filled later, in setDetailItems, under the same numbers.
        spec.editorKinds = {{2, EditorKind::Integer}, {3, EditorKind::Check}, {PartParamMaterial, EditorKind::Choice}, {PartFixedMaterial, EditorKind::ChoiceOrText}, {10, EditorKind::Choice}, {11, EditorKind::Choice}, {18, EditorKind::Choice}};
        // The processing types lie on CB1..CB10 in their order; columns without a type are hidden.
        const QList<IdName> types = brv::processingTypeItems();
        // With three types, columns 20 to 22 become editable choices titled with the type names,
        // and 23 to 29 are hidden. Types beyond the tenth get no column.
        for (int n = 0; n < kProcessingColumns; ++n) {
            const int column = kFirstProcessingColumn + n;
            if (n < types.size()) {
                spec.editableColumns.insert(column);
                spec.editorKinds.insert(column, EditorKind::Choice);
                spec.headers.insert(column, types.at(n).name);
            } else {
                spec.hiddenColumns.insert(column);
            }
        }
        spec.alignment = {{3, 2}};
        // The tick box alone does not make a row; filled processing columns do.
        spec.emptySkipColumns = {3};
        break;
    }
    case FProtoGuide::SizeTypes:
        spec.table = QStringLiteral("ProtoTDet");
        spec.keyField = QStringLiteral("ProtoTDetID");
        order = QStringLiteral("SortD");
        spec.updateFields = QStringList{QStringLiteral("SortD"), QStringLiteral("DCh"), QStringLiteral("DetName"),
                                        QStringLiteral("PMatID"), QStringLiteral("RMatID"), QStringLiteral("XD"),
                                        QStringLiteral("YD"), QStringLiteral("ZD"), QStringLiteral("DCnt"),
                                        QStringLiteral("DCalcType")};
        spec.headers = headersFrom(2, {QStringLiteral("№"), kShown, QStringLiteral("Наименование"), kParamMaterial,
                                       kFixedMaterial, QStringLiteral("Xд."), QStringLiteral("Yд."), QStringLiteral("Zд."),
                                       QStringLiteral("Кол."), QStringLiteral("Подгонка")});
        spec.editableColumns = range(2, 11);
        spec.editorKinds = {{2, EditorKind::Integer}, {3, EditorKind::Check}, {PartParamMaterial, EditorKind::Choice}, {PartFixedMaterial, EditorKind::ChoiceOrText}, {11, EditorKind::Choice}};
        spec.alignment = {{3, 2}};
        spec.emptySkipColumns = {3};
        break;
    case FProtoGuide::Fittings:
        spec.table = QStringLiteral("ProtoFurn");
        spec.keyField = QStringLiteral("ProtoFurnID");
        order = QStringLiteral("SortD");
        spec.updateFields = QStringList{QStringLiteral("SortD"), QStringLiteral("FCh"), QStringLiteral("PMatID"),
                                        QStringLiteral("RMatID"), QStringLiteral("UnID"), QStringLiteral("FCount")};
        spec.headers = headersFrom(2, {QStringLiteral("№"), kShown, kParamMaterial, kFixedMaterial,
                                       QStringLiteral("Ед.изм."), QStringLiteral("Кол.")});
        spec.editableColumns = range(2, 7);
        spec.editorKinds = {{2, EditorKind::Integer}, {3, EditorKind::Check}, {FittingParamMaterial, EditorKind::Choice}, {FittingFixedMaterial, EditorKind::ChoiceOrText}, {FittingUnits, EditorKind::Choice}};
        spec.alignment = {{3, 2}};
        spec.emptySkipColumns = {3};
        break;
    case FProtoGuide::Costing:
        spec.table = QStringLiteral("ProtoCalc");
        spec.keyField = QStringLiteral("CalcID");
        order = QStringLiteral("Code");
        spec.updateFields = QStringList{QStringLiteral("Code"), QStringLiteral("CalcName"), QStringLiteral("Formula")};
        spec.headers = headersFrom(2, {QStringLiteral("Код"), QStringLiteral("Статья"), QStringLiteral("Формула")});
        spec.editableColumns = range(2, 4);
        break;
    // An unknown kind returns an empty spec without a SELECT; loadSomeTable checks the range of
    // the kind before it asks for one.
    default:
        return spec;
    }
    spec.linkField = QStringLiteral("ProtoID");
    // The columns are selected by name in the order the table's column numbers above count
    // them: the key, the prototype, then what a row's UPDATE sets.
    const QStringList columns = QStringList{spec.keyField, spec.linkField} + spec.updateFields;
    // The third argument is the text "%1" itself, so a placeholder for the prototype key survives
    // this step and is filled at loading. The costing table, for example, yields "SELECT
    // CalcID,ProtoID,Code,CalcName,Formula FROM ProtoCalc WHERE ProtoID = %1 ORDER BY Code;". The
    // single arg call with four texts matters: chained calls would replace that inner %1 as well.
    spec.selectSql = QStringLiteral("SELECT %1 FROM %2 WHERE ProtoID = %3 ORDER BY %4;")
                         .arg(columns.join(QLatin1Char(',')), spec.table, QStringLiteral("%1"), order);
    spec.hiddenColumns.insert(1);
    spec.emptySkipColumns.insert(1);
    return spec;
}

} // namespace

// The widgets and actions must exist before the list table is attached to them, so buildForm comes
// first. The signals are connected last, once both the list and its selection model are there.
FProtoGuide::FProtoGuide(const QString &libraryName) : m_libraryName(libraryName)
{
    buildForm();

    brv::ReferenceTableSpec list;
    list.table = QStringLiteral("Proto");
    list.keyField = QStringLiteral("ProtoID");
    // The list is selected through the library's key, a number of this program, so the name
    // never enters the statement text; saving writes the name as a bound value.
    list.linkField = QStringLiteral("ProtoLibName");
    list.nameColumn = 3;
    list.selectSql = QStringLiteral("SELECT ProtoID,ProtoLibName,ProtoSort,ProtoName,ProtoPic,ProtoDMacro,ProtoOMacro FROM Proto WHERE ProtoLibName = "
                                    "(SELECT ProtoLibName FROM ProtoLib WHERE ProtoLibID = %1) ORDER BY ProtoSort;");
    // These fields occupy columns 2 to 6. Browsing and macro editing rely on the picture being
    // column 4, the calculation macro 5 and the object macro 6.
    list.updateFields = QStringList{QStringLiteral("ProtoSort"), QStringLiteral("ProtoName"), QStringLiteral("ProtoPic"),
                                    QStringLiteral("ProtoDMacro"), QStringLiteral("ProtoOMacro")};
    list.headers = headersFrom(2, {QStringLiteral("№"), QStringLiteral("Наименование прототипа"),
                                   QStringLiteral("Заставка"), QStringLiteral("Макро расчетов"),
                                   QStringLiteral("Макро объектов")});
    list.editableColumns = range(2, 6);
    list.hiddenColumns = {1};
    list.emptySkipColumns = {1};
    m_list = new brv::ReferenceTable(list, brv::settingsDbPath(), this);
    Proto->setItemDelegate(m_list->delegate());
    Proto->verticalHeader()->addAction(deleteProtoAction);
    // Loading gives the view its model and with it a selection model, which is null until then;
    // the connection to selectionModel() below depends on this.
    loadProtoList();

    for (QPushButton *b : {Sw1, Sw2, Sw3, Sw4, Sw5, Sw6})
        connect(b, &QPushButton::clicked, this, &FProtoGuide::groupSwUpdate);
    connect(Proto->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FProtoGuide::nextEditingOfProto);
    connect(m_list->delegate(), &UniversalDelegate::valueChanged, this, &FProtoGuide::nowEditedBase);
    connect(Close, &QPushButton::clicked, this, &FProtoGuide::ApplyChanges);
    connect(deleteProtoAction, &QAction::triggered, this, &FProtoGuide::deleteProto);
    connect(deleteSomeAction, &QAction::triggered, this, &FProtoGuide::deleteSomeRow);
    connect(copySomeAction, &QAction::triggered, this, &FProtoGuide::copySomeRow);
    connect(pasteSomeAction, &QAction::triggered, this, &FProtoGuide::pasteSomeRow);
    connect(findSomeAction, &QAction::triggered, this, &FProtoGuide::findSomeRow);
    connect(BCopy, &QPushButton::clicked, this, &FProtoGuide::clickedCopy);
    connect(BPaste, &QPushButton::clicked, this, &FProtoGuide::clickedPaste);
    connect(BModule, &QPushButton::clicked, this, &FProtoGuide::editUserModule);
    for (QPushButton *b : {FSw1, FSw2, FSw3})
        connect(b, &QPushButton::clicked, this, &FProtoGuide::groupFSwUpdate);
    connect(PBrowse, &QPushButton::clicked, this, &FProtoGuide::clickedBrowse);
    connect(BMacroEdit, &QPushButton::clicked, this, &FProtoGuide::editMacro);
    connect(BTest, &QPushButton::clicked, this, &FProtoGuide::testProto);
    connect(BParSubst, &QPushButton::clicked, this, &FProtoGuide::setParSubst);
    connect(BConstant, &QPushButton::clicked, this, &FProtoGuide::setConstants);
    connect(BParGroups, &QPushButton::clicked, this, &FProtoGuide::setParGroup);
    // The copied key is held outside the window, so a prototype copied in one library's window can
    // be pasted in another's. A value of 0 or less means nothing has been copied.
    BPaste->setEnabled(brv::copiedProtoId() > 0);
}

void FProtoGuide::editUserModule()
{
    auto *editor = new FUserModule;
    editor->exec();
    editor->deleteLater();
}

// ---- files, tests and the guides of the parameters ----

QString FProtoGuide::libraryFolder() const
{
    // Callers append a relative file name directly to this folder, and clickedBrowse cuts it off
    // the front of a chosen path, so both sides must build it the same way.
    return brv::protoPath() + brv::protoSubPath(m_libraryName);
}

// Switches what the file buttons work on. The position of the button plus one is the mode: FSw1
// gives 1 for the picture, FSw2 gives 2 for the calculation macro and FSw3 gives 3 for the object
// macro. Any other sender is not found, -1 + 1 gives 0, and the call ends.
void FProtoGuide::groupFSwUpdate()
{
    const QList<QPushButton *> buttons{FSw1, FSw2, FSw3};
    auto *sender = qobject_cast<QPushButton *>(QObject::sender());
    const int mode = buttons.indexOf(sender) + 1;
    if (mode < 1)
        return;
    // Clicking the button that is already down would release it, since it is checkable. Pressing
    // it again before the comparison keeps one of the three down.
    sender->setChecked(true);
    if (mode == m_fileMode)
        return;
    // A picture has neither a macro to edit nor a test to run. editMacro and testProto rely on
    // this, as they handle just modes 2 and 3.
    BMacroEdit->setEnabled(mode != 1);
    BTest->setEnabled(mode != 1);
    buttons.at(m_fileMode - 1)->setChecked(false);
    m_fileMode = mode;
}

// Puts a chosen file into the current prototype's row as a path relative to the library's folder.
// Without a current row there is no cell to fill, so the user is told to pick one.
void FProtoGuide::clickedBrowse()
{
    const QModelIndex current = Proto->currentIndex();
    if (!current.isValid()) {
        QMessageBox::information(this, QStringLiteral("Выберите прототип"),
                                 QStringLiteral("Необходимо выбрать прототип объекта в правом столбце."));
        return;
    }
    const QString folder = libraryFolder();
    const bool picture = m_fileMode == 1;
    auto *dialog = new QFileDialog(this, picture ? QStringLiteral("Выберите изображение прототипа")
                                                 : QStringLiteral("Выберите макрос"),
                                   folder, picture ? brv::imageFileFilter() : QStringLiteral("Файлы макросов (*.smac)"));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (!accepted || files.isEmpty())
        return;
    QString file = files.first();
    // The cell holds no folder, so a file elsewhere could not be found again from it and is
    // refused.
    if (!file.startsWith(folder)) {
        QMessageBox::warning(this, QStringLiteral("Неправильный путь к файлу"),
                             QStringLiteral("Файл изображения должен находится в папке с библиотекой прототипа:\n%1.")
                                 .arg(folder));
        return;
    }
    // What remains is the part below the library's folder. A macro also loses its five-character
    // ending: "door.smac" is stored as "door", and editMacro adds the ending again. Pictures keep
    // theirs.
    file.remove(0, folder.size());
    if (!picture && file.endsWith(QStringLiteral(".smac")))
        file.chop(5);
    const int column = m_fileMode == 1 ? 4 : m_fileMode == 2 ? 5 : 6;
    const QModelIndex cell = m_list->model()->index(current.row(), column);
    m_list->model()->setData(cell, file, Qt::EditRole);
    Proto->update(cell);
    if (picture)
        showProtoPicture();
}

// Opens the macro named in the current row in the text editor. The full path is put together from
// the library's folder, the stored name and the ending that clickedBrowse cut off. An empty name
// is reported instead of opening a file called just ".smac".
void FProtoGuide::editMacro()
{
    const QModelIndex current = Proto->currentIndex();
    if (!current.isValid()) {
        QMessageBox::information(this, QStringLiteral("Выберите прототип"),
                                 QStringLiteral("Для того чтобы редактировать макрос\nнеобходимо выбрать прототип "
                                                "объекта в правом столбце."));
        return;
    }
    const int column = m_fileMode == 2 ? 5 : 6;
    const QString macro = m_list->model()->data(m_list->model()->index(current.row(), column), Qt::EditRole).toString();
    if (macro.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Нет макроса"), QStringLiteral("Для данного прототипа не назначен макрос."));
        return;
    }
    brv::startOwnProgram(brv::editorPath(), {libraryFolder() + macro + QStringLiteral(".smac")}, this,
                         QStringLiteral("Не удалось запустить текстовый редактор."),
                         [this](const QString &text) { QMessageBox::warning(this, QStringLiteral("Ошибка"), text); });
}

// Stores the pending edits, then runs the test that fits the file mode: mode 3 starts the 3D
// editor on the prototype, mode 2 builds a test item and opens the test window. The key and column
// are remembered at the start, because reloading the list loses the current cell.
void FProtoGuide::testProto()
{
    const QModelIndex current = Proto->currentIndex();
    if (!current.isValid()) {
        QMessageBox::information(this, QStringLiteral("Выберите прототип"),
                                 QStringLiteral("Для того чтобы протестировать прототип\nнеобходимо выбрать его в "
                                                "правом столбце."));
        return;
    }
    const QString protoId = m_list->keyOfRow(current.row());
    const int column = current.column();
    // The test sees what the dialog shows: both tables are saved and loaded again first.
    loadSomeTable(m_kind);
    // A list that could not be stored ends the test here, before the reload below would replace
    // the edited rows.
    if (!saveProtoList())
        return; // said so; the edits stay
    loadProtoList();
    // The row is looked up again by key, since a changed sort number can move it. The upper bound
    // leaves out the blank row at the end.
    const int row = m_list->rowOfKey(protoId);
    if (row >= 0 && row < m_list->model()->rowCount() - 1)
        Proto->setCurrentIndex(m_list->model()->index(row, column));
    loadSomeTable(m_kind);
    if (m_fileMode == 3) {
        brv::runEditorPrototypeTest(protoId.toInt());
    } else if (m_fileMode == 2) {
        // Every window tests on the one test order "0": while one test runs, in this program or
        // another, a second one would delete its rows.
        brv::OwnerLock testing(brv::testOrderLockPath());
        // The two refusals differ for the user: Unavailable means the lock itself could not be
        // used and shows its own reason, Held means another test is running and names the holder
        // when one is known. The lock object lives to the end of this branch, so it covers the
        // closing purge too.
        const brv::OwnerLock::Result taken = testing.take(QStringLiteral("BrvBase"));
        if (taken == brv::OwnerLock::Unavailable) {
            QMessageBox::warning(this, QStringLiteral("Тест прототипа"),
                                 testing.problem() + QStringLiteral("\nТест прототипа не выполнен."));
            return;
        }
        if (taken == brv::OwnerLock::Held) {
            const QString who = brv::OwnerLock::holderText(testing.holder());
            QMessageBox::warning(this, QStringLiteral("Тест прототипа"),
                                 QStringLiteral("Тест прототипа уже выполняется в другом окне%1.\nДождитесь его окончания "
                                                "и повторите тест.")
                                     .arg(who.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(who)));
            return;
        }
        // The test item: the library's parameters and the prototype's parameters at their defaults.
        brv::SqlBatch batch;
        // The purge comes first in the batch, so rows left by an interrupted test cannot mix with
        // the new ones.
        for (const QString &sql : brv::testOrderPurgeSql())
            batch << brv::SqlStatement(sql);
        batch << brv::SqlStatement(QStringLiteral("INSERT INTO CustomerNsPars (PLParID, CustomID) SELECT "
                                                  "ProtoLibParam.ProtoLibParamID, 0 FROM ProtoLibParam INNER JOIN ProtoLib "
                                                  "ON ProtoLibParam.ProtoLibID = ProtoLib.ProtoLibID WHERE "
                                                  "ProtoLib.ProtoLibName = ?;"),
                                   {m_libraryName})
              << brv::SqlStatement(QStringLiteral("INSERT INTO CustomerNSItemPars (CustomID, CustomNSItemID, ParID, "
                                                  "ProtoID, Value) SELECT 0, 0, ParID, ProtoID, DefValue FROM ProtoPar "
                                                  "WHERE ProtoID = ?;"),
                                   {protoId});
        brv::execSqlBatch(batch, brv::settingsDbPath());
        auto *test = new FTestProto(protoId.toInt());
        // The test window works on the rows inserted above, so they are purged only after exec
        // returns.
        test->exec();
        test->deleteLater();
        brv::execSqlBatch(brv::testOrderPurgeSql(), brv::settingsDbPath());
    }
}

// Opens the value list of the current parameter. The button is enabled for type 4 rows, the
// parameters that own their list.
void FProtoGuide::setParSubst()
{
    const QModelIndex current = SomeTable->currentIndex();
    if (m_kind != Params || !m_detail || !current.isValid())
        return;
    auto *values = new FParSubst(m_detail->keyOfRow(current.row()));
    values->exec();
    values->deleteLater();
    // Applying type 4 to a row that already has it reloads the choices of the default cell with
    // the values just edited, and puts its present number back.
    applyParamType(current.row(), 4);
}

void FProtoGuide::setConstants()
{
    auto *constants = new FProtoConstants;
    constants->exec();
    constants->deleteLater();
}

void FProtoGuide::setParGroup()
{
    auto *groups = new FProtoParGroups;
    groups->exec();
    groups->deleteLater();
    // The groups dialog can change which types exist, so the type column's choices are read again
    // and its width is adjusted to them. Other table kinds have no such column.
    if (m_kind == Params && m_detail)
        m_detail->model()->columnWidths.insert(ParamType, m_detail->delegate()->setColumnItems(ParamType, brv::paramTypeItems()));
}

FProtoGuide::~FProtoGuide()
{
    // The views let go of the models before the tables delete them.
    SomeTable->setModel(nullptr);
    Proto->setModel(nullptr);
}

// Creates the widgets and actions and lays them out, without any data and without connecting
// signals. The pressed buttons FSw1 and Sw1 and the disabled macro, test and value list buttons
// show the starting state: picture mode and the parameter table.
void FProtoGuide::buildForm()
{
    brv::setFormLook(this, QStringLiteral("FProtoGuide"), QStringLiteral("Прототипы конструкций"), QSize(900, 794));
    setWindowFlags(Qt::Window);
    brv::placeInScreenCentre(this);
    if (brv::windowState(brv::WindowProtoGuide) == Qt::WindowMaximized)
        setWindowState(Qt::WindowMaximized);

    auto *layout = new QVBoxLayout(this);
    auto *files = new QHBoxLayout();
    FSw1 = switchButton(QStringLiteral("FSw1"), QStringLiteral("заст."), this);
    FSw2 = switchButton(QStringLiteral("FSw2"), QStringLiteral("расч."), this);
    FSw3 = switchButton(QStringLiteral("FSw3"), QStringLiteral("объект"), this);
    FSw1->setChecked(true);
    PBrowse = brv::namedButton(QStringLiteral("PBrowse"), QStringLiteral("Обзор"), this);
    BMacroEdit = brv::namedButton(QStringLiteral("BMacroEdit"), QStringLiteral("Макро"), this);
    BTest = brv::namedButton(QStringLiteral("BTest"), QStringLiteral("Тест"), this);
    brv::makeBold(BTest);
    // Small buttons, but never narrower than their texts.
    for (QPushButton *b : {FSw1, FSw2, FSw3, BTest})
        b->setMaximumWidth(std::max(45, b->sizeHint().width()));
    BMacroEdit->setEnabled(false);
    BTest->setEnabled(false);
    BModule = brv::namedButton(QStringLiteral("BModule"), QStringLiteral("Модуль"), this);
    BCopy = brv::namedButton(QStringLiteral("BCopy"), QStringLiteral("Копировать"), this);
    BPaste = brv::namedButton(QStringLiteral("BPaste"), QStringLiteral("Вставить"), this);
    BPaste->setEnabled(false);
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this);
    for (QPushButton *b : {FSw1, FSw2, FSw3, PBrowse, BMacroEdit, BTest})
        files->addWidget(b);
    files->addStretch();
    files->addWidget(BModule);
    files->addStretch();
    files->addWidget(BCopy);
    files->addWidget(BPaste);
    files->addStretch();
    files->addWidget(Close);
    layout->addLayout(files);

    auto *middle = new QHBoxLayout();
    labPIC = new QLabel(this);
    labPIC->setObjectName(QStringLiteral("labPIC"));
    labPIC->setFixedSize(250, 250);
    labPIC->setFrameShape(QFrame::StyledPanel);
    labPIC->setAlignment(Qt::AlignCenter);
    Proto = new QTableView(this);
    Proto->setObjectName(QStringLiteral("Proto"));
    Proto->setMinimumSize(250, 250);
    Proto->setFixedHeight(250);
    middle->addWidget(labPIC);
    middle->addWidget(Proto);
    layout->addLayout(middle);

    auto *kinds = new QHBoxLayout();
    Sw1 = switchButton(QStringLiteral("Sw1"), QStringLiteral("Параметры"), this);
    Sw2 = switchButton(QStringLiteral("Sw2"), QStringLiteral("Выражения"), this);
    Sw3 = switchButton(QStringLiteral("Sw3"), QStringLiteral("Детали"), this);
    Sw4 = switchButton(QStringLiteral("Sw4"), QStringLiteral("Типоразмеры"), this);
    Sw5 = switchButton(QStringLiteral("Sw5"), QStringLiteral("Фурнитура"), this);
    Sw6 = switchButton(QStringLiteral("Sw6"), QStringLiteral("Калькуляция"), this);
    Sw1->setChecked(true);
    for (QPushButton *b : {Sw1, Sw2, Sw3, Sw4, Sw5, Sw6})
        kinds->addWidget(b);
    kinds->addStretch();
    BParSubst = brv::namedButton(QStringLiteral("BParSubst"), QStringLiteral("Сп.  знач."), this);
    BConstant = brv::namedButton(QStringLiteral("BConstant"), QStringLiteral("Конст."), this);
    BParGroups = brv::namedButton(QStringLiteral("BParGroups"), QStringLiteral("Группы"), this);
    for (QPushButton *b : {BParSubst, BConstant, BParGroups}) {
        brv::makeBold(b);
        kinds->addWidget(b);
    }
    BParSubst->setEnabled(false);
    layout->addLayout(kinds);

    SomeTable = new QTableView(this);
    SomeTable->setObjectName(QStringLiteral("SomeTable"));
    layout->addWidget(SomeTable);
    // Both views get their row actions as a context menu on the vertical header, where whole rows
    // are selected.
    for (QTableView *view : {Proto, SomeTable}) {
        brv::ReferenceTableDialog::styleTableView(view);
        view->horizontalHeader()->setStretchLastSection(false);
        view->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    deleteProtoAction = brv::namedDeleteAction(QStringLiteral("deleteProtoAction"), this);
    deleteSomeAction = brv::namedDeleteAction(QStringLiteral("deleteSomeAction"), this);
    copySomeAction = brv::namedAction(QStringLiteral("copySomeAction"), QStringLiteral("&Копировать запись"), this,
                                      QKeySequence(QStringLiteral("Ctrl+C")));
    pasteSomeAction = brv::namedAction(QStringLiteral("pasteSomeAction"), QStringLiteral("&Вставить запись"), this,
                                       QKeySequence(QStringLiteral("Ctrl+V")));
    findSomeAction = brv::namedAction(QStringLiteral("findSomeAction"), QStringLiteral("&Поиск"), this,
                                      QKeySequence(QStringLiteral("Ctrl+F")));
    // The actions hang on the header for its menu and on the table for their keys. The shortcut
    // context limits Ctrl+C, Ctrl+V and Ctrl+F to the time when the focus is inside the detail
    // table, so they do not act while the prototype list is in use.
    for (QAction *action : {deleteSomeAction, copySomeAction, pasteSomeAction, findSomeAction}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        SomeTable->verticalHeader()->addAction(action);
        SomeTable->addAction(action);
    }
}

// ---- prototype list ----

void FProtoGuide::loadProtoList()
{
    // The library's key selects the list; a library without a row here shows no prototypes.
    const QVariant key = brv::detail::firstValue(brv::settingsDbPath(),
                                                 QStringLiteral("SELECT MIN(ProtoLibID) FROM ProtoLib WHERE ProtoLibName = ?;"),
                                                 {m_libraryName});
    // A name without a library gives NULL from MIN, and that is passed on as an empty key.
    m_list->load(key.isNull() ? QString() : key.toString());
    // The first load attaches the model to the view; later loads refill the same model, so it is
    // enough to hide the two key columns again and refit the widths.
    if (Proto->model() != m_list->model()) {
        m_list->showIn(Proto);
        connect(Proto->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &FProtoGuide::nextEditingOfProto, Qt::UniqueConnection);
    } else {
        Proto->setColumnHidden(0, true);
        Proto->setColumnHidden(1, true);
        brv::fitColumnsToContents(Proto);
    }
}

// Returns true also when there was nothing to store. After a failure the edits are kept, so the
// caller can stop and the user can try again. The changes are linked by the library's name, the
// value of ProtoLibName, although loading goes by the library's key.
bool FProtoGuide::saveProtoList()
{
    brv::commitOpenEditor(Proto);
    bool ok = true;
    if (m_list->hasChanges())
        ok = brv::stored(brv::saveRows(brv::settingsDbPath(), m_list->changes(m_libraryName), this,
                                       QStringLiteral("список прототипов")));
    if (ok)
        m_list->clearEdits();
    return ok;
}

// Without a current row the key is an empty string, which callers turn into 0 with toInt.
QString FProtoGuide::currentListKey() const
{
    const QModelIndex current = Proto->currentIndex();
    return current.isValid() ? m_list->keyOfRow(current.row()) : QString();
}

void FProtoGuide::showProtoPicture()
{
    const QModelIndex current = Proto->currentIndex();
    const QString picture =
        current.isValid() ? m_list->model()->data(m_list->model()->index(current.row(), 4), Qt::EditRole).toString() : QString();
    // Both properties are emptied together with the picture, so the label keeps nothing of the
    // prototype shown before.
    if (picture.isEmpty()) {
        labPIC->clear();
        labPIC->setProperty("image", QVariant());
        labPIC->setProperty("imageData", QVariant());
        return;
    }
    brv::showPictureInLabel(labPIC, brv::protoPath() + brv::protoSubPath(m_libraryName) + picture);
}

void FProtoGuide::nowEditedBase(const QString &text)
{
    m_list->edited(Proto->currentIndex(), text);
}

// Moves the detail table from one prototype to the next. m_protoId is the key saveSomeTable writes
// changes under, so it is set to the row being left before the save and to the new row after it.
// Swapping these steps would store the old prototype's rows under the new one.
void FProtoGuide::nextEditingOfProto(const QModelIndex &current, const QModelIndex &previous)
{
    showProtoPicture();
    if (previous.isValid()) {
        m_protoId = m_list->keyOfRow(previous.row()).toInt();
        brv::commitOpenEditor(SomeTable);
        saveSomeTable(m_kind);
    }
    m_protoId = current.isValid() ? m_list->keyOfRow(current.row()).toInt() : 0;
    // The 0 loads without saving, as the save has already been done above under the old key.
    loadSomeTable(0);
}

// ---- detail table ----

// The detail table knows the table it shows; the kind names it for the reader of the callers.
bool FProtoGuide::saveSomeTable(const int &)
{
    // Before the first load there is no table, which counts as saved.
    if (!m_detail)
        return true;
    brv::commitOpenEditor(SomeTable);
    bool ok = true;
    if (m_detail->hasChanges())
        ok = brv::stored(brv::saveRows(brv::settingsDbPath(), m_detail->changes(QString::number(m_protoId)), this,
                                       QStringLiteral("таблицу прототипа")));
    // The table is loaded anew by its next load; what a failed save held is gone with it.
    m_detail->clearEdits();
    return ok;
}

// Puts a newly loaded table in the place of the shown one. The table comes with its own delegate
// and model, so the signals are connected anew each time; setModel also creates a new selection
// model, which is why that connection has to follow it.
void FProtoGuide::showDetail(brv::ReferenceTable *table)
{
    brv::ReferenceTable *old = m_detail;
    m_detail = table;
    connect(table->delegate(), &QAbstractItemDelegate::closeEditor, this, &FProtoGuide::cellChangedOfSomeTable);
    connect(table->delegate(), &UniversalDelegate::valueChanged, this, &FProtoGuide::nowEditedList);
    SomeTable->setItemDelegate(table->delegate());
    SomeTable->setModel(table->model());
    // Hiding belongs to the view. Showing every column first keeps a column hidden for the
    // previous table from staying hidden in this one.
    for (int column = 0; column < table->model()->columnCount(); ++column)
        SomeTable->setColumnHidden(column, false);
    SomeTable->setColumnHidden(0, true);
    for (int column : table->spec().hiddenColumns)
        SomeTable->setColumnHidden(column, true);
    connect(SomeTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FProtoGuide::nextEditingOfSameTable);
    brv::fitColumnsToContents(SomeTable);
    // Deletion waits for the event loop, so the old model and delegate outlive a signal of theirs
    // that may still be on the way.
    if (old)
        old->deleteLater();
}

// Builds the table for m_kind and the current prototype. The argument does not choose the table: a
// non-zero value asks for the shown one to be saved first, and 0 skips the save. A caller that
// wants another kind sets m_kind beforehand, as groupSwUpdate does.
void FProtoGuide::loadSomeTable(const int &kind)
{
    if (kind != 0)
        saveSomeTable(kind);
    if (m_kind < Params || m_kind > Costing)
        return;
    auto *table = new brv::ReferenceTable(detailSpec(m_kind), brv::settingsDbPath(), this);
    // With no current prototype the key is empty.
    table->load(currentListKey());
    showDetail(table);
    setDetailItems();
    // Fitted a second time, because setDetailItems has just set widths for the choice columns.
    brv::fitColumnsToContents(SomeTable);
}

// Fills the choice lists of the shown table. Each setColumnItems call returns a width, which the
// model keeps for that column. Expressions and costing have no choice columns and fall to the
// default.
void FProtoGuide::setDetailItems()
{
    MyModel *model = m_detail->model();
    UniversalDelegate *delegate = m_detail->delegate();
    auto items = [&](int column, const QList<IdName> &list) {
        model->columnWidths.insert(column, delegate->setColumnItems(column, list));
    };
    switch (m_kind) {
    case Params:
        setParamColumnEditors();
        break;
    case Parts: {
        items(PartParamMaterial, brv::libPartParamItems(m_libraryName));
        items(PartFixedMaterial, brv::partPriceItems());
        items(10, brv::veneerDirectionItems());
        items(11, brv::edgeCodeItems());
        items(18, brv::veneerDirectionItems());
        const QList<IdName> types = brv::processingTypeItems();
        // Type n belongs to column 20 + n, as in detailSpec: the third type (n = 2) fills column
        // 22, field CB3. The limit is the smaller of ten and the number of types.
        for (int n = 0; n < qMin(kProcessingColumns, types.size()); ++n)
            items(kFirstProcessingColumn + n, brv::processingBaseItems(QString::number(types.at(n).id)));
        break;
    }
    case SizeTypes:
        items(PartParamMaterial, brv::libSizeTypeParamItems(m_libraryName));
        items(PartFixedMaterial, brv::sizeTypePriceItems());
        items(11, brv::sizeTypeCalcItems());
        break;
    case Fittings:
        items(FittingParamMaterial, brv::libFittingParamItems(m_libraryName));
        items(FittingFixedMaterial, brv::fittingPriceItems());
        items(FittingUnits, brv::unitsItems());
        break;
    default:
        break;
    }
}

// The type column has one list for the whole table, while the default, least and largest cells
// depend on the type of their own row and are set row by row. The blank trailing row is left out.
void FProtoGuide::setParamColumnEditors()
{
    m_detail->model()->columnWidths.insert(ParamType, m_detail->delegate()->setColumnItems(ParamType, brv::paramTypeItems()));
    for (int row = 0; row < m_detail->model()->rowCount() - 1; ++row)
        setParamRowEditors(row);
}

namespace {

// A parameter's default, least and largest value may lie below zero (an offset, a shift).
void signedParamValues(UniversalDelegate *delegate, MyModel *model, int row)
{
    // The range follows the editor kind of the cell, so the kinds must be set before this is
    // called. Integer cells get a whole range, the others a real one.
    for (int column = ParamDefault; column <= ParamMax; ++column) {
        const QModelIndex cell = model->index(row, column);
        const bool whole = delegate->cellKind(cell) == EditorKind::Integer;
        delegate->cellRanges.insert(cell, whole ? brv::NumberRange::whole(-999999999, 999999999)
                                                : brv::NumberRange::real(-brv::kMostTypedValue, brv::kMostTypedValue, brv::kAnyDecimals));
    }
}

} // namespace

// Chooses the editors of a loaded row from its type and leaves its values alone; applyParamType is
// the counterpart for a type the user changes. Type 1 is a real number, 2 a whole one, 3 a tick
// box without limits, and anything else a choice without limits.
void FProtoGuide::setParamRowEditors(const int &row)
{
    MyModel *model = m_detail->model();
    UniversalDelegate *delegate = m_detail->delegate();
    const int type = model->data(model->index(row, ParamType), Qt::EditRole).toInt();
    auto kinds = [&](EditorKind def, EditorKind limits) {
        delegate->cellKinds.insert(model->index(row, ParamDefault), def);
        delegate->cellKinds.insert(model->index(row, ParamMin), limits);
        delegate->cellKinds.insert(model->index(row, ParamMax), limits);
        signedParamValues(delegate, model, row);
    };
    if (type == 1) {
        kinds(EditorKind::Real, EditorKind::Real);
    } else if (type == 2) {
        kinds(EditorKind::Integer, EditorKind::Integer);
    } else if (type == 3) {
        kinds(EditorKind::Check, EditorKind::Blank);
    } else {
        kinds(EditorKind::Choice, EditorKind::Blank);
        // A type 4 parameter owns its values, for other list types the type number is the owner. A
        // row with key 57 and type 4 offers the values of 57; the same row with type 12 offers
        // those of 12.
        const int owner = type == 4 ? model->data(model->index(row, 0), Qt::EditRole).toInt() : type;
        model->expandColumnWidth(ParamDefault,
                                 delegate->setCellValueList(model->index(row, ParamDefault), brv::paramValueItems(owner)));
    }
}

// Switches a row to another type and carries over the values that still make sense. What the row
// was before is read from the editor kind of its default cell, so this has to happen before the
// new kinds are set.
void FProtoGuide::applyParamType(const int &row, const int &type)
{
    MyModel *model = m_detail->model();
    UniversalDelegate *delegate = m_detail->delegate();
    const QModelIndex def = model->index(row, ParamDefault);
    const EditorKind kind = delegate->cellKind(def);
    auto clearValues = [&]() {
        for (int column = ParamDefault; column <= ParamMax; ++column)
            model->setData(model->index(row, column), QString(), Qt::EditRole);
    };
    auto kinds = [&](EditorKind first, EditorKind limits) {
        delegate->cellKinds.insert(def, first);
        delegate->cellKinds.insert(model->index(row, ParamMin), limits);
        delegate->cellKinds.insert(model->index(row, ParamMax), limits);
        signedParamValues(delegate, model, row);
    };
    // A whole number is also a valid real one, so values coming from an integer row stay as they
    // are. Coming from a tick box or a list they mean something else and are emptied.
    if (type == 1) {
        if (kind == EditorKind::Real)
            return;
        if (kind != EditorKind::Integer)
            clearValues();
        kinds(EditorKind::Real, EditorKind::Real);
    } else if (type == 2) {
        if (kind == EditorKind::Integer)
            return;
        if (kind == EditorKind::Real) {
            for (int column = ParamDefault; column <= ParamMax; ++column) {
                const QModelIndex cell = model->index(row, column);
                const QString text = model->data(cell, Qt::EditRole).toString();
                if (!text.isEmpty()) // truncated toward zero: 12.7 gives 12, -3.9 gives -3
                    model->setData(cell, QString::number(static_cast<qlonglong>(text.toDouble())), Qt::EditRole);
            }
        } else {
            clearValues();
        }
        kinds(EditorKind::Integer, EditorKind::Integer);
    } else if (type == 3) {
        if (kind == EditorKind::Check)
            return;
        clearValues();
        kinds(EditorKind::Check, EditorKind::Blank);
    } else {
        int value = 0;
        // A cell that already was a choice keeps its number through the change of list; coming
        // from any other kind it starts at 0.
        if (kind == EditorKind::Choice) {
            value = model->data(def, Qt::EditRole).toInt();
        } else {
            clearValues();
            kinds(EditorKind::Choice, EditorKind::Blank);
        }
        const int owner = type == 4 ? model->data(model->index(row, 0), Qt::EditRole).toInt() : type;
        const QList<IdName> values = brv::paramValueItems(owner);
        // The default is emptied while its list is exchanged and written back afterwards, so the
        // number is set with the new choices in place.
        model->setData(def, QString(), Qt::EditRole);
        model->expandColumnWidth(ParamDefault, delegate->setCellValueList(def, values));
        model->setData(def, QString::number(value), Qt::EditRole);
    }
    for (int column = ParamDefault; column <= ParamMax; ++column)
        SomeTable->update(model->index(row, column));
}

// Passes each edit to the table's bookkeeping. A new type is applied to the row first, so the
// cells it clears or converts are in their final state when the row is reported as edited. The
// type comes from the text delivered with the signal.
void FProtoGuide::nowEditedList(const QString &text)
{
    const QModelIndex current = SomeTable->currentIndex();
    if (!m_detail || !current.isValid())
        return;
    if (m_kind == Params && current.column() == ParamType) {
        const int type = brv::paramTypeId(text);
        BParSubst->setEnabled(type == 4);
        applyParamType(current.row(), type);
    }
    m_detail->edited(current, text);
}

// Keeps the value list button in step with the current row: a type 4 row enables it, while another
// type or no row at all reads as something else and disables it.
void FProtoGuide::nextEditingOfSameTable(const QModelIndex &current, const QModelIndex &)
{
    if (m_kind != Params || !m_detail)
        return;
    const int type = current.isValid()
                         ? m_detail->model()->data(m_detail->model()->index(current.row(), ParamType), Qt::EditRole).toInt()
                         : 0;
    BParSubst->setEnabled(type == 4);
}

// Runs when a cell editor closes and keeps the two material columns exclusive: a row takes its
// material either through a parameter or from a fixed price row, so closing the editor on one
// empties the other. The cell is taken from the editor, as the view's current cell may be a
// different one by then.
void FProtoGuide::cellChangedOfSomeTable(QWidget *editor)
{
    const QModelIndex cell = TableDelegate::editedCell(editor);
    if (!m_detail || !cell.isValid())
        return;
    MyModel *model = m_detail->model();
    const int r = cell.row();
    auto clear = [&](int column) { model->setData(model->index(r, column), QString(), Qt::EditRole); };
    if (m_kind == Parts || m_kind == SizeTypes) {
        if (cell.column() == PartParamMaterial)
            clear(PartFixedMaterial);
        else if (cell.column() == PartFixedMaterial)
            clear(PartParamMaterial);
    } else if (m_kind == Fittings) {
        if (cell.column() == FittingParamMaterial) {
            clear(FittingFixedMaterial);
        } else if (cell.column() == FittingFixedMaterial) {
            clear(FittingParamMaterial);
            // The fitting's unit follows its price row.
            const int priceId = model->data(model->index(r, FittingFixedMaterial), Qt::EditRole).toInt();
            model->setData(model->index(r, FittingUnits), brv::priceUnitsId(priceId), Qt::EditRole);
        }
    }
    SomeTable->viewport()->update();
}

// Switches the detail table to the kind of the clicked button. The kind is the button's position
// plus one, so the list must keep the order of the kinds; the third button gives 3. A sender
// outside the list gives 0 and is ignored.
void FProtoGuide::groupSwUpdate()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    const QList<QPushButton *> buttons{Sw1, Sw2, Sw3, Sw4, Sw5, Sw6};
    const int kind = buttons.indexOf(button) + 1;
    if (kind < Params)
        return;
    // As with the file buttons, a click on the active button must not release it.
    button->setChecked(true);
    if (kind == m_kind)
        return;
    const int old = m_kind;
    // m_kind changes before the load, yet the old table is still saved correctly: saveSomeTable
    // works on m_detail, which carries its own table description until showDetail replaces it.
    m_kind = kind;
    buttons.at(old - 1)->setChecked(false);
    if (old == Params)
        BParSubst->setEnabled(false);
    loadSomeTable(old);
}

// Deletes the selected detail rows. For parameters, a statement is queued ahead of each row's
// deletion to remove its value list.
void FProtoGuide::deleteSomeRow()
{
    if (!m_detail)
        return;
    brv::commitOpenEditor(SomeTable);
    std::function<void(const QString &)> before;
    if (m_kind == Params) {
        // A list parameter takes its own value list along.
        before = [this](const QString &key) {
            // The EXISTS condition looks at the stored type, so it has to run while the ProtoPar
            // row is still there. For other types it finds nothing and the statement deletes
            // nothing.
            const QVariant parameter = m_detail->keyValue(key);
            m_detail->enqueue(brv::SqlStatement(
                QStringLiteral("DELETE FROM ProtoParSubst WHERE ParID = ? AND "
                               "EXISTS (SELECT 1 FROM ProtoPar WHERE ParID = ? AND ParType = 4);"),
                {parameter, parameter}));
        };
    }
    const QStringList removed = m_detail->deleteSelected(SomeTable, before);
    if (m_kind == Params && !removed.isEmpty()) {
        // The per-cell editors follow the rows that moved up.
        m_detail->delegate()->clearSettings();
        // Clearing the settings also drops the column kinds from detailSpec, so the sort number
        // (2) and the type (5) are set again by hand before the row editors are rebuilt. A new
        // column kind for parameters has to be added here as well.
        m_detail->delegate()->columnKinds.insert(2, EditorKind::Integer);
        m_detail->delegate()->columnKinds.insert(5, EditorKind::Choice);
        setParamColumnEditors();
        brv::fitColumnsToContents(SomeTable);
    }
}

// Writes the fully selected rows to the clipboard, one line per row with tabs between the cells.
// Hidden columns are included, so the key is field 0 and the prototype field 1, which is the
// layout pasteSomeRow expects.
void FProtoGuide::copySomeRow()
{
    MyModel *model = m_detail ? m_detail->model() : nullptr;
    if (!model)
        return;
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!SomeTable->selectionModel()->isRowSelected(row, QModelIndex()))
            continue;
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->data(model->index(row, column), Qt::EditRole).toString();
        lines << cells.join(QLatin1Char('\t'));
    }
    const QString text = lines.join(QLatin1Char('\n'));
    // With no row selected the clipboard keeps what it held.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// Appends one row per clipboard line. A line of the fields 12, 5, 3 and H puts H into column 3, 3
// into column 2 and 5 into column 1, and drops the 12, so the source row keeps its own key.
void FProtoGuide::pasteSomeRow()
{
    if (!m_detail)
        return;
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    brv::commitOpenEditor(SomeTable);
    MyModel *model = m_detail->model();
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Counted anew for each line, because the previous line has turned the blank row into a
        // real one and a new blank row follows it.
        const int trailing = model->rowCount() - 1;
        // Field 0 is the copied key and is never used; the columns are filled by position.
        for (int j = fields.size() - 1; j >= 1; --j) {
            // A line copied from a wider table can have more fields than this one has columns; the
            // surplus is dropped.
            if (j < model->columnCount())
                model->setData(model->index(trailing, j), fields.at(j), Qt::EditRole);
        }
        // The filled trailing row becomes a new row, with its insert queued.
        m_detail->edited(model->index(trailing, 0), QStringLiteral("+"));
    }
    SomeTable->viewport()->update();
}

// Starts the search at the current cell; without one it passes column -1 and row 0. Each match
// becomes the current cell of the table.
void FProtoGuide::findSomeRow()
{
    if (!m_detail)
        return;
    const QModelIndex current = SomeTable->currentIndex();
    auto *dialog = new FFindDialog(m_detail->model(), current.isValid() ? current.column() : -1,
                                   current.isValid() ? current.row() : 0);
    connect(dialog, &FFindDialog::selectIndex, SomeTable, &QTableView::setCurrentIndex);
    dialog->exec();
    dialog->deleteLater();
}

// ---- prototypes ----

void FProtoGuide::deleteProto()
{
    // Prototypes still in use stop the whole deletion before any question is asked.
    if (m_list->refusesUsedRows(Proto))
        return;
    MyModel *model = m_list->model();
    QList<int> rows;
    // Starts at rowCount() - 2 to pass over the blank row at the end. The question comes once, at
    // the first selected row found, and a refusal leaves everything as it was.
    for (int row = model->rowCount() - 2; row >= 0; --row) {
        if (!Proto->selectionModel()->isRowSelected(row, QModelIndex()))
            continue;
        if (rows.isEmpty()) {
            if (QMessageBox::question(this, QStringLiteral("Подтверждение"),
                                      QStringLiteral("Действительно хотите удалить выделенные прототипы?\nИх "
                                                     "восстановление будет невозможным, рекомендуется для начала "
                                                     "сделать резервную копию папки прототипов, а потому заниматься "
                                                     "удалением. Продолжить удаление?"),
                                      QMessageBox::Yes | QMessageBox::No)
                != QMessageBox::Yes)
                return;
            // Pending edits are stored before anything is deleted. The list itself is not reloaded
            // here, so the selection and the row numbers being collected stay valid.
            loadSomeTable(m_kind);
            saveProtoList();
        }
        rows << row;
    }
    if (rows.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Информация"),
                                 QStringLiteral("Нет выделенных строк для удаления из базы данных."));
        return;
    }
    QString report;
    // The keys are read from the model while it still holds the deleted rows; it is reloaded after
    // the loop. Each call returns its part of the report, shown as one message.
    for (int row : qAsConst(rows))
        report += brv::deletePrototype(m_list->keyOfRow(row).toInt());
    QMessageBox::information(this, QStringLiteral("Удаление"), report);
    loadProtoList();
    // Set from the reloaded list, giving 0 when no row is current. The detail table is then loaded
    // without a save, so nothing is written back for a prototype that is gone.
    m_protoId = currentListKey().toInt();
    loadSomeTable(0);
}

void FProtoGuide::clickedCopy()
{
    if (!Proto->currentIndex().isValid()) {
        QMessageBox::information(this, QStringLiteral("Выберите прототип"),
                                 QStringLiteral("Для того чтобы скопировать прототип\nнеобходимо выбрать его в правом столбце."));
        return;
    }
    brv::setCopiedProtoId(m_protoId);
    BPaste->setEnabled(true);
}

// Stores the edits first, as copyPrototype is given just the prototype's key and the target
// library and not what the tables on screen hold.
void FProtoGuide::clickedPaste()
{
    loadSomeTable(m_kind);
    saveProtoList();
    if (brv::copyPrototype(brv::copiedProtoId(), m_libraryName))
        QMessageBox::information(this, QStringLiteral("Информация"), QStringLiteral("Копирование прототипа успешно завершено."));
    else
        QMessageBox::warning(this, QStringLiteral("Ошибка"), QStringLiteral("Не удалось скопировать прототип."));
    loadProtoList();
    // The copy is the last prototype of the library: it becomes the current one.
    const int last = m_list->model()->rowCount() - 2;
    // Making the row current loads its picture and details through nextEditingOfProto. In an empty
    // list no such change happens, so the call is made directly with invalid indexes and clears
    // both.
    if (last >= 0)
        Proto->setCurrentIndex(m_list->model()->index(last, 3));
    else
        nextEditingOfProto(QModelIndex(), QModelIndex());
}

// ---- closing ----

bool FProtoGuide::hasUnsavedChanges() const
{
    return m_list->hasChanges() || (m_detail && m_detail->hasChanges());
}

// Stores both tables and tries the details even when the list has failed. It does not use
// saveSomeTable, because that clears the edits after a failed save too, and here they must survive
// for another try.
bool FProtoGuide::saveAll()
{
    const bool list = saveProtoList();
    brv::commitOpenEditor(SomeTable);
    bool details = true;
    if (m_detail && m_detail->hasChanges()) {
        details = brv::stored(brv::saveRows(brv::settingsDbPath(), m_detail->changes(QString::number(m_protoId)), this,
                                            QStringLiteral("таблицу прототипа")));
        if (details)
            m_detail->clearEdits();
    }
    return list && details;
}

// After a successful save no changes are left, so the closeEvent that follows closes without
// asking.
void FProtoGuide::ApplyChanges()
{
    // A save that fails keeps the edits and the window open for another try.
    if (saveAll())
        close();
}

// The window state is remembered on each attempt to close. The conditions run from left to right:
// the question appears when there are changes, and saving starts when the user agrees. A refusal
// closes and drops the edits; a failed save keeps the window open.
void FProtoGuide::closeEvent(QCloseEvent *event)
{
    brv::setWindowState(brv::WindowProtoGuide, windowState());
    if (hasUnsavedChanges()
        && brv::askToSave(this, QStringLiteral("Были внесены изменения в прототипах.\nСохранить их?")) && !saveAll()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Escape ends here. QDialog's own reject would hide the window without a close event and so skip
// the question about unsaved changes. closeEvent must in turn not call reject, or the two would
// call each other.
void FProtoGuide::reject()
{
    close();
}
