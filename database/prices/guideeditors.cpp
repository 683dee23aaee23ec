/*
 * Builds modal editors for five short guide tables out of one shared recipe. A constructor fills a
 * GuideEditorSetup, which guideSpec helps with by packing the table description, and hands it to
 * setupGuide, which builds the window and passes the spec to the reference table. Loading, editing
 * and saving are left to the base dialog. Column numbers count the columns of the SELECT from 0,
 * where the key stands, so the headers and the editable columns start at 1.
 */
#include "database/prices/guideeditors.h"

#include "database/app/formwidgets.h"

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QTableView>

namespace brv {

namespace {

const QKeySequence kDel(QStringLiteral("Del"));

// Fills only the parts of the spec that the guides have in common. Editor kinds, alignment and the
// name column keep their defaults until a constructor sets them on the result, so those
// assignments must come after this call, which replaces the whole spec.
ReferenceTableSpec guideSpec(const QString &table, const QString &key, const QString &select,
                             const QStringList &updateFields, const QHash<int, QString> &headers,
                             const QSet<int> &editable)
{
    ReferenceTableSpec spec;
    spec.table = table;
    spec.keyField = key;
    spec.selectSql = select;
    spec.updateFields = updateFields;
    spec.headers = headers;
    spec.editableColumns = editable;
    return spec;
}

} // namespace

// Called once, at the end of a constructor, when the setup is complete: what is changed in the
// setup afterwards has no effect on the dialog. The delete action is created before setupTable
// because it is passed to it.
void GuideTableDialog::setupGuide(const GuideEditorSetup &setup)
{
    setFormLook(this, setup.objectName, setup.title, setup.size);
    buildStandardLayout();

    m_delete = createDeleteAction(this);
    // An empty sequence gives the action no shortcut; that is the case for a guide that leaves
    // deleteShortcut unset.
    m_delete->setShortcut(setup.deleteShortcut);
    setupTable(setup.spec, setup.saveQuestion, nullptr, nullptr, m_delete);
}

FMatTypes::FMatTypes()
{
    GuideEditorSetup s;
    s.objectName = QStringLiteral("FMatTypes");
    s.title = QStringLiteral("Типы материалов");
    s.size = QSize(274, 435);
    s.spec = guideSpec(QStringLiteral("Materials"), QStringLiteral("MaterialID"),
                       QStringLiteral("SELECT MaterialID,Name FROM Materials ORDER BY Name;"), {QStringLiteral("Name")},
                       {{1, QStringLiteral("Тип материала")}}, {1});
    s.saveQuestion = QStringLiteral("Были внесены изменения в типы материалов.\nСохранить их?");
    setupGuide(s);
}

// The SELECT has no ORDER BY, so the order of the rows is left to the database.
FUnits::FUnits()
{
    GuideEditorSetup s;
    s.objectName = QStringLiteral("FUnits");
    s.title = QStringLiteral("Единицы измерения");
    s.size = QSize(390, 237);
    s.spec = guideSpec(QStringLiteral("Units"), QStringLiteral("UnitsID"), QStringLiteral("SELECT UnitsID,UnitsName,UnitsOkr,UnitsType FROM Units;"),
                       {QStringLiteral("UnitsName"), QStringLiteral("UnitsOkr"), QStringLiteral("UnitsType")},
                       {{1, QStringLiteral("Единица")}, {2, QStringLiteral("Округлять до")},
                        {3, QStringLiteral("Используется как")}},
                       {1, 2, 3});
    // Only the rounding step, column 2, gets a number editor; the name and the use in columns 1
    // and 3 keep the default one.
    s.spec.editorKinds = {{2, EditorKind::Real}};
    s.saveQuestion = QStringLiteral("Были внесены изменения в единицах измерения.\nСохранить их?");
    s.deleteShortcut = kDel;
    setupGuide(s);
}

// The order of the update fields differs from that of the SELECT: Name is listed first there but
// is column 2 in the view, while Sort is column 1. Headers, editor kinds and nameColumn go by the
// SELECT, so moving a column there means renumbering them all.
FCoverTypes::FCoverTypes()
{
    GuideEditorSetup s;
    s.objectName = QStringLiteral("FCoverTypes");
    s.title = QStringLiteral("Типы обработок");
    s.size = QSize(221, 312);
    s.spec = guideSpec(QStringLiteral("ProcessingTypes"), QStringLiteral("ProcessingTypeID"),
                       QStringLiteral("SELECT ProcessingTypeID,Sort,Name,ShpFlag FROM ProcessingTypes ORDER BY Sort;"),
                       {QStringLiteral("Name"), QStringLiteral("Sort"), QStringLiteral("ShpFlag")},
                       {{1, QStringLiteral("№")}, {2, QStringLiteral("Название")}, {3, QStringLiteral("Н.Шп")}},
                       {1, 2, 3});
    s.spec.editorKinds = {{1, EditorKind::Integer}, {3, EditorKind::Check}};
    s.spec.alignment = {{3, 2}};
    s.spec.emptySkipColumns = {3};
    s.saveQuestion = QStringLiteral("Были внесены изменения в типы обработок.\nСохранить их?");
    s.deleteShortcut = kDel;
    // Column 1 holds the sort number here, so the column with the name has to be given explicitly.
    s.spec.nameColumn = 2;
    setupGuide(s);
}

// These rows are keyed by TexID and shown by TSort, so renumbering a type moves it in the list
// without touching its key.
FTexnics::FTexnics()
{
    GuideEditorSetup s;
    s.objectName = QStringLiteral("FTexnics");
    s.title = QStringLiteral("Типы техники и комплектующих");
    s.size = QSize(274, 244);
    s.spec = guideSpec(QStringLiteral("Texnics"), QStringLiteral("TexID"),
                       QStringLiteral("SELECT TexID,TSort,TexType FROM Texnics ORDER BY TSort;"),
                       {QStringLiteral("TSort"), QStringLiteral("TexType")},
                       {{1, QStringLiteral("№")}, {2, QStringLiteral("Наименование")}}, {1, 2});
    s.spec.editorKinds = {{1, EditorKind::Integer}};
    s.saveQuestion = QStringLiteral("Были внесены изменения в типы техники.\nСохранить их?");
    s.deleteShortcut = kDel;
    s.spec.nameColumn = 2;
    setupGuide(s);
}

// SortLong only orders the list; LongID identifies the row. The prefix in column 3 is edited as
// plain text, with the default editor.
FLongs::FLongs()
{
    GuideEditorSetup s;
    s.objectName = QStringLiteral("FLongs");
    s.title = QStringLiteral("Перечень длинномеров");
    s.size = QSize(290, 329);
    s.spec = guideSpec(QStringLiteral("Longs"), QStringLiteral("LongID"),
                       QStringLiteral("SELECT LongID,SortLong,LongsName,Prefix FROM Longs ORDER BY SortLong;"),
                       {QStringLiteral("SortLong"), QStringLiteral("LongsName"), QStringLiteral("Prefix")},
                       {{1, QStringLiteral("№")}, {2, QStringLiteral("Тип длинномера")}, {3, QStringLiteral("Префикс")}},
                       {1, 2, 3});
    s.spec.editorKinds = {{1, EditorKind::Integer}};
    s.saveQuestion = QStringLiteral("Были внесены изменения в Перечень длинномеров.\nСохранить их?");
    s.deleteShortcut = kDel;
    s.spec.nameColumn = 2;
    setupGuide(s);
}

} // namespace brv
