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
#include <cerrno>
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

// Builds tmp.db from the statements in the run's folder, under the alias "tmp".
void writeConstants(const EditorRunFolder &run, const SqlBatch &statements)
{
    const QString target = run.constantsPath();
    const QString connection = settingsDbPath();
    attachDatabase(connection, target, MissingFile::Create);
    // A failure is shown; the editor then reports the missing table, since no constants of
    // another run ever stand in for these.
    const bool written = execSqlBatch(statements, connection);
    detachDatabase(connection, target);
    if (!written)
        QFile::remove(target);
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
void runEditorAndWait(QProcess *editor, const EditorRunFolder &run)
{
    if (!startSibling(*editor, QString::fromLatin1(kEditor), {run.macroPath()})) {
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

EditorRunFolder::EditorRunFolder(QProcess *editor)
    : QObject(editor), m_dir(QDir::tempPath() + QStringLiteral("/brv-editor-XXXXXX"))
{
    m_error = m_dir.isValid() ? 0 : errno;
}

QString EditorRunFolder::problem() const
{
    return QStringLiteral("Не удалось создать временную папку в %1.\n%2")
        .arg(QDir::tempPath(), reasonSentence(writeFailureText(m_error, QStringLiteral("папку создать нельзя"))));
}

bool writeEditorMacro(const EditorRunFolder &run, const QString &text)
{
    if (!run.isValid()) {
        warn(run.problem() + QStringLiteral("\n\nНе удалось запустить расчет объекта."));
        return false;
    }
    QString reason;
    const bool ok = writeFileAtomically(run.macroPath(), QByteArray("\xEF\xBB\xBF") + text.toUtf8(), &reason);
    if (!ok)
        warn(QStringLiteral("Не удалось получить доступ к файлу:\n%1.\n\nНе удалось запустить расчет объекта.\n%2")
                 .arg(run.macroPath(), reasonSentence(reason)));
    return ok;
}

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
    auto *editor = new QProcess;
    const auto *run = new EditorRunFolder(editor);
    QString macro = QString::fromLatin1(kBatchOpening);
    const QString constantsLiteral = scriptStringLiteral(run->constantsPath());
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
    if (!writeEditorMacro(*run, macro)) {
        delete editor;
        return;
    }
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
    writeConstants(*run, statements);
    runEditorAndWait(editor, *run);
}

void runEditorTestBatch(ItemCalculator *calculator, const QString &drawingsFolder)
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
    auto *editor = new QProcess;
    const auto *run = new EditorRunFolder(editor);
    const QString macro = QString::fromLatin1(kBatchOpening) + QStringLiteral("newdoc(); LoadConstants(") + scriptStringLiteral(run->constantsPath())
                          + QStringLiteral(",0); macro(") + scriptStringLiteral(macroFile)
                          + QStringLiteral("); closedoc(); SetPerspective(isPerspectiva); quit()");
    if (!writeEditorMacro(*run, macro)) {
        delete editor;
        return;
    }
    const SqlBatch statements{
        SqlStatement(QStringLiteral("CREATE TABLE tmp.TempConstants(VARSETID INTEGER,VARNAME TEXT,VARVALUE TEXT);")),
        SqlStatement(QStringLiteral("INSERT INTO tmp.TempConstants SELECT '0' AS VARSETID,ProtoPar.ParName,CustomerNSItemPars.Value FROM "
                                    "CustomerNSItemPars INNER JOIN ProtoPar ON CustomerNSItemPars.ParID = ProtoPar.ParID WHERE "
                                    "CustomNSItemID = '0'")),
        constantRow(0, QStringLiteral("SVGPath"), QDir(drawingsFolder).filePath(QStringLiteral("P0_"))),
        constantRow(0, QStringLiteral("ProtoPath"), libraryFolder(protoId)),
        constantRow(0, QStringLiteral("DrwEdit"), QStringLiteral("0")),
    };
    writeConstants(*run, statements);
    runEditorAndWait(editor, *run);
}

void runEditorPrototypeTest(const int &protoId)
{
    writeEditorConfig(protoLibraryFiles(protoId));
    exportPrototypeLibrary(protoLibraryName(protoId), protoPath() + protoLibraryFileName(protoId));
    // The editor runs on by itself; its process object, and with it the run's folder, goes
    // when it ends.
    auto *editor = new QProcess;
    // Nobody reads its output: a pipe left full would stop it.
    editor->setProcessChannelMode(QProcess::ForwardedChannels);
    const auto *run = new EditorRunFolder(editor);
    if (!writeEditorMacro(*run, QStringLiteral("newdoc(); AddProto(%1,0,0,0); fitall(); EditProto(Last());").arg(protoId))) {
        delete editor;
        return;
    }
    if (!startSibling(*editor, QString::fromLatin1(kEditor), {run->macroPath()})) {
        delete editor;
        warn(QString::fromUtf8(kEditorFailed));
        return;
    }
    releaseChildProgram(editor);
}

} // namespace brv
