#include "database/orders/fcustomcut.h"

#include "common/appfolder.h"
#include "cutting/core/cuttingsettings.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/queryhelpers.h"
#include "database/reports/customwrk.h"
#include "tablekit/mymodel.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <cerrno>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace brv {

bool exportCuttingParts(const QString &customId, const QString &material)
{
    SqlBatch batch;
    for (const QString &sql : cutting::specTableStatements())
        batch << SqlStatement(sql);
    batch << SqlStatement("DELETE FROM Parts;");

    QSqlQuery items = detail::query(settingsDbPath());
    if (!detail::run(items, QStringLiteral("SELECT CustomNSItemID,Cnt FROM CustomerNSItems WHERE CustomID = ? AND "
                                           "Cnt > '0' ORDER BY ItemSort;"),
                     {customId})) {
        showSqlErrorBox(QStringLiteral("Не смогли выполнить SQL запрос:"), items.lastQuery(), items.lastError().text());
        return false;
    }
    while (items.next()) {
        const qlonglong count = items.value(1).toLongLong();
        QSqlQuery parts = detail::query(settingsDbPath());
        if (!detail::run(parts, QStringLiteral("SELECT XD,YD,DCnt,DetName FROM CustomerNSItemDet WHERE CustomNSItemID = ? "
                                               "AND CoverText = ? AND DCh = '1' AND DCnt > 0 ORDER BY SortD;"),
                         {items.value(0), material})) {
            showSqlErrorBox(QStringLiteral("Не смогли выполнить SQL запрос:"), parts.lastQuery(), parts.lastError().text());
            return false;
        }
        while (parts.next()) {
            batch << SqlStatement("INSERT INTO Parts (Material,X,Y,Cnt,Rotate,Description) VALUES(0,?,?,?,0,?);",
                                  {parts.value(0), parts.value(1), parts.value(2).toLongLong() * count, parts.value(3)});
        }
    }

    const QString file = applicationDir() + QStringLiteral("/Cutting.db");
    if (!openDatabase(file))
        return false;
    const bool written = execSqlBatch(batch, file);
    removeConnection(file);
    return written;
}

namespace {

// Exports one material, starts the cutting program on it and waits for that program's end
// before the next material overwrites Parts. The program is started detached, so that it
// outlives this program; its end is learnt from a process descriptor, which becomes
// readable once the process has ended, whether or not anybody has reaped it yet (a
// finished process still answers a signal probe until it is reaped, and its number may
// pass to another process afterwards).
class CuttingQueue : public QObject
{
public:
    CuttingQueue(const QString &customId, const QStringList &materials)
        : QObject(qApp), m_customId(customId), m_materials(materials)
    {
    }

    ~CuttingQueue() override { closeWatch(); }

    void next()
    {
        while (!m_materials.isEmpty()) {
            const QString material = m_materials.takeFirst();
            if (!exportCuttingParts(m_customId, material))
                continue; // the failure was shown; nothing is started on a half-written table
            m_pid = 0;
            const QString program = siblingProgram(QStringLiteral("BrvCutting"));
            if (!QProcess::startDetached(program, {}, applicationDir(), &m_pid)) {
                QMessageBox::warning(nullptr, QStringLiteral("Ошибка"),
                                     QStringLiteral("Не удалось запустить модуль раскроя.\nОбратитесь к разработчику "
                                                    "системы для решения этой проблемы."));
                continue;
            }
            if (!m_materials.isEmpty() && watch(m_pid))
                return;
        }
        deleteLater();
    }

private:
    // Calls next() once the process has ended; false when it has ended already.
    bool watch(qint64 pid)
    {
        closeWatch();
        m_descriptor = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
        if (m_descriptor >= 0) {
            m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, [this] {
                closeWatch();
                next();
            });
            return true;
        }
        if (errno == ESRCH)
            return false; // no such process any more: it has ended and been reaped
        // A kernel without process descriptors: the process's state, asked now and then.
        if (!processRunning(pid))
            return false;
        m_poll = new QTimer(this);
        connect(m_poll, &QTimer::timeout, this, [this, pid] {
            if (processRunning(pid))
                return;
            closeWatch();
            next();
        });
        m_poll->start(300);
        return true;
    }

    // The state letter of /proc/<pid>/stat follows the name in parentheses: Z and X mean
    // the process has ended, only not yet been reaped.
    static bool processRunning(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const int end = line.lastIndexOf(')');
        if (end < 0 || end + 2 >= line.size())
            return false;
        const char state = line.at(end + 2);
        return state != 'Z' && state != 'X' && state != 'x';
    }

    void closeWatch()
    {
        // Called from the watchers' own signals: they go once the signal has returned.
        if (m_notifier) {
            m_notifier->setEnabled(false);
            m_notifier->disconnect(this);
            m_notifier->deleteLater();
            m_notifier = nullptr;
        }
        if (m_poll) {
            m_poll->stop();
            m_poll->disconnect(this);
            m_poll->deleteLater();
            m_poll = nullptr;
        }
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = -1;
    }

    QString m_customId;
    QStringList m_materials;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_poll = nullptr;
    int m_descriptor = -1;
    qint64 m_pid = 0;
};

} // namespace

void startCuttingQueue(const QString &customId, const QStringList &materials)
{
    (new CuttingQueue(customId, materials))->next();
}

} // namespace brv

FCustomCut::FCustomCut(const QString &customId)
    : TickListDialog(QStringLiteral("FCustomCut"), QStringLiteral("Выбор материалов для раскроя"), 350, 300, 0,
                     "StartCutting", QStringLiteral("Раскрой")),
      customId(customId)
{
    actionButton->setAutoDefault(true);
    actionButton->setDefault(true);

    brv::updatePartCoverTexts(customId);
    const QString main = brv::settingsDbPath();
    const QStringList items = brv::detail::texts(
        main, QStringLiteral("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = ? AND Cnt > '0' ORDER BY ItemSort;"),
        {customId});
    for (const QString &item : items) {
        const QStringList names = brv::detail::texts(
            main, QStringLiteral("SELECT DISTINCT CoverText FROM CustomerNSItemDet WHERE CustomNSItemID = ? ORDER BY SortD"),
            {item});
        for (const QString &name : names) {
            bool found = false;
            brv::detail::firstValue(main,
                                    QStringLiteral("SELECT CustomNSItemDetID FROM CustomerNSItemDet WHERE CustomNSItemID = ? "
                                                   "AND CoverText = ? AND DCh = '1' AND DCnt > 0 ORDER BY SortD;"),
                                    {item, name}, &found);
            if (found && !materialNames.contains(name))
                materialNames << name;
        }
    }
    if (materialNames.isEmpty())
        return;

    materialsFound = true;
    brv::openMemoryDatabase();
    brv::SqlBatch table = {brv::SqlStatement("CREATE TABLE CutMaterials(Checked INTEGER,Name TEXT);")};
    for (const QString &name : qAsConst(materialNames))
        table << brv::SqlStatement("INSERT INTO CutMaterials (Checked,Name) VALUES(?,?);", {0, name});
    brv::execSqlBatch(table, brv::memoryConnectionName());

    showRows(QStringLiteral("SELECT Checked,Name FROM CutMaterials;"), QSqlDatabase::database(brv::memoryConnectionName()),
             1, QStringLiteral("Название материала"));
    connect(actionButton, &QPushButton::clicked, this, &FCustomCut::startCutting);
}

FCustomCut::~FCustomCut()
{
    if (m_model) {
        releaseModel();
        brv::closeMemoryDatabase();
    }
}

void FCustomCut::startCutting()
{
    QStringList ticked;
    for (int row = 0; m_model && row < m_model->rowCount(); ++row) {
        if (m_model->data(m_model->index(row, 0), Qt::EditRole).toInt() == 1)
            ticked << m_model->data(m_model->index(row, 1), Qt::EditRole).toString();
    }
    if (ticked.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Не выбраны материалы для раскроя"),
                                 QStringLiteral("Для составления раскроя поставьте галочку напротив хотя бы одного материала."));
        return;
    }
    brv::startCuttingQueue(customId, ticked);
}
