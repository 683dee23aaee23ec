#include "editor/core/macroruns.h"

#include "common/prompts.h"
#include "editor/core/activedocument.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/commandhistory.h"
#include "editor/core/commandtransactions.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/macroparameters.h"
#include "editor/core/objectqueries.h"
#include "editor/core/viewcommands.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {

QString seconds(qint64 milliseconds)
{
    return QString::number(milliseconds / 1000.0, 'g', 6);
}

} // namespace

MacroRuns::MacroRuns(MacroAnalizer &facade, ActiveDocument &active, CommandTransactions &transactions,
                     CommandHistory &history, ViewCommands &views)
    : m_facade(facade), m_active(active), m_transactions(transactions), m_history(history), m_views(views)
{
}

// Runs the macro file through the registered script engine with the object index of the
// active document; false (and nothing run) without an engine.
bool MacroRuns::runScriptFile(const QString &file, bool quiet, qint64 *elapsed)
{
    DialogCall call;
    call.text = file;
    call.quiet = quiet;
    // Every named object, in the order of the main label's children, from the index of the
    // document's names (reading every object's name made each placed piece dearer than the
    // one before); without a document the index stays empty.
    if (!m_active.document().IsNull()) {
        m_active.names().refresh(m_active.document());
        QVector<int> tags;
        m_active.names().namedObjects(call.names, tags);
        call.values.reserve(tags.size());
        for (int tag : tags)
            call.values.append(tag);
    }
    QElapsedTimer timer;
    timer.start();
    m_transactions.startRun();
    const bool ok = builders::runDialog(QStringLiteral("MacroEngine::runFile"), call) == 1;
    m_transactions.endRun();
    *elapsed = timer.elapsed();
    return ok;
}

bool MacroRuns::runMacroFile(QString &file, const bool &redisplayAfter, const bool &quiet)
{
    if (file == QLatin1String("undefined")) {
        const QString chosen = brv::askFile(m_active.frameWidget(), QStringLiteral("Выполнить макрос..."), lastFolder(),
                                            QStringLiteral("Файлы макросов (*.smac)"));
        if (chosen.isEmpty())
            return false;
        file = chosen;
        setLastFolder(QFileInfo(file).path());
    }
    // The run's transaction belongs to no command line, even when "макро" started it: the
    // commands of the macro end inside it and leave it open.
    const int lineDepth = m_transactions.leaveLines();
    // A macro may make its own document (a batch job, the macro named on the command line),
    // so a run without one is no error: nothing is opened, nobody is asked to confirm.
    const bool opened = !m_active.document().IsNull();
    if (opened)
        m_transactions.openCommand();
    qint64 elapsed = 0;
    const bool ok = runScriptFile(file, quiet, &elapsed);
    if (ok)
        m_history.appendHistory(QStringLiteral("Выполнили макрос %1. Время выполнения %2 сек.").arg(file, seconds(elapsed)));
    else {
        noteMacroRunFailed();
        m_history.appendHistory(QStringLiteral("Выполнение макроса %1 завершилось неудачей.").arg(file));
    }
    if (opened && m_transactions.commandDepth() > 0) // committed already when the run left the document
        m_transactions.commitCommand();
    if (!m_active.document().IsNull()) {
        m_active.markModified();
        if (redisplayAfter)
            m_views.redisplay();
    }
    m_transactions.returnToLines(lineDepth);
    return ok;
}

void MacroRuns::replaceByMacro(const QString &file, const int &objectTag)
{
    const int lineDepth = m_transactions.leaveLines();
    m_transactions.openCommand();
    const int lastBefore = m_active.lastObjectTag();
    // A piece rebuilt from its own prototype is the same piece: it keeps its name, which its
    // macro could not give it while the old piece still bore it.
    const TDF_Label old = objectLabel(m_active.rootLabel(), objectTag);
    const QString oldName = old.IsNull() ? QString() : ::objectName(old);
    const PrototypeString oldPrototype = PrototypeString::parse(old.IsNull() ? QString() : prototypeString(old));
    qint64 elapsed = 0;
    if (runScriptFile(file, false, &elapsed)) {
        const int made = m_active.lastObjectTag();
        // A run that made no object leaves the old one in place.
        if (made != lastBefore && m_facade.replaceObject(objectTag, made)) {
            const TDF_Label rebuilt = objectLabel(m_active.rootLabel(), made);
            const PrototypeString prototype = PrototypeString::parse(prototypeString(rebuilt));
            if (!oldName.isEmpty() && oldPrototype.protoId != 0 && prototype.protoId == oldPrototype.protoId
                && prototype.library == oldPrototype.library)
                ::setObjectName(rebuilt, oldName);
            m_history.appendHistory(QStringLiteral("Выполнили макрос %1. Время выполнения %2 сек.").arg(file, seconds(elapsed)));
        } else {
            m_history.appendHistory(QStringLiteral("Выполнили макрос %1. Время выполнения %2 сек.").arg(file, seconds(elapsed))
                          + QStringLiteral("\nНовый объект не создан: прежний объект оставлен."));
        }
    } else {
        m_history.appendHistory(QStringLiteral("Выполнение макроса %1 завершилось неудачей.").arg(file));
    }
    m_transactions.commitCommand();
    m_active.markModified();
    m_transactions.returnToLines(lineDepth);
}
