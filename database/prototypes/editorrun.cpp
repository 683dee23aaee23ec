#include "database/prototypes/editorrun.h"

#include "common/appfolder.h"
#include "common/childprograms.h"
#include "common/filewrite.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/schemas.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/prototypes/itemcalculator.h"
#include "database/prototypes/protolibexport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace brv {

namespace {

const char *const kEditor = "Brelvik";
const char *const kEditorFailed = "Не удалось запустить Графический редактор.";

void warn(const QString &text) { QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), text, QMessageBox::Ok); }

QString tempFolder() { return QDir::tempPath(); }
QString macroPath() { return tempFolder() + QStringLiteral("/tmp.smac"); }
QString constantsPath() { return tempFolder() + QStringLiteral("/tmp.db"); }

// The macro is one UTF-8 line behind a byte-order mark, written beside the old file and
// renamed over it.
bool writeMacro(const QString &text)
{
    QString reason;
    const bool ok = writeFileAtomically(macroPath(), QByteArray("\xEF\xBB\xBF") + text.toUtf8(), &reason);
    if (!ok)
        warn(QStringLiteral("Не удалось получить доступ к файлу:\n%1.\n\nНе удалось запустить расчет объекта.\n%2")
                 .arg(macroPath(), reasonSentence(reason)));
    return ok;
}

// Builds tmp.db from the statements: the new database is filled beside the old one under
// the same alias "tmp" and then takes its place.
void writeConstants(const SqlBatch &statements)
{
    const QString target = constantsPath();
    const QString building = target + QStringLiteral(".new");
    QFile::remove(building);
    const QString connection = settingsDbPath();
    attachDatabase(connection, building, MissingFile::Create);
    // A failure is shown; the editor then reports the missing table, since the constants of
    // an earlier run never stand in for these.
    const bool written = execSqlBatch(statements, connection);
    detachDatabase(connection, building);
    if (!written || !replaceByBuiltFile(building, target)) {
        QFile::remove(building);
        QFile::remove(target);
    }
}

SqlStatement constantRow(qlonglong setId, const QString &name, const QString &value)
{
    return SqlStatement(QStringLiteral("INSERT INTO tmp.TempConstants (VARSETID,VARNAME,VARVALUE) VALUES(?,?,?);"), {setId, name, value});
}

// Shown while this program waits for the editor: the windows behind it keep painting, and
// it holds other input back so that nothing starts over the run that waits. There is
// nothing to cancel (the editor is never killed: it may be showing the user its own
// boxes), so Escape and the window's close button leave it in place.
class EditorBusyNote : public QDialog
{
public:
    EditorBusyNote()
    {
        setObjectName(QStringLiteral("EditorBusyNote"));
        setWindowTitle(QStringLiteral("Графический редактор"));
        setWindowModality(Qt::ApplicationModal);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Работает Графический редактор.\nДождитесь окончания его работы.")));
        auto *bar = new QProgressBar;
        bar->setRange(0, 0);
        layout->addWidget(bar);
    }
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

// Runs the editor on the macro and waits for its end, however long it takes, with this
// program's event loop running; the note shows after a moment, so short runs do not flash it.
void runEditorAndWait()
{
    auto *editor = new QProcess;
    if (!startSibling(*editor, QString::fromLatin1(kEditor), {macroPath()})) {
        delete editor;
        warn(QString::fromUtf8(kEditorFailed));
        return;
    }
    if (editor->state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(editor, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
        EditorBusyNote note;
        QTimer::singleShot(400, &note, [&note]() { note.show(); });
        QApplication::setOverrideCursor(Qt::BusyCursor);
        loop.exec();
        QApplication::restoreOverrideCursor();
    }
    if (editor->state() != QProcess::NotRunning) {
        // The wait was ended from outside (the program quits): the editor finishes its run on
        // its own rather than being killed in the middle of it.
        releaseChildProgram(editor);
        return;
    }
    const bool failed = editor->exitStatus() != QProcess::NormalExit || editor->exitCode() != 0;
    delete editor;
    if (failed)
        warn(QString::fromUtf8(kEditorFailed));
}

QString libraryFolder(int protoId) { return protoPath() + protoSubPath(protoLibraryName(protoId)); }

const char *const kBatchOpening = "var isPerspectiva = IsPerspective(); if (isPerspectiva) SetPerspective(false); ";

} // namespace

QString scriptStringLiteral(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('\'');
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('\'');
    return escaped;
}

void runEditorDrawingBatch(const QStringList &itemIds)
{
    SqlBatch statements{SqlStatement(QStringLiteral("CREATE TABLE tmp.TempConstants(VARSETID INTEGER,VARNAME TEXT,VARVALUE REAL);"))};
    QString macro = QString::fromLatin1(kBatchOpening);
    const QString constantsLiteral = scriptStringLiteral(constantsPath());
    QStringList drawnItems;

    for (const QString &itemText : itemIds) {
        bool isKey = false;
        const qlonglong itemId = itemText.trimmed().toLongLong(&isKey);
        if (!isKey)
            continue; // only item keys become part of the macro text
        const QString id = QString::number(itemId);
        const QString macroFile = itemMacroFile(id, protoPath());
        if (macroFile.isEmpty())
            continue;
        const QString folder = libraryFolder(itemProtoId(id));
        macro += QStringLiteral("newdoc(); LoadConstants(") + constantsLiteral + QLatin1Char(',') + id + QStringLiteral("); macro(")
                 + scriptStringLiteral(macroFile) + QStringLiteral("); closedoc(); ");

        statements << SqlStatement(QStringLiteral("INSERT INTO tmp.TempConstants SELECT ? AS VARSETID,ProtoPar.ParName AS VARNAME,Value AS "
                                                  "VARVALUE FROM CustomerNSItemPars INNER JOIN ProtoPar ON ProtoPar.ParID = "
                                                  "CustomerNSItemPars.ParID WHERE CustomNSItemID = ?;"),
                                   {itemId, itemId})
                   << SqlStatement(QStringLiteral("INSERT INTO tmp.TempConstants SELECT ? AS VARSETID,AtrName AS VARNAME,AtrValue AS "
                                                  "VARVALUE FROM CustomerNSItemUserAttrib WHERE CustomNSItemID = ?;"),
                                   {itemId, itemId})
                   << constantRow(itemId, QStringLiteral("SVGPath"), custPrjPath() + QLatin1Char('P') + id + QLatin1Char('_'))
                   << constantRow(itemId, QStringLiteral("ProtoPath"), folder)
                   << constantRow(itemId, QStringLiteral("DrwEdit"), QStringLiteral("0"));

        drawnItems << id;
    }
    macro += QStringLiteral("SetPerspective(isPerspectiva); quit(); ");
    if (!writeMacro(macro))
        return;
    // The items' drawings are exactly those their macros write in this run; nothing is
    // deleted when the editor cannot be given its macro.
    for (const QString &id : qAsConst(drawnItems)) {
        for (int n = 1;; ++n) {
            const QString drawing = custPrjPath() + QLatin1Char('P') + id + QLatin1Char('_') + QString::number(n) + QStringLiteral(".svg");
            if (!QFile::exists(drawing))
                break;
            QFile::remove(drawing);
        }
    }
    writeConstants(statements);
    runEditorAndWait();
}

void runEditorTestBatch(ItemCalculator *calculator)
{
    const int protoId = calculator->protoId;
    const QString macroFile = protoMacroFile(protoId, protoPath());
    if (macroFile.isEmpty()) {
        warn(QStringLiteral("Имя файла макроса для расчетов не указано.\nНе удалось запустить расчет объекта."));
        return;
    }
    if (!QFile::exists(macroFile)) {
        warn(QStringLiteral("Файл макроса, указанный для расчетов не существует:\n%1.\n\nНе удалось запустить расчет объекта.").arg(macroFile));
        return;
    }
    const QString macro = QString::fromLatin1(kBatchOpening) + QStringLiteral("newdoc(); LoadConstants(") + scriptStringLiteral(constantsPath())
                          + QStringLiteral(",0); macro(") + scriptStringLiteral(macroFile)
                          + QStringLiteral("); closedoc(); SetPerspective(isPerspectiva); quit()");
    if (!writeMacro(macro))
        return;
    const SqlBatch statements{
        SqlStatement(QStringLiteral("CREATE TABLE tmp.TempConstants(VARSETID INTEGER,VARNAME TEXT,VARVALUE TEXT);")),
        SqlStatement(QStringLiteral("INSERT INTO tmp.TempConstants SELECT '0' AS VARSETID,ProtoPar.ParName,CustomerNSItemPars.Value FROM "
                                    "CustomerNSItemPars INNER JOIN ProtoPar ON CustomerNSItemPars.ParID = ProtoPar.ParID WHERE "
                                    "CustomNSItemID = '0'")),
        constantRow(0, QStringLiteral("SVGPath"), tempFolder() + QStringLiteral("/P0_")),
        constantRow(0, QStringLiteral("ProtoPath"), libraryFolder(protoId)),
        constantRow(0, QStringLiteral("DrwEdit"), QStringLiteral("0")),
    };
    writeConstants(statements);
    runEditorAndWait();
}

void runEditorPrototypeTest(const int &protoId)
{
    writeEditorConfig(protoLibraryFiles(protoId));
    exportPrototypeLibrary(protoLibraryName(protoId), protoPath() + protoLibraryFileName(protoId));
    if (!writeMacro(QStringLiteral("newdoc(); AddProto(%1,0,0,0); fitall(); EditProto(Last());").arg(protoId)))
        return;
    if (!startSibling(QString::fromLatin1(kEditor), {macroPath()}))
        warn(QString::fromUtf8(kEditorFailed));
}

} // namespace brv
